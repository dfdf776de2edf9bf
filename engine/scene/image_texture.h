#pragma once
// A picture shared by sprites, uploaded to each renderer that draws it, once.
//
// Sprites cut from the same picture share one ImageTexture, so a sheet is uploaded once however
// many sprites use it. Uploads are keyed by the renderer's lifetime token: a destroyed renderer
// is forgotten (its textures went with it) and never confused with a new one at the same address.

#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine {

class ImageTexture {
  public:
    explicit ImageTexture(std::shared_ptr<const Image> image);
    explicit ImageTexture(Image image);
    ~ImageTexture();
    ImageTexture(const ImageTexture&) = delete;
    ImageTexture& operator=(const ImageTexture&) = delete;

    const Image& GetImage() const { return *image_; }
    const std::shared_ptr<const Image>& SharedImage() const { return image_; }
    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }

    // The texture on `renderer`, uploaded on first use. The texture belongs to this object: it is
    // freed with it (or by Release), never by the users of the handle.
    TextureId Texture(Renderer& renderer);
    // Whether this picture is on `renderer` now (no upload).
    bool IsUploaded(const Renderer& renderer) const;
    // Frees the texture on every live renderer; the next Texture() uploads again.
    void Release();

  private:
    struct Upload {
        std::weak_ptr<const void> lifetime;
        Renderer* renderer = nullptr;
        TextureId id = kWhiteTexture;
    };
    Upload* Find(const Renderer& renderer);

    std::shared_ptr<const Image> image_;
    std::vector<Upload> uploads_;  // one per renderer; almost always one
};

}  // namespace engine

/*
 * Uploads one picture lazily to each renderer that asks for it and remembers the handles in
 * uploads_. Texture finds or creates the entry for a renderer, IsUploaded just looks, and Release,
 * which the destructor also runs, destroys the textures.
 */
#include "engine/scene/image_texture.h"

#include <algorithm>

namespace engine {

namespace {
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Equal when neither control block orders before the other, which needs no lock on either
    // token.
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

// A null image becomes an empty one, so image_ can be dereferenced without checks.
ImageTexture::ImageTexture(std::shared_ptr<const Image> image)
    : image_(image ? std::move(image) : std::make_shared<const Image>()) {}

ImageTexture::ImageTexture(Image image) : image_(std::make_shared<const Image>(std::move(image))) {}

ImageTexture::~ImageTexture() {
    Release();
}

ImageTexture::Upload* ImageTexture::Find(const Renderer& renderer) {
    // Drop uploads whose renderer is gone; their handles mean nothing now.
    std::erase_if(uploads_, [](const Upload& u) { return u.lifetime.expired(); });
    std::weak_ptr<const void> token = renderer.Lifetime();
    for (Upload& u : uploads_)
        if (u.renderer == &renderer && SameOwner(u.lifetime, token)) return &u;
    return nullptr;
}

TextureId ImageTexture::Texture(Renderer& renderer) {
    if (image_->Empty()) return kWhiteTexture;
    if (Upload* u = Find(renderer)) {
        // A live renderer may no longer hold this texture; the entry is then kept and given a new
        // id.
        if (renderer.HasTexture(u->id)) return u->id;
        u->id = renderer.CreateTexture(*image_);
        return u->id;
    }
    TextureId id = renderer.CreateTexture(*image_);
    uploads_.push_back({renderer.Lifetime(), &renderer, id});
    return id;
}

bool ImageTexture::IsUploaded(const Renderer& renderer) const {
    std::weak_ptr<const void> token = renderer.Lifetime();
    for (const Upload& u : uploads_)
        if (u.renderer == &renderer && !u.lifetime.expired() && SameOwner(u.lifetime, token))
            return renderer.HasTexture(u.id);
    return false;
}

void ImageTexture::Release() {
    // The raw renderer pointer is touched only while its token can still be locked.
    for (const Upload& u : uploads_)
        if (auto alive = u.lifetime.lock()) u.renderer->DestroyTexture(u.id);
    uploads_.clear();
}

}  // namespace engine

#pragma once
// The one photo currently chosen: its number, name and decoded image. Loading another photo
// releases the previous image first, so at most one is in memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"

namespace engine {
class Sprite;
class ImageTexture;
}  // namespace engine

namespace game {

class PhotoModel : public engine::Component {
    ENGINE_COMPONENT(PhotoModel)

  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    // Reads a packaged file asynchronously (the platform's URL loader on Android); the answer
    // is the bytes, or the loader's error text. Answers must arrive on the main thread.
    using AsyncReader = std::function<void(
        const std::filesystem::path&,
        std::function<void(std::optional<std::vector<std::uint8_t>>, std::string error)>)>;

    PhotoModel();
    ~PhotoModel() override;

    void LoadPhoto(std::int32_t photo_id, std::string photo_name);
    SpritePtr GetSprite() const { return PhotoSprite.Value(); }
    const std::string& GetDisplayName() const { return PhotoName; }
    std::int32_t PhotoID() const { return PhotoID_; }
    rx::Observable<SpritePtr> OnChangedPhoto() const { return PhotoSprite.AsReadOnly(); }
    void ReleaseTextureAndSprite();

    // "photo/{0}.jpg" under the read-only asset directory.
    static std::filesystem::path PhotoPath(std::int32_t photo_id);
    // Replaces the asynchronous reader (tests); null restores the default.
    static void SetAsyncReader(AsyncReader reader);

  private:
    void Install(const std::vector<std::uint8_t>& bytes);

    rx::ReactiveProperty<SpritePtr> PhotoSprite{nullptr};
    std::shared_ptr<engine::ImageTexture> PhotoTexture;
    std::int32_t PhotoID_ = -1;
    std::string PhotoName;
    // Tells the answer of the newest load from superseded ones.
    std::uint64_t loadToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game

/*
 * Reads one numbered JPEG at a time and publishes it as a sprite that observers follow. A load
 * drops the current photo, then reads the file directly or, on Android, through a replaceable
 * callback reader; both routes end in Install, which decodes the bytes and sets the reactive
 * property. Observers see null first and the new sprite later, or just null when reading or
 * decoding fails.
 */
#include "game/album/photo_model.h"

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/render/image.h"
#include "engine/scene/image_texture.h"
#include "engine/scene/sprite.h"
#include "rx/main_thread_scheduler.h"

namespace game {

namespace {

std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The packaged-file loader stand-in: reads on the main thread and answers in the next update.
void DefaultAsyncReader(
    const std::filesystem::path& path,
    std::function<void(std::optional<std::vector<std::uint8_t>>, std::string)> done) {
    // The read is deferred as well as the answer, so done runs after LoadPhoto has returned.
    rx::MainThreadScheduler::Instance().Post([path, done = std::move(done)] {
        auto bytes = ReadAll(path);
        if (bytes)
            done(std::move(bytes), {});
        else
            done(std::nullopt, "HTTP/1.1 404 Not Found: " + path.string());
    });
}

PhotoModel::AsyncReader& Reader() {
    static PhotoModel::AsyncReader reader;
    return reader;
}

}  // namespace

PhotoModel::PhotoModel() = default;
// Pending callbacks share ownership of this flag, so they can still read it after the model is
// gone and return before touching a member.
PhotoModel::~PhotoModel() { *alive_ = false; }

void PhotoModel::SetAsyncReader(AsyncReader reader) { Reader() = std::move(reader); }

std::filesystem::path PhotoModel::PhotoPath(std::int32_t photo_id) {
    return engine::Application::AssetDirectory() / "photo" / (std::to_string(photo_id) + ".jpg");
}

void PhotoModel::LoadPhoto(std::int32_t photo_id, std::string photo_name) {
    // Asking for the current photo again keeps its image, and a negative id leaves the model
    // unchanged.
    if (photo_id < 0 || photo_id == PhotoID_) return;
    ReleaseTextureAndSprite();
    PhotoID_ = photo_id;
    // Set before Install publishes the sprite, because a subscriber may read the name as soon as
    // it is notified.
    PhotoName = std::move(photo_name);
    const std::filesystem::path path = PhotoPath(photo_id);
    const std::uint64_t token = ++loadToken_;

    if (engine::Application::Platform() != engine::RuntimePlatform::Android) {
        if (auto bytes = ReadAll(path)) Install(*bytes);
        return;
    }
    const AsyncReader& reader = Reader() ? Reader() : AsyncReader(DefaultAsyncReader);
    reader(path, [this, token, alive = alive_](std::optional<std::vector<std::uint8_t>> bytes,
                                               std::string error) {
        // A newer load (or a release) superseded this one: its bytes are dropped unused.
        if (!*alive || token != loadToken_) return;
        if (!bytes) {
            engine::Log::Info(error);
            return;
        }
        Install(*bytes);
    });
}

void PhotoModel::Install(const std::vector<std::uint8_t>& bytes) {
    try {
        engine::Image image = engine::Image::Decode(bytes, PhotoPath(PhotoID_).string());
        if (image.Empty()) throw std::runtime_error("empty image");
        PhotoTexture = std::make_shared<engine::ImageTexture>(std::move(image));
        engine::SpriteSettings settings;
        settings.pivot = {0.5f, 0.5f};
        PhotoSprite.SetValue(std::make_shared<engine::Sprite>(PhotoTexture, settings,
                                                              "photo" + std::to_string(PhotoID_)));
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("PhotoModel: ") + e.what());
        // Puts the id back to -1, so the same photo can be requested again after a failed decode.
        ReleaseTextureAndSprite();
    }
}

void PhotoModel::ReleaseTextureAndSprite() {
    // Invalidates a read still under way: if it carries token 2, the counter is now 3 and its
    // answer is dropped.
    ++loadToken_;
    // Null goes out before the texture is released, so observers can let go of the sprite first.
    PhotoSprite.SetValue(nullptr);
    if (PhotoTexture) PhotoTexture->Release();
    PhotoTexture.reset();
    PhotoID_ = -1;
    PhotoName.clear();
}

}  // namespace game


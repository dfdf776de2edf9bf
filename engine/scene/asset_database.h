#pragma once
// Assets by path under the read-only asset directory, loaded once and shared.
//
// Paths are relative to the root ("sprites/piece.png"); the root follows
// Application::AssetDirectory() until SetRoot is called. Every asset is cached by its key, so
// every user of "materials/accent.json" holds the same Material and sees its changes.
//
// Sprites: PNG or JPEG. Optional metadata in a file next to the picture named after it plus
// ".json" ("sprites/piece.png.json"): {"pivot": [x, y], "border": [left, bottom, right, top],
// "pixelsPerUnit": 100, "rect": [x, y, w, h], "name": "..."}. A scene value may also be an object
// {"image": "sprites/piece.png", ...the same keys...}, which overrides the file's metadata; or a
// generated shape: {"shape": "roundedRect", "size": [96, 96], "radius": 24}, "circle" (size),
// "ring" (size, thickness) or "star" (size, points, innerRatio).
//
// Fonts: a font file ("fonts/round.ttf": anything with a '/' or a font extension), a family
// name that fontconfig knows ("sans-serif"), or a list of either, tried in order.
// Audio clips: WAV or Ogg files ("audio/tap.wav").
// Materials: "materials/x.json" or an inline object, both {"name": "...", "_Color": colour,
// "<other property>": colour, ...}.
//
// A missing or unreadable file throws AssetError naming the file; a malformed value throws
// std::invalid_argument. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_error.h"
#include "engine/scene/scene_json.h"
#include "engine/scene/sprite.h"

namespace engine {

class Font;
class AudioClip;
class Material;

class AssetDatabase {
  public:
    // Rooted at Application::AssetDirectory().
    AssetDatabase();
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The process's shared database, used by the scene loader unless told otherwise.
    static AssetDatabase& Default();

    std::filesystem::path Root() const;
    // Also forgets every cached asset: the same key may now name another file.
    void SetRoot(std::filesystem::path root);
    // The file for an asset path (absolute paths are kept as they are).
    std::filesystem::path Resolve(std::string_view path) const;

    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // The file's picture with these settings instead of its metadata file.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path, const SpriteSettings& settings);
    std::shared_ptr<Sprite> GetShape(const SpriteShape& shape);
    std::shared_ptr<Font> LoadFont(std::string_view fileOrFamily);
    std::shared_ptr<Font> LoadFont(const std::vector<std::string>& filesOrFamilies);
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
    std::shared_ptr<Material> LoadMaterial(std::string_view path);

    // Scene values (see above); null gives null.
    std::shared_ptr<Sprite> SpriteFromJson(const SceneJson& value);
    std::shared_ptr<Font> FontFromJson(const SceneJson& value);
    std::shared_ptr<AudioClip> AudioClipFromJson(const SceneJson& value);
    std::shared_ptr<Material> MaterialFromJson(const SceneJson& value);
    static SpriteShape ParseShape(const SceneJson& value);
    static SceneJson ShapeToJson(const SpriteShape& shape);
    // The value a scene file would hold for these assets (diagnostics and dumps).
    static SceneJson ToJson(const std::shared_ptr<Sprite>& sprite);
    static SceneJson ToJson(const std::shared_ptr<Font>& font);
    static SceneJson ToJson(const std::shared_ptr<AudioClip>& clip);
    static SceneJson ToJson(const std::shared_ptr<Material>& material);

    // The scene value that loads this cached asset again ("audio/tap.wav", ["fonts/a.ttf"]),
    // or null when it did not come from this database.
    SceneJson ValueOf(const void* asset) const;

    std::size_t CachedCount() const { return cache_.size(); }
    // Forgets everything; assets still held elsewhere stay alive there.
    void Clear() { cache_.clear(); }
    // Forgets the assets that nobody else holds; returns how many.
    std::size_t ReleaseUnused();

  private:
    std::string Key(std::string_view path) const;
    std::filesystem::path Existing(std::string_view path) const;
    std::shared_ptr<ImageTexture> LoadPicture(std::string_view path);
    SpriteSettings ReadMetadata(std::string_view path, std::string* name);
    template <class T>
    std::shared_ptr<T> Cached(const std::string& key) const;

    std::optional<std::filesystem::path> root_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
};

}  // namespace engine

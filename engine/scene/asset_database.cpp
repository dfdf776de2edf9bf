/*
 * Loads pictures, sprites, fonts, audio clips and materials from files under a root directory, or
 * builds them from scene JSON, and shares what it loads through cache_. A load makes a key from a
 * kind prefix plus the normalised path, settings or shape, returns the cached asset on a hit, and
 * otherwise loads and stores it. The FromJson methods turn a scene value into such a load, with
 * null meaning no asset, while ToJson and ValueOf go back from an asset to a value. The cache
 * holds strong references, so an unused asset stays in memory until ReleaseUnused or SetRoot drops
 * it.
 */
#include "engine/scene/asset_database.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/platform/application.h"
#include "engine/render/font.h"
#include "engine/scene/material.h"
#include "engine/scene/scene_values.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Decides between a font file and a family name from the text alone, without touching the disk. A
// slash anywhere or one of the listed endings means a file: "fonts/main" and "main.ttf" are files,
// "Noto Sans" is a family, and so is "main.Ttf", because the endings are compared exactly.
bool IsFontFile(std::string_view text) {
    auto ends = [&](std::string_view ext) {
        return text.size() >= ext.size() &&
               text.substr(text.size() - ext.size()) == ext;  // case as written in our data
    };
    return text.find('/') != std::string_view::npos || ends(".ttf") || ends(".otf") ||
           ends(".ttc") || ends(".TTF") || ends(".OTF") || ends(".TTC");
}

// Parse errors are rethrown as AssetError so that the message names the file, preceded by the JSON
// path of the bad value when the parser gives one. Binary mode hands the parser the bytes as
// stored, with no newline translation.
SceneJson ReadJsonFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "cannot open");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseSceneJson(text.str());
    } catch (const SceneJsonError& e) {
        throw AssetError(file.string(),
                         (e.JsonPath().empty() ? "" : e.JsonPath() + ": ") + e.Reason());
    }
}

// Keys shared by metadata files and inline sprite objects.
void ReadSpriteKeys(const SceneJson& obj, SpriteSettings& s, std::string* name,
                    std::string_view extraKey) {
    // Only the keys present are written, so whatever s and name held before acts as the default.
    // The key named by extraKey is accepted and skipped, and any other unknown key throws. name
    // must not be null, as a "name" key is written through it.
    if (!obj.is_object()) throw std::invalid_argument("sprite metadata must be an object");
    for (const auto& [key, value] : obj.items()) {
        try {
            if (key == "pivot") {
                SceneValues::Read(value, s.pivot);
            } else if (key == "border") {
                SceneValues::Read(value, s.border);
            } else if (key == "pixelsPerUnit") {
                SceneValues::Read(value, s.pixelsPerUnit);
                if (s.pixelsPerUnit <= 0) throw std::invalid_argument("must be positive");
            } else if (key == "rect") {
                // The rectangle is optional, so it is read into a local first: s.rect becomes set
                // only once the whole value has been read.
                Rect r;
                SceneValues::Read(value, r);
                s.rect = r;
            } else if (key == "name") {
                SceneValues::Read(value, *name);
            } else if (key != extraKey) {
                throw std::invalid_argument(
                    "unknown key (pivot, border, pixelsPerUnit, rect, name)");
            }
        } catch (const std::invalid_argument& e) {
            // Wraps the reason with the key it belongs to, giving for example: sprite
            // "pixelsPerUnit": must be positive.
            throw std::invalid_argument("sprite \"" + key + "\": " + e.what());
        }
    }
}

// Text form of the settings, appended to a path to make a cache key. Pivot 0.5,0.5, no border and
// 100 pixels per unit give "|0.5,0.5|0,0,0,0|100"; a rectangle adds a further part such as
// "|0,0,16,16". ValueOf relies on the leading '|' to tell these keys from plain path keys.
std::string SettingsKey(const SpriteSettings& s) {
    std::ostringstream out;
    out << '|' << s.pivot.x << ',' << s.pivot.y << '|' << s.border.x << ',' << s.border.y << ','
        << s.border.z << ',' << s.border.w << '|' << s.pixelsPerUnit;
    if (s.rect)
        out << '|' << s.rect->x << ',' << s.rect->y << ',' << s.rect->width << ','
            << s.rect->height;
    return out.str();
}

}  // namespace

AssetDatabase::AssetDatabase() = default;
AssetDatabase::AssetDatabase(fs::path root) : root_(std::move(root)) {}
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Default() {
    static AssetDatabase database;
    return database;
}

fs::path AssetDatabase::Root() const {
    // Without a root of its own the database asks the application on each call instead of storing
    // the answer.
    return root_ ? *root_ : Application::AssetDirectory();
}

void AssetDatabase::SetRoot(fs::path root) {
    root_ = std::move(root);
    // Keys hold paths as they were given, not joined to the root, so an entry from the old root
    // would answer for a different file under the new one. Assets still held elsewhere live on
    // through their own shared pointers.
    cache_.clear();
}

fs::path AssetDatabase::Resolve(std::string_view path) const {
    fs::path p{std::string(path)};
    return p.is_absolute() ? p : Root() / p;
}

std::string AssetDatabase::Key(std::string_view path) const {
    // Normalises by text only, so different spellings of a path share one entry: "ui/./a.png" and
    // "ui/old/../a.png" both become "ui/a.png". The root is not added, which keeps the key usable
    // as a relative path in scene JSON.
    return fs::path(std::string(path)).lexically_normal().generic_string();
}

fs::path AssetDatabase::Existing(std::string_view path) const {
    if (path.empty()) throw std::invalid_argument("empty asset path");
    fs::path file = Resolve(path);
    std::error_code ec;
    // The error_code overload keeps file system errors from throwing their own exception type;
    // they end up as the same AssetError as a missing file. A directory is refused too.
    if (!fs::is_regular_file(file, ec)) throw AssetError(file.string(), "no such file");
    return file;
}

template <class T>
std::shared_ptr<T> AssetDatabase::Cached(const std::string& key) const {
    auto it = cache_.find(key);
    // The cast is unchecked. It is right only because each kind of asset has its own key prefix,
    // so a key must be looked up with the same T it was stored with.
    return it == cache_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
}

// Finds the scene value for an asset by searching the cache for its address, so the cost grows
// with the number of entries. The result is null for a null pointer, for an asset not in the
// cache, and for entries that a path or font list cannot describe, such as pictures.
SceneJson AssetDatabase::ValueOf(const void* asset) const {
    if (!asset) return nullptr;
    for (const auto& [key, value] : cache_) {
        if (value.get() != asset) continue;
        // The first colon ends the kind, since no kind contains one; later colons belong to the
        // rest, as in a drive letter.
        const std::size_t colon = key.find(':');
        const std::string kind = key.substr(0, colon);
        std::string rest = key.substr(colon + 1);
        if (kind == "font") {
            SceneJson list = SceneJson::array();
            // LoadFont ends each item with ';', so the loop needs no special case for the last
            // one. With "A;B;" it takes "A" from 0 to 1, then "B" from 2 to 3, and stops when no
            // ';' follows position 4. A single item is returned as a plain text, which
            // FontFromJson accepts as well as a list.
            for (std::size_t start = 0, end; (end = rest.find(';', start)) != std::string::npos;
                 start = end + 1)
                list.push_back(rest.substr(start, end - start));
            return list.size() == 1 ? list[0] : list;
        }
        // A '|' means the sprite was made with explicit settings. Its path alone would bring back
        // a different sprite, so it is not returned.
        if (kind == "sprite" && rest.find('|') == std::string::npos) return rest;
        if (kind == "audio" || kind == "material") return rest;
    }
    return nullptr;
}

// Drops the entries that nobody but the cache holds and returns how many went. An unused sprite
// whose picture is not used elsewhere counts as two.
std::size_t AssetDatabase::ReleaseUnused() {
    std::size_t released = 0;
    // A sprite holds its picture: drop sprites first, then the pictures they freed.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = cache_.begin(); it != cache_.end();)
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
            } else {
                ++it;
            }
    return released;
}

std::shared_ptr<ImageTexture> AssetDatabase::LoadPicture(std::string_view path) {
    const std::string key = "picture:" + Key(path);
    if (auto hit = Cached<ImageTexture>(key)) return hit;
    // The entry is stored only after loading succeeds, so a failed load throws, leaves the cache
    // unchanged and is tried again on the next call. The other loaders keep the same order.
    auto picture = std::make_shared<ImageTexture>(Image::Load(Existing(path)));
    cache_[key] = picture;
    return picture;
}

SpriteSettings AssetDatabase::ReadMetadata(std::string_view path, std::string* name) {
    SpriteSettings settings;
    fs::path meta = Resolve(path);
    // Appends to the whole file name instead of replacing the extension: "ui/a.png" looks for
    // "ui/a.png.json". When there is no such file, the default settings are returned and name
    // keeps the caller's value.
    meta += ".json";
    std::error_code ec;
    if (fs::is_regular_file(meta, ec)) {
        try {
            ReadSpriteKeys(ReadJsonFile(meta), settings, name, {});
        } catch (const std::invalid_argument& e) {
            throw AssetError(meta.string(), e.what());
        }
    }
    return settings;
}

std::shared_ptr<Sprite> AssetDatabase::LoadSprite(std::string_view path) {
    const std::string key = "sprite:" + Key(path);
    if (auto hit = Cached<Sprite>(key)) return hit;
    // The file name without its extension is the default name, "star" for "ui/star.png", and a
    // "name" in the metadata replaces it. Metadata is read only on a cache miss, so a later edit
    // to it has no effect while the sprite stays cached.
    std::string name = fs::path(std::string(path)).stem().string();
    SpriteSettings settings = ReadMetadata(path, &name);
    auto sprite = std::make_shared<Sprite>(LoadPicture(path), settings, name);
    sprite->SetAssetKey(Key(path));
    cache_[key] = sprite;
    return sprite;
}

// The given settings stand alone: the metadata file is not read. They are part of the key, so one
// picture cut in several ways gives several sprites that share a single cached picture.
std::shared_ptr<Sprite> AssetDatabase::LoadSprite(std::string_view path,
                                                  const SpriteSettings& settings) {
    const std::string key = "sprite:" + Key(path) + SettingsKey(settings);
    if (auto hit = Cached<Sprite>(key)) return hit;
    auto sprite = std::make_shared<Sprite>(LoadPicture(path), settings,
                                           fs::path(std::string(path)).stem().string());
    sprite->SetAssetKey(Key(path));
    cache_[key] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> AssetDatabase::GetShape(const SpriteShape& shape) {
    const std::string key = "sprite:" + shape.Key();
    if (auto hit = Cached<Sprite>(key)) return hit;
    auto sprite = Sprite::Generate(shape);
    cache_[key] = sprite;
    return sprite;
}

SpriteShape AssetDatabase::ParseShape(const SceneJson& value) {
    SpriteShape shape;
    // The kind is settled before the loop because it decides which other keys are allowed, and the
    // loop may reach "points" or "radius" before "shape".
    const auto& kind = value.at("shape");
    if (!kind.is_string()) throw std::invalid_argument("\"shape\" must be a text");
    const auto& k = kind.get_ref<const std::string&>();
    if (k == "roundedRect")
        shape.kind = SpriteShape::Kind::RoundedRect;
    else if (k == "circle")
        shape.kind = SpriteShape::Kind::Circle;
    else if (k == "ring")
        shape.kind = SpriteShape::Kind::Ring;
    else if (k == "star")
        shape.kind = SpriteShape::Kind::Star;
    else
        throw std::invalid_argument("unknown shape \"" + k +
                                    "\" (roundedRect, circle, ring, star)");
    for (const auto& [key, v] : value.items()) {
        try {
            if (key == "shape") continue;
            if (key == "size") {
                // A single number means a square, so 64 becomes 64 by 64. Otherwise the value is
                // read as a pair. Both sides must be above zero and may be at most kMaxSize, that
                // limit included.
                if (v.is_number()) {
                    std::int32_t d;
                    SceneValues::Read(v, d);
                    shape.size = {d, d};
                } else {
                    SceneValues::Read(v, shape.size);
                }
                if (shape.size.x <= 0 || shape.size.y <= 0)
                    throw std::invalid_argument("must be positive");
                if (shape.size.x > SpriteShape::kMaxSize || shape.size.y > SpriteShape::kMaxSize)
                    throw std::invalid_argument("at most " + std::to_string(SpriteShape::kMaxSize) +
                                                " pixels a side");
            } else if (key == "radius" && shape.kind == SpriteShape::Kind::RoundedRect) {
                SceneValues::Read(v, shape.radius);
            } else if (key == "thickness" && shape.kind == SpriteShape::Kind::Ring) {
                SceneValues::Read(v, shape.thickness);
            } else if (key == "points" && shape.kind == SpriteShape::Kind::Star) {
                SceneValues::Read(v, shape.points);
                if (shape.points > SpriteShape::kMaxPoints)
                    throw std::invalid_argument("at most " +
                                                std::to_string(SpriteShape::kMaxPoints));
            } else if (key == "innerRatio" && shape.kind == SpriteShape::Kind::Star) {
                SceneValues::Read(v, shape.innerRatio);
            } else {
                // Reached for a misspelt key and also for one that belongs to another kind, such
                // as "radius" on a circle. Keys left out keep the defaults of SpriteShape.
                throw std::invalid_argument("not a key of a " + k + " shape");
            }
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("shape \"" + key + "\": " + e.what());
        }
    }
    return shape;
}

// The reverse of ParseShape. Each kind writes just the keys ParseShape accepts for it; a key added
// to one must be added to the other, or the written value will be refused when read back.
SceneJson AssetDatabase::ShapeToJson(const SpriteShape& shape) {
    SceneJson j = SceneJson::object();
    switch (shape.kind) {
        case SpriteShape::Kind::RoundedRect:
            j["shape"] = "roundedRect";
            j["size"] = SceneValues::Write(shape.size);
            j["radius"] = shape.radius;
            break;
        case SpriteShape::Kind::Circle:
            j["shape"] = "circle";
            j["size"] = SceneValues::Write(shape.size);
            break;
        case SpriteShape::Kind::Ring:
            j["shape"] = "ring";
            j["size"] = SceneValues::Write(shape.size);
            j["thickness"] = shape.thickness;
            break;
        case SpriteShape::Kind::Star:
            j["shape"] = "star";
            j["size"] = SceneValues::Write(shape.size);
            j["points"] = shape.points;
            j["innerRatio"] = shape.innerRatio;
            break;
    }
    return j;
}

std::shared_ptr<Sprite> AssetDatabase::SpriteFromJson(const SceneJson& value) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) return LoadSprite(value.get_ref<const std::string&>());
    // Tested before "image", so an object with both is taken as a shape, and ParseShape then
    // refuses its "image" key.
    if (value.is_object() && value.contains("shape")) return GetShape(ParseShape(value));
    if (value.is_object() && value.contains("image")) {
        const auto& image = value["image"];
        if (!image.is_string()) throw std::invalid_argument("sprite \"image\" must be a path");
        const auto& path = image.get_ref<const std::string&>();
        std::string name = fs::path(path).stem().string();
        // The picture's metadata file is applied first and the object's own keys second, so a
        // scene can override one setting, say the pivot, and keep the rest from the file.
        SpriteSettings settings = ReadMetadata(path, &name);
        ReadSpriteKeys(value, settings, &name, "image");
        // The name is part of the key because it is stored in the sprite: two objects with equal
        // settings but different names need separate sprites.
        const std::string key = "sprite:" + Key(path) + SettingsKey(settings) + "|" + name;
        if (auto hit = Cached<Sprite>(key)) return hit;
        auto sprite = std::make_shared<Sprite>(LoadPicture(path), settings, name);
        sprite->SetAssetKey(Key(path));
        cache_[key] = sprite;
        return sprite;
    }
    throw std::invalid_argument(
        "expected a sprite: a path, {\"image\": path, ...} or {\"shape\": ...}, got " +
        SceneValues::Describe(value));
}

std::shared_ptr<Font> AssetDatabase::LoadFont(std::string_view fileOrFamily) {
    return LoadFont(std::vector<std::string>{std::string(fileOrFamily)});
}

std::shared_ptr<Font> AssetDatabase::LoadFont(const std::vector<std::string>& items) {
    if (items.empty()) throw std::invalid_argument("no font given");
    std::string key = "font:";
    // Order counts: the same fonts in another order make another key, and so another font. File
    // items are normalised like other paths, while family names are kept exactly as given.
    for (const auto& item : items) key += (IsFontFile(item) ? Key(item) : item) + ";";
    if (auto hit = Cached<Font>(key)) return hit;
    std::shared_ptr<Font> font;
    std::size_t files = 0;
    for (const auto& item : items) files += IsFontFile(item) ? 1 : 0;
    // The list must be all files or all families. A mixed list throws before anything is stored.
    if (files == items.size()) {
        std::vector<FontFile> list;
        for (const auto& item : items) list.push_back(FontFile{Existing(item).string(), 0, {}});
        font = Font::FromFiles(list);
    } else if (files == 0) {
        font = Font::Create(items);
    } else {
        throw std::invalid_argument("a font list is either all files or all family names");
    }
    cache_[key] = font;
    return font;
}

std::shared_ptr<Font> AssetDatabase::FontFromJson(const SceneJson& value) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) return LoadFont(value.get_ref<const std::string&>());
    // An empty array does not pass this test and ends in the error below.
    if (value.is_array() && !value.empty()) {
        std::vector<std::string> items;
        for (const auto& v : value) {
            if (!v.is_string()) throw std::invalid_argument("font lists hold texts");
            items.push_back(v.get<std::string>());
        }
        return LoadFont(items);
    }
    throw std::invalid_argument("expected a font file, a family or a list of them, got " +
                                SceneValues::Describe(value));
}

std::shared_ptr<AudioClip> AssetDatabase::LoadAudioClip(std::string_view path) {
    const std::string key = "audio:" + Key(path);
    if (auto hit = Cached<AudioClip>(key)) return hit;
    auto clip = std::make_shared<AudioClip>(AudioClip::Load(Existing(path)));
    cache_[key] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AssetDatabase::AudioClipFromJson(const SceneJson& value) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) return LoadAudioClip(value.get_ref<const std::string&>());
    throw std::invalid_argument("expected an audio file path, got " + SceneValues::Describe(value));
}

namespace {
// Every key except "name" is taken as a colour property, so a misspelt property name is not
// detected here; only a value that cannot be read as a colour throws. A "name" key replaces the
// name passed in.
std::shared_ptr<Material> MaterialFromObject(const SceneJson& obj, std::string name) {
    if (!obj.is_object()) throw std::invalid_argument("a material is an object");
    auto material = Material::Create(std::move(name));
    for (const auto& [key, value] : obj.items()) {
        if (key == "name") {
            std::string n;
            SceneValues::Read(value, n);
            material->SetName(std::move(n));
            continue;
        }
        Color c;
        try {
            SceneValues::Read(value, c);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("material colour \"" + key + "\": " + e.what());
        }
        material->SetColor(key, c);
    }
    return material;
}
}  // namespace

std::shared_ptr<Material> AssetDatabase::LoadMaterial(std::string_view path) {
    const std::string key = "material:" + Key(path);
    if (auto hit = Cached<Material>(key)) return hit;
    fs::path file = Existing(path);
    std::shared_ptr<Material> material;
    try {
        // Bad content in the file is reported as an AssetError naming it, whereas the same mistake
        // in an inline object reaches the caller of MaterialFromJson as std::invalid_argument.
        material = MaterialFromObject(ReadJsonFile(file), file.stem().string());
    } catch (const std::invalid_argument& e) {
        throw AssetError(file.string(), e.what());
    }
    material->SetAssetKey(Key(path));
    cache_[key] = material;
    return material;
}

std::shared_ptr<Material> AssetDatabase::MaterialFromJson(const SceneJson& value) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) return LoadMaterial(value.get_ref<const std::string&>());
    // Inline materials are not cached: each call makes a new one, even for equal objects, while a
    // path gives every user the same shared material.
    if (value.is_object()) return MaterialFromObject(value, {});
    throw std::invalid_argument("expected a material file or object, got " +
                                SceneValues::Describe(value));
}

SceneJson AssetDatabase::ToJson(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    // The shape comes first, so a generated sprite is written as its parameters. A sprite from a
    // file is written as its path, and one with neither is described by name and size.
    if (sprite->Shape()) return ShapeToJson(*sprite->Shape());
    if (!sprite->AssetKey().empty()) return sprite->AssetKey();
    SceneJson j = SceneJson::object();
    j["name"] = sprite->Name();
    j["size"] = SceneValues::Write(sprite->Size());
    return j;
}

SceneJson AssetDatabase::ToJson(const std::shared_ptr<Font>& font) {
    if (!font) return nullptr;
    SceneJson files = SceneJson::array();
    for (const auto& f : font->Files()) files.push_back(f.path);
    return files;
}

SceneJson AssetDatabase::ToJson(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    // An empty clip is written as null, just like no clip at all.
    return clip->Empty() ? SceneJson(nullptr) : SceneJson(clip->Name());
}

SceneJson AssetDatabase::ToJson(const std::shared_ptr<Material>& material) {
    if (!material) return nullptr;
    // A material from a file is written as its path alone, without its current colours. One
    // without a path is written out in full, in the form MaterialFromObject reads.
    if (!material->AssetKey().empty()) return material->AssetKey();
    SceneJson j = SceneJson::object();
    if (!material->Name().empty()) j["name"] = material->Name();
    for (const auto& [key, color] : material->Properties()) j[key] = SceneValues::Write(color);
    return j;
}

}  // namespace engine

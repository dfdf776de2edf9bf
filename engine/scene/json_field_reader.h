#pragma once
// Reads reflected fields from a scene-file object (the loader's first and second passes).
//
// Values pass: every field present in the object is read; absent fields keep their defaults;
// a key that no field claims, or a value of the wrong shape, throws SceneLoadError with the
// file, the JSON path and the reason. References are only checked for shape here (null clears
// the field); the loader resolves them in the References pass, when every node exists, by
// walking the same object again and handing each reference to its handler.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_json.h"
#include "engine/scene/scene_load_error.h"

namespace engine {

class AssetDatabase;

class JsonFieldReader final : public Reflector {
  public:
    enum class Pass { Values, References };
    // Resolves one reference value (a path text or object) into `slot`; throws SceneLoadError.
    using ReferenceHandler =
        std::function<void(const SceneJson& value, RefSlot& slot, const std::string& jsonPath)>;

    JsonFieldReader(std::string file, AssetDatabase* assets);

    void SetPass(Pass pass) { pass_ = pass; }
    void SetReferenceHandler(ReferenceHandler handler) { onReference_ = std::move(handler); }
    void SetFile(std::string file) { file_ = std::move(file); }
    const std::string& File() const { return file_; }

    // Reads `object` (found at `jsonPath`) into whatever `visit` reflects. `reserved` keys
    // belong to the caller; `typeName` names the target in messages.
    void Read(const SceneJson& object, std::string jsonPath,
              const std::function<void(Reflector&)>& visit,
              std::initializer_list<std::string_view> reserved = {},
              std::string_view typeName = {});
    // Whether the last Read met a reference that is not null.
    bool SawReferences() const { return sawReferences_; }

    // Throws SceneLoadError at the current path (or `key` below it).
    [[noreturn]] void Fail(const std::string& reason, std::string_view key = {}) const;
    std::string CurrentPath() const;

    void Value(std::string_view name, ValueSlot v) override;
    void EnumValue(std::string_view name, std::int64_t& v,
                   const std::vector<std::string_view>& names) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Asset(std::string_view name, std::shared_ptr<Sprite>& v) override;
    void Asset(std::string_view name, std::shared_ptr<Font>& v) override;
    void Asset(std::string_view name, std::shared_ptr<AudioClip>& v) override;
    void Asset(std::string_view name, std::shared_ptr<Material>& v) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginArray(std::string_view name, std::size_t& size) override;
    void EndArray() override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;

  private:
    struct Frame {
        const SceneJson* value = nullptr;
        bool array = false;
        std::size_t element = 0;
        std::size_t matched = 0;
        std::vector<char> used;  // per key of an object
    };
    struct Segment {
        std::string_view key;  // empty: an array index
        std::size_t index = 0;
    };

    // The value for `name` in the current object (or the current element of an array), or
    // null when absent. A found object key becomes the last path segment until Leave().
    const SceneJson* Enter(std::string_view name);
    void Leave();
    void PushFrame(const SceneJson& value, bool array);
    void CheckUnclaimed(std::string_view typeName,
                        const std::function<void(Reflector&)>* visit) const;
    template <class T, class Load>
    void LoadAsset(std::string_view name, std::shared_ptr<T>& v, Load load);

    std::string file_;
    AssetDatabase* assets_;
    Pass pass_ = Pass::Values;
    ReferenceHandler onReference_;
    std::string basePath_;
    std::vector<Frame> frames_;  // reused between reads; `depth_` of them are live
    std::size_t depth_ = 0;
    std::vector<Segment> path_;
    bool sawReferences_ = false;
};

}  // namespace engine

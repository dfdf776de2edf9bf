/*
 * Fills reflected fields from a JSON object, walking it in step with the visitor. Read opens a
 * frame for the object and runs the visitor; Enter finds the member for each field and marks it
 * used, and nested records and arrays push frames of their own. The values pass writes fields and
 * rejects members that nobody claimed. The other pass skips plain values and hands references to
 * onReference_. path_ follows the position, so that Fail can say where the input went wrong.
 */
#include "engine/scene/json_field_reader.h"

#include <stdexcept>

#include "engine/core/asset_error.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_values.h"

namespace engine {

namespace {

// Collects the names of the top-level fields, for the "unknown field" message.
class NameCollector final : public Reflector {
  public:
    std::vector<std::string> names;
    void Add(std::string_view name) {
        if (!name.empty()) names.emplace_back(name);
    }
    void Value(std::string_view n, ValueSlot) override { Add(n); }
    void EnumValue(std::string_view n, std::int64_t&,
                   const std::vector<std::string_view>&) override {
        Add(n);
    }
    void Reference(std::string_view n, RefSlot&) override { Add(n); }
    void Asset(std::string_view n, std::shared_ptr<Sprite>&) override { Add(n); }
    void Asset(std::string_view n, std::shared_ptr<Font>&) override { Add(n); }
    void Asset(std::string_view n, std::shared_ptr<AudioClip>&) override { Add(n); }
    void Asset(std::string_view n, std::shared_ptr<Material>&) override { Add(n); }
    // Records and arrays are named but not entered: nothing in them is read or changed.
    bool BeginRecord(std::string_view n) override {
        Add(n);
        return false;
    }
    void EndRecord() override {}
    bool BeginArray(std::string_view n, std::size_t&) override {
        Add(n);
        return false;
    }
    void EndArray() override {}
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
};

}  // namespace

JsonFieldReader::JsonFieldReader(std::string file, AssetDatabase* assets)
    : file_(std::move(file)), assets_(assets) {}

// A segment with an empty key is an array index. Base "/nodes/0" with segments "Points" and index
// 2 gives "/nodes/0/Points/2".
std::string JsonFieldReader::CurrentPath() const {
    std::string out = basePath_;
    for (const Segment& s : path_) {
        out += '/';
        if (s.key.empty())
            out += std::to_string(s.index);
        else
            AppendPointerToken(out, s.key);
    }
    return out;
}

// Always throws. Callers reach it between Enter and Leave, so path_ already ends in the failing
// field; key is for a member that was never entered. The unbalanced path_ and depth_ do no harm,
// because Read resets both.
void JsonFieldReader::Fail(const std::string& reason, std::string_view key) const {
    std::string path = CurrentPath();
    if (!key.empty()) {
        path += '/';
        AppendPointerToken(path, key);
    }
    throw SceneLoadError(file_, path, reason);
}

// Frames above depth_ are kept and reused, so later objects can use the storage of their used
// flags again. Arrays need no flags, as their elements are not claimed by name.
void JsonFieldReader::PushFrame(const SceneJson& value, bool array) {
    if (frames_.size() <= depth_) frames_.emplace_back();
    Frame& f = frames_[depth_++];
    f.value = &value;
    f.array = array;
    f.element = 0;
    f.matched = 0;
    f.used.assign(array ? 0 : value.size(), 0);
}

const SceneJson* JsonFieldReader::Enter(std::string_view name) {
    Frame& f = frames_[depth_ - 1];
    // Inside an array the name is ignored and the element chosen by BeginElement is returned. Its
    // path segment is already there, so none is pushed.
    if (f.array) return &(*f.value)[f.element];
    const auto& items = f.value->get_ref<const SceneJson::object_t&>();
    const auto* object = items.data();  // ordered_map hides the vector's operator[]
    for (std::size_t i = 0; i < items.size(); ++i)
        if (object[i].first == name) {
            // Counts a member once even if the visitor asks for it twice; CheckUnclaimed compares
            // matched with the object's size.
            if (!f.used[i]) {
                f.used[i] = 1;
                ++f.matched;
            }
            path_.push_back({object[i].first, 0});
            return &object[i].second;
        }
    // Absent field: nothing was pushed, so the caller must return without calling Leave and the
    // field keeps its value.
    return nullptr;
}

void JsonFieldReader::Leave() {
    // Mirrors Enter, which pushes a segment for objects only. The top frame must be the one Enter
    // saw, so EndRecord and EndArray lower depth_ first.
    if (!frames_[depth_ - 1].array) path_.pop_back();
}

void JsonFieldReader::Read(const SceneJson& object, std::string jsonPath,
                           const std::function<void(Reflector&)>& visit,
                           std::initializer_list<std::string_view> reserved,
                           std::string_view typeName) {
    basePath_ = std::move(jsonPath);
    path_.clear();
    depth_ = 0;
    sawReferences_ = false;
    if (!object.is_object()) Fail("expected an object, got " + SceneValues::Describe(object));
    PushFrame(object, false);
    {
        Frame& f = frames_[0];
        const auto& items = object.get_ref<const SceneJson::object_t&>();
        // Reserved members count as claimed from the start. With "type" reserved and "Color"
        // visited, {"type", "Color", "Speed"} ends at 2 of 3 matched, and "Speed" is reported.
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::string_view r : reserved)
                if (items.data()[i].first == r) {
                    f.used[i] = 1;
                    ++f.matched;
                }
    }
    visit(*this);
    // Checked in the values pass alone: in the other one plain values return before Enter, so
    // their members would look unknown.
    if (pass_ == Pass::Values) CheckUnclaimed(typeName, &visit);
    depth_ = 0;
}

// Reports the first unclaimed member in file order. When a visitor is given, it runs again on a
// NameCollector to list the valid names, as in "unknown field 'Colour' of Image (fields: Color,
// Sprite)".
void JsonFieldReader::CheckUnclaimed(std::string_view typeName,
                                     const std::function<void(Reflector&)>* visit) const {
    const Frame& f = frames_[depth_ - 1];
    if (f.matched == f.value->size()) return;
    const auto& object = f.value->get_ref<const SceneJson::object_t&>();
    const auto* items = object.data();
    for (std::size_t i = 0; i < object.size(); ++i) {
        if (f.used[i]) continue;
        std::string reason = "unknown field '" + items[i].first + "'";
        if (!typeName.empty()) reason += " of " + std::string(typeName);
        if (visit) {
            NameCollector names;
            (*visit)(names);
            std::string list;
            for (const auto& n : names.names) list += (list.empty() ? "" : ", ") + n;
            reason += list.empty() ? " (it has no fields)" : " (fields: " + list + ")";
        }
        Fail(reason, items[i].first);
    }
}

void JsonFieldReader::Value(std::string_view name, ValueSlot v) {
    if (pass_ != Pass::Values) return;
    const SceneJson* j = Enter(name);
    if (!j) return;
    try {
        // The field's type selects the Read overload. A malformed value comes back as
        // std::invalid_argument and is rethrown by Fail with file and path.
        std::visit([j](auto* field) { SceneValues::Read(*j, *field); }, v);
    } catch (const std::invalid_argument& e) {
        Fail(e.what());
    }
    Leave();
}

void JsonFieldReader::EnumValue(std::string_view name, std::int64_t& v,
                                const std::vector<std::string_view>& names) {
    if (pass_ != Pass::Values) return;
    const SceneJson* j = Enter(name);
    if (!j) return;
    try {
        SceneValues::ReadEnum(*j, v, names);
    } catch (const std::invalid_argument& e) {
        Fail(e.what());
    }
    Leave();
}

// The values pass clears the slot on null, rejects wrong JSON kinds, and only notes in
// sawReferences_ that a string or object was met. The other pass does not check the kind again,
// and it skips nulls because they are already settled.
void JsonFieldReader::Reference(std::string_view name, RefSlot& slot) {
    const SceneJson* j = Enter(name);
    if (!j) return;
    if (pass_ == Pass::Values) {
        if (j->is_null()) {
            slot.Set(nullptr);
        } else if (j->is_string() || j->is_object()) {
            sawReferences_ = true;
        } else {
            Fail("expected a reference (a node path, \"path:Type\", an object or null), got " +
                 SceneValues::Describe(*j));
        }
    } else if (!j->is_null() && onReference_) {
        onReference_(*j, slot, CurrentPath());
    }
    Leave();
}

template <class T, class Load>
void JsonFieldReader::LoadAsset(std::string_view name, std::shared_ptr<T>& v, Load load) {
    if (pass_ != Pass::Values) return;
    const SceneJson* j = Enter(name);
    if (!j) return;
    // Tested after Enter, so a reader without a database still works on objects that hold no asset
    // fields.
    if (!assets_) Fail("no asset database to load assets from");
    try {
        v = load(*j);
    } catch (const std::invalid_argument& e) {
        Fail(e.what());
    } catch (const AssetError& e) {
        // The asset's own path goes into the reason, since the error's path names the place in the
        // scene file.
        Fail("cannot load " + e.Path() + ": " + e.Reason());
    }
    Leave();
}

void JsonFieldReader::Asset(std::string_view name, std::shared_ptr<Sprite>& v) {
    LoadAsset(name, v, [this](const SceneJson& j) { return assets_->SpriteFromJson(j); });
}
void JsonFieldReader::Asset(std::string_view name, std::shared_ptr<Font>& v) {
    LoadAsset(name, v, [this](const SceneJson& j) { return assets_->FontFromJson(j); });
}
void JsonFieldReader::Asset(std::string_view name, std::shared_ptr<AudioClip>& v) {
    LoadAsset(name, v, [this](const SceneJson& j) { return assets_->AudioClipFromJson(j); });
}
void JsonFieldReader::Asset(std::string_view name, std::shared_ptr<Material>& v) {
    LoadAsset(name, v, [this](const SceneJson& j) { return assets_->MaterialFromJson(j); });
}

// Runs in both passes, because references may sit inside a record. On false no frame was pushed,
// so EndRecord must not follow.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const SceneJson* j = Enter(name);
    if (!j) return false;
    if (!j->is_object()) Fail("expected an object, got " + SceneValues::Describe(*j));
    PushFrame(*j, false);
    return true;
}

void JsonFieldReader::EndRecord() {
    // Must come before depth_ drops, as it inspects the top frame. No visitor is passed: it would
    // list the fields of the outermost object, not those of this record.
    if (pass_ == Pass::Values) CheckUnclaimed({}, nullptr);
    --depth_;
    Leave();
}

bool JsonFieldReader::BeginArray(std::string_view name, std::size_t& size) {
    const SceneJson* j = Enter(name);
    if (!j) return false;
    if (!j->is_array()) Fail("expected an array, got " + SceneValues::Describe(*j));
    // Gives the visitor the file's element count in place of its own. An absent array returns
    // earlier and leaves size alone.
    size = j->size();
    PushFrame(*j, true);
    return true;
}

void JsonFieldReader::EndArray() {
    --depth_;
    Leave();
}

// Selects the element that the next Enter returns; index must be below the size from BeginArray.
// For {"Points": [[0, 1], [2, 3]]}, index 1 makes Enter return [2, 3] and the path end in
// "/Points/1".
void JsonFieldReader::BeginElement(std::size_t index) {
    Frame& f = frames_[depth_ - 1];
    f.element = index;
    path_.push_back({{}, index});
}

void JsonFieldReader::EndElement() {
    // Removes the index segment, which Leave does not touch while an array is the top frame.
    path_.pop_back();
}

}  // namespace engine

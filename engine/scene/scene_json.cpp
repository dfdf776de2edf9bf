#include "engine/scene/scene_json.h"

#include <vector>

#include "engine/scene/scene_load_error.h"

namespace engine {

namespace {

// Follows the parser's events to know where in the document it is, so that a failure can
// name the JSON pointer, and stops nesting at kMaxSceneJsonDepth before it is built. The
// pointer text is only put together when it is needed.
class PathTracker {
  public:
    bool OnEvent(SceneJson::parse_event_t event, const SceneJson& parsed) {
        using Event = SceneJson::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                BeginValue();
                if (levels_.size() >= kMaxSceneJsonDepth)
                    throw SceneJsonError(
                        Path(false),
                        "nested deeper than " + std::to_string(kMaxSceneJsonDepth) + " levels");
                levels_.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::key:
                levels_.back().key = parsed.get_ref<const std::string&>();
                break;
            case Event::object_end:
            case Event::array_end:
                levels_.pop_back();
                break;
            case Event::value:
                BeginValue();
                break;
        }
        return true;
    }

    // The pointer of the value being read. `pending`: the parser failed before the value
    // began, which inside an array is the element after the last one begun.
    std::string Path(bool pending) const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& level = levels_[i];
            out += '/';
            if (!level.array) {
                AppendPointerToken(out, level.key);
            } else if (pending && i + 1 == levels_.size()) {
                out += std::to_string(level.next);
            } else if (level.next > 0) {
                out += std::to_string(level.next - 1);
            } else {
                out.pop_back();  // an empty array: the failure is at the array itself
            }
        }
        return out;
    }

  private:
    struct Level {
        bool array = false;
        std::size_t next = 0;  // arrays: elements begun
        std::string key;       // objects: the key being read
    };

    void BeginValue() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().next;
    }

    std::vector<Level> levels_;
};

}  // namespace

SceneJson ParseSceneJson(std::string_view text) {
    PathTracker tracker;
    try {
        return SceneJson::parse(
            text.begin(), text.end(),
            [&tracker](int, SceneJson::parse_event_t event, SceneJson& parsed) {
                return tracker.OnEvent(event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const SceneJson::exception& e) {
        // Syntax errors, and numbers too large for a double (1e309), which are no parse_error.
        throw SceneJsonError(tracker.Path(/*pending=*/true),
                             std::string("invalid JSON: ") + e.what());
    }
}

}  // namespace engine

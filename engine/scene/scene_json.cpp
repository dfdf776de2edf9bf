#include "engine/scene/scene_json.h"

#include <vector>

#include "engine/scene/scene_load_error.h"

namespace engine {

namespace {

// Follows the parser's events to know the JSON pointer of the value being read, so that a
// failure can name it, and stops nesting at kMaxSceneJsonDepth before it is built.
class PathTracker {
  public:
    bool OnEvent(SceneJson::parse_event_t event, const SceneJson& parsed) {
        using Event = SceneJson::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                BeginValue();
                if (levels_.size() >= kMaxSceneJsonDepth)
                    throw SceneJsonError(path_, "nested deeper than " +
                                                    std::to_string(kMaxSceneJsonDepth) + " levels");
                levels_.push_back({event == Event::array_start, path_.size(), 0});
                break;
            case Event::key:
                path_.resize(levels_.back().base);
                path_ += '/';
                AppendPointerToken(path_, parsed.get_ref<const std::string&>());
                break;
            case Event::object_end:
            case Event::array_end:
                path_.resize(levels_.back().base);
                levels_.pop_back();
                break;
            case Event::value:
                BeginValue();
                break;
        }
        return true;
    }

    // Where a failure happened: inside an array, at the element that was next.
    std::string FailurePath() const {
        if (levels_.empty() || !levels_.back().array) return path_;
        return path_.substr(0, levels_.back().base) + "/" + std::to_string(levels_.back().next);
    }

  private:
    struct Level {
        bool array;
        std::size_t base;  // length of the container's own path
        std::size_t next;  // arrays: index of the next element
    };

    void BeginValue() {
        if (levels_.empty() || !levels_.back().array) return;
        Level& top = levels_.back();
        path_.resize(top.base);
        path_ += '/';
        path_ += std::to_string(top.next++);
    }

    std::string path_;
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
        throw SceneJsonError(tracker.FailurePath(), std::string("invalid JSON: ") + e.what());
    }
}

}  // namespace engine

#pragma once
// Turns a result into a picture and hands it with a short text to the platform's share
// service. The component's node is the picture's layout (stage, time, date, the album photo),
// drawn by a camera into an off-screen target; it is active only while a picture is made.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/platform/share_service.h"
#include "engine/scene/component_registry.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace engine {
class RenderTexture;
class Sprite;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class LocalizeScript;

class Share : public engine::Component {
    ENGINE_COMPONENT(Share)

  public:
    void Reflect(engine::Reflector& r) override;

    // `date` is the record's UTC time stamp; `photo` may be null.
    void ExportScreenshot(const std::string& stage_name, float time, engine::DateTime date,
                          std::shared_ptr<engine::Sprite> photo);
    // The service's answer of each share (nothing is shared when the picture was not written).
    rx::Observable<engine::ShareResult> OnShared() const { return shared_.AsObservable(); }

    static std::string BuildText(const std::string& sentence, const std::string& time_text,
                                 const std::string& stage_name, const std::string& url,
                                 const std::string& tag);
    // "SS_" + local time as yyyyMMddHHmmss + ".png".
    static std::string FileName(engine::DateTime local);

    struct Parts {
        LocalizeScript* shareText = nullptr;
        engine::RenderTexture* renderTexture = nullptr;
        engine::UiImage* photoImage = nullptr;
        engine::Text* stageText = nullptr;
        engine::Text* timeText = nullptr;
        engine::Text* dateText = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetLinks(std::string url, std::string tag) {
        ShareURL_ = std::move(url);
        ShareTag_ = std::move(tag);
    }

  private:
    std::string Sentence() const;

    engine::Ref<LocalizeScript> ShareText_;
    std::string ShareURL_;
    std::string ShareTag_;
    engine::Ref<engine::RenderTexture> RenderTextureRef_;
    engine::Ref<engine::UiImage> PhotoImage_;
    engine::Ref<engine::Text> StageText_;
    engine::Ref<engine::Text> TimeText_;
    engine::Ref<engine::Text> DateText_;
    rx::Subject<engine::ShareResult> shared_;
    bool busy_ = false;  // one picture at a time
};

}  // namespace game

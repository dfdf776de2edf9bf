/*
 * Makes a PNG of the layout node and passes it with a text to the share service. ExportScreenshot
 * fills the layout, switches the node on and asks for the pixels at the end of the frame. The
 * callback writes the file to the cache directory, shares it, publishes the answer on shared_ and
 * puts the node back to rest. busy_ is up for that whole stretch, and requests made meanwhile are
 * dropped.
 */
#include "game/records/share.h"

#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/platform/format.h"
#include "engine/render/image.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/text.h"
#include "game/localize/localize_script.h"
#include "game/records/ranking_local_script.h"

namespace game {

namespace {

// Also true for an empty string, so an unset link or tag adds no lines to the text.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void Share::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ShareText", ShareText_);
    r.Field("ShareURL", ShareURL_);
    r.Field("ShareTag", ShareTag_);
    r.Field("RenderTextureRef", RenderTextureRef_);
    r.Field("PhotoImage", PhotoImage_);
    r.Field("StageText", StageText_);
    r.Field("TimeText", TimeText_);
    r.Field("DateText", DateText_);
}

void Share::SetParts(const Parts& p) {
    ShareText_ = p.shareText;
    RenderTextureRef_ = p.renderTexture;
    PhotoImage_ = p.photoImage;
    StageText_ = p.stageText;
    TimeText_ = p.timeText;
    DateText_ = p.dateText;
}

// The link and the tag each bring a leading line break, which leaves an empty line before them.
std::string Share::BuildText(const std::string& sentence, const std::string& time_text,
                             const std::string& stage_name, const std::string& url,
                             const std::string& tag) {
    std::string text = sentence + "\n\u23F1 " + time_text + " (" + stage_name + ")\n";
    if (!Blank(url)) text += "\n\U0001F4F2 " + url + "\n";
    if (!Blank(tag)) text += "\n" + tag + "\n";
    return text;
}

std::string Share::FileName(engine::DateTime local) {
    return "SS_" + engine::ToString(engine::FormatArg(local), "yyyyMMddHHmmss") + ".png";
}

// Tries the text for the current language, then the default language, and ends with an empty
// sentence.
std::string Share::Sentence() const {
    if (!ShareText_) return {};
    auto* text = ShareText_->GetChildComponent<engine::Text>(LocalizeScript::LanguageCode());
    if (!text) text = ShareText_->GetChildComponent<engine::Text>(LocalizeScript::LanguageCodeDefault);
    return text ? text->GetText() : std::string();
}

void Share::ExportScreenshot(const std::string& stage_name, float time, engine::DateTime date,
                             std::shared_ptr<engine::Sprite> photo) {
    if (busy_ || !RenderTextureRef_) return;
    busy_ = true;
    const std::string time_text = RankingLocalScript::TimeToString(time);
    const std::string date_text = engine::ToString(engine::FormatArg(date.ToLocalTime()), "g");
    // The node must be active before the frame is drawn, or the layout would be missing from the
    // target read below.
    GetNode()->SetActive(true);
    if (StageText_) StageText_->SetText(stage_name);
    if (TimeText_) TimeText_->SetText(time_text);
    if (DateText_) DateText_->SetText(date_text);
    if (PhotoImage_) PhotoImage_->SetSprite(std::move(photo));

    // The component may be gone by the end of the frame, so the callback holds a Ref and checks
    // it.
    engine::Ref<Share> self(this);
    RenderTextureRef_->ReadPixelsAtEndOfFrame([self, stage_name, time_text](engine::Image image) {
        if (!self) return;
        Share& s = *self.Get();
        const std::filesystem::path path =
            engine::Application::CacheDirectory() / FileName(engine::Clock::Now());
        // Stays false for an empty image and when encoding throws; both take the failure branch
        // below.
        bool written = false;
        if (!image.Empty()) {
            try {
                const std::vector<std::uint8_t> png = image.EncodePng(/*withAlpha=*/false);
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(png.data()),
                          static_cast<std::streamsize>(png.size()));
                // A file that could not be opened also fails good(), so no separate check is
                // needed.
                written = !png.empty() && out.good();
            } catch (const std::exception& e) {
                engine::Log::Info(e.what());
            }
        }
        if (written) {
            const std::string text = BuildText(s.Sentence(), time_text, stage_name, s.ShareURL_, s.ShareTag_);
            s.shared_.OnNext(engine::ShareService::Current().Share(text, "", path));
        } else {
            engine::Log::Info("The share picture could not be written to " + path.string());
            // Subscribers get an answer for a failed picture too.
            s.shared_.OnNext(engine::ShareResult{});
        }
        // Runs after either outcome; busy_ falls last, once the layout is cleared and hidden.
        if (s.PhotoImage_) s.PhotoImage_->SetSprite(nullptr);
        s.GetNode()->SetActive(false);
        s.busy_ = false;
    });
}

}  // namespace game

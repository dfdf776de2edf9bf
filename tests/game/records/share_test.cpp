/*
 * Checks the shared text, the file name and the exported picture against a fake share service that
 * records its calls. ExportScreenshot only activates the layout; the picture is written and passed
 * on after a frame has drawn it, so tests step a frame before they read the recorded calls or
 * results. If the file cannot be written, the service is not called and the result event reports
 * false. The fixed clock, the cache directory and the service are process-wide, so the fixture
 * sets them up and takes them down for each test.
 */
#include "game/records/share.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/platform/application.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "game/localize/localize_script.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine;
using game::Share;

// Ownership of the service passes to the platform slot, so the calls go into a vector that the
// test owns and can still read.
class RecordingShare : public ShareService {
  public:
    struct Call {
        std::string text, url;
        std::filesystem::path image;
    };
    explicit RecordingShare(std::vector<Call>* calls) : calls_(calls) {}
    ShareResult Share(const std::string& text, const std::string& url,
                      const std::filesystem::path& image) override {
        calls_->push_back({text, url, image});
        ShareResult r;
        r.shared = true;
        return r;
    }

  private:
    std::vector<Call>* calls_;
};

// An empty link or a blank tag, be it "" or a single space, adds no line. When one is present, an
// empty line separates it from the time.
TEST(ShareTextTest, LinesOfTheSharedText) {
    struct Case {
        const char* url;
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"", " ", "Cleared!\n\u23F1 01'02\"50 (Japan)\n"},
        {"https://example.invalid/q", "", "Cleared!\n\u23F1 01'02\"50 (Japan)\n\n\U0001F4F2 https://example.invalid/q\n"},
        {"", "#quorrel", "Cleared!\n\u23F1 01'02\"50 (Japan)\n\n#quorrel\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Share::BuildText("Cleared!", "01'02\"50", "Japan", c.url, c.tag), c.expected);
    // Each part below the year is padded to two digits, so 2 January 03:04:05 becomes 0102030405
    // and names sort by time.
    EXPECT_EQ(Share::FileName(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Local)), "SS_20260102030405.png");
}

class ShareTest : public engine::testing::SceneTest {
  protected:
    ShareTest() {
        Application::SetCacheDirectory(dir.Path());
        ShareService::SetCurrent(std::make_unique<RecordingShare>(&calls));
        // With the clock fixed, two exports in one test fall in the same second and so get the
        // same file name.
        Clock::SetFixed(DateTime(2026, 12, 24, 12, 0, 0, DateTimeKind::Utc));
        Node* shot = engine.GetScene().CreateRoot("Shot");
        texture = shot->AddComponent<RenderTexture>();
        texture->SetSize(60, 40);
        auto* camera = shot->AddComponent<Camera>();
        camera->SetTargetTexture(texture);
        camera->SetBackgroundColor(Color::Green());
        layout = engine.GetScene().CreateRoot("ShareLayout");
        layout->AddComponent<Canvas>()->SetWorldCamera(camera);
        Share::Parts parts;
        auto* sentence = layout->CreateChild("ShareText")->AddComponent<game::LocalizeScript>();
        sentence->GetNode()->CreateChild("en")->AddComponent<Text>()->SetText("Cleared!");
        parts.shareText = sentence;
        parts.renderTexture = texture;
        parts.photoImage = layout->CreateChild("Photo")->AddComponent<UiImage>();
        parts.stageText = layout->CreateChild("Stage")->AddComponent<Text>();
        parts.timeText = layout->CreateChild("Time")->AddComponent<Text>();
        parts.dateText = layout->CreateChild("Date")->AddComponent<Text>();
        share = layout->AddComponent<Share>();
        share->SetParts(parts);
        // One entry is added per event, so comparing the whole vector also checks how often the
        // event fired.
        share->OnShared().Subscribe([this](const ShareResult& r) { results.push_back(r.shared); });
        layout->SetActive(false);
        Frame();
    }
    // The installed service points at calls, so it is removed before the members are destroyed.
    ~ShareTest() override {
        ShareService::SetCurrent(nullptr);
        Clock::ResetForTests();
        Application::ResetForTests();
    }

    engine::testing::TempDir dir{"quorrel-share-picture"};
    OffscreenRenderer renderer{108, 192};
    UiRenderer ui{engine, renderer};
    std::vector<RecordingShare::Call> calls;
    std::vector<bool> results;
    RenderTexture* texture = nullptr;
    Node* layout = nullptr;
    Share* share = nullptr;
};

TEST_F(ShareTest, WritesAnOpaquePngInTheCacheAndSharesItWithTheText) {
    share->ExportScreenshot("Japan", 62.5f, DateTime(2026, 12, 24, 11, 0, 0, DateTimeKind::Utc), nullptr);
    EXPECT_TRUE(layout->ActiveSelf());
    EXPECT_TRUE(calls.empty()) << "not before the layout has been drawn";
    Frame();
    ASSERT_EQ(calls.size(), 1u);
    // 62.5 seconds reads as 1 minute, 2 seconds and 50 hundredths.
    EXPECT_EQ(calls[0].text, "Cleared!\n\u23F1 01'02\"50 (Japan)\n");
    EXPECT_EQ(calls[0].url, "");
    EXPECT_EQ(calls[0].image.parent_path(), dir.Path());
    EXPECT_EQ(calls[0].image.filename().string().substr(0, 3), "SS_");
    std::ifstream png(calls[0].image, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(png)), {});
    // Stops the test before the reads below if the file is too short. Byte 25 comes after 8
    // signature bytes, 8 of chunk header, 4 each for width and height, and 1 for bit depth.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_EQ(bytes[25], 2) << "colour type RGB: no alpha";
    EXPECT_FALSE(layout->ActiveSelf());
    EXPECT_EQ(results, std::vector<bool>{true});

    // The same second again: the same name, replaced.
    share->ExportScreenshot("Japan", 10, DateTime(2026, 12, 24, 11, 0, 0, DateTimeKind::Utc), nullptr);
    Frame();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].image, calls[0].image);
}

TEST_F(ShareTest, APictureThatCannotBeWrittenIsNotShared) {
    // The next line creates "missing" as a plain file, so no folder can exist beneath it and the
    // write fails whatever rights the test runs with.
    Application::SetCacheDirectory(dir.Path() / "missing" / "deeper");
    std::ofstream(dir.Path() / "missing") << "a file where the folder should be";
    share->ExportScreenshot("Japan", 62.5f, DateTime(2026, 12, 24, 11, 0, 0, DateTimeKind::Utc), nullptr);
    Frame();
    EXPECT_TRUE(calls.empty());
    // A failure still raises the event once and hides the layout again, just as a success does.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(layout->ActiveSelf());
}

}  // namespace

/*
 * Exercises loading numbered photos into a sprite and showing them fitted to a box. The fixture
 * writes a few files into a temporary asset directory and creates one model; the tests load
 * through that model and read back its sprite, name and number. Without a platform set, the result
 * is there when LoadPhoto returns. On Android it comes through a reader callback, so a test either
 * holds the callbacks back or steps the engine before it looks. The reader is process-wide and has
 * to be put back after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/render/image.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/album/photo_model.h"
#include "game/album/photo_presenter.h"

namespace {

namespace fs = std::filesystem;
using game::PhotoModel;

// Number 1 is 6 pixels wide and number 2 is 3 wide, so a width alone tells which photo is
// installed. Number 3 exists but does not decode, and higher numbers have no file.
class PhotoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("quorrel-photo-" + std::to_string(::getpid()));
        fs::create_directories(dir / "photo");
        // Photos are decoded by content, so small PNGs stand in for the JPEGs.
        engine::Image(6, 4, {200, 10, 10, 255}).SavePng(dir / "photo" / "1.jpg");
        engine::Image(3, 2, {10, 200, 10, 255}).SavePng(dir / "photo" / "2.jpg");
        std::ofstream(dir / "photo" / "3.jpg") << "not an image";
        engine::Application::SetAssetDirectory(dir);
        model = scene.CreateRoot("Model")->AddComponent<PhotoModel>();
    }
    void TearDown() override {
        // A test's reader captures its local variables by reference, and the static reader would
        // outlive them.
        PhotoModel::SetAsyncReader(nullptr);
        engine::Application::ResetForTests();
        fs::remove_all(dir);
    }
    void Step() { engine.Step(1.0 / 60.0); }

    fs::path dir;
    engine::Engine engine;
    // Bound to the engine above, so engine must stay declared before it.
    engine::Scene& scene = engine.GetScene();
    PhotoModel* model = nullptr;
};

TEST_F(PhotoTest, LoadsOnePhotoAtATimeAndKeepsNameWhenTheFileIsBad) {
    std::vector<int> widths;  // of every published image, 0 for none
    model->OnChangedPhoto().Subscribe([&](const PhotoModel::SpritePtr& s) {
        widths.push_back(s ? static_cast<int>(s->TextureRect().width) : 0);
    });
    model->LoadPhoto(1, "Lake");
    model->LoadPhoto(1, "Again");  // the same number costs nothing
    model->LoadPhoto(-1, "None");
    EXPECT_EQ(model->GetDisplayName(), "Lake");
    model->LoadPhoto(2, "Hill");
    // The 0 before the 3 is the old photo being dropped before the new one is published. The
    // repeated 1 and the -1 add no entry.
    EXPECT_EQ(widths, (std::vector<int>{0, 6, 0, 3}));

    // Number 3 has a file that fails to decode, which resets the number to -1. Number 9 has no
    // file and stays the current number, just without a sprite.
    for (int id : {3, 9}) {  // undecodable, missing
        model->LoadPhoto(id, "Broken");
        EXPECT_EQ(model->GetSprite(), nullptr);
        EXPECT_EQ(model->PhotoID(), id == 3 ? -1 : 9) << "a failed decode releases everything";
    }
    model->LoadPhoto(9, "Broken");  // failed before, still not retried
    EXPECT_EQ(widths.back(), 0);

    model->ReleaseTextureAndSprite();
    EXPECT_EQ(model->PhotoID(), -1);
    EXPECT_EQ(model->GetDisplayName(), "");
}

TEST_F(PhotoTest, OnAndroidOnlyTheNewestAsynchronousLoadIsInstalled) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    std::vector<std::function<void()>> pending;
    PhotoModel::SetAsyncReader([&](const fs::path& path, auto done) {
        // The read is queued instead of run, so the test decides the order of the answers. Path
        // and callback are copied because the parameters are gone by the time the entry runs.
        pending.push_back([path, done] {
            std::ifstream in(path, std::ios::binary);
            done(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {}), "");
        });
    });
    model->LoadPhoto(1, "Lake");
    model->LoadPhoto(2, "Hill");
    EXPECT_EQ(model->GetDisplayName(), "Hill") << "named before the image arrives";
    ASSERT_EQ(pending.size(), 2u);
    // The newer request answers first. Width 3 at the end belongs to 2.jpg; a 6 would mean that
    // the late answer for 1.jpg had replaced it.
    pending[1]();
    pending[0]();  // the superseded answer arrives late
    ASSERT_NE(model->GetSprite(), nullptr);
    EXPECT_EQ(model->GetSprite()->TextureRect().width, 3);

    // The default reader answers on the main thread, and a missing file only logs.
    PhotoModel::SetAsyncReader(nullptr);
    model->LoadPhoto(1, "Lake");
    // Nothing is installed inside the call itself; the answer needs a frame to be delivered.
    EXPECT_EQ(model->GetSprite(), nullptr);
    Step();
    ASSERT_NE(model->GetSprite(), nullptr);
    model->LoadPhoto(8, "Gone");
    Step();
    EXPECT_EQ(model->GetSprite(), nullptr);
    EXPECT_EQ(model->PhotoID(), 8);
}

TEST_F(PhotoTest, PresenterShowsThePhotoAndCoversItsBoxAtThreeToTwo) {
    engine::Node* root = scene.CreateRoot("Presenter");
    root->GetRectTransform()->SetSizeDelta({1080, 600});
    auto* presenter = root->AddComponent<game::PhotoPresenter>();
    auto* photo = root->CreateChild("Photo")->AddComponent<engine::UiImage>();
    engine::Node* nameRoot = root->CreateChild("Name");
    auto* name = nameRoot->AddComponent<engine::Text>();
    presenter->SetModel(model);
    presenter->SetPhoto(photo);
    presenter->SetNameRoot(nameRoot);
    presenter->SetNameText(name);
    Step();
    // No frame runs between this load and the checks, so the presenter has to react to the model's
    // change at once.
    model->LoadPhoto(1, "Lake");
    EXPECT_NE(photo->Sprite(), nullptr);
    EXPECT_EQ(name->GetText(), "Lake");
    model->ReleaseTextureAndSprite();
    EXPECT_EQ(photo->Sprite(), nullptr);
    presenter->SetName(false);
    EXPECT_FALSE(nameRoot->ActiveSelf());

    // The expected sizes are the box plus 2 units, covered at 3:2. For 600 the width decides: 1080
    // + 2 = 1082, and 1082 / 1.5 = 721.33 is more than 602. For 800 that height would fall short
    // of 802, so the height decides: 802 * 1.5 = 1203.
    presenter->ResizePhoto(600);
    EXPECT_FLOAT_EQ(photo->GetRectTransform()->SizeDelta().x, 1082);
    EXPECT_NEAR(photo->GetRectTransform()->SizeDelta().y, 721.33f, 0.01f);
    presenter->ResizePhoto(800);
    EXPECT_FLOAT_EQ(photo->GetRectTransform()->SizeDelta().x, 1203);
    EXPECT_FLOAT_EQ(photo->GetRectTransform()->SizeDelta().y, 802);
}

}  // namespace

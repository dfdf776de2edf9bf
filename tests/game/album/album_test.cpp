/*
 * Runs the photo album in a scene built by hand: which photos are unlocked, what unlocking costs,
 * how the set is stored and how the screen is left. Build creates the buttons, the yes/no dialog,
 * the coin balance and the recorders, hands them to the presenter and opens the album from the
 * menu. Taps then go through the simulated input, and the results are read from the buttons, the
 * coin binding, the photo model and the stored bytes. Preferences live in a temporary directory,
 * so a stored set has to be written before Build for the album to start with it.
 */
#include "game/album/album_presenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/album/album_button_presenter.h"
#include "game/album/photo_model.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/dialog_presenter.h"
#include "rx/subject.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/screen_frame_fakes.h"

namespace {

using namespace engine;
using game::AlbumButtonPresenter;
using game::AlbumPresenter;
using game::ButtonBase;
using game::EncryptPlayerPrefs;
using game::SceneEnum;

using FakeHeader = game::testing::FakeScreenHeader;

// Keeps the index of each call and ignores the other arguments. It takes the place of the sound
// and vibration setters, so the tests can check which effect was asked for and in what order.
class RecordingSetter : public game::SetterBase {
  public:
    std::vector<int> states;

  protected:
    void Set_(int index, int, bool) override { states.push_back(index); }
};

// The id is the photo's bit in the stored set and need not match its place in the row; one test
// puts id 9 at index 3. coin is the price.
struct Photo {
    int id;
    int coin;
    const char* name;
};

class AlbumTest : public engine::testing::SceneTest {
  protected:
    // Photos in scene order; each button is a 200 x 200 square in a row at y = 1000.
    void Build(const std::vector<Photo>& photos, int balance) {
        canvas = AddCanvas();
        Node* holder = canvas->CreateChild("State");
        scene = holder->AddComponent<game::Scene>();
        header = holder->AddComponent<FakeHeader>();
        coin = holder->AddComponent<game::BindingInt>();
        // The balance is in place before the presenter is initialized, since it decides which
        // locked photos can be tapped.
        coin->SetValue(balance);
        model = holder->AddComponent<game::PhotoModel>();
        sound = holder->AddComponent<RecordingSetter>();
        vibrate = holder->AddComponent<RecordingSetter>();

        Node* panel = canvas->CreateChild("Album");
        panel->GetRectTransform()->SetSizeDelta({1080, 1920});
        panel->AddComponent<CanvasGroup>();
        transition = panel->AddComponent<game::CanvasTransition>();
        // No fade, so the panel is shown or hidden within the few frames the tests step.
        transition->ShowDuration = transition->HideDuration = 0;
        number = panel->CreateChild("Number")->AddComponent<Text>();
        Node* root = panel->CreateChild("Buttons");
        // Centres at 150, 400, 650 and 900: buttons 200 wide with gaps of 50, so four fit into the
        // 1080 panel without overlapping.
        float x = 150;
        for (const Photo& p : photos) {
            Node* node = root->CreateChild(p.name);
            node->GetRectTransform()->SetSizeDelta({200, 200});
            node->GetRectTransform()->SetPosition({x, 1000, 0});
            node->AddComponent<UiImage>();
            auto* button = node->AddComponent<ButtonBase>();
            button->SetType(game::ButtonType::TapMore);  // an unlocked photo opens on every tap
            auto* names = node->CreateChild("Name")->AddComponent<game::LocalizeScript>();
            // The text of this child is the display name that the dialog and the model report.
            names->GetNode()->CreateChild("en")->AddComponent<Text>()->SetText(p.name);
            auto* presenter = node->AddComponent<AlbumButtonPresenter>();
            presenter->SetParts({button, nullptr, nullptr, names});
            presenter->SetPhoto(p.id, p.coin, "", "");
            buttonNodes.push_back(node);
            x += 250;
        }
        auto made = engine::testing::MakeYesNoDialog(canvas);
        dialog = made.dialog;
        dialogMessage = made.message;
        album = panel->AddComponent<AlbumPresenter>();
        AlbumPresenter::Parts parts;
        parts.scene = scene;
        parts.header = header;
        parts.photo = model;
        parts.dialog = dialog;
        parts.coin = coin;
        parts.buttonsRoot = root;
        parts.transition = transition;
        parts.number = number;
        parts.sound = sound;
        parts.vibrate = vibrate;
        album->SetParts(parts);
        // The panel is closed before the presenter starts, so Initialize has to be called
        // explicitly and the change to the album screen is what opens it.
        panel->SetActive(false);
        album->Initialize();
        // The menu is made current first, so the album has a screen to go back to when it is
        // closed.
        scene->SetSceneInspector(SceneEnum::Menu);
        Frame();
        scene->Set(SceneEnum::Album);
        Frame(2);
    }
    // Where the button is now: the panel has risen to its place below the header.
    void TapPhoto(int index) {
        const Vector3 p = buttonNodes[static_cast<std::size_t>(index)]->GetRectTransform()->Position();
        Tap({p.x, p.y});
    }
    // The tap needs a few frames to be processed, so results are read only after three of them.
    void Tap(Vector2 where) {
        in.Tap(0, where);
        Frame(3);
    }
    // The points lie on the dialog's buttons, yes on the left and no on the right, and have to
    // follow the layout made by MakeYesNoDialog.
    void Answer(bool yes) { Tap(yes ? Vector2{300, 300} : Vector2{780, 300}); }
    // In the order of the album's button list, which the tests expect to be scene order, not
    // indexed by photo id.
    std::vector<bool> Unlocked() {
        std::vector<bool> v;
        for (AlbumButtonPresenter* b : album->Buttons()) v.push_back(b->Unlocked());
        return v;
    }
    std::vector<bool> Interactable() {
        std::vector<bool> v;
        for (AlbumButtonPresenter* b : album->Buttons()) v.push_back(b->Interactable());
        return v;
    }
    // The stored set as another run would read it: flushed to the file.
    std::optional<game::Bytes> StoredBytes() {
        // A second store opened on the same file sees just what was written out. The scoped
        // override points the preferences at it for the length of this function; a value held in
        // the fixture's store alone would come back as nullopt.
        PreferenceStore reread(dir.Path() / "prefs.json");
        EncryptPlayerPrefs::ScopedStore scoped{reread};
        return EncryptPlayerPrefs::GetByteArray(AlbumPresenter::key_unlocked);
    }

    // The order of these three matters: the store needs the directory and the override needs the
    // store, and they are destroyed in reverse.
    engine::testing::TempDir dir{"quorrel-album"};
    PreferenceStore store{dir.Path() / "prefs.json"};
    EncryptPlayerPrefs::ScopedStore scoped{store};
    Node* canvas = nullptr;
    game::Scene* scene = nullptr;
    FakeHeader* header = nullptr;
    game::BindingInt* coin = nullptr;
    game::PhotoModel* model = nullptr;
    RecordingSetter* sound = nullptr;
    RecordingSetter* vibrate = nullptr;
    game::CanvasTransition* transition = nullptr;
    Text* number = nullptr;
    Text* dialogMessage = nullptr;
    game::DialogPresenter* dialog = nullptr;
    AlbumPresenter* album = nullptr;
    std::vector<Node*> buttonNodes;
};

const std::vector<Photo> kThree = {{0, 0, "Lake"}, {1, 30, "Ridge"}, {2, 50, "Coast"}};

TEST_F(AlbumTest, FirstRunHasOnlyPhotoZeroAndShowsIt) {
    Build(kThree, 0);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(number->GetText(), "1/3 (33%)");
    EXPECT_EQ(model->PhotoID(), 0);
    EXPECT_EQ(model->GetDisplayName(), "Lake");
    // With a balance of 0 the locked photos cannot be tapped, while the free one can.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(album->GetDisplayName(2), "Coast");
    // No photo matches 7, and the lookup answers with an empty name.
    EXPECT_EQ(album->GetDisplayName(7), "");
}

TEST_F(AlbumTest, StoredSetKeepsItsBitsAndNewerPhotosStartLocked) {
    struct Case {
        game::Bytes stored;
        std::vector<bool> unlocked;  // photos 0, 1, 2, 9
    };
    EXPECT_EQ(AlbumPresenter::GetUnlockedData(3), (std::vector<bool>{true, false, false})) << "none stored";
    // Photo n is bit n % 8 of byte n / 8. 0x06 is binary 110, so bits 1 and 2 are set and photo 0
    // is unlocked regardless; photo 9 lies past the single stored byte and reads as locked.
    const std::vector<Case> cases = {
        {{0x06}, {true, true, true, false}},        // bit 0 cleared in the file: still free
        {{0x04, 0x02}, {true, false, true, true}},  // photo 9: bit 1 of byte 1
    };
    for (const Case& c : cases) {
        EncryptPlayerPrefs::SetByteArray(AlbumPresenter::key_unlocked,
                                         game::ByteView(c.stored.data(), c.stored.size()));
        const std::vector<bool> bits = AlbumPresenter::GetUnlockedData(10);
        // The result may be longer than asked for, but must reach index 9 before it is read below.
        ASSERT_GE(bits.size(), 10u);
        EXPECT_EQ((std::vector<bool>{bits[0], bits[1], bits[2], bits[9]}), c.unlocked)
            << "stored " << c.stored.size() << " bytes";
    }
    // An album of a later version with photo 9: the stored bits of 0..2 apply, 9 starts locked.
    const std::vector<bool> old_bits = {true, true, false};
    AlbumPresenter::SetUnlockedData(old_bits);
    // Photos 0 and 1 give 1 + 2 = 3; photo 2 adds nothing.
    EXPECT_EQ(StoredBytes(), game::Bytes{0x03}) << "packed LSB first and flushed";
    Build({{0, 0, "Lake"}, {1, 30, "Ridge"}, {2, 50, "Coast"}, {9, 10, "Bridge"}}, 0);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(number->GetText(), "2/4 (50%)");
}

TEST_F(AlbumTest, UnlockingSpendsTheExactBalanceAndIsStored) {
    // The balance equals the price of photo 1 exactly, so the comparison has to include equality.
    Build(kThree, 30);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, false}));
    TapPhoto(1);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialogMessage->GetText(), "Ridge");
    // The header's Android button is switched off while the dialog is open and on again once it is
    // answered.
    EXPECT_EQ(header->androidButton, (std::vector<bool>{false}));
    // Index 1 is recorded for a tap that opens the dialog; further down, opening an unlocked photo
    // records 0.
    EXPECT_EQ(sound->states, (std::vector<int>{1}));
    Answer(true);
    EXPECT_EQ(coin->Value(), 0);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, false}));
    // The balance is now 0, yet photo 1 stays tappable because it is unlocked.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, false}));
    // Two thirds is 66.7 percent, so the figure is rounded, not cut off.
    EXPECT_EQ(number->GetText(), "2/3 (67%)");
    EXPECT_EQ(model->PhotoID(), 1);
    EXPECT_EQ(header->androidButton, (std::vector<bool>{false, true}));
    EXPECT_EQ(StoredBytes(), game::Bytes{0x03});

    // Unlocked photos open without a dialog or a charge.
    TapPhoto(0);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(model->PhotoID(), 0);
    EXPECT_EQ(sound->states, (std::vector<int>{1, 0}));
    // One entry per photo tap, both with index 0; answering the dialog adds none.
    EXPECT_EQ(vibrate->states, (std::vector<int>{0, 0}));
}

TEST_F(AlbumTest, DecliningOrLosingTheCoinsMeanwhileChangesNothing) {
    Build(kThree, 60);
    TapPhoto(2);
    Answer(false);
    EXPECT_EQ(coin->Value(), 60);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(header->androidButton, (std::vector<bool>{false, true}));
    // Declining writes nothing at all, so the key is still missing from the file.
    EXPECT_EQ(StoredBytes(), std::nullopt);

    // The balance drops below the price while the dialog is open: yes must not overdraw.
    TapPhoto(2);
    ASSERT_TRUE(dialog->IsOpen());
    // Photo 2 costs 50, and the tap was accepted at 60. The balance therefore has to be compared
    // with the price again when yes is pressed.
    coin->SetValue(40);
    Answer(true);
    EXPECT_EQ(coin->Value(), 40);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
    // A refused purchase also gives the Android button back, which makes the second false and true
    // pair.
    EXPECT_EQ(header->androidButton, (std::vector<bool>{false, true, false, true}));

    // The balance follows: below 30 photo 1 is out of reach and a tap offers nothing.
    coin->SetValue(20);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, false}));
    // The tap lands on the button, but it is no longer interactable, so no dialog appears.
    TapPhoto(1);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(AlbumTest, ClosingReturnsToTheScreenItWasOpenedFrom) {
    Build(kThree, 0);
    EXPECT_TRUE(album->GetNode()->ActiveSelf());
    // Stands for the header's close button; the presenter listens to this subject while the album
    // is open.
    header->close.OnNext(rx::Unit{});
    Frame(2);
    EXPECT_EQ(scene->Current(), SceneEnum::Menu);
    EXPECT_FALSE(album->GetNode()->ActiveSelf());
    header->close.OnNext(rx::Unit{});  // no longer listening
    EXPECT_EQ(scene->Current(), SceneEnum::Menu);
}

// A photo's source link: offered only with a source page, and opened a moment after the tap.
TEST_F(AlbumTest, SourceLinkOnlyWithASourcePage) {
    // Opened addresses are collected in a list instead of being judged by their effect. The
    // setting and the list are global, so both are put back at the end.
    Application::SetRecordUrls(true);
    Application::ClearOpenedUrls();
    // This test does not call Build; the local canvas hides the fixture's member, which stays
    // null.
    Node* canvas = AddCanvas();
    std::vector<Node*> links;
    for (const char* url : {"", "https://example.invalid/photo/1"}) {
        Node* node = canvas->CreateChild("Photo");
        // Inactive until the presenter has its parts and its photo, so the link's visibility is
        // decided with both known.
        node->SetActive(false);
        Node* link = node->CreateChild("Source");
        link->GetRectTransform()->SetSizeDelta({200, 100});
        // Both links sit at the same place, so the single tap below can open only the one that is
        // visible.
        link->GetRectTransform()->SetPosition({540, 500, 0});
        link->AddComponent<UiImage>();
        auto* button = link->AddComponent<ButtonBase>();
        button->SetType(game::ButtonType::TapLoop);
        button->SetDisable(false);
        auto* presenter = node->AddComponent<AlbumButtonPresenter>();
        // Just the link button is given; the presenter has to cope without the photo button and
        // the name.
        presenter->SetParts({nullptr, nullptr, button, nullptr});
        presenter->SetPhoto(1, 10, url, "");
        node->SetActive(true);
        links.push_back(link);
    }
    Frame();
    EXPECT_FALSE(links[0]->ActiveSelf());
    EXPECT_TRUE(links[1]->ActiveSelf());
    in.Tap(0, {540, 500});
    Frame(3);
    EXPECT_TRUE(Application::OpenedUrls().empty()) << "not before the delay";
    // Thirteen frames after the tap the delay has passed, and the single entry shows that the page
    // was opened once.
    Frame(10);
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://example.invalid/photo/1"}));
    Application::SetRecordUrls(false);
    Application::ClearOpenedUrls();
}

}  // namespace

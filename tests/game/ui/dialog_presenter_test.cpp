/*
 * Two yes/no dialogs on one canvas are opened, answered by tap or back key, and checked for their
 * answers, text and open state. Make builds a dialog with its buttons, message and input and
 * leaves the node inactive; Show opens it with a message and a callback. An answer reaches
 * `answers` through the callback and closes the dialog, which can then be shown again. Both
 * dialogs share one back button component, so a key press has to reach the right one.
 */
#include "game/ui/dialog_presenter.h"

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::ButtonBase;
using game::DialogPresenter;

class DialogTest : public engine::testing::SceneTest {
  protected:
    DialogTest() {
        canvas = AddCanvas();
        back = canvas->AddComponent<game::AndroidBackButton>();
        // Dialogs 400 high at y 1500 and 500 do not overlap, so a tap reaches one of them.
        first = Make("First", 1500);
        second = Make("Second", 500);
        Frame();
    }
    struct Parts {
        DialogPresenter* dialog;
        ButtonBase* yes;
        ButtonBase* no;
        InputField* input;
        Text* message;
        Vector2 yesAt, noAt;
    };
    Parts Make(const std::string& name, float y) {
        Node* node = canvas->CreateChild(name);
        node->GetRectTransform()->SetSizeDelta({1080, 400});
        node->GetRectTransform()->SetPosition({540, y, 0});
        auto button = [&](const char* n, float x) {
            Node* b = node->CreateChild(n);
            b->GetRectTransform()->SetSizeDelta({200, 100});
            b->GetRectTransform()->SetPosition({x, y - 100, 0});
            b->AddComponent<UiImage>();
            auto* bb = b->AddComponent<ButtonBase>();
            // A new button starts disabled and would ignore the taps.
            bb->SetDisable(false);
            return bb;
        };
        Parts p{};
        p.dialog = node->AddComponent<DialogPresenter>();
        p.yes = button("Yes", 300);
        p.no = button("No", 780);
        p.yesAt = {300, y - 100};
        p.noAt = {780, y - 100};
        p.message = node->CreateChild("Message")->AddComponent<Text>();
        p.input = node->CreateChild("Input")->AddComponent<InputField>();
        p.dialog->SetParts(p.message, p.yes, p.no, p.input);
        p.dialog->SetBackButton(back);
        node->SetActive(false);
        return p;
    }
    Node* canvas = nullptr;
    game::AndroidBackButton* back = nullptr;
    Parts first{}, second{};
    std::vector<int> answers;  // 1 yes, 0 no, +10 for the second callback
};

TEST_F(DialogTest, AnswersOnceAndClosesAndDropsRequestsWhileOpen) {
    first.dialog->Show("Save?", [this](bool yes) { answers.push_back(yes); });
    // Dropped as a whole: neither the text nor the callback is replaced, otherwise the answer
    // below would be 11.
    first.dialog->Show("Other", [this](bool yes) { answers.push_back(10 + yes); });
    EXPECT_EQ(first.message->GetText(), "Save?");
    EXPECT_TRUE(first.dialog->IsOpen());
    in.Tap(0, first.yesAt);
    Frame(3);
    in.Tap(0, first.yesAt);  // closed: no second answer
    Frame(3);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_FALSE(first.dialog->IsOpen());

    first.dialog->Show(std::nullopt, [this](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(first.message->GetText(), "Save?");  // no message keeps the text
    in.Tap(0, first.noAt);
    Frame(3);
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST_F(DialogTest, YesNeedsTheLeastInputLengthInUtf16Units) {
    first.dialog->SetTextLengthEnable(3);
    first.input->SetText("ab");
    first.dialog->Show("Name?", nullptr);
    EXPECT_TRUE(first.dialog->YesButtonDisable());
    // The Yes button follows SetText directly, with no frame in between.
    first.input->SetText("abc");
    EXPECT_FALSE(first.dialog->YesButtonDisable());
    // One unit plus two makes 3, so Yes is enabled although the text has just two characters.
    first.input->SetText("a\xF0\x9F\x98\x80");  // a + one emoji: a surrogate pair
    EXPECT_FALSE(first.dialog->YesButtonDisable());
    // Six bytes in UTF-8 but two units, below 3: a count of bytes would enable Yes here.
    first.input->SetText("\xE3\x81\x82\xE3\x81\x84");  // two kana: two units
    EXPECT_TRUE(first.dialog->YesButtonDisable());
    EXPECT_EQ(first.dialog->InputFieldText(), "\xE3\x81\x82\xE3\x81\x84");
}

TEST_F(DialogTest, BackKeyAnswersNoForTheNewestDialogOnly) {
    first.dialog->Show("A", [this](bool yes) { answers.push_back(yes); });
    second.dialog->Show("B", [this](bool yes) { answers.push_back(10 + yes); });
    // Both dialogs are open: the first press gives 10, the second dialog's no, and leaves the
    // first one open for the next press, which gives 0.
    in.KeyPress(KeyCode::Escape);
    Frame(3);
    EXPECT_EQ(answers, (std::vector<int>{10}));
    EXPECT_TRUE(first.dialog->IsOpen());
    EXPECT_FALSE(second.dialog->IsOpen());
    in.KeyPress(KeyCode::Escape);
    Frame(3);
    EXPECT_EQ(answers, (std::vector<int>{10, 0}));
    EXPECT_FALSE(first.dialog->IsOpen());
}

// A screen closed under an open dialog (the back key closing an overlay) closes the dialog
// without an answer; the screen's next opening does not show it, and it opens again.
TEST_F(DialogTest, ClosingItsScreenClosesItWithoutAnAnswerAndItOpensAgain) {
    first.dialog->Show("A", [this](bool yes) { answers.push_back(yes); });
    canvas->SetActive(false);
    Frame();
    canvas->SetActive(true);
    Frame();
    EXPECT_FALSE(first.dialog->IsOpen());
    EXPECT_TRUE(answers.empty());

    // The first opening's callback must be gone: were it still held, the tap would add a second 1.
    first.dialog->Show("A", [this](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(first.dialog->IsOpen());
    in.Tap(0, first.yesAt);
    Frame(3);
    EXPECT_EQ(answers, (std::vector<int>{1}));
}

}  // namespace

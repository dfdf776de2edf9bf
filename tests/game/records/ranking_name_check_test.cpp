/*
 * Tests the rule that cleans or refuses a typed ranking name, first alone and then inside a
 * dialog. The table test calls RankingName::Check directly and compares the text to show, the name
 * to keep and the problem found. The dialog tests attach a RankingNameCheck to a DialogPresenter
 * and type through its input field. The check then rewrites the field, enables or disables the yes
 * button and shows one of three reason nodes. An accepted answer carries the kept name, not the
 * text in the field.
 */
#include "game/records/ranking_name_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/ui/dialog_presenter.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/tap_button.h"

namespace {

using namespace engine;
using game::RankingName;
using Problem = game::RankingName::NameProblem;

// Repeats a whole string, not a char, so that multi-byte characters and a letter with its
// combining mark stay intact.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(RankingNameCheckRule, CleansOrRefusesWhatMustNotBeKept) {
    struct Case {
        const char* what;
        std::string typed;
        // shown is what the field displays while typing, kept is what would be stored. Folding and
        // trimming of spaces affect kept alone.
        std::string shown, kept;
        Problem problem;
    };
    // Empty wins over Cleaned: "\x01\x02" loses both characters and is reported as Empty. A name
    // that is too long is reported but not cut. Literals such as "A\xFF" "B" are split because a
    // hex escape would otherwise take the B as another digit.
    const std::vector<Case> cases{
        {"plain", "Ann", "Ann", "Ann", Problem::None},
        {"spaces are folded on keeping, not while typing", "  Ann   Lee ", "  Ann   Lee ", "Ann Lee", Problem::None},
        {"wide spaces fold too", "Ann\u3000\u00A0Lee", "Ann\u3000\u00A0Lee", "Ann Lee", Problem::None},
        {"control characters", "A\x01n\x1Bn\x7F", "Ann", "Ann", Problem::Cleaned},
        {"line break and tab show as spaces", "Ann\nLee\t", "Ann Lee ", "Ann Lee", Problem::Cleaned},
        {"C1 control and line separator", "A\u0085n\u2028n", "A n n", "A n n", Problem::Cleaned},
        {"bidi override and isolate", "\u202Eevil\u2066x\u2069", "evilx", "evilx", Problem::Cleaned},
        {"zero-width space and byte-order mark", "A\u200BB\uFEFF", "AB", "AB", Problem::Cleaned},
        {"joiners of emoji stay", "\U0001F468\u200D\U0001F469", "\U0001F468\u200D\U0001F469",
         "\U0001F468\u200D\U0001F469", Problem::None},
        {"broken UTF-8", "A\xFF" "B\xC3", "AB", "AB", Problem::Cleaned},
        {"overlong and surrogate encodings", "A\xC0\xAF\xED\xA0\x80" "B", "AB", "AB", Problem::Cleaned},
        {"only spaces", "   ", "   ", "", Problem::Empty},
        {"only wide spaces and tabs", "\u3000\t", "\u3000 ", "", Problem::Empty},
        {"only control characters", "\x01\x02", "", "", Problem::Empty},
        {"empty", "", "", "", Problem::Empty},
        {"20 letters fit", Repeat("a", 20), Repeat("a", 20), Repeat("a", 20), Problem::None},
        {"21 letters do not", Repeat("a", 21), Repeat("a", 21), Repeat("a", 21), Problem::TooLong},
        {"10 wide characters fit", Repeat("名", 10), Repeat("名", 10), Repeat("名", 10), Problem::None},
        {"11 wide characters do not", Repeat("名", 11), Repeat("名", 11), Repeat("名", 11), Problem::TooLong},
        {"200 wide characters", Repeat("あ", 200), Repeat("あ", 200), Repeat("あ", 200), Problem::TooLong},
        {"a base with its mark weighs one", Repeat("e\u0301", 20), Repeat("e\u0301", 20), Repeat("e\u0301", 20),
         Problem::None},
    };
    for (const Case& c : cases) {
        // The limit of 20 is a width, not a count of bytes or characters. A wide character weighs
        // 2, so 10 make 20 and fit while 11 make 22; a combining mark adds nothing, so 20 accented
        // letters weigh 20.
        const RankingName::CheckedName checked = RankingName::Check(c.typed, 20);
        EXPECT_EQ(checked.shown, c.shown) << c.what;
        EXPECT_EQ(checked.name, c.kept) << c.what;
        EXPECT_EQ(checked.problem, c.problem) << c.what;
    }
}

// Builds a small name dialog with yes and no buttons, an input field and the three reason nodes,
// and collects its answers.
class NameDialogTest : public engine::testing::SceneTest {
  protected:
    NameDialogTest() {
        Node* canvas = AddCanvas();
        Node* node = canvas->CreateChild("NameDialog");
        node->GetRectTransform()->SetSizeDelta({1080, 400});
        node->GetRectTransform()->SetPosition({540, 900, 0});
        auto button = [&](const char* n, float x) {
            return game::testing::AddTapButton(node, n, {200, 100}, {x, 800});
        };
        dialog = node->AddComponent<game::DialogPresenter>();
        yes = button("Yes", 300);
        input = node->CreateChild("Input")->AddComponent<InputField>();
        dialog->SetParts(node->CreateChild("Message")->AddComponent<Text>(), yes, button("No", 780), input);
        empty = node->CreateChild("Empty");
        tooLong = node->CreateChild("TooLong");
        cleaned = node->CreateChild("Cleaned");
        check = node->AddComponent<game::RankingNameCheck>();
        check->SetMessages(empty, tooLong, cleaned);
        dialog->SetInputCheck(check);
        // The dialog starts hidden, so each test opens it through Show as its first step.
        node->SetActive(false);
        Frame();
    }
    void Open() {
        // Records the kept name for yes and "no" otherwise; "?" would reveal a yes without any
        // field text. Inside the lambda, yes is the bool parameter and hides the button member of
        // the same name.
        dialog->Show(std::nullopt, [this](bool yes) {
            answers.push_back(yes ? dialog->InputFieldText().value_or("?") : "no");
        });
    }
    void TapYes() {
        // The point is the centre of the yes button placed in the constructor; move both together.
        in.Tap(0, {300, 800});
        Frame(3);
    }
    // Which reason shows: "", "empty", "long" or "cleaned".
    std::string Reason() const {
        // The first active node wins, so two reasons showing at once would be reported as one.
        return empty->ActiveSelf() ? "empty" : tooLong->ActiveSelf() ? "long" : cleaned->ActiveSelf() ? "cleaned" : "";
    }

    game::DialogPresenter* dialog = nullptr;
    game::ButtonBase* yes = nullptr;
    InputField* input = nullptr;
    game::RankingNameCheck* check = nullptr;
    Node *empty = nullptr, *tooLong = nullptr, *cleaned = nullptr;
    std::vector<std::string> answers;
};

TEST_F(NameDialogTest, RefusedNamesCannotBeAnsweredAndTheReasonShows) {
    struct Case {
        std::string typed;
        std::string field;  // what the field shows then
        bool yesEnabled;
        std::string reason;
    };
    // The cases run in order within one opened dialog, and the order counts. "Ann" still shows
    // "cleaned" because of the case before it, while "Bo" shows nothing because the refused empty
    // text in between has ended that notice.
    const std::vector<Case> cases{
        {"   ", "   ", false, "empty"},
        {Repeat("あ", 200), Repeat("あ", 200), false, "long"},
        {"Ann\x07", "Ann", true, "cleaned"},
        {"Ann", "Ann", true, "cleaned"},  // the removal stays told while the dialog is open
        {"", "", false, "empty"},
        {"Bo", "Bo", true, ""},
    };
    Open();
    for (const Case& c : cases) {
        input->SetText(c.typed);
        EXPECT_EQ(input->GetText(), c.field) << c.typed;
        // Disable() reads as true while the button takes no input, hence the negation.
        EXPECT_EQ(!yes->Disable(), c.yesEnabled) << c.typed;
        EXPECT_EQ(Reason(), c.reason) << c.typed;
    }
}

TEST_F(NameDialogTest, YesAnswersWithTheKeptNameAndClosingHidesTheReason) {
    Open();
    input->SetText("   ");
    TapYes();
    EXPECT_TRUE(answers.empty()) << "a refused name is no answer";
    EXPECT_TRUE(dialog->IsOpen());

    // Carriage return and line feed each become a space, which makes this Cleaned; folding the run
    // of spaces and trimming the ends then gives "Ann Lee".
    input->SetText(" Ann\r\n  Lee ");
    EXPECT_EQ(Reason(), "cleaned");
    TapYes();
    EXPECT_EQ(answers, (std::vector<std::string>{"Ann Lee"}));
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Reason(), "") << "the next opening starts without a reason";
}

}  // namespace

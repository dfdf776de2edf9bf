/*
 * Drives a text input field with injected taps, text and key presses, then compares its stored
 * text, its placeholder, its announced events and its caret with what is expected. The fixture
 * builds the field with its text and placeholder nodes and records the two event streams in
 * `changes` and `ends`. A test has to focus the field before typing, because typed text reaches
 * only a field being edited. The helpers flush after injecting, so the checks that follow see the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/input_field.h"
#include "rx/composite_disposable.h"
#include "tests/engine/ui/controls_fixture.h"
#include "tests/support/temp_dir.h"

namespace uitest {
namespace {

class InputFieldTest : public InputUiFixture {
  protected:
    void SetUp() override {
        InputUiFixture::SetUp();
        Node* n = MakeImage(root, "Field", {100, 100, 300, 60});
        Node* textNode = MakeRect(n, "Text", {0, 0, 300, 60});
        text = textNode->AddComponent<Text>();
        Node* hintNode = MakeRect(n, "Placeholder", {0, 0, 300, 60});
        hint = hintNode->AddComponent<Text>();
        hint->SetText("Name");
        field = n->AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetPlaceholder(hint);
        field->SetCaretWidth(0);  // caret drawing has a test of its own
        field->OnValueChanged()
            .Subscribe([this](const std::string& s) { changes.push_back(s); })
            .AddTo(subs);
        field->OnEndEdit()
            .Subscribe([this](const std::string& s) { ends.push_back(s); })
            .AddTo(subs);
        Step();
    }
    // The tap point lies inside the field, which spans x 100 to 400 and y 100 to 160. A failed
    // ASSERT in here ends only this helper, so the calling test would still run on.
    void Focus() {
        inject->Tap(0, {150, 130});
        Flush();
        ASSERT_TRUE(field->IsFocused());
    }
    void Type(const std::string& s) {
        inject->Text(s);
        Flush(0);
    }
    void Press(KeyCode key) {
        inject->KeyPress(key);
        Flush();
    }

    Text* text = nullptr;
    Text* hint = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    // Gone before the fields its handlers write: tearing the scene down ends the edit.
    rx::CompositeDisposable subs;
};

TEST_F(InputFieldTest, TypingBackspaceAndReturn) {
    EXPECT_TRUE(hint->Enabled());
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Focus();
    Type("Ab");
    Type("c");
    EXPECT_EQ(field->GetText(), "Abc");
    EXPECT_EQ(text->GetText(), "Abc");
    EXPECT_FALSE(hint->Enabled());
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "Ab");
    Press(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    // One call of `Type` is one change however many characters it carries, so "Ab" appears once
    // for two letters. The text typed before focus and the Return key add no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abc", "Ab"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Ab"}));
    Type("x");
    EXPECT_EQ(field->GetText(), "Ab");
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
    Focus();
    Type("hi");
    inject->Tap(1, {800, 800});
    Flush();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndShowsThePlaceholderAgain) {
    // The second character is two bytes, C3 A9; removing just the last byte would leave a stray C3
    // behind.
    field->SetText("a\xC3\xA9");  // "aé"
    Focus();
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "a");
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->Enabled());
    Press(KeyCode::Backspace);  // nothing left: no change announced
    // The three are the `SetText` before focusing and the two backspaces that removed something.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(InputFieldTest, CharacterLimitCountsUtf16Units) {
    field->SetCharacterLimit(4);
    Focus();
    Type("ab\xF0\x9F\x98\x80");  // a b 😀 (two units): exactly 4
    EXPECT_EQ(InputField::Utf16Length(field->GetText()), 4);
    Type("c");
    EXPECT_EQ(field->GetText(), "ab\xF0\x9F\x98\x80");
    // Kana take three bytes but one unit each, so the limit keeps four of the five. It holds for
    // text set by code as well as for typed text.
    field->SetText("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A");  // five kana
    EXPECT_EQ(InputField::Utf16Length(field->GetText()), 4);
    // Lowering the limit cuts the text already held.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "\xE3\x81\x82\xE3\x81\x84");
}

TEST_F(InputFieldTest, ControlCharactersAndContentTypeFilter) {
    Focus();
    Type("a\tb\nc");
    EXPECT_EQ(field->GetText(), "abc");
    field->SetText("");
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // The minus sign is kept at the front, while the `a` and the second minus are dropped. Typing
    // still works without a new tap, so the newline above was filtered out and did not end the
    // edit.
    Type("-1a2-3");
    EXPECT_EQ(field->GetText(), "-123");
}

TEST_F(InputFieldTest, NotInteractableTakesNoFocus) {
    field->SetInteractable(false);
    inject->Tap(0, {150, 130});
    Flush();
    EXPECT_FALSE(field->IsFocused());
    field->ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, CaretSitsAfterTheTextAndBlinks) {
    field->SetCaretWidth(2);
    field->SetCaretBlinkRate(1);
    Focus();
    Type("abc");
    Step();
    Node* caretNode = text->GetNode()->Find("Caret");
    ASSERT_NE(caretNode, nullptr);
    auto* caret = caretNode->GetComponent<UiImage>();
    auto layout = text->CurrentLayout();
    ASSERT_TRUE(layout && !layout->characters.empty());
    const TextCharacter& last = layout->characters.back();
    EXPECT_NEAR(caretNode->GetRectTransform()->AnchoredPosition().x, last.x + last.advance, 1e-3f);
    EXPECT_GT(caretNode->GetRectTransform()->SizeDelta().y, 0);
    bool sawOn = false, sawOff = false;
    for (int i = 0; i < 70; ++i) {
        Step();
        (caret->Enabled() ? sawOn : sawOff) = true;
    }
    EXPECT_TRUE(sawOn && sawOff);

    // An idle loop runs only the frames it is asked for: the caret asks for each flip.
    for (int flip = 0; flip < 4; ++flip) {
        for (int i = 0; i < 10 && engine.NeedsFrame(); ++i) Step();
        ASSERT_FALSE(engine.NeedsFrame());
        const bool was = caret->Enabled();
        // The result is empty when no work is due. With 0.5 seconds left, the loop below steps
        // 0.25, 0.25 and 0.0001; the small extra carries it past the moment of the flip.
        const auto due = engine.SecondsUntilNextWork();
        ASSERT_TRUE(due) << "nothing would wake the loop for the next flip";
        EXPECT_LE(*due, 0.5 + 1e-3) << "half a blink at one blink a second";
        // The sleep, then the frame it ends in (in steps below the longest frame step).
        for (double left = *due + 1e-4; left > 0; left -= 0.25) Step(std::min(left, 0.25));
        EXPECT_NE(caret->Enabled(), was) << "flip " << flip;
    }
    Press(KeyCode::Return);
    EXPECT_FALSE(caret->Enabled());
    EXPECT_FALSE(engine.SecondsUntilNextWork()) << "no wake-ups once editing ends";
}

// Typing, showing and storing read bad bytes alike: the strict rule (no overlong forms, no
// surrogates, nothing past U+10FFFF), each ill-formed sequence one U+FFFD.
TEST_F(InputFieldTest, TypingShowingAndStoringAgreeOnBadBytes) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    // The starts are byte offsets in `bytes`, not in `read`: for E3 81 followed by z they are 0
    // and 2, though z sits at offset 3 in `read`.
    struct Case {
        const char* name;
        std::string bytes;
        std::string read;                  // as typed into the field
        std::vector<int> characterStarts;  // where the shown characters begin
    };
    // A byte that cannot continue the sequence begun before it counts as a new error, so E0 80 AF
    // gives three replacements, while E3 81 is a valid beginning cut short and gives one. The
    // overlong slash literal is split before `b` because `\xAFb` would be read as one hex escape.
    const Case cases[] = {
        {"kana and an emoji", "\xE3\x81\x82\xF0\x9F\x98\x80", "\xE3\x81\x82\xF0\x9F\x98\x80", {0, 3}},
        {"a real U+FFFD", R, R, {0}},
        {"overlong slash", "a\xC0\xAF" "b", "a" + R + R + "b", {0, 1, 2, 3}},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R, {0, 1, 2}},
        {"surrogate", "\xED\xA0\x80", R + R + R, {0, 1, 2}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, {0, 1, 2, 3}},
        {"cut short", "\xE3\x81" "z", R + "z", {0, 2}},
        {"cut short at the end", "z\xE3\x81", "z" + R, {0, 1}},
        {"stray bytes", "\x80\xFF", R + R, {0, 1}},
    };
    Node* shownNode = MakeRect(root, "Shown", {0, 300, 900, 100});
    auto* shown = shownNode->AddComponent<Text>();
    // The directory is declared before the store so that it is destroyed after it.
    engine::testing::TempDir dir("bad-bytes");
    PreferenceStore store(dir.Path() / PreferenceStore::kFileName);
    Focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText("");
        Type(c.bytes);
        EXPECT_EQ(field->GetText(), c.read);
        EXPECT_EQ(utf8::Sanitized(c.bytes), c.read);

        shown->SetText(c.bytes);
        shown->UpdateMesh();
        auto layout = shown->CurrentLayout();
        ASSERT_TRUE(layout);
        std::vector<int> starts;
        for (const TextCharacter& ch : layout->characters) starts.push_back(ch.sourceIndex);
        EXPECT_EQ(starts, c.characterStarts);

        // A replacement character in `read` normally means bad input; the exception is input that
        // is itself a correctly encoded U+FFFD, which must count as valid.
        const bool wellFormed = c.read.find(R) == std::string::npos || c.bytes == R;
        EXPECT_EQ(utf8::IsValid(c.bytes), wellFormed);
        store.SetString(c.bytes, "x");
        EXPECT_EQ(store.HasKey(c.bytes), wellFormed) << "the store keeps only UTF-8 keys";
    }
}

}  // namespace
}  // namespace uitest

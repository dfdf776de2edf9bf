/*
 * Runs a single-line text field whose typing and deleting happen at the end of the text. Focus
 * gates the work: ActivateInputField starts it, Update then reads keys, LateUpdate places and
 * blinks the caret, and DeactivateInputField ends it and emits the final text. Changes reach the
 * label and placeholder through UpdateLabel, which also marks the caret for a new position.
 * Lengths are counted in UTF-16 units although text_ holds UTF-8.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element_component.h"
#include "rx/main_thread_scheduler.h"

namespace engine {
namespace {

// Code points from 0x10000 up take a surrogate pair in UTF-16.
int Utf16Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

// The longest prefix of `text` within `limit` UTF-16 units, whole code points only.
std::string Truncate(const std::string& text, int limit) {
    // A limit of zero or less means no limit.
    if (limit <= 0) return text;
    std::size_t i = 0, keep = 0;
    int units = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t cp = utf8::Next(text, i);
        // Stops before a code point that would cross the limit: with limit 3, two emoji of 2 units
        // each keep only the first.
        if (units + Utf16Units(cp) > limit) return text.substr(0, start);
        units += Utf16Units(cp);
        keep = i;
    }
    return text.substr(0, keep);
}

}  // namespace

int InputField::Utf16Length(std::string_view text) {
    return static_cast<int>(utf8::Utf16Length(text));
}

void InputField::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("TextComponent", textComponent_);
    r.Field("Placeholder", placeholder_);
    r.Field("CharacterLimit", characterLimit_);
    r.Field("ContentType", contentType_);
    r.Field("ReadOnly", readOnly_);
    r.Field("Text", text_);
    r.Field("CaretBlinkRate", caretBlinkRate_);
    r.Field("CaretWidth", caretWidth_);
    r.Field("CaretColor", caretColor_);
}

void InputField::Start() {
    UpdateLabel();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Reflect binds text_ directly, so a loaded text has not been cut to the limit yet.
    text_ = Truncate(text_, characterLimit_);
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetTextComponent(engine::Text* t) {
    textComponent_ = t;
    caretDirty_ = true;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit becomes 0, which means unlimited.
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

void InputField::SetTextInternal(std::string text, bool notify) {
    text = Truncate(text, characterLimit_);
    // Compared after cutting, so text that differs only beyond the limit counts as no change and
    // notifies nobody.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    // Emitted last, so that subscribers find the new text and label in place.
    if (notify) onValueChanged_.OnNext(text_);
}

void InputField::UpdateLabel() {
    if (engine::Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
    caretDirty_ = true;
}

bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // single line: no controls or line breaks
    auto digit = c >= '0' && c <= '9';
    switch (contentType_) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            // Typing adds at the end, so a sign can come first only while the text is empty.
            return digit || (c == '-' && text_.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && text_.empty()) ||
                   (c == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

// Appends the accepted characters and reports whether there were any; notifying is left to the
// caller. Typing "-1.2.3" into an empty DecimalNumber field leaves "-1.23".
bool InputField::TypeText(std::string_view typed) {
    int units = Utf16Length(text_);
    bool changed = false;
    for (std::size_t i = 0; i < typed.size();) {
        char32_t cp = utf8::Next(typed, i);
        if (!Accepts(cp)) continue;
        // Ends the whole batch, so a shorter character cannot slip in after one that did not fit.
        if (characterLimit_ > 0 && units + Utf16Units(cp) > characterLimit_) break;
        utf8::Append(text_, cp);  // before the next Accepts, which looks at the sign and point
        units += Utf16Units(cp);
        changed = true;
    }
    if (changed) UpdateLabel();
    return changed;
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::size_t end = text_.size();
    // Steps back from the last byte over UTF-8 continuation bytes, so a character of several bytes
    // goes as a whole.
    std::size_t start = end - 1;
    while (start > 0 && utf8::IsContinuation(text_[start])) --start;
    SetText(text_.substr(0, start));
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!readOnly_) {
        const std::string& typed = Input::InputString();
        // Emits once for all the characters of the frame.
        if (!typed.empty() && TypeText(typed)) onValueChanged_.OnNext(text_);
        if (Input::GetKeyRepeat(KeyCode::Backspace)) Backspace();
    }
    // Outside the read-only test, so these keys also leave a read-only field. Escape keeps the
    // typed text, as Return does.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedNode() == GetNode())
            es->SetSelectedNode(nullptr);
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before Select, because OnSelect calls this method again and must then return at the
    // guard.
    focused_ = true;
    focusTime_ = Time::UnscaledTime();
    caretDirty_ = true;
    if (!HasSelection()) Select();
}

void InputField::DeactivateInputField() {
    // The guard gives one onEndEdit_ per activation, though keys, deselection and disabling can
    // all lead here.
    if (!focused_) return;
    focused_ = false;
    StopBlinkWake();
    if (UiImage* c = caret_.Get()) c->SetEnabled(false);
    onEndEdit_.OnNext(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    ActivateInputField();
}

void InputField::LateUpdate() {
    if (focused_) UpdateCaret();
}

UiImage* InputField::Caret() {
    if (UiImage* c = caret_.Get()) return c;
    engine::Text* t = textComponent_.Get();
    // Without a text to sit in, or with no width, there is no caret; UpdateCaret then does
    // nothing.
    if (!t || !t->GetNode() || !t->GetRectTransform() || caretWidth_ <= 0) return nullptr;
    Node* node = t->GetNode()->CreateChild("Caret");
    node->SetHideFlags(DontSave);
    RectTransform* rt = node->GetRectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0.5f, 1});
    // Keeps a layout group from placing the caret as one of its children.
    node->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    UiImage* image = node->AddComponent<UiImage>();
    // The caret must not take clicks meant for the field beneath it.
    image->SetRaycastTarget(false);
    image->SetColor(caretColor_);
    caret_ = image;
    return image;
}

void InputField::UpdateCaret() {
    UiImage* caret = Caret();
    if (!caret) return;
    if (caretDirty_) {
        caretDirty_ = false;
        engine::Text* t = textComponent_.Get();
        RectTransform* textRect = t->GetRectTransform();
        Rect area = textRect->GetRect();
        // The layout must include this frame's typing, or the caret would stand where the old text
        // ended.
        if (t->VerticesDirty()) t->UpdateMesh();
        auto layout = t->CurrentLayout();
        float lineHeight = static_cast<float>(t->FontSize()) * 1.2f;
        float x = 0, top = 0;
        if (layout && !layout->lines.empty()) {
            const TextLine& line = layout->lines.back();
            lineHeight = line.height;
            top = line.top;
            x = line.left;
            if (!layout->characters.empty()) {
                const TextCharacter& last = layout->characters.back();
                x = last.x + last.advance;
            }
        } else {
            // Nothing laid out: where the first character would go.
            int a = static_cast<int>(t->Alignment());
            // Alignment values run row by row, three to a row: value 4 is column 1, row 1, so a
            // width of 200 gives x = 100.
            x = area.width * (a % 3) * 0.5f;
            top = (area.height - lineHeight) * (a / 3) * 0.5f;
        }
        RectTransform* rt = caret->GetRectTransform();
        // The caret lives in the text's rectangle, anchored to its top-left corner.
        rt->SetSizeDelta({caretWidth_, lineHeight});
        // The layout measures top downwards, while y runs up.
        rt->SetAnchoredPosition({x, -top});
        caret->SetColor(caretColor_);
    }
    // A blink rate of zero or less leaves the caret steadily on.
    bool on = true;
    if (caretBlinkRate_ > 0) {
        const double now = Time::UnscaledTime();
        // Counts blinks since focus, the first half of each being visible. At rate 2, 0.6 seconds
        // after focus, the phase is 1.2, so the caret is on and flips in (0.5 - 0.2) / 2 = 0.15
        // seconds.
        const double phase = (now - focusTime_) * caretBlinkRate_;
        const double within = phase - std::floor(phase);
        on = within < 0.5;
        // Between frames the loop may sleep; a timer brings the frame of the next flip.
        if (now >= blinkDue_) {
            blinkWake_.Dispose();
            const double wait = ((on ? 0.5 : 1.0) - within) / caretBlinkRate_;
            blinkDue_ = now + wait;
            blinkWake_ =
                rx::MainThreadScheduler::Instance().ScheduleTimer(wait, rx::Clock::Unscaled, [] {});
        }
    }
    caret->SetEnabled(on);
}

void InputField::StopBlinkWake() {
    blinkWake_.Dispose();
    blinkWake_ = {};
    // A due time in the past makes the next focus schedule its timer at once.
    blinkDue_ = -1;
}

}  // namespace engine

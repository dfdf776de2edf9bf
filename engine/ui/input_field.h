#pragma once
// InputField: a single-line text entry. Pressing it selects it and starts editing; typed text
// (the input state's text of each frame) is appended, Backspace removes the last character,
// Return or Escape ends editing, and so does selecting anything else. The text is shown in
// TextComponent; Placeholder is shown instead while the text is empty. Editing happens at the
// end of the text, where a blinking caret is drawn.
//
// CharacterLimit counts UTF-16 code units (a character outside the basic plane counts two), as
// the ranking service and the dialogs count them; 0 means no limit.

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "rx/disposable.h"
#include "rx/subject.h"

namespace engine {

class UiImage;

class InputField : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(InputField)

  public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

    void Reflect(Reflector& r) override;

    // The text is GetText(): C++ keeps Text() for the Text class.
    const std::string& GetText() const { return text_; }
    // Cut to the character limit; notifies the value-changed stream on a change.
    void SetText(std::string text) { SetTextInternal(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { SetTextInternal(std::move(text), false); }

    engine::Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(engine::Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    // Blinks per second; 0 keeps the caret on.
    float CaretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(float v) { caretBlinkRate_ = v; }
    // In canvas units; 0 draws no caret.
    float CaretWidth() const { return caretWidth_; }
    void SetCaretWidth(float v) { caretWidth_ = v; }
    Color CaretColor() const { return caretColor_; }
    void SetCaretColor(Color c) { caretColor_ = c; }

    bool IsFocused() const { return focused_; }
    // Starts editing (selects the field).
    void ActivateInputField();
    // Ends editing and announces the text on the end-edit stream.
    void DeactivateInputField();

    // Every change of the text.
    rx::Observable<std::string> OnValueChanged() const { return onValueChanged_.AsObservable(); }
    // The text when editing ends.
    rx::Observable<std::string> OnEndEdit() const { return onEndEdit_.AsObservable(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    // UTF-16 code units of a UTF-8 text.
    static int Utf16Length(std::string_view text);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void SetTextInternal(std::string text, bool notify);
    // Appends what the field accepts; true when the text changed.
    bool TypeText(std::string_view typed);
    void Backspace();
    bool Accepts(char32_t c) const;
    void UpdateLabel();
    void UpdateCaret();
    void StopBlinkWake();
    UiImage* Caret();

    Ref<engine::Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool readOnly_ = false;
    std::string text_;
    float caretBlinkRate_ = 0.85f;
    float caretWidth_ = 1;
    Color caretColor_{0.196f, 0.196f, 0.196f, 1};

    bool focused_ = false;
    double focusTime_ = 0;
    Ref<UiImage> caret_;
    bool caretDirty_ = true;
    // Wakes an idle loop for the caret's next flip.
    rx::Disposable blinkWake_;
    double blinkDue_ = -1;
    rx::Subject<std::string> onValueChanged_;
    rx::Subject<std::string> onEndEdit_;
};

template <>
struct EnumNames<InputField::ContentType> {
    static std::vector<std::string_view> Get() {
        return {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"};
    }
};

}  // namespace engine

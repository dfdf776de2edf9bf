#pragma once
// A modal yes/no dialog with a message, an optional text input and a least input length for
// the yes button. It is open exactly while its node is active; a request while it is open is
// dropped (its callback never runs). Each opening answers at most once: yes, no, or the
// device's back key, which counts as no and closes only the dialog opened last. An input
// check, when set, cleans the typed text in the field and keeps yes disabled while it refuses.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/device/android_back_button.h"
#include "game/ui/input_check.h"
#include "game/ui/button_base.h"
#include "rx/composite_disposable.h"

namespace game {

class DialogPresenter : public engine::Component {
    ENGINE_COMPONENT(DialogPresenter)

  public:
    ~DialogPresenter() override;
    void Reflect(engine::Reflector& r) override;

    void Show(const std::optional<std::string>& message, std::function<void(bool)> callback);
    bool IsOpen() const { return GetNode()->ActiveSelf(); }
    // Absent without an input field; writing without one does nothing.
    std::optional<std::string> InputFieldText() const;
    void SetInputFieldText(const std::string& text);
    bool YesButtonDisable() const;
    void SetYesButtonDisable(bool value);
    int TextLengthEnable() const { return TextLengthEnable_; }
    void SetTextLengthEnable(int value) { TextLengthEnable_ = value; }

    void SetParts(engine::Text* message, ButtonBase* yes, ButtonBase* no, engine::InputField* input) {
        Message_ = message;
        Yes_ = yes;
        No_ = no;
        InputField_ = input;
    }
    void SetBackButton(AndroidBackButton* back) { BackButton_ = back; }
    // Optional rule for the input: it cleans the typed text and may refuse it.
    void SetInputCheck(InputCheck* check) { InputCheck_ = check; }
    rx::CompositeDisposable& Disposer() { return Disposer_; }

    // Text length in UTF-16 code units, as the least length counts them.
    static int Utf16Length(const std::string& utf8);

  protected:
    void OnDisable() override;

  private:
    void Answer(bool yes);
    void Close();
    void OnInput(const std::string& text);

    engine::Ref<engine::Text> Message_;
    engine::Ref<ButtonBase> Yes_;
    engine::Ref<ButtonBase> No_;
    engine::Ref<engine::InputField> InputField_;
    int TextLengthEnable_ = 0;
    engine::Ref<AndroidBackButton> BackButton_;
    engine::Ref<InputCheck> InputCheck_;
    rx::CompositeDisposable Disposer_;
    std::function<void(bool)> callback_;
    std::uint64_t openSerial_ = 0;  // order of opening, for the back key
};

}  // namespace game

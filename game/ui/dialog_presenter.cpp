#include "game/ui/dialog_presenter.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"

namespace game {


namespace {
// The open dialogs, oldest first: the back key answers only the newest.
std::vector<DialogPresenter*>& OpenDialogs() {
    static std::vector<DialogPresenter*> open;
    return open;
}
void Forget(DialogPresenter* d) {
    auto& open = OpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), d), open.end());
}
}  // namespace

DialogPresenter::~DialogPresenter() { Forget(this); }

void DialogPresenter::Reflect(engine::Reflector& r) {
    r.Field("Message", Message_);
    r.Field("Yes", Yes_);
    r.Field("No", No_);
    r.Field("InputField", InputField_);
    r.Field("TextLengthEnable", TextLengthEnable_);
    r.Field("BackButton", BackButton_);
    r.Field("InputCheck", InputCheck_);
}

int DialogPresenter::Utf16Length(const std::string& utf8) {
    int units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;         // four-byte sequences are surrogate pairs
    }
    return units;
}

void DialogPresenter::Show(const std::optional<std::string>& message,
                           std::function<void(bool)> callback) {
    if (GetNode()->ActiveSelf()) return;
    GetNode()->SetActive(true);
    if (message && Message_) Message_->SetText(*message);
    callback_ = std::move(callback);
    Forget(this);
    OpenDialogs().push_back(this);

    if (Yes_) Yes_->OnTap().Subscribe([this] { Answer(true); }).AddTo(Disposer_);
    if (No_) No_->OnTap().Subscribe([this] { Answer(false); }).AddTo(Disposer_);
    if (BackButton_)
        BackButton_->OnTap()
            .Subscribe([this] {
                if (!OpenDialogs().empty() && OpenDialogs().back() == this) Answer(false);
            })
            .AddTo(Disposer_);
    if (InputField_)
        InputField_->OnValueChanged()
            .StartWith(InputField_->GetText())
            .Subscribe([this](const std::string& text) { OnInput(text); })
            .AddTo(Disposer_);
}

void DialogPresenter::OnInput(const std::string& text) {
    bool accepted = true;
    if (InputCheck_ && InputField_) {
        InputCheck::Verdict verdict = InputCheck_->Check(text);
        accepted = verdict.accept;
        // The field shows what remains; setting it comes back here once with that text.
        if (verdict.shown != text) {
            InputField_->SetText(std::move(verdict.shown));
            return;
        }
    }
    SetYesButtonDisable(!accepted || Utf16Length(text) < TextLengthEnable_);
}

void DialogPresenter::Answer(bool yes) {
    if (yes && InputCheck_ && InputField_) {
        // A yes in the frame the text became refused is no answer; an accepted one answers
        // with the kept form (spaces folded and trimmed).
        InputCheck::Verdict verdict = InputCheck_->Check(InputField_->GetText());
        if (!verdict.accept) return;
        InputField_->SetTextWithoutNotify(std::move(verdict.kept));
    }
    // Taken first, so a second tap in the same frame never answers again.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(yes);
    Close();
}

void DialogPresenter::Close() {
    if (InputCheck_) InputCheck_->Clear();
    Forget(this);
    Disposer_.Clear();
    GetNode()->SetActive(false);
}

void DialogPresenter::OnDisable() {
    // Deactivated from outside (its screen closed): it is closed, without an answer. Its own
    // node goes inactive too, or the screen's next opening would show it dead and every later
    // request would be dropped as if it were open.
    Forget(this);
    Disposer_.Clear();
    callback_ = nullptr;
    if (InputCheck_) InputCheck_->Clear();
    GetNode()->SetActive(false);
}

std::optional<std::string> DialogPresenter::InputFieldText() const {
    if (!InputField_) return std::nullopt;
    return InputField_->GetText();
}

void DialogPresenter::SetInputFieldText(const std::string& text) {
    if (InputField_) InputField_->SetText(text);
}

bool DialogPresenter::YesButtonDisable() const { return Yes_ && Yes_->Disable(); }

void DialogPresenter::SetYesButtonDisable(bool value) {
    if (Yes_) Yes_->SetDisable(value);
}

}  // namespace game

/*
 * Shows the stored ranking name on a label; a tap opens a dialog prefilled with it, and a
 * confirmed answer is stored and shown again.
 */
#include "game/records/ranking_name_editor.h"

#include "engine/scene/reflect.h"
#include "game/records/ranking_velmora.h"

namespace game {

void RankingNameEditor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Button", Button_);
    r.Field("NameText", NameText_);
    r.Field("Dialog", Dialog_);
}

void RankingNameEditor::ShowName() {
    if (NameText_) NameText_->SetText(RankingVelmora::Name());
}

void RankingNameEditor::OnEnable() {
    ShowName();
    if (!Button_) return;
    Button_->OnTap()
        .Subscribe([this] {
            if (!Dialog_ || Dialog_->IsOpen()) return;
            Dialog_->SetInputFieldText(RankingVelmora::Name());
            // The dialog may answer after this component is gone, so the callback holds a
            // reference it can test instead of relying on `this`.
            engine::Ref<RankingNameEditor> self = this;
            Dialog_->Show(std::nullopt, [self](bool yes) {
                if (!self || !yes || !self->Dialog_) return;
                RankingVelmora::SetName(self->Dialog_->InputFieldText());
                self->ShowName();
            });
        })
        .AddTo(Disposer_);
}

}  // namespace game

/*
 * Keeps one selected stage and shows it in either a drop-down or a fixed title. SetStage drives
 * the widgets from code, while a choice in the drop-down comes back through the subscription made
 * in OnEnable; both paths end in SelectedStage_, which other code observes. An option's position
 * in the drop-down is also its index in Stages_, and both directions rely on that.
 */
#include "game/records/ranking_stage.h"

#include <string>

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/puzzle/stage_script.h"

namespace game {

void RankingStage::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Stages", Stages_);
    r.Field("DropdownList", DropdownList_);
    r.Field("TitleRoot", TitleRoot_);
    r.Field("TitleText", TitleText_);
}

void RankingStage::SetParts(const Parts& p) {
    Stages_ = p.stages;
    DropdownList_ = p.dropdownList;
    TitleRoot_ = p.titleRoot;
    TitleText_ = p.titleText;
}

void RankingStage::FillOptions() {
    if (!DropdownList_) return;
    std::vector<std::string> names;
    // An empty slot still adds a blank name: skipping it would shift every later option against
    // Stages_.
    for (const auto& stage : Stages_) names.push_back(stage ? stage->GetDisplayName() : std::string());
    DropdownList_->ClearOptions();
    DropdownList_->AddOptions(names);
    DropdownList_->RefreshShownValue();
}

void RankingStage::OnEnable() {
    FillOptions();
    if (!DropdownList_) return;
    DropdownList_->OnValueChanged()
        .Subscribe([this](int index) {
            // Only the player's choice counts, not the drop-down being set while hidden.
            if (!DropdownList_ || !DropdownList_->GetNode()->ActiveInHierarchy()) return;
            // Picking a blank option leaves the selection as it was.
            if (index < 0 || index >= static_cast<int>(Stages_.size()) || !Stages_[index]) return;
            SelectedStage_.SetValue(Stages_[index].Get());
        })
        .AddTo(Disposer_);
}

void RankingStage::OnDisable() { Disposer_.Clear(); }

bool RankingStage::Block() const { return !DropdownList_ || !DropdownList_->Interactable(); }

void RankingStage::SetBlock(bool block) {
    if (DropdownList_) DropdownList_->SetInteractable(!block);
}

void RankingStage::SetStage(StageScript* stage) {
    // With no stages offered, null stays null: the title appears with empty text.
    if (!stage && !Stages_.empty()) stage = Stages_.front().Get();
    int position = -1;
    for (std::size_t i = 0; i < Stages_.size(); ++i)
        if (stage && Stages_[i].Get() == stage) position = static_cast<int>(i);
    if (position >= 0) {
        if (DropdownList_) {
            // Set silently, so SelectedStage_ is written once, at the end.
            DropdownList_->SetValueWithoutNotify(position);
            DropdownList_->RefreshShownValue();
            DropdownList_->GetNode()->SetActive(true);
        }
        if (TitleRoot_) TitleRoot_->SetActive(false);
    } else {
        if (DropdownList_) DropdownList_->GetNode()->SetActive(false);
        if (TitleRoot_) TitleRoot_->SetActive(true);
        if (TitleText_) TitleText_->SetText(stage ? stage->GetDisplayName() : std::string());
    }
    SelectedStage_.SetValue(stage);
}

}  // namespace game

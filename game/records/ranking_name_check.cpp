/*
 * Runs typed text through RankingName::Check with this component's limit, shows the outcome on the
 * message nodes and returns the field text, the name to keep and whether it is accepted.
 */
#include "game/records/ranking_name_check.h"

#include "engine/core/node.h"
#include "engine/scene/reflect.h"

namespace game {

void RankingNameCheck::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Limit", Limit_);
    r.Field("Empty", Empty_);
    r.Field("TooLong", TooLong_);
    r.Field("Cleaned", Cleaned_);
}

InputCheck::Verdict RankingNameCheck::Check(const std::string& text) {
    RankingName::CheckedName checked = RankingName::Check(text, Limit_);
    // A removal is told once, when it happens; the cleaned text comes back without one.
    if (checked.problem != RankingName::NameProblem::None || !Cleaned_ || !Cleaned_->ActiveSelf())
        Show(checked.problem);
    // Cleaned still accepts, because what remains is a usable name.
    const bool accept = checked.problem == RankingName::NameProblem::None ||
                        checked.problem == RankingName::NameProblem::Cleaned;
    return {std::move(checked.shown), std::move(checked.name), accept};
}

void RankingNameCheck::Show(RankingName::NameProblem problem) {
    using P = RankingName::NameProblem;
    // All present nodes are set each time, so showing one message hides the others and None hides
    // them all.
    if (Empty_) Empty_->SetActive(problem == P::Empty);
    if (TooLong_) TooLong_->SetActive(problem == P::TooLong);
    if (Cleaned_) Cleaned_->SetActive(problem == P::Cleaned);
}

}  // namespace game

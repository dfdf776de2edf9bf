/*
 * Shows the bound balance at start, then turns each later change into a timed walk of the label.
 */
#include "game/app/coin_presenter.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "rx/time_streams.h"

namespace game {

void CoinPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Bind", Bind_);
    r.Field("CoinText", CoinText_);
    r.Field("SetterSound", SetterSound_);
}

void CoinPresenter::SetActive(bool enable) { GetNode()->SetActive(enable); }

void CoinPresenter::Start() {
    if (!Bind_) return;
    if (CoinText_) CoinText_->SetText(std::to_string(Bind_->Value()));
    // The first value is skipped because the label already shows the balance from the line above.
    Bind_->AsObservable().Skip(1).Subscribe([this](int balance) { CountTo(balance); }).AddTo(subscription_);
}

void CoinPresenter::CountTo(int balance) {
    // Stops the previous walk first, so that two timers do not write to the label.
    disposer.Clear();
    if (!CoinText_) return;
    const std::string& shown = CoinText_->GetText();
    int from = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), from);
    // Text that is not entirely a number counts as 0.
    if (ec != std::errc() || end != shown.data() + shown.size()) from = 0;
    const int direction = from < balance ? 1 : -1;
    // Widened before subtracting, as the difference of two ints can overflow.
    const long long steps = std::llabs(static_cast<long long>(balance) - from);
    if (steps == 0) return;
    // From 7 to 10 takes 3 steps: k runs from 0 to 2 and shows 8, 9, 10.
    rx::Timer(0, kStepSeconds)
        .Take(steps)
        .Subscribe([this, from, direction](std::int64_t k) {
            if (SetterSound_) SetterSound_->Set(0);
            if (CoinText_)
                CoinText_->SetText(std::to_string(from + direction * static_cast<int>(k + 1)));
        })
        .AddTo(disposer);
}

}  // namespace game

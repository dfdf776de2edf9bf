/*
 * Stores a tab's row range and forwards label, toggle and tap requests to its text and button; an
 * unset reference skips that part, and OnTap then returns a default observable.
 */
#include "game/puzzle/stock_tab_presenter.h"

namespace game {


void StockTabPresenter::Reflect(engine::Reflector& r) {
    r.Field("Button", Button_);
    r.Field("TabText", TabText_);
}

void StockTabPresenter::Init(int indexFirst, int indexLast, const std::string& text, int fontSize) {
    IndexFirst_ = indexFirst;
    IndexLast_ = indexLast;
    if (TabText_) {
        TabText_->SetText(text);
        TabText_->SetFontSize(fontSize);
    }
}

void StockTabPresenter::SetState(bool state) {
    if (Button_) Button_->SetToggle(state);
}

rx::Observable<rx::Unit> StockTabPresenter::OnTap() const {
    return Button_ ? Button_->OnTap() : rx::Observable<rx::Unit>();
}

}  // namespace game

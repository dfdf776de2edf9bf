#include "game/binding/binding_date_time_now.h"

namespace game {

// Also on enable, so readers in the same frame never see a stale time.
void BindingDateTime_Now::OnEnable() {
    SetNow(false);
}

void BindingDateTime_Now::Update() {
    SetNow(false);
}

}  // namespace game

/*
 * Runs the album screen: it restores which photos are unlocked, shows them, sells locked ones for
 * coins and saves the result. The unlocked flags live in the buttons' toggles while the game runs
 * and are stored as a bit array indexed by photo ID. Initialize loads that array and has to come
 * before any purchase, since saving rebuilds the array from the toggles. A tap goes to OnTapPhoto,
 * which loads an unlocked photo or asks through the dialog, and a confirmed purchase ends in
 * Unlock.
 */
#include "game/album/album_presenter.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/album/album_button_presenter.h"
#include "game/album/photo_model.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/dialog_presenter.h"
#include "game/ui/safe_area_script.h"

namespace game {

void AlbumPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("Footer", Footer_);
    r.Field("SafeArea", SafeArea_);
    r.Field("Photo", Photo_);
    r.Field("Dialog", Dialog_);
    r.Field("Coin", Coin_);
    r.Field("ButtonsRoot", ButtonsRoot_);
    r.Field("Transition", Transition_);
    r.Field("Scroll", Scroll_);
    r.Field("Number", Number_);
    r.Field("Sound", Sound_);
    r.Field("Vibrate", Vibrate_);
}

void AlbumPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    Header_ = p.header;
    Footer_ = p.footer;
    SafeArea_ = p.safeArea;
    Photo_ = p.photo;
    Dialog_ = p.dialog;
    Coin_ = p.coin;
    ButtonsRoot_ = p.buttonsRoot;
    Transition_ = p.transition;
    Scroll_ = p.scroll;
    Number_ = p.number;
    Sound_ = p.sound;
    Vibrate_ = p.vibrate;
}

// Searches the scene once, as soon as ButtonsRoot_ is set, and then refills Buttons_ from the kept
// references on each call, leaving out buttons that are gone. The result is that shared vector, so
// do not call this again inside a loop over it: the refill invalidates the iterators.
const std::vector<AlbumButtonPresenter*>& AlbumPresenter::Buttons() {
    if (!buttonsLooked_ && ButtonsRoot_) {
        buttonsLooked_ = true;
        // The grid's photos as the scene has them; inactive nodes are photos left out.
        for (AlbumButtonPresenter* b : ButtonsRoot_->GetComponentsInChildren<AlbumButtonPresenter>(true))
            if (b->GetNode()->ActiveSelf()) buttonRefs_.emplace_back(b);
    }
    Buttons_.clear();
    for (const auto& ref : buttonRefs_)
        if (ref) Buttons_.push_back(ref.Get());
    return Buttons_;
}

// One more than the highest ID, because IDs are used as bit indexes: IDs 0, 3 and 7 need 8 bits.
// Without buttons the result is 0.
std::size_t AlbumPresenter::BitCount() {
    std::int32_t highest = -1;
    for (AlbumButtonPresenter* b : Buttons()) highest = std::max(highest, b->ID());
    return static_cast<std::size_t>(highest + 1);
}

std::string AlbumPresenter::GetDisplayName(std::int32_t id) {
    for (AlbumButtonPresenter* b : Buttons())
        if (b->ID() == id) return b->DisplayName();
    return {};
}

int AlbumPresenter::GetCompleteRate() {
    const auto& buttons = Buttons();
    if (buttons.empty()) return 0;
    const auto n = std::count_if(buttons.begin(), buttons.end(),
                                 [](AlbumButtonPresenter* b) { return b->Unlocked(); });
    // Adding 0.5 before the cast rounds to the nearest whole number: 5 of 12 gives 41.67, then
    // 42.17, and so 42.
    return static_cast<int>(static_cast<float>(n) / static_cast<float>(buttons.size()) * 100.0f + 0.5f);
}

void AlbumPresenter::UpdateNumberText() {
    if (!Number_) return;
    const auto& buttons = Buttons();
    const auto n = std::count_if(buttons.begin(), buttons.end(),
                                 [](AlbumButtonPresenter* b) { return b->Unlocked(); });
    Number_->SetText(std::to_string(n) + "/" + std::to_string(buttons.size()) + " (" +
                     std::to_string(GetCompleteRate()) + "%)");
}

// Returns at least min_length bits and never fewer than one, so callers may index up to min_length
// - 1 even when nothing was stored or the stored array is shorter.
std::vector<bool> AlbumPresenter::GetUnlockedData(std::size_t min_length) {
    std::vector<bool> bits;
    if (auto bytes = EncryptPlayerPrefs::GetByteArray(key_unlocked)) {
        bits.resize(bytes->size() * 8);
        // The lowest bit of a byte comes first: photo 10 is bit 2 of byte 1. SetUnlockedData must
        // keep the same order.
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = ((*bytes)[i / 8] >> (i % 8)) & 1;
    }
    if (bits.size() < std::max<std::size_t>(min_length, 1)) bits.resize(std::max<std::size_t>(min_length, 1));
    // The photo with ID 0 is unlocked whatever was stored, which gives a new player one photo to
    // show.
    bits[0] = true;
    return bits;
}

void AlbumPresenter::SetUnlockedData(const std::vector<bool>& bits) {
    // Rounds up to whole bytes, so 12 bits take 2 bytes and are read back as 16, the last 4 of
    // them false.
    Bytes bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    EncryptPlayerPrefs::SetByteArray(key_unlocked, ByteView(bytes.data(), bytes.size()));
    EncryptPlayerPrefs::Save();
}

void AlbumPresenter::LoadUnlockedData() {
    const std::vector<bool> bits = GetUnlockedData(BitCount());
    // BitCount covers the highest ID, so only negative IDs have to be kept away from the index.
    for (AlbumButtonPresenter* b : Buttons())
        if (b->ID() >= 0) b->SetUnlocked(bits[static_cast<std::size_t>(b->ID())]);
}

void AlbumPresenter::SaveUnlockedData() {
    std::vector<bool> bits(BitCount(), false);
    for (AlbumButtonPresenter* b : Buttons())
        if (b->ID() >= 0) bits[static_cast<std::size_t>(b->ID())] = b->Unlocked();
    SetUnlockedData(bits);
}

void AlbumPresenter::Initialize() {
    LoadUnlockedData();
    std::vector<AlbumButtonPresenter*> unlocked;
    for (AlbumButtonPresenter* b : Buttons())
        if (b->Unlocked()) unlocked.push_back(b);
    if (!unlocked.empty() && Photo_) {
        // The drawn number is used as an index directly, which relies on the integer Range leaving
        // out its upper bound.
        AlbumButtonPresenter* pick = unlocked[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(unlocked.size())))];
        Photo_->LoadPhoto(pick->ID(), pick->DisplayName());
    }
    if (!Scene_) return;
    // Held in screen_ rather than Disposer_, so OnDisable does not end it and a disabled album can
    // still react to the change that shows it.
    Scene_->OnChange()
        .Subscribe([this](SceneEnum scene) {
            if (!Transition_) return;
            if (scene == SceneEnum::Album) {
                // Only leaving the album hides it; a change between two other screens does not
                // touch the transition.
                Transition_->ShowFromBottom(Header_ ? -Header_->HeightHigh() : 0.0f);
            } else if (Scene_->Previous() == SceneEnum::Album) {
                Transition_->Hide();
            }
        })
        .AddTo(screen_);
}

void AlbumPresenter::UpdateInteractable() {
    const int balance = Coin_ ? Coin_->Value() : 0;
    // Unlocked photos are skipped, since they can be viewed at any balance. With 50 coins, a
    // locked photo priced 50 can be tapped and one priced 60 cannot.
    for (AlbumButtonPresenter* b : Buttons())
        if (!b->Unlocked()) b->SetInteractable(balance >= b->Coin());
}

void AlbumPresenter::OnEnable() {
    if (Header_)
        Header_->OnTapCloseButton()
            .Subscribe([this] {
                if (Scene_ && Scene_->Current() == SceneEnum::Album) Scene_->Set(Scene_->Previous());
            })
            .AddTo(Disposer_);
    for (AlbumButtonPresenter* b : Buttons()) {
        // Starts from enabled for all photos, because UpdateInteractable below sets only the
        // locked ones.
        b->SetInteractable(true);
        engine::Ref<AlbumButtonPresenter> ref(b);
        b->OnTap()
            .Subscribe([this, ref](bool unlocked) {
                if (ref) OnTapPhoto(ref.Get(), unlocked);
            })
            .AddTo(Disposer_);
    }
    UpdateInteractable();
    if (Coin_) Coin_->AsObservable().Subscribe([this](int) { UpdateInteractable(); }).AddTo(Disposer_);
    if (Footer_ && Scroll_)
        Footer_->HeightAsObservable()
            .Subscribe([this](float footer) {
                if (!Scroll_) return;
                // Without a safe-area node the whole canvas is usable.
                const float safe = SafeArea_ ? SafeArea_->Size().y
                                   : Transition_ ? Transition_->PositionTop()
                                                 : 0.0f;
                // The list gets the height left between header and footer: 2000 usable with a
                // header of 150 and a footer of 100 gives 1750. It is worked out again when the
                // footer reports a new height.
                const float header = Header_ ? Header_->HeightHigh() : 0.0f;
                engine::RectTransform* rt = Scroll_->GetRectTransform();
                if (rt) rt->SetSizeDelta({rt->SizeDelta().x, safe - (header + footer)});
            })
            .AddTo(Disposer_);
    if (Scroll_) Scroll_->SetVerticalNormalizedPosition(1.0f);
    UpdateNumberText();
}

void AlbumPresenter::OnDisable() { Disposer_.Clear(); }

void AlbumPresenter::OnTapPhoto(AlbumButtonPresenter* button, bool unlocked) {
    if (Vibrate_) Vibrate_->Set(0);
    if (unlocked) {
        if (Sound_) Sound_->Set(0);
        if (Photo_) Photo_->LoadPhoto(button->ID(), button->DisplayName());
        return;
    }
    if (!Coin_ || Coin_->Value() < button->Coin()) return;
    if (Sound_) Sound_->Set(1);
    if (!Dialog_) return;
    // The header's Android button is off while the dialog waits and comes back on with either
    // answer.
    if (Header_) Header_->SetAndroidButton(false);
    // The answer comes later, so the button is held by a reference that is checked again before
    // unlocking.
    engine::Ref<AlbumButtonPresenter> ref(button);
    Dialog_->Show(button->DisplayName(), [this, ref](bool yes) {
        if (yes && ref) Unlock(ref.Get());
        if (Header_) Header_->SetAndroidButton(true);
    });
}

void AlbumPresenter::Unlock(AlbumButtonPresenter* button) {
    // The balance may have changed while the dialog was open; never spend below zero.
    if (button->Unlocked() || !Coin_ || Coin_->Value() < button->Coin()) return;
    // The toggle goes first because a balance change triggers UpdateInteractable. With 100 coins
    // and a price of 60, the remaining 40 would otherwise disable the photo just bought.
    button->SetUnlocked(true);
    Coin_->SetValue(Coin_->Value() - button->Coin());
    // Saves after the toggle is set, since the stored bits are collected from the toggles.
    SaveUnlockedData();
    if (Photo_) Photo_->LoadPhoto(button->ID(), button->DisplayName());
    UpdateNumberText();
}

}  // namespace game

/*
 * Builds the tray's row and keeps pieces, tabs and scrolling in step. SetPieces clones the
 * template per region, SetTabs adds the tabs and scroll handlers, and OnEnable ties the row to the
 * dragged piece. Picks travel through SelectedPieceSubject_; raising a piece is a separate step,
 * SelectPiece, left to the caller. MoveAnimation_ keeps the scroll handlers quiet while a tween
 * moves the view. Subscriptions live in three groups: Disposer_ for one enable, TabDisposer_ for
 * one set of tabs, lifetime_ for the component. OnDisable discards pieces and tabs, so both must
 * be set again afterwards.
 */
#include "game/puzzle/stock_presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/scene/instantiate.h"
#include "game/binding/setter_base_static.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/map_presenter.h"
#include "tween/tweener.h"

namespace game {


using engine::Vector2;

StockPresenter::StockPresenter() = default;
StockPresenter::~StockPresenter() = default;

void StockPresenter::Reflect(engine::Reflector& r) {
    r.Field("DragPiece", DragPiece_);
    r.Field("SafeArea", SafeArea_);
    r.Field("PieceChildButton", PieceChildButton_);
    r.Field("SideButton", SideButton_);
    r.Field("Transition", Transition_);
    r.Field("ScrollView", ScrollView_);
    r.Field("ScrollHide", ScrollHide_);
    r.Field("ScrollBarBgImage", ScrollBarBgImage_);
    r.Field("ContentCanvasGroup", ContentCanvasGroup_);
    r.Field("Setters", Setters_);
    r.Field("PieceTemplate", PieceTemplate_);
    r.Field("PieceOffset", PieceOffset_);
    r.Field("TabTemplate", TabTemplate_);
    r.Field("TabRoot", TabRoot_);
    r.Field("WithoutTab", WithoutTab_);
    r.Field("WithTab", WithTab_);
}

// Does nothing without a safe area, so the references must be filled in first. With a bottom
// margin of 34 the hidden position becomes y = -34. The subscription goes in lifetime_ because
// OnDisable empties Disposer_, and inset changes must still arrive after that.
void StockPresenter::Initialize() {
    SafeAreaScript* safeArea = SafeArea_.Get();
    if (!safeArea) return;
    auto apply = [this, safeArea] {
        if (Transition_) Transition_->HidePosition = {0, -safeArea->MarginBottom()};
    };
    apply();
    // For the life of the stock: the subscription ends with the safe area or the stock.
    safeArea->OnChange().Subscribe(apply).AddTo(lifetime_);
}

void StockPresenter::OnEnable() {
    if (DragPiece* drag = DragPiece_.Get()) {
        drag->OnLift()
            .Subscribe([this] {
                // The scroll view may still be following the same press, so its drag is cancelled
                // once the piece is lifted.
                Hide();
                if (ScrollView_) ScrollView_->DragCancel();
            })
            .AddTo(Disposer_);
        drag->OnAppear().Subscribe([this] { SetInteractable(false); }).AddTo(Disposer_);
        drag->OnDropped()
            .Subscribe([this, drag](bool correct) {
                // Only a correct drop shrinks the row. After a wrong one the piece keeps its slot
                // and is shown again when OnArrivedStock fires.
                if (correct) RemovePiece(drag->GetStockPiece());
                Show();
                SetInteractable(true);
            })
            .AddTo(Disposer_);
        drag->OnArrivedMap()
            .Subscribe([](StockPiecePresenter* piece) {
                if (piece)
                    if (MapPiecePresenter* region = piece->GetMapPiece()) region->TurnOn();
            })
            .AddTo(Disposer_);
        drag->OnArrivedStock()
            .Subscribe([](StockPiecePresenter* piece) {
                if (piece) piece->Show();
            })
            .AddTo(Disposer_);
    }
    // StartWith applies the button's present state at once, so pieces and button agree before the
    // first toggle. Pieces made later get the same state in SetPieces.
    if (PieceChildButton_)
        PieceChildButton_->OnChangeToggle()
            .StartWith(PieceChildButton_->Toggle())
            .Subscribe([this](bool visible) {
                for (const auto& piece : Pieces_)
                    if (piece) piece->SetVisibleImageChild(visible);
            })
            .AddTo(Disposer_);
    if (SideButton_)
        SideButton_->OnChangeToggle()
            .StartWith(SideButton_->Toggle())
            .Subscribe([this](bool back) {
                for (const auto& piece : Pieces_)
                    if (piece) piece->SetSide(back);
            })
            .AddTo(Disposer_);
    if (ScrollBarBgImage_)
        ScrollBarBgImage_->SetEnabled(!SafeArea_ || SafeArea_->MarginBottom() == 0);
    // Clears a flag that a scroll cut short by disabling could have left set; the scroll handlers
    // would stay mute otherwise.
    MoveAnimation_ = false;
}

void StockPresenter::OnDisable() {
    // Unsubscribed first, so that no drag or toggle event reaches the row while it is being torn
    // down.
    Disposer_.Clear();
    DeleteTabs();
    DeletePieces();
}

engine::RectTransform* StockPresenter::Content() const {
    return ScrollView_ ? ScrollView_->Content() : nullptr;
}

float StockPresenter::ContentWidth() const {
    engine::RectTransform* content = Content();
    return content ? content->GetRect().width : 0;
}

void StockPresenter::DeletePieces() {
    // The auto-hide lets go of its targets before they are destroyed; SetPieces has it collect
    // them again once the new row stands.
    if (ScrollHide_) ScrollHide_->ClearTarget();
    for (const auto& piece : Pieces_)
        if (piece) {
            piece->GetNode()->SetActive(false);
            engine::Object::Destroy(piece->GetNode());
        }
    Pieces_.clear();
}

void StockPresenter::SetPieces(const std::vector<MapPiecePresenter*>& mapPieces, bool visibleName,
                               bool studyMode, float imageScale, int fontSize) {
    DeletePieces();
    engine::RectTransform* content = Content();
    if (!mapPieces.empty() && PieceTemplate_ && content) {
        // The width is remembered because RemovePiece later shifts pieces and narrows the content
        // by the same amount.
        PieceWidth_ = PieceTemplate_->GetRectTransform()->SizeDelta().x;
        for (std::size_t i = 0; i < mapPieces.size(); ++i) {
            engine::Node* node = engine::Instantiate(*PieceTemplate_, content->GetNode());
            node->SetActive(true);
            auto* piece = node->GetComponent<StockPiecePresenter>();
            if (!piece) continue;
            // The slot's middle: with an offset of 10 and a width of 100, piece 2 sits at 10 + 50
            // + 200 = 260.
            const Vector2 home{PieceOffset_.x + PieceWidth_ / 2 + PieceWidth_ * static_cast<float>(i),
                               PieceOffset_.y};
            piece->Initialize(mapPieces[i], &SelectedPieceSubject_, visibleName, studyMode,
                              imageScale, fontSize, home);
            if (SideButton_) piece->SetSide(SideButton_->Toggle());
            if (PieceChildButton_) piece->SetVisibleImageChild(PieceChildButton_->Toggle());
            Pieces_.push_back(piece);
        }
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                           PieceWidth_ * static_cast<float>(mapPieces.size()));
    }
    StudyMode_ = studyMode;
    if (ScrollView_) ScrollView_->SetHorizontalNormalizedPosition(0);
    if (ScrollHide_) ScrollHide_->UpdateTraget();
}

// Null is ignored. The entry is not erased from Pieces_, so the remaining pieces keep their
// indices and the tabs' index ranges stay valid.
void StockPresenter::RemovePiece(StockPiecePresenter* stockPiece) {
    if (!stockPiece) return;
    const float a = PieceWidth_;
    const auto it = std::find(Pieces_.begin(), Pieces_.end(), stockPiece);
    if (it != Pieces_.end())
        for (auto next = it + 1; next != Pieces_.end(); ++next)
            if (*next) (*next)->MovePosition({-a, 0});
    // Read before the content is narrowed below; both the scroll correction and the new width are
    // worked out from the old one.
    const float w = ContentWidth();
    if (ScrollView_ && w > 0) {
        const float p = ScrollView_->HorizontalNormalizedPosition();
        // Near the right end the view steps back by one piece's share, so it does not rest past
        // the shortened row. With w = 1000 and a = 100 the share is 0.1: a position of 0.95
        // becomes 0.85, while 0.5 is left alone.
        if (p >= 1 - a / w) ScrollView_->SetHorizontalNormalizedPosition(std::clamp(p - a / w, 0.0f, std::max(0.0f, 1 - a / w)));
    }
    if (engine::RectTransform* content = Content())
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, std::max(0.0f, w - a));
    stockPiece->Remove();
}

// Works as a toggle: a target that is already up falls into the second branch, is lowered, and the
// result is null. A null target lowers whatever is raised. Nothing is emitted on the pick stream,
// so a pick handler can call this without looping.
StockPiecePresenter* StockPresenter::SelectPiece(StockPiecePresenter* targetPiece) {
    StockPiecePresenter* raised = nullptr;
    for (const auto& ref : Pieces_) {
        StockPiecePresenter* piece = ref.Get();
        if (!piece) continue;
        if (piece == targetPiece && !piece->IsUp()) {
            piece->Up();
            raised = piece;
        } else if (piece->IsUp()) {
            piece->Down();
        }
    }
    return raised;
}

void StockPresenter::SelectPieceByMapPiece(MapPiecePresenter* mapPiece) {
    StockPiecePresenter* found = nullptr;
    for (const auto& piece : Pieces_)
        if (piece && piece->GetMapPiece() == mapPiece) {
            found = piece.Get();
            break;
        }
    // Emitted even when no piece matches, as null, which tells listeners that nothing is picked.
    SelectedPieceSubject_.OnNext(found);
    if (found) MoveTo(found);
}

StockPiecePresenter* StockPresenter::SelectedPiece() const {
    for (const auto& piece : Pieces_)
        if (piece && piece->IsUp()) return piece.Get();
    return nullptr;
}

int StockPresenter::SelectedPieceIndex() const {
    for (std::size_t i = 0; i < Pieces_.size(); ++i)
        if (Pieces_[i] && Pieces_[i]->IsUp()) return static_cast<int>(i);
    return -1;
}

// Expresses a position in scroll units, dividing by the scrollable distance. For content 1000 wide
// and a viewport of 400, a piece at 450 gives 450 / 600 = 0.75. Pieces near the right end exceed 1
// (950 gives 1.58), so callers clamp where they need a scroll position. An axis with nothing to
// scroll gives 0 instead of dividing by zero.
bool StockPresenter::NormalizedPosition(const StockPiecePresenter* piece, Vector2& out) const {
    out = {0, 0};
    engine::RectTransform* content = Content();
    engine::RectTransform* viewport = ScrollView_ ? ScrollView_->ViewRect() : nullptr;
    if (!piece || !content || !viewport) return false;
    const Vector2 c = content->GetRect().Size();
    const Vector2 v = viewport->GetRect().Size();
    const Vector2 p = piece->AnchoredPosition();
    out = {c.x - v.x != 0 ? p.x / (c.x - v.x) : 0, c.y - v.y != 0 ? p.y / (c.y - v.y) : 0};
    return true;
}

// The viewport in the same units as NormalizedPosition, so the two can be added and compared: 400
// / (1000 - 400) = 0.67.
Vector2 StockPresenter::NormalizedViewportSize() const {
    engine::RectTransform* content = Content();
    engine::RectTransform* viewport = ScrollView_ ? ScrollView_->ViewRect() : nullptr;
    if (!content || !viewport) return {};
    const Vector2 c = content->GetRect().Size();
    const Vector2 v = viewport->GetRect().Size();
    return {c.x - v.x != 0 ? v.x / (c.x - v.x) : 0, c.y - v.y != 0 ? v.y / (c.y - v.y) : 0};
}

// The reference point for MoveFromTab: the raised piece, or the scroll position when none is
// raised.
float StockPresenter::SelectedNormalizedX() const {
    Vector2 at;
    if (NormalizedPosition(SelectedPiece(), at)) return at.x;
    return ScrollView_ ? ScrollView_->HorizontalNormalizedPosition() : 0;
}

// Subtracting half the viewport centres the piece: 0.75 - 0.33 = 0.42, a scroll of 250, which puts
// the middle of a 400 wide view at 450. Null does nothing.
void StockPresenter::MoveTo(StockPiecePresenter* piece) {
    Vector2 at;
    if (NormalizedPosition(piece, at)) MoveToNormalized(at.x - NormalizedViewportSize().x / 2);
}

void StockPresenter::MoveToNormalized(float x) {
    ScrollRectOptimized* view = ScrollView_.Get();
    if (!view) return;
    // The running scroll is finished before the flag is raised, because its callbacks lower the
    // flag and would otherwise unmute the handlers during the new scroll.
    scrollTween_.Complete();
    MoveAnimation_ = true;
    engine::Ref<StockPresenter> self(this);
    // The clamp stops pieces near either end from being centred past the row's edge. Completion
    // and kill both lower the flag, so an interrupted scroll cannot leave it set, and the
    // callbacks check `self` in case the stock is gone by then.
    scrollTween_ = tween::To<float>([view] { return view->HorizontalNormalizedPosition(); },
                                    [view](const float& v) { view->SetHorizontalNormalizedPosition(v); },
                                    std::clamp(x, 0.0f, 1.0f), 0.5f)
                       .SetEase(tween::Ease::InOutCubic)
                       .SetTarget(static_cast<tween::TargetId>(view->InstanceId()))
                       .OnComplete([self] {
                           if (self) self->MoveAnimation_ = false;
                       })
                       .OnKill([self] {
                           if (self) self->MoveAnimation_ = false;
                       });
}

// ForceHide_ blocks showing only; setting it does not hide a tray that is already visible, so Hide
// must be called as well.
void StockPresenter::Show(bool skipTween, bool resetState) {
    if (ForceHide_ || !Transition_) return;
    Transition_->Show(skipTween, resetState);
}

void StockPresenter::Hide(bool skipTween, bool resetState) {
    if (Transition_) Transition_->Hide(skipTween, resetState);
}

void StockPresenter::SetInteractable(bool interactive) {
    if (!ContentCanvasGroup_) return;
    ContentCanvasGroup_->SetAlpha(interactive ? 1.0f : 0.5f);
    ContentCanvasGroup_->SetBlocksRaycasts(interactive);
}

void StockPresenter::DeleteTabs() {
    // Handlers go first, so clearing the selection does not call back into tabs about to be
    // destroyed. TabSelected_ holds a plain pointer and must be null before its tab goes.
    TabDisposer_.Clear();
    TabSelected_.SetValue(nullptr);
    for (const auto& tab : Tabs_)
        if (tab) engine::Object::Destroy(tab->GetNode());
    Tabs_.clear();
}

// Call it with an empty list for a row without tabs: the handlers below also apply the study
// setters and unselect a piece scrolled out of view.
void StockPresenter::SetTabs(const std::vector<TabData>& tabData) {
    DeleteTabs();
    if (TabTemplate_ && TabRoot_)
        for (const TabData& data : tabData) {
            engine::Node* node = engine::Instantiate(*TabTemplate_, TabRoot_->GetNode());
            node->SetActive(true);
            if (auto* tab = node->GetComponent<StockTabPresenter>()) {
                tab->Init(data.PieceIndexFirst, data.PieceIndexLast, data.ButtonText, data.FontSize);
                Tabs_.push_back(tab);
            }
        }
    const bool withTab = !Tabs_.empty();
    if (WithTab_) WithTab_->SetActive(withTab);
    if (WithoutTab_) WithoutTab_->SetActive(!withTab);

    for (const auto& ref : Tabs_) {
        StockTabPresenter* tab = ref.Get();
        tab->OnTap().Subscribe([this, tab] { MoveFromTab(tab); }).AddTo(TabDisposer_);
    }
    TabSelected_
        .Subscribe([this](StockTabPresenter* selected) {
            for (const auto& tab : Tabs_)
                if (tab) tab->SetState(tab.Get() == selected);
        })
        .AddTo(TabDisposer_);
    TabSelected_.SetValue(Tabs_.empty() ? nullptr : Tabs_.front().Get());

    SelectedPieceSubject_
        .Subscribe([this](StockPiecePresenter* picked) {
            // Stays -1 for a null or unknown pick, which lies outside a tab range starting at 0 or
            // above, so the current tab is kept.
            int index = -1;
            for (std::size_t i = 0; i < Pieces_.size(); ++i)
                if (picked && Pieces_[i] == picked) index = static_cast<int>(i);
            for (const auto& tab : Tabs_)
                if (tab && tab->IndexFirst() <= index && index <= tab->IndexLast())
                    TabSelected_.SetValue(tab.Get());
            // For a piece already raised, the section in the middle of the view has the last word
            // over the index match above.
            if (picked && picked->IsUp() && ScrollView_)
                SelectTabFromScroll(ScrollView_->HorizontalNormalizedPosition());
            if (StudyMode_ && picked) SetterBaseStatic::Set(Setters_, 0);
        })
        .AddTo(TabDisposer_);
    if (ScrollView_) {
        ScrollView_->OnValueChanged()
            .Subscribe([this](const Vector2& pos) {
                // The tab follows the scrolling only when the player scrolls and nothing is
                // raised; a raised piece keeps its own tab.
                if (!MoveAnimation_ && !SelectedPiece()) SelectTabFromScroll(pos.x);
            })
            .AddTo(TabDisposer_);
        ScrollView_->OnValueChanged()
            .Subscribe([this](const Vector2& pos) {
                StockPiecePresenter* raised = SelectedPiece();
                if (MoveAnimation_ || !raised) return;
                Vector2 at;
                NormalizedPosition(raised, at);
                // Distance from the view's left edge. A piece at 0.75 with a viewport of 0.67 is
                // kept at scroll 0.1 (0.65) but unselected at 0.05 (0.70).
                const float offset = at.x - pos.x;
                // Scrolling the raised piece out of view unselects it.
                if (offset < 0 || offset > NormalizedViewportSize().x) SelectedPieceSubject_.OnNext(nullptr);
            })
            .AddTo(TabDisposer_);
    }
}

void StockPresenter::SelectTabFromScroll(float x) {
    const float c = x + NormalizedViewportSize().x / 2;
    auto normalizedX = [this](int index, float& out) {
        if (index < 0 || static_cast<std::size_t>(index) >= Pieces_.size()) return false;
        Vector2 at;
        if (!NormalizedPosition(Pieces_[static_cast<std::size_t>(index)].Get(), at)) return false;
        out = at.x;
        return true;
    };
    for (const auto& tab : Tabs_) {
        float first = 0, last = 0;
        if (!tab || !normalizedX(tab->IndexFirst(), first) || !normalizedX(tab->IndexLast(), last))
            continue;
        if (first <= c && last > c) {
            TabSelected_.SetValue(tab.Get());
            return;
        }
    }
}

// Goes to the nearer end of the section, or to the other end if the nearer one is already raised,
// so repeated taps swap between the ends as long as each pick gets raised. On equal distances the
// last piece counts as nearer.
void StockPresenter::MoveFromTab(StockTabPresenter* tab) {
    auto pieceAt = [this](int index) -> StockPiecePresenter* {
        if (index < 0 || static_cast<std::size_t>(index) >= Pieces_.size()) return nullptr;
        return Pieces_[static_cast<std::size_t>(index)].Get();
    };
    Vector2 a, b;
    NormalizedPosition(pieceAt(tab->IndexFirst()), a);
    NormalizedPosition(pieceAt(tab->IndexLast()), b);
    const float s = SelectedNormalizedX();
    const int k = SelectedPieceIndex();
    int target;
    if (std::abs(a.x - s) < std::abs(b.x - s))
        target = k == tab->IndexFirst() ? tab->IndexLast() : tab->IndexFirst();
    else
        target = k == tab->IndexLast() ? tab->IndexFirst() : tab->IndexLast();
    StockPiecePresenter* piece = pieceAt(target);
    MoveTo(piece);
    SelectedPieceSubject_.OnNext(piece);
    // Set last, because the pick just emitted may have chosen a tab from the scroll position
    // before the view has moved; the tapped tab must win.
    TabSelected_.SetValue(tab);
}

}  // namespace game

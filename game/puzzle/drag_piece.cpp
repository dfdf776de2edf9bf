/*
 * Runs the piece in hand as a state machine. Show copies a stock piece's looks and enters Stock.
 * Update then follows the finger through Stock and Map, and a release goes to Fit or Return, which
 * glide the piece for a fixed time. Each path ends in DropComplete, which tells listeners the
 * outcome and clears the piece through HidePiece. StockPiece_ is the shared key: while it is null
 * nothing is held, and pointer, position and hit tests do nothing or fail.
 */
#include "game/puzzle/drag_piece.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "game/binding/setter_base_static.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "game/util/input_extension.h"

namespace game {


using engine::Vector2;
using engine::Vector3;

namespace {

// Axis-aligned bounds that start inside out, so the first point added becomes both the minimum and
// the maximum.
struct Box3 {
    Vector3 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    // For floats, lowest() is the most negative value, while min() is the smallest positive one
    // and would lose negative points.
    Vector3 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
               std::numeric_limits<float>::lowest()};
    // Tells an empty box from a real one. Without it, Center and Size would do arithmetic on the
    // extreme start values instead of returning zero.
    bool any = false;
    void Add(Vector3 p) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        any = true;
    }
    // Each corner is transformed by itself, so a rotated rectangle still gets a box that encloses
    // it in the target frame.
    void AddRect(const engine::RectTransform& rt, const engine::Matrix4x4& toFrame) {
        for (const Vector3& corner : rt.GetWorldCorners()) Add(toFrame.MultiplyPoint(corner));
    }
    Vector3 Center() const { return any ? (mn + mx) * 0.5f : Vector3(); }
    Vector3 Size() const { return any ? mx - mn : Vector3(); }
};

// The node's rectangle and those of its active descendants.
void AddActiveRects(const engine::Node& node, const engine::Matrix4x4& toFrame, Box3& box) {
    if (const engine::RectTransform* rt = node.GetRectTransform()) box.AddRect(*rt, toFrame);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node* child = node.GetChild(i);
        // An inactive child takes its whole subtree out. The node first passed in is not tested,
        // so its own rectangle counts even when it is inactive.
        if (child->ActiveSelf()) AddActiveRects(*child, toFrame, box);
    }
}

}  // namespace

DragPiece::DragPiece() = default;
DragPiece::~DragPiece() = default;

void DragPiece::Reflect(engine::Reflector& r) {
    r.Field("FingerOffset", FingerOffset_);
    r.Field("LiftDistance", LiftDistance_);
    r.Field("CancelDistance", CancelDistance_);
    r.Field("CorrectMoveTime", CorrectMoveTime_);
    r.Field("CorrectPieceRate", CorrectPieceRate_);
    r.Field("CorrectNameRate", CorrectNameRate_);
    r.Field("IncorrectMoveTime", IncorrectMoveTime_);
    r.Field("IncorrectRate", IncorrectRate_);
    r.Field("HitTestDebug", HitTestDebug_);
    r.Field("HitTestIndex", HitTestIndex_);
    // The reflected name has a leading underscore here, unlike its neighbours.
    r.Field("_HitTestParam", HitTestParam_);
    r.Field("Game", Game_);
    r.Field("MapScrollRect", MapScrollRect_);
    r.Field("PieceChildButton", PieceChildButton_);
    r.Field("SideButton", SideButton_);
    r.Field("canvasGroup", canvasGroup_);
    r.Field("PieceImage", PieceImage_);
    r.Field("PieceImageChild", PieceImageChild_);
    r.Field("PieceImageFront", PieceImageFront_);
    r.Field("PieceImageBack", PieceImageBack_);
    r.Field("PieceText", PieceText_);
    r.Field("PieceTextChild", PieceTextChild_);
    r.Field("Setters", Setters_);
}

void DragPiece::Initialize() {
    // Fit moves the name separately from the piece, so its home is kept here for Show to restore.
    if (PieceText_) PieceTextPosition_ = PieceText_->GetRectTransform()->AnchoredPosition();
    GetNode()->SetActive(true);
    // Hidden by alpha while the node stays active. Show also reads this alpha to tell whether a
    // piece is still on screen.
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
}

// StartWith applies the present toggle at once, so the piece is right before the first change. The
// map scale has no such start value and is applied from its next change on. OnDisable clears
// Disposer_, which keeps a later enable from binding everything twice.
void DragPiece::OnEnable() {
    if (PieceChildButton_)
        PieceChildButton_->OnChangeToggle()
            .StartWith(PieceChildButton_->Toggle())
            .Subscribe([this](bool visible) {
                if (PieceImageChild_ && PieceImageChild_->Sprite()) PieceImageChild_->SetEnabled(visible);
            })
            .AddTo(Disposer_);
    if (SideButton_)
        SideButton_->OnChangeToggle()
            .StartWith(SideButton_->Toggle())
            .Subscribe([this](bool back) {
                if (PieceImageFront_) PieceImageFront_->SetActive(!back);
                if (PieceImageBack_) PieceImageBack_->SetActive(back);
            })
            .AddTo(Disposer_);
    if (MapScrollRect_)
        MapScrollRect_->OnChangeContentScale()
            .Subscribe([this](float s) {
                if (PieceImage_) PieceImage_->GetTransform()->SetLocalScale({s, s, s});
            })
            .AddTo(Disposer_);
}

void DragPiece::OnDisable() { Disposer_.Clear(); }

// The index is checked against the sets held now, so SetHitTestParams has to come first. With
// three sets, 2 is kept while 3 and -1 both become 0.
void DragPiece::SelectHitTestParam(int index) {
    HitTestIndex_ = index >= 0 && static_cast<std::size_t>(index) < HitTestParam_.size() ? index : 0;
}

StockPiecePresenter* DragPiece::GetStockPiece() const { return StockPiece_.Get(); }

// Null when no game is set or the component does not implement the interface, so callers test the
// result.
IDragPieceGame* DragPiece::GameFlow() const { return dynamic_cast<IDragPieceGame*>(Game_.Get()); }

bool DragPiece::BackSide() const { return SideButton_ && SideButton_->Toggle(); }

// Undoes the offset that UpdatePosition adds, giving back the pointer's place.
Vector2 DragPiece::FingerPosition() const {
    return GetRectTransform()->AnchoredPosition() - FingerOffset_;
}

bool DragPiece::PointerDown() const {
    return StockPiece_ && InputExtension::IsTouch(StockPiece_->EventPointerID());
}

void DragPiece::UpdatePosition() {
    // The frame of the release still moves the piece to where the finger left the screen: a
    // quick release is judged there, not at the previous frame's point.
    if (!StockPiece_) return;
    const int id = StockPiece_->EventPointerID();
    if (!InputExtension::IsTouch(id) && !InputExtension::IsTouchUp(id)) return;
    engine::Node* parent = GetNode()->Parent();
    engine::RectTransform* parentRect = parent ? parent->GetRectTransform() : nullptr;
    // The pointer is converted into the parent's frame because the local position set below is
    // relative to it. Without a parent rectangle, or if the conversion fails, the piece stays
    // where it is.
    if (!parentRect) return;
    Vector2 local;
    if (!parentRect->ScreenPointToLocalPoint(InputExtension::GetPosition(id), local))
        return;
    const Vector2 p = local + FingerOffset_;
    GetTransform()->SetLocalPosition({p.x, p.y, 0});
}

void DragPiece::Show(StockPiecePresenter* stockPiece) {
    const bool busy = StockPiece_ || (canvasGroup_ && canvasGroup_->Alpha() > 0);
    if (busy) {
        if (StockPiece_.Get() == stockPiece) return;
        // Ends the earlier piece before the new one takes its place: one already gliding to its
        // region counts as arrived, one in any other state goes back to the stock.
        DropComplete(State_ == StateEnum::Fit);
    }
    StockPiece_ = stockPiece;
    State_ = StateEnum::Idle;
    MapPiecePresenter* region = stockPiece ? stockPiece->GetMapPiece() : nullptr;
    if (!region) {
        // Without a region there is nothing to drag or judge, so the piece stays hidden and Idle.
        StockPiece_ = nullptr;
        return;
    }
    // The copied sprites are the region's lit look. Ours are uncoloured shapes that take their
    // colour from the map's scheme, so the piece in hand is tinted as a lit region is.
    const MapColor* colors = region->GetMap() ? region->GetMap()->GetColors() : nullptr;
    // Both faces are filled, not just the visible one, because the side button can turn the piece
    // over while it is in hand.
    for (const bool back : {false, true}) {
        const auto slots = StockPiecePresenter::Slots(back ? PieceImageBack_.Get() : PieceImageFront_.Get());
        region->CopyImages(slots, back);
        if (colors)
            for (engine::UiImage* slot : slots)
                if (slot->Sprite()) slot->SetColor(colors->PieceOn);
    }

    if (PieceText_) PieceText_->GetRectTransform()->SetAnchoredPosition(PieceTextPosition_);
    if (PieceImageChild_) {
        region->SetImageChildInDrag(PieceImageChild_.Get());
        PieceImageChild_->SetEnabled(PieceImageChild_->Sprite() != nullptr);
    }
    if (PieceText_) {
        const bool named = stockPiece->VisibleName();
        PieceText_->GetNode()->SetActive(named);
        if (named) {
            PieceText_->SetText(region->GetNameMain());
            PieceText_->SetSupportRichText(region->SupportRichTextNameMain());
            PieceText_->SetFontSize(region->NameMainFontSize());
            if (PieceTextChild_) {
                PieceTextChild_->SetText(region->GetNameMainChild());
                PieceTextChild_->SetFontSize(region->NameMainChildFontSize());
            }
        }
    }
    // Moves the piece under the finger before the start is stored. Otherwise the lift and cancel
    // distances would be measured from where the last piece ended.
    UpdatePosition();
    StartPosition_ = GetTransform()->Position();
    State_ = StateEnum::Stock;
    if (canvasGroup_) canvasGroup_->SetAlpha(1);
    AppearSubject_.OnNext();
}

void DragPiece::Update() {
    switch (State_) {
        case StateEnum::Idle: return;
        case StateEnum::Stock: {
            UpdatePosition();
            const Vector3 at = GetTransform()->Position();
            // The distances are canvas units, so that a lift is the same gesture on every screen
            // size; world positions are pixels.
            const engine::Transform* parent = GetTransform()->Parent();
            // Turns canvas units into world units. At a parent scale of 0.5, a LiftDistance of 64
            // needs 32 world units and a CancelDistance of 128 allows 64. A scale of zero or less
            // falls back to 1.
            const float unit = parent && parent->LossyScale().x > 0 ? parent->LossyScale().x : 1.0f;
            // Cancelling is tested before lifting, so a frame that meets both conditions cancels.
            // Sideways movement counts in both directions, but only upward movement lifts.
            if (!PointerDown() || std::abs(at.x - StartPosition_.x) > CancelDistance_ * unit) {
                DropPiece(true);
                DropComplete(false);
                State_ = StateEnum::Idle;
            } else if (at.y - StartPosition_.y >= LiftDistance_ * unit) {
                Lift_.OnNext(StockPiece_ ? StockPiece_->GetMapPiece() : nullptr);
                SetterBaseStatic::Set(Setters_, kSetterLifted);
                State_ = StateEnum::Map;
            }
            return;
        }
        case StateEnum::Map: {
            UpdatePosition();
            if (PointerDown()) return;
            // Judged while the piece is still at the release point. The time and positions stored
            // next are where the glide starts.
            const bool correct = DropPiece(false);
            DroppedTime_ = engine::Time::GameTime();
            DroppedPosition_ = GetTransform()->Position().XY();
            // The name has its own start point because it glides at a different rate from the
            // piece.
            DroppedPositionName_ = PieceText_ ? PieceText_->GetTransform()->Position().XY() : Vector2();
            State_ = correct ? StateEnum::Fit : StateEnum::Return;
            return;
        }
        case StateEnum::Fit: {
            const float t = static_cast<float>(engine::Time::GameTime() - DroppedTime_);
            MapPiecePresenter* region = StockPiece_ ? StockPiece_->GetMapPiece() : nullptr;
            if (t <= CorrectMoveTime_ && region) {
                const float u = CorrectMoveTime_ > 0 ? t / CorrectMoveTime_ : 1;
                const bool back = BackSide();
                // Read again each frame, so the glide still ends at the region if the map moves
                // meanwhile.
                const Vector2 p = region->GetImagesWorldPosition(back).XY();
                // With the default time of 0.1 and rate of 0.8, t = 0.05 gives u = 0.5 and the
                // piece is 0.4 of the way. It ends at 0.8 of the way, where DropComplete hides it.
                // A rate above 1 would arrive early and wait, because of the clamp.
                const Vector2 piece = DroppedPosition_ + (p - DroppedPosition_) * engine::Math::Clamp01(u * CorrectPieceRate_);
                GetTransform()->SetPosition({piece.x, piece.y, 0});
                if (PieceText_) {
                    Vector2 n = region->GetNameWorldPosition(back).XY();
                    if (LocalizeScript* front = region->NameMainFront()) {
                        const auto corners = front->GetRectTransform()->GetWorldCorners();
                        // Shifts the target by half the front name's height, taken between corners
                        // 0 and 1.
                        n.y += (corners[1].y - corners[0].y) / 2;
                    }
                    const Vector2 name = DroppedPositionName_ +
                                         (n - DroppedPositionName_) * engine::Math::Clamp01(u * CorrectNameRate_);
                    PieceText_->GetTransform()->SetPosition({name.x, name.y, 0});
                }
            } else {
                // Reached when the time is up, and also at once if the stock piece or its region
                // is gone.
                DropComplete(true);
                State_ = StateEnum::Idle;
            }
            return;
        }
        case StateEnum::Return: {
            const float t = static_cast<float>(engine::Time::GameTime() - DroppedTime_);
            if (t <= IncorrectMoveTime_ && StockPiece_) {
                // The slot's position is read each frame, so the piece still finds it when the
                // tray scrolls during the glide.
                const Vector2 s = StockPiece_->GetTransform()->Position().XY();
                const float u = IncorrectMoveTime_ > 0 ? t / IncorrectMoveTime_ : 1;
                const Vector2 piece = DroppedPosition_ + (s - DroppedPosition_) * engine::Math::Clamp01(u * IncorrectRate_);
                GetTransform()->SetPosition({piece.x, piece.y, 0});
            } else {
                DropComplete(false);
                State_ = StateEnum::Idle;
            }
            return;
        }
    }
}

bool DragPiece::HitTest() {
    // With the hint on, the drop is correct before any tolerance set or position is looked at.
    if (IDragPieceGame* game = GameFlow(); game && game->NaviState()) return true;
    if (HitTestParam_.empty() || !StockPiece_ || !StockPiece_->GetMapPiece()) return false;
    const HitTestParam& p = HitTestParam_[static_cast<std::size_t>(HitTestIndex_)];
    engine::Node* parent = GetNode()->Parent();
    if (!parent) return false;
    // Both boxes are measured in the parent's frame, so the centre distance and the tolerance
    // share one unit.
    const engine::Matrix4x4 toLayer = parent->GetTransform().WorldToLocalMatrix();
    const bool back = BackSide();

    Box3 a;
    if (engine::Node* holder = back ? PieceImageBack_.Get() : PieceImageFront_.Get())
        AddActiveRects(*holder, toLayer, a);
    Box3 b;
    for (const auto& setter : StockPiece_->GetMapPiece()->GetPieceImages(back))
        if (setter)
            if (const engine::RectTransform* rt = setter->GetRectTransform()) b.AddRect(*rt, toLayer);
    // Only the dragged piece's size feeds the tolerance; the region contributes its centre alone.
    const Vector3 ca = a.Center(), cb = b.Center(), e = a.Size();

    const float s = PieceImage_ ? PieceImage_->GetTransform()->LocalScale().x : 1;
    const float c = s * p.HitTestAdd;
    // HitTestCalcRev chooses whether the margin is added before or after the multiplication. For a
    // width of 100, zoom 2, HitTestAdd 10 and HitTestMul 0.5, c is 20: reversed gives (100 + 20) *
    // 0.5 = 60, otherwise 100 * 0.5 + 20 = 70.
    Vector3 t = p.HitTestCalcRev ? Vector3((e.x + c) * p.HitTestMul, (e.y + c) * p.HitTestMul, 0)
                                 : Vector3(e.x * p.HitTestMul + c, e.y * p.HitTestMul + c, 0);
    t.z = e.z * p.HitTestMul;
    // The limits grow with the zoom as well: a minimum of 20 and a maximum of 50 at zoom 2 hold
    // the tolerance between 40 and 100.
    if (p.HitTestClamp) {
        // A minimum above the maximum wins: tiny regions stay droppable.
        t.x = std::max(std::min(t.x, s * p.HitTestMax), s * p.HitTestMin);
        t.y = std::max(std::min(t.y, s * p.HitTestMax), s * p.HitTestMin);
        t.z = 0;
    }
    // Each axis is compared by itself, so the accepted area is a rectangle around the region's
    // centre, edges included.
    return std::abs(ca.x - cb.x) <= t.x && std::abs(ca.y - cb.y) <= t.y && std::abs(ca.z - cb.z) <= t.z;
}

// A cancelled drop skips HitTest, so the hint cannot turn it into a correct one. Dropped_ is sent
// for cancels too, and listeners rely on that to end what a pick or lift began.
bool DragPiece::DropPiece(bool cancel) {
    const bool result = cancel ? false : HitTest();
    Dropped_.OnNext(result);
    SetterBaseStatic::Set(Setters_, kSetterDropped);
    return result;
}

void DragPiece::DropComplete(bool hit) {
    StockPiecePresenter* piece = StockPiece_.Get();
    if (hit) {
        ArrivedMap_.OnNext(piece);
        IDragPieceGame* game = GameFlow();
        // Asked after Dropped_ has gone out, so a listener that counts on the drop has already
        // counted this piece.
        SetterBaseStatic::Set(Setters_, game && game->IsCompleted() ? kSetterArrivedLast : kSetterArrivedMap);
    } else {
        ArrivedStock_.OnNext(piece);
        SetterBaseStatic::Set(Setters_, kSetterBackInStock);
    }
    // Comes after the streams, so their listeners can still reach the piece through GetStockPiece.
    HidePiece();
}

// Zero alpha and a null StockPiece_ together make Show see the piece as free. State_ is left alone
// here; the callers of DropComplete set it to Idle afterwards.
void DragPiece::HidePiece() {
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
    StockPiece_ = nullptr;
    if (PieceImage_) PieceImage_->SetSprite(nullptr);
    if (PieceImageChild_) PieceImageChild_->SetSprite(nullptr);
    if (PieceText_) PieceText_->SetText("");
    DisappearSubject_.OnNext();
}

}  // namespace game

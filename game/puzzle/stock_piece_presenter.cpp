/*
 * Shows one map piece as an entry in the stock tray and turns presses on it into selection events.
 * Initialize copies the piece's images, scales them to the entry's frame and lays out the name;
 * raising, lowering, turning and hiding then only change how the entry looks. Outside study mode a
 * press is reported at once. In study mode OnPointerDown only starts a watch, Update reports a
 * vertical flick, and OnPointerClick reports a press that was no flick.
 */
#include "game/puzzle/stock_piece_presenter.h"

#include <algorithm>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/scene/vector_shape.h"
#include "engine/ui/vector_image.h"
#include "game/binding/setter_image.h"
#include "game/puzzle/map_presenter.h"
#include "game/util/input_extension.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {


using engine::Vector2;

StockPiecePresenter::~StockPiecePresenter() = default;

void StockPiecePresenter::Reflect(engine::Reflector& r) {
    r.Field("PieceImage", PieceImage_);
    r.Field("PieceImageChild", PieceImageChild_);
    r.Field("PieceFront", PieceFront_);
    r.Field("PieceBack", PieceBack_);
    r.Field("PieceName", PieceName_);
    r.Field("PieceNameChild", PieceNameChild_);
    r.Field("CanvasGroup", CanvasGroup_);
    r.Field("_MinFill", MinFill_);
}

// Takes direct children only, inactive ones included, in child order; Resharpen pairs slots with
// the map's images by that order.
std::vector<engine::UiImage*> StockPiecePresenter::Slots(engine::Node* holder) {
    std::vector<engine::UiImage*> slots;
    if (holder)
        for (std::size_t i = 0; i < holder->ChildCount(); ++i)
            if (auto* image = holder->GetChild(i)->GetComponent<engine::UiImage>()) slots.push_back(image);
    return slots;
}

// Picks one scale for the whole side: imageScale if that fits, less if it would overflow, more if
// the shape would be too small to see. In a 100 by 100 frame with imageScale 1, a 200 by 50 shape
// gets 0.5, and a 10 by 10 shape with minFill 0.4 fills 0.1 and gets 4.
float StockPiecePresenter::FitScale(engine::Node* holder, Vector2 frame, float imageScale, float minFill) {
    // Starting from the opposite extremes lets the first slot set all four edges. With no active
    // slot the width and height come out negative, and imageScale is returned below.
    float left = std::numeric_limits<float>::max(), bottom = left;
    float right = std::numeric_limits<float>::lowest(), top = right;
    for (engine::UiImage* slot : Slots(holder)) {
        if (!slot->GetNode()->ActiveSelf()) continue;
        // Each rectangle relative to its own pivot, without its position.
        const engine::Rect rect = slot->GetRectTransform()->GetRect();
        left = std::min(left, rect.XMin());
        bottom = std::min(bottom, rect.YMin());
        right = std::max(right, rect.XMax());
        top = std::max(top, rect.YMax());
    }
    const float w = right - left, h = top - bottom;
    if (!(w > 0) || !(h > 0)) return imageScale;
    const float fit = std::min(frame.x / w, frame.y / h);
    if (w * imageScale > frame.x || h * imageScale > frame.y) return fit;
    // The fuller axis counts, so a long thin shape is not enlarged merely for being thin.
    const float fill = std::max(w * imageScale / frame.x, h * imageScale / frame.y);
    // Capped by fit, so enlarging a small shape cannot push it out of the frame.
    if (minFill > 0 && fill < minFill) return std::min(imageScale * minFill / fill, fit);
    return imageScale;
}

// Draws the slots' sprites again from their vector shapes, with enough pixels for the given scale;
// an enlarged bitmap would blur. Slots whose source has no vector shape keep the sprite they were
// given.
void StockPiecePresenter::Resharpen(const std::vector<engine::UiImage*>& slots, MapPiecePresenter& mapPiece,
                                    bool back, float scale) {
    // The slots got the map's sprites in CopyImages' order: the back side as listed, the front
    // side reversed.
    std::vector<engine::UiImage*> sources;
    for (const auto& setter : mapPiece.GetPieceImages(back))
        if (setter)
            if (auto* image = setter->GetNode()->GetComponent<engine::UiImage>()) sources.push_back(image);
    if (!back) std::reverse(sources.begin(), sources.end());
    for (std::size_t i = 0; i < slots.size() && i < sources.size(); ++i) {
        const auto* vector = sources[i]->GetNode()->GetComponent<engine::VectorImage>();
        // The frame's width and height are divisors further down, so an empty frame is skipped.
        if (!vector || !vector->Shape() || !(vector->Frame().width > 0) || !(vector->Frame().height > 0)) continue;
        // The map pads a speck's frame to a touch area; the tray shows the shape itself. The
        // padding is centred on the shape, so the slot keeps its position.
        const engine::Rect frame = vector->Frame(), shape = vector->Shape()->Bounds();
        const bool padded = shape.width < frame.width || shape.height < frame.height;
        // Without enlargement or padding the copied sprite will do.
        if (scale <= 1 && !padded) continue;
        const Vector2 unit = sources[i]->GetRectTransform()->SizeDelta();
        slots[i]->SetSprite(vector->Shape()->RasterizeArea(shape, vector->BasePixelsPerUnit() * scale, vector->Style()));
        // The slot gets the shape's share of the source's size: a shape 4 wide in a frame 40 wide,
        // shown 60 wide, becomes 6 wide.
        slots[i]->GetRectTransform()->SetSizeDelta(
            {shape.width * unit.x / frame.width, shape.height * unit.y / frame.height});
    }
}

void StockPiecePresenter::Initialize(MapPiecePresenter* mapPiece,
                                     rx::Subject<StockPiecePresenter*>* onSelected,
                                     bool visibleName, bool studyMode, float imageScale,
                                     int fontSize, Vector2 position) {
    MapPiece_ = mapPiece;
    // Report uses this until OnDestroy clears it, so the subject has to live as long as presses
    // can arrive.
    OnSelected_ = onSelected;
    StudyMode_ = studyMode;
    UpState_ = false;
    Position_ = position;
    GetRectTransform()->SetAnchoredPosition(position);
    // Without a map piece the entry is placed, but its images, name and colour stay as they were.
    if (!mapPiece) return;

    const Vector2 frame = Size();
    for (bool back : {false, true}) {
        engine::Node* holder = back ? PieceBack_.Get() : PieceFront_.Get();
        if (!holder) continue;
        mapPiece->CopyImages(Slots(holder), back);
        // Has to come before FitScale, which measures the slots: taking off the padding changes
        // their size, and the padded size would give too small a scale.
        Resharpen(Slots(holder), *mapPiece, back, 1);
        const float s = FitScale(holder, frame, imageScale, MinFill_);
        holder->GetTransform().SetLocalScale({s, s, 1});
        // Only now is the scale known, and only an enlarged side needs more pixels.
        if (s > 1) Resharpen(Slots(holder), *mapPiece, back, s);
    }

    if (engine::Text* name = PieceName_.Get()) {
        engine::Node* node = name->GetNode();
        node->SetActive(visibleName);
        if (visibleName) {
            const int size = mapPiece->NameMainFontSize();
            name->SetText(mapPiece->GetNameMain());
            name->SetSupportRichText(mapPiece->SupportRichTextNameMain());
            name->SetFontSize(size);
            name->SetResizeTextForBestFit(true);
            // The text may shrink to half its size to fit, but does not grow beyond it.
            name->SetResizeTextMinSize(size / 2);
            name->SetResizeTextMaxSize(size);
            if (engine::Text* reading = PieceNameChild_.Get()) {
                const int readingSize = mapPiece->NameMainChildFontSize();
                reading->SetText(mapPiece->GetNameMainChild());
                reading->SetFontSize(readingSize);
                reading->SetResizeTextForBestFit(true);
                reading->SetResizeTextMinSize(readingSize / 2);
                reading->SetResizeTextMaxSize(readingSize);
                reading->GetTransform()->SetLocalScale({1, 1, 1});
            }
            // Scaled to the tray's font size while keeping the laid-out width. Without a font
            // size on the region there is nothing to scale from: the name stays as laid out.
            const float c = size > 0 ? static_cast<float>(fontSize) / static_cast<float>(size) : 1.0f;
            // The width is divided by c below, so a tray font size of zero must not get through.
            if (c > 0) {
                engine::RectTransform* rt = name->GetRectTransform();
                const float d = rt->GetRect().width;
                // Widens the rectangle by as much as the scale shrinks it. From size 40 to font
                // size 20, c is 0.5; a width of 100 needs 200, so each side moves out by 50, and
                // 200 at half scale is 100 again.
                const float widen = (d / c - d) / 2;
                rt->SetLocalScale({c, c, 1});
                rt->SetOffsetMin({rt->OffsetMin().x - widen, rt->OffsetMin().y});
                rt->SetOffsetMax({rt->OffsetMax().x + widen, rt->OffsetMax().y});
            }
        }
    }

    if (engine::UiImage* child = PieceImageChild_.Get()) {
        mapPiece->SetImageChildInStock(child);
        // A piece without a child image leaves no sprite, and the node is switched off.
        child->GetNode()->SetActive(child->Sprite() != nullptr);
    }
    // In study mode entries start in the off colour and light up when raised; otherwise they start
    // lit.
    SetColor(!studyMode);
}

MapPiecePresenter* StockPiecePresenter::GetMapPiece() const { return MapPiece_.Get(); }

bool StockPiecePresenter::VisibleName() const {
    return PieceName_ && PieceName_->GetNode()->ActiveSelf();
}

Vector2 StockPiecePresenter::AnchoredPosition() const { return GetRectTransform()->AnchoredPosition(); }
Vector2 StockPiecePresenter::Size() const { return GetRectTransform()->GetRect().Size(); }

// The colours belong to the piece's map, so without a piece, a map or a colour set the image keeps
// its colour.
void StockPiecePresenter::SetColor(bool on) {
    engine::UiImage* image = PieceImage_.Get();
    MapPiecePresenter* piece = MapPiece_.Get();
    const MapColor* colors = piece && piece->GetMap() ? piece->GetMap()->GetColors() : nullptr;
    if (image && colors) image->SetColor(on ? colors->PieceOn : colors->PieceOff);
}

void StockPiecePresenter::TweenY(float y, float duration) {
    // Ends a move still under way, so two tweens do not write the height together. The new one
    // reads x again at each step and so leaves sideways moves alone.
    moveTween_.Complete();
    engine::RectTransform* rt = GetRectTransform();
    // The tween's target check drops it when the piece goes.
    moveTween_ = tween::To<float>([rt] { return rt->AnchoredPosition().y; },
                                  [rt](const float& v) {
                                      rt->SetAnchoredPosition({rt->AnchoredPosition().x, v});
                                  },
                                  y, duration)
                     .SetEase(tween::Ease::OutQuad)
                     .SetTarget(static_cast<tween::TargetId>(rt->InstanceId()));
}

void StockPiecePresenter::Up() {
    if (UpState_) return;
    // Measured from the home position and not from the current height, so repeated raising does
    // not drift upwards.
    TweenY(Position_.y + kUpHeight, 0.125f);
    SetColor(true);
    UpState_ = true;
}

void StockPiecePresenter::Down() {
    // Besides saving a tween, this keeps an entry that was never raised from losing its lit
    // colour.
    if (!UpState_) return;
    TweenY(Position_.y, 0.0625f);
    SetColor(false);
    UpState_ = false;
}

void StockPiecePresenter::Show() {
    if (CanvasGroup_) CanvasGroup_->SetAlpha(1);
}

// Only the alpha changes and the node stays active, unlike in Remove, which switches the node off.
void StockPiecePresenter::Hide() {
    if (CanvasGroup_) CanvasGroup_->SetAlpha(0);
}

void StockPiecePresenter::Remove() { GetNode()->SetActive(false); }

void StockPiecePresenter::MovePosition(Vector2 delta) {
    engine::RectTransform* rt = GetRectTransform();
    rt->SetAnchoredPosition(rt->AnchoredPosition() + delta);
    // The home position moves with it, so raising and lowering keep the new place.
    Position_ = Position_ + delta;
}

void StockPiecePresenter::SetSide(bool back) {
    auto set = [](engine::Node* node, bool active) {
        // Skips a side already in the wanted state, so SetActive is called only on a real change.
        if (node && node->ActiveSelf() != active) node->SetActive(active);
    };
    set(PieceFront_.Get(), !back);
    set(PieceBack_.Get(), back);
}

void StockPiecePresenter::SetVisibleImageChild(bool visible) {
    // An image without a sprite stays as Initialize left it, switched off, even when asked to
    // show.
    if (MapPiece_ && PieceImageChild_ && PieceImageChild_->Sprite())
        PieceImageChild_->GetNode()->SetActive(visible);
}

void StockPiecePresenter::Report(int pointerId) {
    // Stored before the event goes out, so a listener can read from the entry which pointer
    // pressed it.
    EventPointerID_ = pointerId;
    if (OnSelected_) OnSelected_->OnNext(this);
}

void StockPiecePresenter::OnPointerDown(engine::PointerEventData& data) {
    if (!StudyMode_) {
        Report(data.pointerId);
        return;
    }
    watching_ = true;
    reportedThisPress_ = false;
    watchPointer_ = data.pointerId;
    // Unscaled time keeps the flick window the same length when game time is slowed or stopped.
    watchStart_ = engine::Time::UnscaledTime();
    pressPosition_ = data.pressPosition;
}

void StockPiecePresenter::OnPointerClick(engine::PointerEventData& data) {
    // Outside study mode the press was reported on pointer down, and a flick was reported by
    // Update; in both cases the click ending that press must not report it again.
    if (!StudyMode_ || reportedThisPress_) return;
    watching_ = false;
    Report(data.pointerId);
}

// Waits for a flick during a study press. Running out of time or lifting the finger only ends the
// watch and leaves reportedThisPress_ false, so a slow press can still be reported by its click.
void StockPiecePresenter::Update() {
    if (!watching_) return;
    if (engine::Time::UnscaledTime() - watchStart_ > kStudyFlickSeconds ||
        !InputExtension::IsTouch(watchPointer_)) {
        watching_ = false;
        return;
    }
    const float dy = InputExtension::GetPosition(watchPointer_).y - pressPosition_.y;
    // The flick has to go the way the entry can move: upwards when it is lowered, downwards when
    // it is raised. A flick the other way is not reported here.
    if (UpState_ ? -dy > kStudyFlickPixels : dy > kStudyFlickPixels) {
        watching_ = false;
        reportedThisPress_ = true;
        Report(watchPointer_);
    }
}

// With the subject cleared, a late Report sends nothing.
void StockPiecePresenter::OnDestroy() {
    OnSelected_ = nullptr;
    MapPiece_ = nullptr;
}

}  // namespace game

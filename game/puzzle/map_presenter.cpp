/*
 * Carries out a map's commands and point queries by walking the cached piece list and handing the
 * work on to the pieces. EnablePieces runs over the full list and decides which pieces are active;
 * Reset, the per-piece name commands and SelectPiece then reach active pieces only, so choose the
 * set before calling them. The side is read from the toggle at the time of each query and not
 * stored here. Framing and scrolling go through the view, and without one they move at most the
 * map itself.
 */
#include "game/puzzle/map_presenter.h"

#include <algorithm>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "game/binding/setter_base_static.h"
#include "tween/library.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace game {


using engine::Vector2;

void MapPresenter::Reflect(engine::Reflector& r) {
    r.Field("MapScrollRect", MapScrollRect_);
    r.Field("SideButton", SideButton_);
    r.Field("SetterSide", SetterSide_);
    r.Field("PieceRoot", PieceRoot_);
    r.Field("NameMainRoot", NameMainRoot_);
    r.Field("NameSubRoot", NameSubRoot_);
    r.Field("BaseMap", BaseMap_);
    r.Field("BaseMapOther", BaseMapOther_);
    r.Field("ColorList", ColorList_);
    r.Field("_StockPieceChild", StockPieceChild_);
}

void MapPresenter::OnEnable() {
    // StartWith delivers the current toggle state on subscribing, so the side setters are right
    // before the first press. The callback holds a bare `this`; the subscription ends in
    // OnDisable.
    if (SideButton_)
        SideButton_->OnChangeToggle()
            .StartWith(SideButton_->Toggle())
            .Subscribe([this](bool back) { SetterBaseStatic::Set(SetterSide_, back ? 1 : 0); })
            .AddTo(Disposer_);
}

// Clear leaves the container usable, so the next OnEnable can subscribe again. Subscriptions
// others added through Disposer() end here too.
void MapPresenter::OnDisable() { Disposer_.Clear(); }

bool MapPresenter::BackSide() const { return SideButton_ && SideButton_->Toggle(); }

const std::vector<engine::Ref<MapPiecePresenter>>& MapPresenter::Pieces() {
    // The optional tells "not collected yet" from "collected and empty". If PieceRoot is still
    // null at the first call, the empty list is kept and a root set later is not searched.
    if (!Pieces_) {
        Pieces_.emplace();
        if (PieceRoot_)
            for (MapPiecePresenter* piece :
                 PieceRoot_->GetComponentsInChildren<MapPiecePresenter>(true))
                Pieces_->push_back(piece);
    }
    return *Pieces_;
}

std::vector<MapPiecePresenter*> MapPresenter::GetEnabledPieces() {
    // A fresh vector of raw pointers, so switching pieces on or off while looping over it does not
    // disturb the loop.
    std::vector<MapPiecePresenter*> out;
    for (const auto& piece : Pieces())
        if (piece && piece->GetNode()->ActiveSelf()) out.push_back(piece.Get());
    return out;
}

Vector2 MapPresenter::Position() const { return GetRectTransform()->AnchoredPosition(); }

const MapColor* MapPresenter::GetColors() const {
    return ColorList_ ? ColorList_->GetCurrent() : nullptr;
}

void MapPresenter::SetActiveExclusive() {
    if (MapScrollRect_)
        for (MapPresenter* map : MapScrollRect_->GetComponentsInChildren<MapPresenter>(true))
            map->GetNode()->SetActive(false);
    GetNode()->SetActive(true);
}

// Both ends are inclusive: 3 to 5 enables ids 3, 4 and 5. A start above the end disables every
// piece.
void MapPresenter::EnablePieces(int startPiece, int endPiece) {
    for (const auto& piece : Pieces())
        if (piece) {
            const int id = piece->ID();
            piece->SetActive(startPiece <= id && id <= endPiece);
        }
}

// An empty list disables every piece; repeated ids do no harm.
void MapPresenter::EnablePieces(const std::vector<int>& validId) {
    for (const auto& piece : Pieces())
        if (piece)
            piece->SetActive(std::find(validId.begin(), validId.end(), piece->ID()) !=
                             validId.end());
}

void MapPresenter::Reset(bool baseMap, bool pieceSprite, bool tintColor, bool displayName) {
    for (const auto& image : BaseMap_)
        if (image) image->GetNode()->SetActive(baseMap);
    for (MapPiecePresenter* piece : GetEnabledPieces()) {
        // Looks up the name texts again, so a language change since the last reset is picked up.
        // SelectPiece resets pieces without this step.
        piece->Initialize();
        piece->Reset(pieceSprite, tintColor, displayName);
    }
}

void MapPresenter::SetColor(bool studyMode) {
    const MapColor* colors = GetColors();
    if (!colors) return;
    for (const auto& image : BaseMap_)
        if (image) image->SetColor(studyMode ? colors->BaseStudy : colors->BaseGame);
    for (const auto& image : BaseMapOther_)
        if (image) image->SetColor(colors->BaseOther);
    // The background is painted only if the viewport node carries an image.
    if (ScrollRectOriginal* view = MapScrollRect_.Get()) {
        // The view is its own viewport when none is set.
        engine::RectTransform* viewport = view->Viewport() ? view->Viewport() : view->GetRectTransform();
        if (auto* image = viewport->GetComponent<engine::UiImage>()) image->SetColor(colors->BackGround);
    }
}

namespace {
void SetRootActive(engine::Node* root, bool visible) {
    if (root && root->ActiveSelf() != visible) root->SetActive(visible);
}
}  // namespace

// Switches the root alone and leaves the pieces' own name states as they were.
void MapPresenter::VisibleNameMain(bool visible) { SetRootActive(NameMainRoot_.Get(), visible); }
void MapPresenter::VisibleNameSub(bool visible) { SetRootActive(NameSubRoot_.Get(), visible); }

void MapPresenter::VisibleNameMainEachPiece(bool visible, MapPiecePresenter* excludedPiece) {
    if (!NameMainRoot_) return;
    // The root goes on even when names are to be hidden: visibility is then decided piece by
    // piece, and the excluded piece keeps its present state.
    SetRootActive(NameMainRoot_.Get(), true);
    for (MapPiecePresenter* piece : GetEnabledPieces())
        if (piece != excludedPiece) piece->ShowNameMain(visible);
}

void MapPresenter::VisibleNameSubEachPiece(bool visible, MapPiecePresenter* excludedPiece) {
    if (!NameSubRoot_) return;
    SetRootActive(NameSubRoot_.Get(), true);
    for (MapPiecePresenter* piece : GetEnabledPieces())
        if (piece != excludedPiece) piece->ShowNameSub(visible);
}

void MapPresenter::VisibleChildPiece(bool visible) {
    for (MapPiecePresenter* piece : GetEnabledPieces()) piece->ShowPieceImageChild(visible);
}

void MapPresenter::SelectPiece(MapPiecePresenter* targetPiece, bool visibleName) {
    MapPiecePresenter* selected = nullptr;
    for (MapPiecePresenter* piece : GetEnabledPieces()) {
        if (piece == targetPiece) {
            piece->Reset(true, true, true);
            piece->SetColorAnimation(true);
            selected = piece;
        } else {
            piece->Reset(true, false, visibleName);
            piece->SetColorAnimation(false);
        }
    }
    // Sent after the loop, so listeners find all enabled pieces updated. A target that is not
    // enabled counts as no selection and sends null.
    OnSelect_.OnNext(selected);
}

// Smallest key wins. With layer 5 excluded, the front gives layer 7 key 2 and layer 3 key 254 (-2
// + 256); the back gives layer 3 key 2 and layer 7 key 254. With nothing excluded, the front
// prefers the lowest layer and the back the highest. Layers must lie less than 256 apart for the
// wrap to hold.
int MapPresenter::LayerKey(int layer, std::optional<int> excludedLayer, bool backSide) {
    if (!excludedLayer) return backSide ? -layer : layer;
    const int d = layer - *excludedLayer;
    if (!backSide) return d >= 0 ? d : d + 256;
    return d <= 0 ? -d : 256 - d;
}

MapPiecePresenter* MapPresenter::GetNearestPiece(Vector2 pos, MapPiecePresenter* excludePiece,
                                                 bool contains, float sqrMagnitudeLimit) {
    const bool back = BackSide();
    const std::optional<int> excluded =
        excludePiece ? std::optional<int>(excludePiece->Layer(back)) : std::nullopt;
    MapPiecePresenter* best = nullptr;
    int bestKey = 0;
    float bestDistance = 0;
    // A running minimum: the first of equals wins, as a stable sort's first element would.
    for (const auto& ref : Pieces()) {
        MapPiecePresenter* piece = ref.Get();
        if (!piece || piece == excludePiece || !piece->GetNode()->ActiveSelf()) continue;
        if (contains && !piece->Contains(pos, back)) continue;
        const float distance = piece->SqrMagnitude(pos, back);
        // The limit is a squared distance and exclusive; zero or less turns it off.
        if (sqrMagnitudeLimit > 0 && !(distance < sqrMagnitudeLimit)) continue;
        const int key = LayerKey(piece->Layer(back), excluded, back);
        // Distance only breaks ties between equal keys, so a farther piece with a smaller key
        // beats a nearer one.
        if (!best || key < bestKey || (key == bestKey && distance < bestDistance)) {
            best = piece;
            bestKey = key;
            bestDistance = distance;
        }
    }
    return best;
}

MapPiecePresenter* MapPresenter::GetNearestNameMain(Vector2 pos, MapPiecePresenter* excludePiece,
                                                    bool contains, float sqrMagnitudeLimit) {
    const bool back = BackSide();
    MapPiecePresenter* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : Pieces()) {
        MapPiecePresenter* piece = ref.Get();
        if (!piece || piece == excludePiece || !piece->GetNode()->ActiveSelf()) continue;
        if (contains && !piece->ContainsNameMain(pos, back)) continue;
        const float distance = piece->SqrMagnitudeNameMain(pos, back);
        if (sqrMagnitudeLimit > 0 && !(distance < sqrMagnitudeLimit)) continue;
        // Names are ranked by distance alone, without layers. A piece with no name on this side
        // reports the largest float, so it can win only when no limit rules it out and no nearer
        // name is found.
        if (!best || distance < bestDistance) {
            best = piece;
            bestDistance = distance;
        }
    }
    return best;
}

void MapPresenter::SetPositionAndScale(Vector2 mapCenter, Vector2 mapSize, Vector2 initialPosition,
                                       float initialScale) {
    GetRectTransform()->SetAnchoredPosition(mapCenter);
    ScrollRectOriginal* view = MapScrollRect_.Get();
    if (!view) return;
    view->SetContentSize(mapSize);
    view->SetContentScale(initialScale, false);
    view->SetContentCenter(initialPosition, false);
}

void MapPresenter::MoveTo(MapPiecePresenter* mapPiece) {
    ScrollRectOriginal* view = MapScrollRect_.Get();
    if (!mapPiece || !view || !view->Content()) return;
    // The piece's centre is in the map's frame; adding the map's position gives its place in the
    // content. Scaling and negating that brings it to the view's centre: centre (100, 50), map at
    // (20, 0) and scale 2 give a target of (-240, -100).
    const Vector2 p = mapPiece->GetImagesAnchoredPosition(BackSide());
    const Vector2 m = Position();
    const float s = view->ContentScale();
    engine::RectTransform* content = view->Content();
    // The view tweens its content under the content's id too, so the two stop each other.
    const auto target = static_cast<tween::TargetId>(content->InstanceId());
    tween::Kill(target);
    tween::To<Vector2>([content] { return content->AnchoredPosition(); },
                       [content](const Vector2& v) { content->SetAnchoredPosition(v); },
                       Vector2(-s * (p.x + m.x), -s * (p.y + m.y)), 0.5f)
        .SetTarget(target);
}

}  // namespace game

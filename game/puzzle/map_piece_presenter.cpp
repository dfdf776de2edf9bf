/*
 * Runs one piece of the map: it finds the id and names in the node tree, measures the images for
 * hit tests, switches and tints them, and copies them into other image slots. The images of each
 * side are looked up once and cached, while their geometry is measured again whenever a transform
 * below the map has changed. Colours come from the map's current scheme, and without a map or
 * scheme the images keep theirs. Initialize has to run before the font sizes and the reading are
 * asked for, and again after a change of language.
 */
#include "game/puzzle/map_piece_presenter.h"

#include <charconv>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "game/puzzle/map_presenter.h"
#include "tween/library.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace game {


using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Color kBlink{0.8f, 0.8f, 0.8f, 1};

// The image's instance id serves as the tween's target, so that a later Kill finds the tweens
// started for that same image.
tween::TargetId TweenTarget(const engine::Object& o) {
    return static_cast<tween::TargetId>(o.InstanceId());
}

RectTransform* RectOf(const engine::Component* c) { return c ? c->GetRectTransform() : nullptr; }

// Accepts null, and leaves a node alone that is already in the wanted state.
void SetNodeActive(engine::Component* c, bool active) {
    if (c && c->GetNode()->ActiveSelf() != active) c->GetNode()->SetActive(active);
}

}  // namespace

std::string CurrentLanguage() {
    const std::string& code = LocalizeScript::LanguageCode();
    return code.empty() ? LocalizeScript::LanguageCodeDefault : code;
}

void MapPiecePresenter::Reflect(engine::Reflector& r) {
    r.Field("Map", Map_);
    r.Field("NameSub", NameSub_);
    r.Field("_LayerFront", LayerFront_);
    r.Field("_LayerBack", LayerBack_);
    r.Field("NameMainFront", NameMainFront_);
    r.Field("NameMainBack", NameMainBack_);
    r.Field("PieceImagesFront", PieceImagesFront_);
    r.Field("PieceImagesBack", PieceImagesBack_);
    r.Field("PieceImageChild", PieceImageChild_);
    r.Field("ChildImageInStock", ChildImageInStock_);
    r.Field("WikipediaPageID", WikipediaPageID_);
}

// The whole node name has to be a number: "13" gives 13, while "13a" leaves id_ as it was and is
// parsed again on the next call. Once an id of 0 or more is stored, renaming the node no longer
// changes it.
int MapPiecePresenter::ID() {
    if (id_ >= 0) return id_;
    const std::string& name = GetNode()->Name();
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec == std::errc() && end == name.data() + name.size() && !name.empty()) id_ = value;
    return id_;
}

MapPresenter* MapPiecePresenter::GetMap() const { return Map_.Get(); }
void MapPiecePresenter::SetMap(MapPresenter* map) { Map_ = map; }

// Stops at the first setter that is set, even when that one has no UiImage, and then returns null.
engine::UiImage* MapPiecePresenter::MainImage() const {
    for (const auto& setter : PieceImagesFront_)
        if (setter) return setter->GetComponent<engine::UiImage>();
    return nullptr;
}

Vector2 MapPiecePresenter::AnchoredPosition() const { return GetRectTransform()->AnchoredPosition(); }
Vector2 MapPiecePresenter::Size() const { return GetRectTransform()->SizeDelta(); }

// Reads the front name only, from the child named after the language code. There is no fallback to
// another language: a missing child gives an empty string.
std::string MapPiecePresenter::GetNameMain(std::optional<std::string> lang) const {
    if (!NameMainFront_) return {};
    const engine::Text* text =
        NameMainFront_->GetChildComponent<engine::Text>(lang ? *lang : CurrentLanguage());
    return text ? text->GetText() : std::string();
}

std::string MapPiecePresenter::GetNameSub(std::optional<std::string> lang) const {
    if (!NameSub_) return {};
    const engine::Text* text =
        NameSub_->GetChildComponent<engine::Text>(lang ? *lang : CurrentLanguage());
    return text ? text->GetText() : std::string();
}

bool MapPiecePresenter::SupportRichTextNameMain() const {
    if (!NameMainFront_) return false;
    const engine::Text* text = NameMainFront_->GetChildComponent<engine::Text>(CurrentLanguage());
    return text && text->SupportRichText();
}

// Uses the text that Initialize found, and returns 0 when there is none.
int MapPiecePresenter::NameMainFontSize() const {
    return NameMainText_ ? NameMainText_->FontSize() : 0;
}

std::string MapPiecePresenter::GetNameMainChild() const {
    return NameMainChildText_ ? NameMainChildText_->GetText() : std::string();
}

int MapPiecePresenter::NameMainChildFontSize() const {
    return NameMainChildText_ ? NameMainChildText_->FontSize() : 0;
}

Vector2 MapPiecePresenter::NameMainSizeDelta() const {
    return NameMainFront_ ? RectOf(NameMainFront_.Get())->SizeDelta() : Vector2();
}

Vector3 MapPiecePresenter::NameMainPositionWorld() const {
    return NameMainFront_ ? NameMainFront_->GetTransform()->Position() : Vector3();
}

// Prefers the position of the current language's child, which may be offset from its parent, and
// takes the parent's when that child is missing.
Vector3 MapPiecePresenter::GetNameWorldPosition(bool backSide) const {
    const LocalizeScript* name = backSide ? NameMainBack_.Get() : NameMainFront_.Get();
    if (!name) return {};
    const engine::Node* child = name->GetChildNode(CurrentLanguage());
    return child ? child->GetTransform().Position() : name->GetTransform()->Position();
}

// The cache is filled on first use and not refreshed here, so setters added to the lists
// afterwards go unnoticed. Setters without a UiImage are left out, and callers still test each
// entry for null.
const std::vector<engine::Ref<engine::UiImage>>& MapPiecePresenter::Images(bool back) {
    auto& cache = back ? imagesBack_ : imagesFront_;
    if (!cache) {
        cache.emplace();
        for (const auto& setter : back ? PieceImagesBack_ : PieceImagesFront_)
            if (setter)
                if (auto* image = setter->GetComponent<engine::UiImage>()) cache->push_back(image);
    }
    return *cache;
}

// The plain average of the image positions in world space with z dropped: images at x 10 and 30
// give 20. No images give the origin.
Vector3 MapPiecePresenter::GetImagesWorldPosition(bool backSide) {
    Vector2 sum;
    int n = 0;
    for (const auto& image : Images(backSide))
        if (image) {
            sum = sum + image->GetTransform()->Position().XY();
            ++n;
        }
    return n ? Vector3(sum / static_cast<float>(n)) : Vector3();
}

const engine::Transform* MapPiecePresenter::MapFrame() const {
    const MapPresenter* map = Map_.Get();
    return map ? map->GetTransform() : nullptr;
}

// Goes through world space, so nodes at different depths under the map become comparable. Without
// a map, or for a node outside it, the position relative to the node's own parent is returned
// instead.
Vector2 MapPiecePresenter::InMapFrame(const engine::Transform& t) const {
    const engine::Transform* frame = MapFrame();
    if (!frame || !t.GetNode()->IsChildOf(frame->GetNode())) return t.LocalPosition().XY();
    return frame->InverseTransformPoint(t.Position()).XY();
}

const MapPiecePresenter::Geometry& MapPiecePresenter::SideGeometry(bool back) {
    const auto& images = Images(back);
    // Every transform between an image and the map moves the image in the map's frame.
    const engine::Node* mapNode = MapFrame() ? MapFrame()->GetNode() : nullptr;
    // Folds the image count and all transform versions into one number. Multiplying before each
    // addition makes the order count: from 1, versions 2 then 3 give 1000008000018, but 3 then 2
    // give 1000009000020. The walk stops below the map node, so moving the map itself does not
    // force a new measurement.
    std::uint64_t stamp = images.size();
    for (const auto& image : images)
        if (image)
            for (const engine::Node* n = image->GetNode(); n && n != mapNode; n = n->Parent())
                stamp = stamp * 1000003u + n->GetTransform().Version();
    Geometry& g = geometry_[back ? 1 : 0];
    if (g.stamp == stamp) return g;
    g.stamp = stamp;
    Vector2 centre;
    // The edges start at the opposite extremes so that the first image replaces all four. They
    // only mean something when n is above 0, which is why the size is guarded below.
    float left = std::numeric_limits<float>::max(), bottom = left;
    float right = std::numeric_limits<float>::lowest(), top = right;
    int n = 0;
    for (const auto& image : images) {
        if (!image) continue;
        const RectTransform* rt = image->GetRectTransform();
        // The centre averages positions in the map's frame, while the size is the union of the
        // rectangles around their pivots. With middle pivots, a 20 by 10 and a 10 by 30 image give
        // a size of 20 by 30, wherever they lie.
        centre = centre + InMapFrame(*rt);
        const engine::Rect rect = rt->GetRect();
        left = std::min(left, rect.XMin());
        bottom = std::min(bottom, rect.YMin());
        right = std::max(right, rect.XMax());
        top = std::max(top, rect.YMax());
        ++n;
    }
    g.centre = n ? centre / static_cast<float>(n) : Vector2();
    g.size = n ? Vector2(right - left, top - bottom) : Vector2();
    return g;
}

Vector3 MapPiecePresenter::GetImagesLocalPosition(bool backSide) {
    return Vector3(SideGeometry(backSide).centre);
}

Vector2 MapPiecePresenter::GetImagesAnchoredPosition(bool backSide) {
    return SideGeometry(backSide).centre;
}

// Each rectangle in its own frame, relative to its pivot and without its position.
Vector2 MapPiecePresenter::GetImagesSizeDelta(bool backSide) { return SideGeometry(backSide).size; }

// Takes p in the map's frame. The lower edges belong to the box and the upper ones do not, so a
// point on the border of two touching boxes hits just one: centre 10 and width 4 cover 8 up to,
// but not including, 12.
bool MapPiecePresenter::Contains(Vector2 p, bool backSide) {
    const Geometry& g = SideGeometry(backSide);
    const Vector2 c = g.centre;
    const Vector2 s = g.size;
    return c.x - s.x / 2 <= p.x && p.x < c.x + s.x / 2 && c.y - s.y / 2 <= p.y &&
           p.y < c.y + s.y / 2;
}

float MapPiecePresenter::SqrMagnitude(Vector2 p, bool backSide) {
    return (p - GetImagesAnchoredPosition(backSide)).SqrMagnitude();
}

// Uses the rectangle of the name's parent node, not that of the language child, with the same
// half-open edges as Contains. Nothing is cached here.
bool MapPiecePresenter::ContainsNameMain(Vector2 p, bool backSide) const {
    const LocalizeScript* name = backSide ? NameMainBack_.Get() : NameMainFront_.Get();
    if (!name) return false;
    const RectTransform* rt = name->GetRectTransform();
    const Vector2 c = InMapFrame(*rt);
    const Vector2 s = rt->SizeDelta();
    return c.x - s.x / 2 <= p.x && p.x < c.x + s.x / 2 && c.y - s.y / 2 <= p.y &&
           p.y < c.y + s.y / 2;
}

// A missing name counts as infinitely far, so it cannot win a search for the nearest one.
float MapPiecePresenter::SqrMagnitudeNameMain(Vector2 p, bool backSide) const {
    const LocalizeScript* name = backSide ? NameMainBack_.Get() : NameMainFront_.Get();
    if (!name) return std::numeric_limits<float>::max();
    return (p - InMapFrame(*name->GetRectTransform())).SqrMagnitude();
}

const MapColor* MapPiecePresenter::Colors() const {
    return Map_ ? Map_->GetColors() : nullptr;
}

// ChildImageInStock_ is required in both cases; the mark itself may be the piece's own child image
// or the map's generic sprite.
bool MapPiecePresenter::HasChildPieceInDrag() const {
    if (!ChildImageInStock_) return false;
    const bool generic = Map_ && Map_->StockPieceChild().Sprite;
    return PieceImageChild_ || generic;
}

bool MapPiecePresenter::HasChildPieceInStock() const {
    return HasChildPieceInDrag() && Map_ && Map_->StockPieceChild().Visible;
}

// Fills a slot that may still show another piece's mark, so every branch sets sprite, size and
// rotation. The map's generic sprite takes precedence over the piece's own child image.
void MapPiecePresenter::SetImageChild(engine::UiImage* slot, bool hasChildPiece) const {
    if (!slot) return;
    RectTransform* rt = slot->GetRectTransform();
    const MapColor* colors = Colors();
    const std::shared_ptr<engine::Sprite> generic =
        Map_ ? Map_->StockPieceChild().Sprite : nullptr;
    // The own child image also brings its position, since it belongs to a certain spot on the
    // piece. The other two branches leave the slot where it is.
    if (hasChildPiece && !generic && PieceImageChild_) {
        const engine::UiImage* own = PieceImageChild_.Get();
        const RectTransform* ownRt = own->GetRectTransform();
        slot->SetSprite(own->Sprite());
        if (colors) slot->SetColor(colors->ChildPieceOn);
        rt->SetAnchoredPosition(ownRt->AnchoredPosition());
        rt->SetSizeDelta(ownRt->SizeDelta());
        rt->SetLocalRotation(ownRt->LocalRotation());
    } else if (hasChildPiece && generic) {
        slot->SetSprite(generic);
        if (colors) slot->SetColor(colors->StockChildPiece);
        // Map_ is set here, because the generic sprite could only come from it. With a zero Size,
        // a 32 by 32 sprite makes the slot 32 by 32.
        const Vector2 size = Map_->StockPieceChild().Size;
        rt->SetSizeDelta(size == Vector2() ? generic->Size() : size);
        rt->SetLocalRotation(engine::Quaternion::Identity());
    } else {
        slot->SetSprite(nullptr);
        slot->SetColor(Color::White());
        rt->SetSizeDelta({1, 1});
        rt->SetLocalRotation(engine::Quaternion::Identity());
    }
}

void MapPiecePresenter::ShowPieceImageChild(bool visible) { SetNodeActive(PieceImageChild_.Get(), visible); }

// Clears both pointers first, so that a language without a text does not leave those of the
// previous language behind. The reading is searched under the text's own node, so it cannot be
// found without the text.
void MapPiecePresenter::Initialize() {
    NameMainText_ = nullptr;
    NameMainChildText_ = nullptr;
    if (!NameMainFront_) return;
    engine::Text* text = NameMainFront_->GetChildComponent<engine::Text>(CurrentLanguage());
    NameMainText_ = text;
    if (!text) return;
    if (engine::Node* kana = text->GetNode()->Find("_kana"))
        NameMainChildText_ = kana->GetComponent<engine::Text>();
}

// Names and images are switched one by one as well, because names may have been moved under
// another root, where this node's state does not reach them.
void MapPiecePresenter::SetActive(bool active) {
    GetNode()->SetActive(active);
    if (NameMainFront_) NameMainFront_->GetNode()->SetActive(active);
    if (NameSub_) NameSub_->GetNode()->SetActive(active);
    if (NameMainBack_) NameMainBack_->GetNode()->SetActive(active);
    for (auto* list : {&PieceImagesFront_, &PieceImagesBack_})
        for (const auto& setter : *list)
            if (setter) setter->GetNode()->SetActive(active);
}

bool MapPiecePresenter::GetActive() const { return GetNode()->ActiveSelf(); }

void MapPiecePresenter::ShowNameMain(bool visible) {
    SetNodeActive(NameMainFront_.Get(), visible);
    SetNodeActive(NameMainBack_.Get(), visible);
}

void MapPiecePresenter::ShowNameSub(bool visible) { SetNodeActive(NameSub_.Get(), visible); }

// Works in two steps: the scheme's colours, when there is a scheme, and then the setters' state, 1
// for lit and 0 for unlit. The second step runs even without a scheme.
void MapPiecePresenter::SetColor(bool tint) {
    if (const MapColor* colors = Colors()) {
        for (bool back : {false, true})
            for (const auto& image : Images(back))
                if (image) image->SetColor(tint ? colors->PieceOn : colors->PieceOff);
        if (PieceImageChild_)
            PieceImageChild_->SetColor(tint ? colors->ChildPieceOn : colors->ChildPieceOff);
    }
    for (auto* list : {&PieceImagesFront_, &PieceImagesBack_})
        for (const auto& setter : *list)
            if (setter) setter->Set(tint ? 1 : 0, 1);
}

// Switches the image components rather than their nodes, so the active state of the nodes is
// untouched.
void MapPiecePresenter::ShowSprite(bool visible) {
    for (bool back : {false, true})
        for (const auto& image : Images(back))
            if (image) image->SetEnabled(visible);
}

// The sub name follows the mainName flag too. The stored offset is the name's anchored position
// minus the piece's: a name at (120,80) on a piece at (100,50) gives (20,30).
void MapPiecePresenter::Reset(bool piece, bool tintColor, bool mainName) {
    ShowSprite(piece);
    SetColor(tintColor);
    ShowNameMain(mainName);
    ShowNameSub(mainName);
    if (NameMainFront_)
        NameMainPositionRelative_ =
            RectOf(NameMainFront_.Get())->AnchoredPosition() - AnchoredPosition();
}

void MapPiecePresenter::SetPiece(bool piece, bool tintColor) {
    ShowSprite(piece);
    SetColor(tintColor);
}

void MapPiecePresenter::TurnOn() {
    ShowSprite(true);
    SetColor(true);
    ShowNameMain(true);
    ShowNameSub(true);
}

// Enabling fades each image between its present colour and kBlink, one second each way, without
// end, so a matching call with false is needed. That call leaves the images in the unlit colour,
// even on a piece that was lit before.
void MapPiecePresenter::SetColorAnimation(bool enable) {
    const MapColor* colors = Colors();
    for (bool back : {false, true})
        for (const auto& ref : Images(back)) {
            engine::UiImage* image = ref.Get();
            if (!image) continue;
            if (enable) {
                // The tween's target check drops it when the image goes.
                tween::To<Color>([image] { return image->Color(); },
                                 [image](const Color& c) { image->SetColor(c); }, kBlink, 1.0f)
                    .SetEase(tween::Ease::InExpo)
                    .SetLoops(-1, tween::LoopType::Yoyo)
                    .SetTarget(TweenTarget(*image));
            } else {
                // The tween is killed before the colour is set, or its next step would overwrite
                // it.
                tween::Kill(TweenTarget(*image));
                if (colors) image->SetColor(colors->PieceOff);
            }
        }
}

// The blink loops forever, so it must end with the piece. This also gives the unlit colour to a
// piece that was not blinking.
void MapPiecePresenter::OnDisable() { SetColorAnimation(false); }

// Fills the slots in order, then shifts them so that the whole group is centred on the origin.
// Front images are taken last to first, back images in list order. A null slot uses up no image,
// and images beyond the number of slots are dropped.
void MapPiecePresenter::CopyImages(const std::vector<engine::UiImage*>& slots, bool back) {
    std::vector<SetterImage*> sources;
    const auto& setters = back ? PieceImagesBack_ : PieceImagesFront_;
    for (const auto& setter : setters)
        if (setter) sources.push_back(setter.Get());
    if (!back) std::reverse(sources.begin(), sources.end());

    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    std::size_t next = 0;
    for (engine::UiImage* slot : slots) {
        if (!slot) continue;
        if (next >= sources.size()) {
            // A spare slot also loses its sprite, which keeps it out of the centring loop at the
            // end.
            slot->GetNode()->SetActive(false);
            slot->SetSprite(nullptr);
            continue;
        }
        SetterImage* source = sources[next++];
        auto& sprites = source->Sprites();
        // Prefers the setter's sprite for state 1, so the copy looks lit even while the piece is
        // not; failing that, it takes what the image shows now.
        std::shared_ptr<engine::Sprite> lit = sprites.size() > 1 ? sprites[1] : nullptr;
        if (!lit)
            if (auto* image = source->GetComponent<engine::UiImage>()) lit = image->Sprite();
        slot->GetNode()->SetActive(true);
        slot->SetSprite(lit);
        RectTransform* rt = slot->GetRectTransform();
        const Vector2 pos = source->GetRectTransform()->AnchoredPosition();
        const Vector2 size = lit ? lit->Size() : source->GetRectTransform()->SizeDelta();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        // Treats each position as the middle of its image when growing the bounds.
        mn = {std::min(mn.x, pos.x - size.x / 2), std::min(mn.y, pos.y - size.y / 2)};
        mx = {std::max(mx.x, pos.x + size.x / 2), std::max(mx.y, pos.y + size.y / 2)};
    }
    // Nothing was copied, so the bounds still hold their extreme start values and would give a
    // meaningless centre.
    if (next == 0) return;
    const Vector2 centre = (mn + mx) / 2;
    // Two images 10 wide at x 100 and 140 span 95 to 145, so the centre is 120 and they end up at
    // -20 and 20. Slots without a sprite are not shifted.
    for (engine::UiImage* slot : slots)
        if (slot && slot->Sprite()) {
            RectTransform* rt = slot->GetRectTransform();
            rt->SetAnchoredPosition(rt->AnchoredPosition() - centre);
        }
}

void MapPiecePresenter::MoveToCenter() {
    if (Map_) Map_->MoveTo(this);
}

}  // namespace game

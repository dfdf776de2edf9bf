/*
 * Keeps a chosen index into a list of options, mirrors that option in a caption, and builds a
 * pop-up list on demand. Show clones the template, then clones the item inside that copy once per
 * option, and puts a click-catching blocker beneath the list. A toggle change goes through
 * OnSelectItem to Set and then Hide, while a click on the blocker goes straight to Hide. The list
 * reference doubles as the open flag, and the toggle and blocker subscriptions share one container
 * that Hide clears.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

// Above ordinary UI; the blocker sits just below the list.
constexpr int kListSortingOrder = 30000;

// Translates a pointer into a cloned subtree to its counterpart in the clone. The result is null
// when the original is null, lies outside the cloned subtree or has another type, so optional
// parts such as the item image need a check after the call.
template <class T>
T* Mapped(const CloneMap& map, T* original) {
    if (!original) return nullptr;
    auto it = map.find(original);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// Draws the subtree in its own pass at `order` and lets it take pointer input there.
void OwnCanvas(Node* node, int order) {
    // An existing canvas or raycaster is reused, so a template that brings its own canvas has its
    // sorting overwritten.
    Canvas* canvas = node->GetComponent<Canvas>();
    if (!canvas) canvas = node->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    if (!node->GetComponent<GraphicRaycaster>()) node->AddComponent<GraphicRaycaster>();
}

}  // namespace

Dropdown::Dropdown() = default;
Dropdown::~Dropdown() = default;

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("Template", template_);
    r.Field("CaptionText", captionText_);
    r.Field("CaptionImage", captionImage_);
    r.Field("ItemText", itemText_);
    r.Field("ItemImage", itemImage_);
    r.Field("Value", value_);
    r.Field("Options", options_);
}

void Dropdown::Start() {
    if (RectTransform* t = template_.Get()) t->GetNode()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this node, so disabling the dropdown
    // would otherwise leave it there catching clicks.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetCaptionText(engine::Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(UiImage* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // Must come before the clamp, whose upper bound would be -1 without options, and std::clamp
    // requires the low bound not to exceed the high one.
    if (options_.empty()) return;
    v = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    // Compared after clamping: with three options and value 2, setting 7 becomes 2 and notifies
    // nobody.
    if (v == value_) return;
    value_ = v;
    // The value and caption are updated before subscribers run, so a handler that reads them sees
    // the new choice.
    RefreshShownValue();
    if (notify) onValueChanged_.OnNext(value_);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // The index is adjusted without notifying: value 4 with three new options becomes 2. An empty
    // list leaves the index as it was, and the caption goes blank.
    if (!options_.empty()) value_ = std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, nullptr});
    // The index stays put, but the caption may still change: when the first options arrive, index
    // 0 starts to point at one.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index can be out of range, for instance with no options or after loading, which writes
    // it without clamping. The caption is then emptied and its image disabled.
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (engine::Text* t = captionText_.Get()) t->SetText(shown ? shown->Text : std::string());
    if (UiImage* i = captionImage_.Get()) {
        i->SetSprite(shown ? shown->Image : nullptr);
        i->SetEnabled(shown && shown->Image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    Show();
}

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable() || list_) return;
    RectTransform* templ = template_.Get();
    if (!templ) {
        Log::Error("Dropdown '" + GetNode()->Path() + "': no template");
        return;
    }
    Node* templNode = templ->GetNode();
    Toggle* itemToggle = nullptr;
    // Takes the first Toggle below the template's own node. One on the template itself cannot
    // serve as the item, since the item's parent becomes the container for all the rows.
    for (Toggle* t : templNode->GetComponentsInChildren<Toggle>(true))
        if (t->GetNode() != templNode && t->GetNode()->Parent()) {
            itemToggle = t;
            break;
        }
    Node* parent = templNode->Parent();
    if (!itemToggle || !parent || !itemToggle->GetNode()->GetRectTransform()) {
        Log::Error("Dropdown '" + GetNode()->Path() + "': the template has no item with a Toggle");
        return;
    }

    CloneMap map;
    std::unique_ptr<Node> detached = InstantiateDetached(*templNode, &map);
    detached->SetName("Dropdown List");
    Node* list = parent->AdoptChild(std::move(detached));
    list_ = list;
    // The item parts are looked up again in the clone, because the rows are copied from the cloned
    // item and each row's map is keyed by that item's objects.
    Toggle* protoToggle = Mapped(map, itemToggle);
    engine::Text* protoText = Mapped(map, itemText_.Get());
    UiImage* protoImage = Mapped(map, itemImage_.Get());
    Node* proto = protoToggle->GetNode();
    Node* content = proto->Parent();
    RectTransform* protoRect = proto->GetRectTransform();
    RectTransform* contentRect = content->GetRectTransform();
    float itemHeight = protoRect->GetRect().height;
    // The item's margins inside the content, kept around the whole column of items.
    float bottomPad = 0, topPad = 0;
    if (contentRect) {
        Rect c = contentRect->GetRect();
        // Bottom edge of the item in the content's space. If the content spans -50 to 50 and a
        // 60-high item starts at -40, the bottom margin is 10 and the top margin 50 - 20 = 30.
        float protoBottom = protoRect->LocalPosition().y + protoRect->GetRect().y;
        bottomPad = protoBottom - c.y;
        topPad = c.YMax() - (protoBottom + itemHeight);
    }
    // The cloned item stays in the content as an inactive pattern; each row copied from it is
    // activated separately.
    proto->SetActive(false);

    const int count = static_cast<int>(options_.size());
    std::vector<RectTransform*> items;
    for (int i = 0; i < count; ++i) {
        CloneMap itemMap;
        std::unique_ptr<Node> itemNode = InstantiateDetached(*proto, &itemMap);
        itemNode->SetName("Item " + std::to_string(i) + ": " + options_[i].Text);
        itemNode->SetActive(true);
        Node* item = content->AdoptChild(std::move(itemNode));
        items.push_back(item->GetRectTransform());
        if (engine::Text* t = Mapped(itemMap, protoText)) t->SetText(options_[i].Text);
        if (UiImage* img = Mapped(itemMap, protoImage)) {
            img->SetSprite(options_[i].Image);
            img->SetEnabled(options_[i].Image != nullptr);
        }
        Toggle* toggle = Mapped(itemMap, protoToggle);
        // Set silently and before subscribing, so marking the current row cannot count as a
        // choice.
        toggle->SetIsOnWithoutNotify(i == value_);
        // The new state is ignored, so clicking the row that is already on, which may turn it off,
        // still closes the list; Set then sees no change and does not notify.
        toggle->OnValueChanged()
            .Subscribe([this, i](bool) { OnSelectItem(i); })
            .AddTo(listSubscriptions_);
    }
    if (contentRect)
        contentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                               itemHeight * count + bottomPad + topPad);
    // Items hang from the content's bottom edge, first item on top, whatever the template's
    // anchors were.
    for (int i = 0; i < count; ++i) {
        RectTransform* r = items[i];
        r->SetAnchorMin({r->AnchorMin().x, 0});
        r->SetAnchorMax({r->AnchorMax().x, 0});
        r->SetSizeDelta({r->SizeDelta().x, itemHeight});
        // With both vertical anchors at 0, this offset is measured from the content's bottom edge.
        // For three rows of height 20, a bottom margin of 4 and a pivot of 0.5, the first row sits
        // at 4 + 40 + 10 = 54 and the last at 14.
        r->SetAnchoredPosition({r->AnchoredPosition().x, bottomPad + itemHeight * (count - 1 - i) +
                                                             itemHeight * r->Pivot().y});
    }
    // A short list shrinks instead of leaving an empty viewport.
    if (RectTransform* listRect = list->GetRectTransform(); listRect && contentRect) {
        // A list 150 high with content 70 high has 80 to spare and shrinks to 70; longer content
        // leaves the list's height alone.
        float spare = listRect->GetRect().height - contentRect->GetRect().height;
        if (spare > 0)
            listRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                                listRect->GetRect().height - spare);
    }

    // A blocker over the whole screen, just below the list, closes it on any other click.
    Canvas* rootCanvas = Canvas::Nearest(GetNode());
    if (rootCanvas) rootCanvas = rootCanvas->RootCanvas();
    // Without a canvas the blocker goes under the topmost node, and neither it nor the list gets
    // its own sorting.
    Node* screen = rootCanvas ? rootCanvas->GetNode() : GetNode()->Root();
    Node* blocker = screen->CreateChild("Blocker");
    blocker->SetHideFlags(DontSave);
    if (RectTransform* br = blocker->GetRectTransform()) {
        br->SetAnchorMin({0, 0});
        br->SetAnchorMax({1, 1});
        br->SetSizeDelta({0, 0});
        br->SetAnchoredPosition({0, 0});
    }
    if (rootCanvas) {
        OwnCanvas(blocker, kListSortingOrder - 1);
        OwnCanvas(list, kListSortingOrder);
    }
    UiImage* shade = blocker->AddComponent<UiImage>();
    Button* close = blocker->AddComponent<Button>();
    close->SetTransition(Selectable::Transition::None);
    shade->SetColor(Color::Clear());  // after the button, which would tint it
    close->OnClick().Subscribe([this](rx::Unit) { Hide(); }).AddTo(listSubscriptions_);
    blocker_ = blocker;
    list->SetActive(true);
}

void Dropdown::Hide() {
    // Subscriptions go first, so nothing the old list or blocker does while being destroyed
    // reaches this dropdown. Resetting the references makes IsExpanded false at once, and calling
    // this on a closed dropdown is harmless.
    listSubscriptions_.Clear();
    if (Node* list = list_.Get()) Object::Destroy(list);
    if (Node* blocker = blocker_.Get()) Object::Destroy(blocker);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnSelectItem(int index) {
    // Subscribers to the value run while the list still counts as open, because Hide comes second.
    SetValue(index);
    Hide();
}

}  // namespace engine

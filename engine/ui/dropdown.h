#pragma once
// Dropdown: shows the chosen option (caption text and image) and, when clicked, a list of all
// options built from a template: an inactive child whose subtree holds one item (a node with a
// Toggle, and the ItemText / ItemImage it shows). Choosing an item sets the value and closes the
// list; a click anywhere else closes it too (a full-screen blocker behind the list).
//
// The list opens below the template's place and is drawn above everything (its own canvas with
// a high sorting order); it is not flipped when it would leave the screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "rx/composite_disposable.h"
#include "rx/subject.h"

namespace engine {

class Sprite;
class UiImage;

class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Dropdown)

  public:
    struct OptionData {
        std::string Text;
        std::shared_ptr<Sprite> Image;

        bool operator==(const OptionData&) const = default;
        void Reflect(Reflector& r) {
            r.Field("Text", Text);
            r.Field("Image", Image);
        }
    };

    Dropdown();
    ~Dropdown() override;
    void Reflect(Reflector& r) override;

    // The chosen position in Options, clamped to the options there are.
    int Value() const { return value_; }
    // Notifies the value-changed stream on a change; nothing without options.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // No options, value 0.
    void ClearOptions();
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    RectTransform* Template() const { return template_.Get(); }
    void SetTemplate(RectTransform* t) { template_ = t; }
    engine::Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(engine::Text* t);
    UiImage* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(UiImage* i);
    engine::Text* ItemText() const { return itemText_.Get(); }
    void SetItemText(engine::Text* t) { itemText_ = t; }
    UiImage* ItemImage() const { return itemImage_.Get(); }
    void SetItemImage(UiImage* i) { itemImage_ = i; }

    rx::Observable<int> OnValueChanged() const { return onValueChanged_.AsObservable(); }

    // Opens the list (nothing when not interactable, already open, or the template is unfit).
    void Show();
    // Closes it.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's node (its items are the active children of the item's parent).
    Node* List() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);

    Ref<RectTransform> template_;
    Ref<engine::Text> captionText_;
    Ref<UiImage> captionImage_;
    Ref<engine::Text> itemText_;
    Ref<UiImage> itemImage_;
    std::vector<OptionData> options_;
    int value_ = 0;

    Ref<Node> list_;
    Ref<Node> blocker_;
    rx::CompositeDisposable listSubscriptions_;
    rx::Subject<int> onValueChanged_;
};

}  // namespace engine

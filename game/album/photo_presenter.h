#pragma once
// Shows the model's photo in an image and its name in a label.

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/album/photo_model.h"
#include "rx/composite_disposable.h"

namespace game {

class PhotoPresenter : public engine::Component {
    ENGINE_COMPONENT(PhotoPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    void SetName(bool visible);
    void UpdateName();
    // Covers a box as wide as this rectangle + 2 and height_max + 2 high, at 3:2.
    void ResizePhoto(float height_max);

    void SetModel(PhotoModel* model) { Model_ = model; }
    void SetPhoto(engine::UiImage* photo) { Photo_ = photo; }
    void SetNameRoot(engine::Node* node) { NameRoot_ = node; }
    void SetNameText(engine::Text* text) { NameText_ = text; }

  protected:
    void Start() override;

  private:
    engine::Ref<PhotoModel> Model_;
    engine::Ref<engine::UiImage> Photo_;
    engine::Ref<engine::Node> NameRoot_;
    engine::Ref<engine::Text> NameText_;
    rx::CompositeDisposable disposer_;
};

}  // namespace game

/*
 * Subscribes to the photo model on start and passes each published sprite to the image, refreshing
 * the name label at the same time. Sizing is separate: the owner calls ResizePhoto with the height
 * available.
 */
#include "game/album/photo_presenter.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/album/photo_model.h"

namespace game {

void PhotoPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Model", Model_);
    r.Field("Photo", Photo_);
    r.Field("NameRoot", NameRoot_);
    r.Field("NameText", NameText_);
}

void PhotoPresenter::Start() {
    if (!Model_) return;
    Model_->OnChangedPhoto()
        .Subscribe([this](const PhotoModel::SpritePtr& sprite) {
            if (Photo_) Photo_->SetSprite(sprite);
            UpdateName();
        })
        .AddTo(disposer_);
}

void PhotoPresenter::SetName(bool visible) {
    if (NameRoot_) NameRoot_->SetActive(visible);
}

void PhotoPresenter::UpdateName() {
    if (NameText_ && Model_) NameText_->SetText(Model_->GetDisplayName());
}

void PhotoPresenter::ResizePhoto(float height_max) {
    engine::RectTransform* own = GetRectTransform();
    if (!Photo_ || !own) return;
    const float width = own->GetRect().width + 2;
    const float height = height_max + 2;
    // The side that needs the larger 3:2 picture decides. With a box of 1080 by 600 the ratio is
    // 1.8, so the width rules and the photo is 1080 by 720; with 1080 by 1080 the height rules and
    // it is 1620 by 1080.
    const engine::Vector2 size =
        width / height > 1.5f ? engine::Vector2{width, width / 1.5f} : engine::Vector2{height * 1.5f, height};
    if (engine::RectTransform* photo = Photo_->GetRectTransform()) photo->SetSizeDelta(size);
}

}  // namespace game


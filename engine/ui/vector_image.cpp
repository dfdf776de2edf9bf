#include "engine/ui/vector_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"

namespace engine {



namespace {
// How far beyond the screen a patch reaches, as a share of the screen, so that small pans
// reuse it; and the grid its edges snap to, so that they do not ask for a new one each frame.
constexpr float kMargin = 0.25f;
constexpr float kGrid = 0.25f;
// Below this ratio over the base density the base sprite is sharp enough.
constexpr float kDetailRatio = 1.05f;
}  // namespace

void VectorImage::SetShape(std::shared_ptr<const VectorShape> shape, const VectorStyle& style,
                           float basePixelsPerUnit) {
    DropDetail();
    shape_ = std::move(shape);
    style_ = style;
    baseDensity_ = basePixelsPerUnit;
    base_ = shape_ ? shape_->Rasterize(baseDensity_, style_) : nullptr;
    if (auto* image = GetComponent<UiImage>()) image->SetSprite(base_);
}

std::size_t VectorImage::DetailBytes() const {
    if (!detail_) return 0;
    return static_cast<std::size_t>(detail_->GetImage().Width()) * detail_->GetImage().Height() * 4;
}

std::optional<VectorImage::Want> VectorImage::Wanted() const {
    auto* rt = GetNode()->GetRectTransform();
    if (!rt || !shape_ || shape_->Bounds().width <= 0 || shape_->Bounds().height <= 0) return std::nullopt;
    const Rect& b = shape_->Bounds();
    auto c = rt->GetWorldCorners();
    float px0 = std::min(c[0].x, c[2].x), px1 = std::max(c[0].x, c[2].x);
    float py0 = std::min(c[0].y, c[2].y), py1 = std::max(c[0].y, c[2].y);
    float sx = (px1 - px0) / b.width, sy = (py1 - py0) / b.height;
    if (sx <= 0 || sy <= 0) return std::nullopt;
    float ratio = std::max(sx, sy) / baseDensity_;
    if (ratio <= kDetailRatio) return std::nullopt;
    float steps = std::ceil(std::log2(ratio) * 2);
    Want want;
    want.density = baseDensity_ * std::exp2(steps / 2);

    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float vx0 = -w * kMargin, vx1 = w * (1 + kMargin), vy0 = -h * kMargin, vy1 = h * (1 + kMargin);
    float ix0 = std::max(px0, vx0), ix1 = std::min(px1, vx1), iy0 = std::max(py0, vy0), iy1 = std::min(py1, vy1);
    if (ix0 >= ix1 || iy0 >= iy1) return std::nullopt;
    // Screen to shape units (shape y grows down, screen y up), snapped outward to the grid.
    float gx = w * kGrid / sx, gy = h * kGrid / sy;
    float ax0 = b.x + std::floor((ix0 - px0) / sx / gx) * gx;
    float ax1 = b.x + std::ceil((ix1 - px0) / sx / gx) * gx;
    float ay0 = b.y + std::floor((py1 - iy1) / sy / gy) * gy;
    float ay1 = b.y + std::ceil((py1 - iy0) / sy / gy) * gy;
    ax0 = std::max(ax0, b.x), ay0 = std::max(ay0, b.y);
    ax1 = std::min(ax1, b.x + b.width), ay1 = std::min(ay1, b.y + b.height);
    want.area = Rect::MinMax({ax0, ay0}, {ax1, ay1});
    return want;
}

void VectorImage::LateUpdate() {
    auto* image = GetComponent<UiImage>();
    if (!image || !shape_) return;
    std::optional<Want> want = Wanted();
    if (!want) {
        DropDetail();
    } else {
        bool shown = detail_ && detailDensity_ == want->density && detailArea_ == want->area;
        bool asked = requested_ && requested_->density == want->density && requested_->area == want->area;
        if (!shown && !asked) {
            requested_ = want;
            int generation = ++*generation_;
            auto token = generation_;
            auto shape = shape_;
            VectorStyle style = style_;
            Want w = *want;
            Ref<VectorImage> self(this);
            VectorRasterWorker::Instance().Submit(
                [shape, style, w] { return shape->RasterizeArea(w.area, w.density, style); },
                [self, token, generation, w](std::shared_ptr<Sprite> sprite) {
                    if (*token != generation || !self || !sprite) return;
                    self->Show(w, std::move(sprite));
                },
                [token, generation] { return token->load() == generation; });
        }
    }
    if (detailNode_) {
        auto* patch = detailNode_->GetComponent<UiImage>();
        patch->SetColor(image->Color());
        patch->SetEnabled(image->Enabled() && detail_ != nullptr);
    }
}

void VectorImage::Show(const Want& want, std::shared_ptr<Sprite> sprite) {
    requested_.reset();
    auto* rt = GetNode()->GetRectTransform();
    auto* image = GetComponent<UiImage>();
    if (!rt || !image) return;
    if (!detailNode_) {
        detailNode_ = GetNode()->CreateChild("_detail");
        auto* patch = detailNode_->AddComponent<UiImage>();
        patch->SetRaycastTarget(false);
    }
    detail_ = std::move(sprite);
    detailDensity_ = want.density;
    detailArea_ = want.area;
    const Rect& b = shape_->Bounds();
    Vector2 local = rt->Size();
    float ux = local.x / b.width, uy = local.y / b.height;
    // The raster grew to whole pixels: its exact extent in shape units.
    Vector2 extent = detail_->Size() / detail_->PixelsPerUnit();
    auto* prt = detailNode_->GetRectTransform();
    prt->SetAnchorMin({0.5f, 0.5f});
    prt->SetAnchorMax({0.5f, 0.5f});
    prt->SetPivot({0.5f, 0.5f});
    float cx = want.area.x + extent.x / 2 - (b.x + b.width / 2);
    float cy = want.area.y + extent.y / 2 - (b.y + b.height / 2);
    prt->SetAnchoredPosition({cx * ux, -cy * uy});
    prt->SetSizeDelta({extent.x * ux, extent.y * uy});
    auto* patch = detailNode_->GetComponent<UiImage>();
    patch->SetSprite(detail_);
    patch->SetColor(image->Color());
    patch->SetEnabled(image->Enabled());
}

void VectorImage::DropDetail() {
    ++*generation_;
    requested_.reset();
    detail_.reset();
    detailDensity_ = 0;
    if (detailNode_) {
        auto* patch = detailNode_->GetComponent<UiImage>();
        patch->SetSprite(nullptr);
        patch->SetEnabled(false);
    }
}

void VectorImage::OnDestroy() { ++*generation_; }

}  // namespace engine

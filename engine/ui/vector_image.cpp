#include "engine/ui/vector_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"

namespace engine {



namespace {
// How far beyond the screen a patch reaches, as a share of the screen, so that small pans
// reuse it; and the grid its edges snap to, so that they do not ask for a new one each frame.
constexpr float kMargin = 0.0625f;
constexpr float kGrid = 0.125f;
// Below this ratio over the base density the base sprite is sharp enough.
constexpr float kDetailRatio = 1.05f;
// Pixels of all patches together: past it, new patches come one density step lower (still
// sharper than the base) until they fit, so memory stays bounded however many regions a deep
// zoom shows.
constexpr std::size_t kDetailBudgetBytes = 10u << 20;
std::size_t gDetailBytes = 0;
// What all shapes would take at their ideal density, summed over the last frame: when it is
// over the budget, every shape steps down alike (each √2 step halves the pixels), so the
// budget is shared instead of going to the first ones to ask.
double gWantedLastFrame = 0, gWantedThisFrame = 0;
std::int64_t gWantedFrame = -1;
}  // namespace

void VectorImage::SetShape(std::shared_ptr<const VectorShape> shape, const VectorStyle& style,
                           float basePixelsPerUnit, std::optional<Rect> frame) {
    DropDetail();
    shape_ = std::move(shape);
    style_ = style;
    baseDensity_ = basePixelsPerUnit;
    frame_ = frame ? *frame : (shape_ ? shape_->Bounds() : Rect());
    base_ = shape_ ? shape_->RasterizeArea(frame_, baseDensity_, style_) : nullptr;
    if (auto* image = GetComponent<UiImage>()) image->SetSprite(base_);
}

std::size_t VectorImage::DetailBytes() const {
    if (!detail_) return 0;
    return static_cast<std::size_t>(detail_->GetImage().Width()) * detail_->GetImage().Height() * 4;
}

std::optional<VectorImage::Want> VectorImage::Wanted() const {
    auto* rt = GetNode()->GetRectTransform();
    if (!rt || !shape_ || frame_.width <= 0 || frame_.height <= 0) return std::nullopt;
    const Rect& b = frame_;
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
    if (want) {
        // Within the budget: all shapes a few steps lower alike (their fair density), then this
        // one lower still if the rest already hold too much. A patch already shown for this area
        // at a density between that and the fair one stays, so shapes do not trade the budget back and
        // forth every frame.
        const float ideal = want->density;
        auto bytes = [&](float d) {
            return static_cast<std::size_t>(std::ceil(want->area.width * d) * std::ceil(want->area.height * d) * 4);
        };
        if (Time::FrameCount() != gWantedFrame) {
            gWantedFrame = Time::FrameCount();
            gWantedLastFrame = gWantedThisFrame;
            gWantedThisFrame = 0;
        }
        gWantedThisFrame += static_cast<double>(bytes(ideal));
        if (gWantedLastFrame > kDetailBudgetBytes)
            want->density /= std::exp2(std::ceil(std::log2(gWantedLastFrame / kDetailBudgetBytes)) / 2);
        const float fair = want->density;
        const std::size_t others = gDetailBytes - DetailBytes() - reserved_;
        while (others + bytes(want->density) > kDetailBudgetBytes && want->density > baseDensity_ * kDetailRatio)
            want->density /= std::sqrt(2.0f);
        if (settled_ && detailArea_ == want->area && detailDensity_ >= want->density && detailDensity_ <= fair)
            want->density = detailDensity_;
        else if (want->density <= baseDensity_ * kDetailRatio)
            want.reset();
    }
    if (!want) {
        DropDetail();
    } else {
        bool shown = settled_ && detailDensity_ == want->density && detailArea_ == want->area;
        bool asked = requested_ && requested_->density == want->density && requested_->area == want->area;
        if (!shown && !asked) {
            requested_ = want;
            // Held against the budget until the result arrives, so that shapes asking in the
            // same frame see each other.
            const std::size_t estimate = static_cast<std::size_t>(
                std::ceil(want->area.width * want->density) * std::ceil(want->area.height * want->density) * 4);
            gDetailBytes += estimate - reserved_;
            reserved_ = estimate;
            int generation = ++*generation_;
            auto token = generation_;
            auto shape = shape_;
            VectorStyle style = style_;
            Want w = *want;
            Ref<VectorImage> self(this);
            // The worker narrows the area to what the shape draws there and writes it here;
            // the hand-over to the main thread orders that write before the read.
            auto drawn = std::make_shared<Rect>();
            VectorRasterWorker::Instance().Submit(
                [shape, style, w, drawn]() -> std::shared_ptr<Sprite> {
                    *drawn = shape->InkBounds(w.area);
                    if (drawn->width <= 0 || drawn->height <= 0) return nullptr;
                    return shape->RasterizeArea(*drawn, w.density, style);
                },
                [self, token, generation, w, drawn](std::shared_ptr<Sprite> sprite) {
                    if (*token != generation || !self) return;
                    self->Show(w, *drawn, std::move(sprite));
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

void VectorImage::Show(const Want& want, Rect drawn, std::shared_ptr<Sprite> sprite) {
    requested_.reset();
    gDetailBytes -= reserved_;
    reserved_ = 0;
    if (!sprite) {
        // Nothing of the shape near the screen: no patch, and none asked for again at this want.
        DropDetail();
        detailDensity_ = want.density;
        detailArea_ = want.area;
        settled_ = true;
        return;
    }
    auto* rt = GetNode()->GetRectTransform();
    auto* image = GetComponent<UiImage>();
    if (!rt || !image) return;
    if (!detailNode_) {
        detailNode_ = GetNode()->CreateChild("_detail");
        auto* patch = detailNode_->AddComponent<UiImage>();
        patch->SetRaycastTarget(false);
    }
    gDetailBytes -= DetailBytes();
    detail_ = std::move(sprite);
    gDetailBytes += DetailBytes();
    settled_ = true;
    detailDensity_ = want.density;
    detailArea_ = want.area;
    const Rect& b = frame_;
    Vector2 local = rt->Size();
    float ux = local.x / b.width, uy = local.y / b.height;
    // The raster grew to whole pixels: its exact extent in shape units.
    Vector2 extent = detail_->Size() / detail_->PixelsPerUnit();
    auto* prt = detailNode_->GetRectTransform();
    prt->SetAnchorMin({0.5f, 0.5f});
    prt->SetAnchorMax({0.5f, 0.5f});
    prt->SetPivot({0.5f, 0.5f});
    float cx = drawn.x + extent.x / 2 - (b.x + b.width / 2);
    float cy = drawn.y + extent.y / 2 - (b.y + b.height / 2);
    prt->SetAnchoredPosition({cx * ux, -cy * uy});
    prt->SetSizeDelta({extent.x * ux, extent.y * uy});
    const Rect own = rt->GetRect();
    patchRect_ = Rect(own.Center().x + cx * ux - extent.x * ux / 2, own.Center().y - cy * uy - extent.y * uy / 2,
                      extent.x * ux, extent.y * uy);
    image->SetVerticesDirty();
    auto* patch = detailNode_->GetComponent<UiImage>();
    patch->SetSprite(detail_);
    patch->SetColor(image->Color());
    patch->SetEnabled(image->Enabled());
}

void VectorImage::DropDetail() {
    ++*generation_;
    requested_.reset();
    gDetailBytes -= reserved_;
    reserved_ = 0;
    if (detail_)
        if (auto* image = GetComponent<UiImage>()) image->SetVerticesDirty();
    gDetailBytes -= DetailBytes();
    detail_.reset();
    settled_ = false;
    detailDensity_ = 0;
    if (detailNode_) {
        auto* patch = detailNode_->GetComponent<UiImage>();
        patch->SetSprite(nullptr);
        patch->SetEnabled(false);
    }
}

void VectorImage::OnDestroy() {
    ++*generation_;
    gDetailBytes -= reserved_;
    reserved_ = 0;
    gDetailBytes -= DetailBytes();
    detail_.reset();
}

std::size_t VectorImage::TotalDetailBytes() { return gDetailBytes; }

void VectorImage::ModifyMesh(std::vector<UiVertex>& v) {
    if (!detail_ || v.size() != 6) return;
    // The base is one quad; keep the parts of it around the patch (up to four bands), each
    // with the corner order and the linear texture mapping of the original.
    Vector2 mn{v[0].position.x, v[0].position.y}, mx = mn;
    for (const auto& p : v) {
        mn = {std::min(mn.x, p.position.x), std::min(mn.y, p.position.y)};
        mx = {std::max(mx.x, p.position.x), std::max(mx.y, p.position.y)};
    }
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    Vector2 uvMin, uvMax;
    for (const auto& p : v) {
        if (p.position.x == mn.x && p.position.y == mn.y) uvMin = p.uv0;
        if (p.position.x == mx.x && p.position.y == mx.y) uvMax = p.uv0;
    }
    const float px0 = std::clamp(patchRect_.x, mn.x, mx.x), px1 = std::clamp(patchRect_.x + patchRect_.width, mn.x, mx.x);
    const float py0 = std::clamp(patchRect_.y, mn.y, mx.y), py1 = std::clamp(patchRect_.y + patchRect_.height, mn.y, mx.y);
    const std::vector<UiVertex> original = v;
    v.clear();
    auto band = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        for (const auto& o : original) {
            UiVertex q = o;
            const bool right = o.position.x == mx.x, top = o.position.y == mx.y;
            q.position.x = right ? x1 : x0;
            q.position.y = top ? y1 : y0;
            q.uv0.x = uvMin.x + (q.position.x - mn.x) / (mx.x - mn.x) * (uvMax.x - uvMin.x);
            q.uv0.y = uvMin.y + (q.position.y - mn.y) / (mx.y - mn.y) * (uvMax.y - uvMin.y);
            v.push_back(q);
        }
    };
    band(mn.x, py1, mx.x, mx.y);  // above
    band(mn.x, mn.y, mx.x, py0);  // below
    band(mn.x, py0, px0, py1);    // left
    band(px1, py0, mx.x, py1);    // right
}

}  // namespace engine

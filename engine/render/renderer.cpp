/*
 * Queues triangle draws and hands them to a backend in merged batches, while keeping the table of
 * texture handles. DrawGeometry appends to one pending batch, and Flush sends it after ApplyClip
 * has brought the backend's clip up to date. Whatever would change the meaning of queued
 * triangles, such as a new clip, target or clear, flushes first, so the backend sees operations in
 * the order they were called. Handles index the slot table and are reused through a free list; a
 * derived renderer must set up the white texture before anything else takes a handle.
 */
#include "engine/render/renderer.h"

#include <string>

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::InitializeWhiteTexture() {
    // Slot 0 is filled here and DestroyTexture refuses it, so AllocateTexture hands out handles
    // from 1 upwards and 0 can double as the screen target.
    textures_.assign(1, TextureSlot{1, 1, true, false});
    BackendCreateTexture(kWhiteTexture, 1, 1, false);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    BackendUpdateTexture(kWhiteTexture, RectInt{0, 0, 1, 1}, white, 4);
}

// The checked lookup: it throws for handles past the table and for destroyed ones. HasTexture
// makes the same test without throwing.
const Renderer::TextureSlot& Renderer::Slot(TextureId id) const {
    if (id >= textures_.size() || !textures_[id].live) {
        throw RenderError("unknown texture handle " + std::to_string(id));
    }
    return textures_[id];
}

TextureId Renderer::AllocateTexture(int width, int height, bool target) {
    TextureId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<TextureId>(textures_.size());
        textures_.emplace_back();
    }
    try {
        // The slot turns live only after the backend succeeds. If it throws, the handle returns to
        // the free list with its slot still dead, so TextureCount stays right.
        BackendCreateTexture(id, width, height, target);
    } catch (...) {
        freeIds_.push_back(id);
        throw;
    }
    textures_[id] = TextureSlot{width, height, true, target};
    return id;
}

TextureId Renderer::CreateTexture(int width, int height, const std::uint8_t* rgba, int pitch) {
    if (width <= 0 || height <= 0) {
        throw RenderError("texture size must be positive: " + std::to_string(width) + "x" +
                          std::to_string(height));
    }
    const TextureId id = AllocateTexture(width, height, false);
    if (rgba) {
        BackendUpdateTexture(id, RectInt{0, 0, width, height}, rgba, pitch ? pitch : width * 4);
    } else {
        // Fresh texture memory is undefined on GPU backends.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * height * 4, 0);
        BackendUpdateTexture(id, RectInt{0, 0, width, height}, zeros.data(), width * 4);
    }
    ++stats_.textureUploads;
    return id;
}

TextureId Renderer::CreateTexture(const Image& image) {
    return CreateTexture(image.Width(), image.Height(), image.Data(), image.Pitch());
}

void Renderer::UpdateTexture(TextureId texture, RectInt rect, const std::uint8_t* rgba, int pitch) {
    // The bounds come from the live slot, so an unknown handle throws before the backend is
    // reached. A rectangle may touch the far edge: in a texture 8 wide, x 6 with width 2 passes
    // and width 3 throws.
    const TextureSlot& slot = Slot(texture);
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x + rect.width > slot.width || rect.y + rect.height > slot.height) {
        throw RenderError("texture update outside the texture");
    }
    // Draws already queued must see the old pixels.
    if (!pendingIndices_.empty() && pendingTexture_ == texture) Flush();
    BackendUpdateTexture(texture, rect, rgba, pitch ? pitch : rect.width * 4);
    ++stats_.textureUploads;
}

void Renderer::DestroyTexture(TextureId texture) {
    if (texture == kWhiteTexture || texture >= textures_.size() || !textures_[texture].live) return;
    // Queued triangles may still sample this texture, so they are drawn while it exists. If it is
    // the current target, drawing moves to the screen before the backend frees it.
    if (!pendingIndices_.empty() && pendingTexture_ == texture) Flush();
    if (target_ == texture) SetRenderTarget(kScreenTarget);
    BackendDestroyTexture(texture);
    textures_[texture] = TextureSlot{};
    freeIds_.push_back(texture);
}

bool Renderer::HasTexture(TextureId texture) const {
    return texture < textures_.size() && textures_[texture].live;
}

Vector2Int Renderer::TextureSize(TextureId texture) const {
    const TextureSlot& slot = Slot(texture);
    return {slot.width, slot.height};
}

int Renderer::TextureCount() const {
    // Each dead slot has exactly one entry in the free list, so the difference is the number of
    // live textures.
    return static_cast<int>(textures_.size() - freeIds_.size());
}

TextureId Renderer::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) throw RenderError("render target size must be positive");
    const TextureId id = AllocateTexture(width, height, true);
    // Fresh target memory is undefined on some backends.
    const TextureId previous = target_;
    const std::optional<RectInt> previousClip = clip_;
    SetRenderTarget(id);
    Clear(Color(0, 0, 0, 0));
    SetRenderTarget(previous);
    SetClipRect(previousClip);
    return id;
}

bool Renderer::IsRenderTarget(TextureId texture) const {
    return HasTexture(texture) && textures_[texture].target;
}

void Renderer::SetRenderTarget(TextureId target) {
    // The check precedes the flush, so a bad handle throws with the target, clip and batch
    // unchanged.
    if (target != kScreenTarget && !Slot(target).target) {
        throw RenderError("texture " + std::to_string(target) + " is not a render target");
    }
    // Pending triangles belong to the old target and clip, so they must go out before either
    // changes.
    Flush();
    if (target != target_) {
        target_ = target;
        BackendSetTarget(target);
        // Backends may keep a clip per target: state it again before the next draw.
        clipKnown_ = false;
    }
    clip_.reset();
    clipDirty_ = true;
}

Vector2Int Renderer::OutputSize() const {
    return target_ == kScreenTarget ? ScreenSize() : TextureSize(target_);
}

void Renderer::BeginFrame(Color clear) {
    // Flushing before the reset counts leftover draws in the old statistics, not in the new
    // frame's.
    Flush();
    stats_ = RenderStats{};
    OnBeginFrame();
    SetRenderTarget(kScreenTarget);
    Clear(clear);
}

void Renderer::Clear(Color color) {
    Flush();
    BackendClear(color);
}

void Renderer::SetClipRect(std::optional<RectInt> rect) {
    if (rect) {
        // Negative sizes become zero before the comparison, so width -5 and width 0 at the same
        // place count as the same clip and cause no flush.
        if (rect->width < 0) rect->width = 0;
        if (rect->height < 0) rect->height = 0;
    }
    if (rect == clip_) return;
    // Flush applies clip_ as it stands, so the old rectangle must still be in place while the
    // queued triangles go out.
    Flush();
    clip_ = rect;
    clipDirty_ = true;
}

// Sends the clip lazily, just before a draw. Changing from A to B and back to A with no draw
// between costs no backend call, unless a target switch has cleared clipKnown_.
void Renderer::ApplyClip() {
    if (!clipDirty_) return;
    clipDirty_ = false;
    if (clipKnown_ && appliedClip_ == clip_) return;
    clipKnown_ = true;
    appliedClip_ = clip_;
    BackendSetClip(clip_);
}

void Renderer::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty()) return;
    if (!HasTexture(texture))
        throw RenderError("draw with unknown texture " + std::to_string(texture));
    if (texture == target_ && target_ != kScreenTarget) {
        throw RenderError("a render target cannot be drawn into itself");
    }
    ++stats_.geometryCalls;
    // Only texture and batching are tested here, since clip and target changes have already
    // flushed. With batching off, each call sends the one before it, and the last waits for Flush.
    if (!pendingIndices_.empty() && (pendingTexture_ != texture || !batching_)) Flush();
    pendingTexture_ = texture;
    // Indices are local to each call and shift by the vertices already queued: with 4 queued, a
    // call's index 2 is stored as 6.
    const int base = static_cast<int>(pendingVertices_.size());
    const int count = static_cast<int>(vertices.size());
    pendingVertices_.insert(pendingVertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        // A trailing incomplete triangle is dropped: 7 vertices give 6 indices.
        const int used = count - count % 3;
        for (int i = 0; i < used; ++i) pendingIndices_.push_back(base + i);
    } else {
        for (int i : indices) {
            if (i < 0 || i >= count) throw RenderError("vertex index out of range");
            pendingIndices_.push_back(base + i);
        }
    }
}

void Renderer::Flush() {
    // Vertices can be queued without any index, for instance by an unindexed call with two
    // vertices. They are discarded, which keeps the promise that the backend never receives empty
    // indices.
    if (pendingIndices_.empty()) {
        pendingVertices_.clear();
        return;
    }
    ApplyClip();
    ++stats_.batches;
    stats_.vertices += static_cast<int>(pendingVertices_.size());
    stats_.indices += static_cast<int>(pendingIndices_.size());
    BackendDraw(pendingTexture_, pendingVertices_, pendingIndices_);
    pendingVertices_.clear();
    pendingIndices_.clear();
}

void Renderer::Present() {
    Flush();
    BackendPresent();
}

Image Renderer::ReadPixels() {
    Flush();
    // The image takes the size of the current target, so the overload below has to switch targets
    // before it reads.
    Vector2Int size = OutputSize();
    Image image(size.x, size.y);
    BackendReadPixels(image);
    return image;
}

Image Renderer::ReadPixels(TextureId target) {
    if (target == target_) return ReadPixels();
    const TextureId previous = target_;
    const std::optional<RectInt> previousClip = clip_;
    SetRenderTarget(target);
    Image image = ReadPixels();
    SetRenderTarget(previous);
    SetClipRect(previousClip);
    return image;
}

void Renderer::SetBatching(bool enabled) {
    // The queued batch was merged under the old setting, so it is sent before the switch.
    Flush();
    batching_ = enabled;
}

}  // namespace engine

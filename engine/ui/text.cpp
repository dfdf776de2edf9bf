/*
 * Turns a string and its font settings into textured quads, and answers questions about preferred
 * and fitted size. Setters ignore equal values and otherwise mark the graphic dirty; those that
 * can affect measurement also drop the cached preferred size. OnPopulateMesh makes the layout and
 * records the layouter, atlas generation and zoom density it used, which NeedsRebuild compares to
 * tell when the mesh is stale. Measuring uses one shared layouter, which also serves mesh builds
 * whose context brings none.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include "engine/core/asset_error.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
// Measuring needs an atlas; the null renderer keeps its pages in name only.
struct Measuring {
    // Members are constructed in declaration order, and each one takes a reference to the one
    // before it, so this order must stay.
    NullRenderer renderer{16, 16};
    GlyphAtlas atlas{renderer};
    TextLayouter layouter{atlas};
};
}  // namespace

Text::Text() = default;
Text::~Text() = default;

TextLayouter& Text::MeasuringLayouter() {
    // Never destroyed: fonts and faces must outlive every text, including static ones.
    static Measuring* measuring = new Measuring();
    return measuring->layouter;
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("Text", text_);
    r.Field("Font", font_);
    r.Field("FontSize", fontSize_);
    r.Field("FontStyle", fontStyle_);
    r.Field("Alignment", alignment_);
    r.Field("LineSpacing", lineSpacing_);
    r.Field("SupportRichText", richText_);
    r.Field("ResizeTextForBestFit", bestFit_);
    r.Field("ResizeTextMinSize", minSize_);
    r.Field("ResizeTextMaxSize", maxSize_);
    r.Field("HorizontalOverflow", horizontalOverflow_);
    r.Field("VerticalOverflow", verticalOverflow_);
    // Reflection reaches the fields without going through the setters, so the cached size cannot
    // be relied on afterwards.
    preferredValid_ = false;
}

// For changes that can alter the measured size: the cache goes first, so whoever measures in
// response to the dirty mark gets fresh numbers.
void Text::TextChanged() {
    preferredValid_ = false;
    SetAllDirty();
}

void Text::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    TextChanged();
}
void Text::SetFont(std::shared_ptr<engine::Font> font) {
    if (font_ == font) return;
    font_ = std::move(font);
    TextChanged();
}
void Text::SetFontSize(int size) {
    if (fontSize_ == size) return;
    fontSize_ = size;
    TextChanged();
}
void Text::SetFontStyle(engine::FontStyle style) {
    if (fontStyle_ == style) return;
    fontStyle_ = style;
    TextChanged();
}
void Text::SetAlignment(TextAnchor alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    // Alignment moves glyphs inside the rectangle without changing the preferred size, so the
    // cache is kept and only the vertices are rebuilt.
    SetVerticesDirty();
}
void Text::SetLineSpacing(float spacing) {
    if (lineSpacing_ == spacing) return;
    lineSpacing_ = spacing;
    TextChanged();
}
void Text::SetSupportRichText(bool value) {
    if (richText_ == value) return;
    richText_ = value;
    TextChanged();
}
void Text::SetResizeTextForBestFit(bool value) {
    if (bestFit_ == value) return;
    bestFit_ = value;
    TextChanged();
}
void Text::SetResizeTextMinSize(int size) {
    if (minSize_ == size) return;
    minSize_ = size;
    TextChanged();
}
void Text::SetResizeTextMaxSize(int size) {
    if (maxSize_ == size) return;
    maxSize_ = size;
    TextChanged();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (horizontalOverflow_ == mode) return;
    horizontalOverflow_ = mode;
    TextChanged();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (verticalOverflow_ == mode) return;
    verticalOverflow_ = mode;
    // As with alignment, the preferred size is taken to be independent of this mode, so only the
    // vertices are marked.
    SetVerticesDirty();
}

// The size stays in rectangle units while pixelsPerUnit carries the density separately, so callers
// can ask for sharper glyphs without changing the area to fill.
TextSettings Text::GenerationSettings(Vector2 size, float pixelsPerUnit) const {
    TextSettings s;
    s.font = font_;
    if (!s.font) {
        // Resolved here rather than in the layouter, so that a system without fonts names
        // the text that needed one.
        try {
            s.font = Font::Default();
        } catch (const AssetError& e) {
            throw AssetError(e.Path(),
                             e.Reason() + ", needed by the Text on '" + GetNode()->Path() + "'");
        }
    }
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.size = size;
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.richText = richText_;
    s.bestFit = bestFit_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

float Text::PixelsPerUnit() const {
    Canvas* canvas = GetCanvas();
    // The factor comes from the root canvas even when the nearest one is nested. A text outside
    // any canvas is measured at 1.
    return canvas ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
}

std::shared_ptr<const TextLayoutResult> Text::CurrentLayout() {
    // Lays out on demand only when there is no layout yet; an existing one is returned as it
    // stands.
    if (!layout_) UpdateMesh();
    return layout_;
}

int Text::FittedFontSize() {
    const RectTransform* rt = GetRectTransform();
    const Vector2 size = rt ? rt->GetRect().Size() : Vector2();
    return MeasuringLayouter().FittedSize(text_, GenerationSettings(size, PixelsPerUnit()));
}

Vector2 Text::Preferred() const {
    const RectTransform* rt = GetRectTransform();
    const float width = rt ? rt->GetRect().width : 0;
    const float scale = PixelsPerUnit();
    // Width and scale are the inputs that change without a setter of this class being called, so
    // they are part of the cache key. Everything else is covered by preferredValid_.
    if (!preferredValid_ || preferredForWidth_ != width || preferredForScale_ != scale) {
        preferred_ =
            MeasuringLayouter().PreferredSize(text_, GenerationSettings({width, 0}, scale));
        preferredValid_ = true;
        preferredForWidth_ = width;
        preferredForScale_ = scale;
    }
    return preferred_;
}

float Text::PreferredWidth() const {
    return Preferred().x;
}
float Text::PreferredHeight() const {
    return Preferred().y;
}

namespace {
// Glyphs grow with the zoom up to this factor (2^2.5): past it the glyph atlas would cost more
// memory than the slight softness of the largest names is worth.
constexpr float kMaxZoomDensity = 5.656854f;
}  // namespace

float Text::ZoomDensity() const {
    Canvas* canvas = GetCanvas();
    const Node* node = GetNode();
    if (!canvas || !node) return 1;
    const float own = node->GetTransform().LossyScale().x;
    const float root = canvas->RootCanvas()->GetNode()->GetTransform().LossyScale().x;
    // Zero or negative scales have no usable logarithm, so such text keeps the plain density.
    if (own <= 0 || root <= 0) return 1;
    // Dividing by the root's scale leaves only the zoom applied below the canvas; the canvas's own
    // factor enters through context.scaleFactor instead.
    const float ratio = own / root;
    // The rounding below goes upwards, so without this tolerance a ratio of 1.01 would already
    // jump to 1.41.
    if (ratio <= 1.05f) return 1;
    // Rounds up to the next half power of two, so a continuous zoom causes a new layout only at
    // each step. A ratio of 1.5 gives log2 of about 0.58, doubled to 1.17, raised to 2 and halved
    // to 1, so the density is 2. A ratio of 8 is cut to the maximum.
    return std::min(kMaxZoomDensity, std::exp2(std::ceil(std::log2(ratio) * 2) / 2));
}

bool Text::NeedsRebuild(const GraphicBuildContext&) const {
    // A cleared atlas takes the glyphs' texture coordinates with it.
    if (layout_ && layoutBy_ && layoutBy_->Atlas().Generation() != layoutGeneration_) return true;
    // Before the first layout there is nothing to compare, so the answer is false.
    return layout_ && ZoomDensity() != layoutDensity_;
}

void Text::OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>& runs,
                          const GraphicBuildContext& context) {
    TextLayouter& layouter = context.layouter ? *context.layouter : MeasuringLayouter();
    const RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect();
    layoutDensity_ = ZoomDensity();
    // The density multiplies only the pixels per unit, so zoomed text gets finer glyphs while the
    // layout area stays the rectangle's own size.
    layout_ = layouter.Layout(text_, GenerationSettings(rect.Size(), context.scaleFactor * layoutDensity_));
    layoutBy_ = &layouter;
    // Read after Layout, so a generation change caused by that call is already included and does
    // not trigger another rebuild.
    layoutGeneration_ = layouter.Atlas().Generation();

    // The qualified name is needed because inside this class Color means the accessor.
    const engine::Color base = Color();
    vertices.reserve(layout_->glyphs.size() * 6);
    for (const GlyphQuad& g : layout_->glyphs) {
        // Layout positions run down from the rectangle's top-left corner.
        const Vector2 min(rect.XMin() + g.x0, rect.YMax() - g.y1);
        // The vertical coordinates swap roles in the flip. With YMax at 50, a glyph from y0 = 10
        // to y1 = 30 spans 20 to 40, and v1 goes with the lower edge.
        const Vector2 max(rect.XMin() + g.x1, rect.YMax() - g.y0);
        AddQuad(vertices, min, max, {g.u0, g.v1}, {g.u1, g.v0}, g.ColorOver(base));
        // Neighbouring glyphs on the same texture share a run, and glyph order is kept. Textures
        // A, A, B, A give runs of 12, 6 and 6 vertices, which together must match the vertices
        // added.
        if (runs.empty() || runs.back().texture != g.texture)
            runs.push_back({g.texture, 6});
        else
            runs.back().vertexCount += 6;
    }
}

}  // namespace engine

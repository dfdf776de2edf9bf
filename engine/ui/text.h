#pragma once
// The text graphic: a string laid out in its rectangle through the text layouter, one quad per
// glyph. Text is rasterised at the pixel size it is shown at (font size × the canvas scale), so
// it stays sharp on any screen. The layout is cached: a text is laid out again only when its
// string, settings, rectangle or canvas scale change.
//
// A null font means the default UI chain (Latin, then Japanese). The string is `GetText()`
// rather than `Text()`, which C++ reserves for the constructor.

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Text)

  public:
    Text();
    ~Text() override;

    void Reflect(Reflector& r) override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<engine::Font>& Font() const { return font_; }
    void SetFont(std::shared_ptr<engine::Font> font);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    engine::FontStyle FontStyle() const { return fontStyle_; }
    void SetFontStyle(engine::FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool value);
    int ResizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int size);
    int ResizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int size);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // The layout settings for a rectangle of `size` canvas units at `pixelsPerUnit`.
    TextSettings GenerationSettings(Vector2 size, float pixelsPerUnit) const;
    // Canvas units to pixels: the scale of the canvas this text is on.
    float PixelsPerUnit() const;
    // The layout the mesh was last built from (laid out now when there is none yet); for
    // carets and hit tests. Positions are relative to the rectangle's top-left corner.
    std::shared_ptr<const TextLayoutResult> CurrentLayout();
    // The font size best fit picks for the current rectangle (FontSize without best fit).
    int FittedFontSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

    // Lays out texts that are measured but not drawn (no renderer involved).
    static TextLayouter& MeasuringLayouter();

  protected:
    void OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>& runs,
                        const GraphicBuildContext& context) override;
    bool NeedsRebuild(const GraphicBuildContext& context) const override;

  private:
    void TextChanged();
    Vector2 Preferred() const;

    std::string text_;
    std::shared_ptr<engine::Font> font_;
    int fontSize_ = 14;
    engine::FontStyle fontStyle_ = engine::FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    std::shared_ptr<const TextLayoutResult> layout_;
    // Extra glyph density for a text drawn larger than its canvas scale (inside a zoomed view):
    // the scale over the root canvas's, in steps of √2 up to 2^2.5, so zoomed names stay sharp and
    // a pinch re-lays text only when it passes a step.
    float ZoomDensity() const;
    float layoutDensity_ = 1;
    const TextLayouter* layoutBy_ = nullptr;
    std::uint64_t layoutGeneration_ = 0;

    // Preferred size for a given width and scale, kept until the text changes.
    mutable bool preferredValid_ = false;
    mutable float preferredForWidth_ = 0;
    mutable float preferredForScale_ = 0;
    mutable Vector2 preferred_;
};

template <>
struct EnumNames<TextAnchor> {
    static std::vector<std::string_view> Get() {
        return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    }
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static std::vector<std::string_view> Get() { return {"Wrap", "Overflow"}; }
};
template <>
struct EnumNames<VerticalWrapMode> {
    static std::vector<std::string_view> Get() { return {"Truncate", "Overflow"}; }
};
template <>
struct EnumNames<FontStyle> {
    static std::vector<std::string_view> Get() {
        return {"Normal", "Bold", "Italic", "BoldAndItalic"};
    }
};

}  // namespace engine

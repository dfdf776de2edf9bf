#pragma once
// Graphics: the drawable UI elements (images, texts). A graphic fills its rectangle with a mesh
// built in its own local space, caches it, and rebuilds it only when dirtied: by its setters,
// by a change of its rectangle's size, of the canvas scale, or of a mesh modifier. The UI
// renderer transforms the cached vertices to the surface each frame the graphic is drawn.
//
// Colours: the mesh carries the graphic's colour (modifiers may rewrite it); when drawn it is
// multiplied by the material's main colour (white without a material) and by the canvas-group
// alpha above it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_element.h"
#include "engine/ui/mesh_modifier.h"

namespace engine {

class Canvas;
class Material;
class TextLayouter;

// What a mesh is built for: the renderer and text layouter of one UI renderer, and the canvas
// the graphic is drawn on.
struct GraphicBuildContext {
    Renderer* renderer = nullptr;      // null when only measuring
    TextLayouter* layouter = nullptr;  // null: the shared measuring layouter
    std::uint64_t id = 0;              // the UI renderer's identity: a change rebuilds
    float scaleFactor = 1;             // canvas units to pixels
    float referencePixelsPerUnit = 100;
};

// A stretch of the mesh drawn with one texture.
struct MeshRun {
    TextureId texture = kWhiteTexture;
    int vertexCount = 0;
};

class Graphic : public CanvasElement {
    ENGINE_COMPONENT(Graphic)

  public:
    Graphic();
    ~Graphic() override;

    Kind ElementKind() const override { return Kind::Graphic; }
    void Reflect(Reflector& r) override;

    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    const std::shared_ptr<engine::Material>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<engine::Material> material);
    // The material's main colour, white without a material.
    engine::Color MaterialColor() const;

    // The mesh must be rebuilt before the next draw.
    void SetVerticesDirty();
    // The material or its colour changed: only the next frame must draw.
    void SetMaterialDirty();
    // The preferred size may have changed: layout groups above are told.
    void SetLayoutDirty();
    void SetAllDirty();
    bool VerticesDirty() const { return verticesDirty_; }

    // The canvas this graphic belongs to (the nearest enabled one above it), or null.
    Canvas* GetCanvas() const;

    // Rebuilds the cached mesh when something it depends on changed. The UI renderer calls it
    // before drawing; tests may call it to inspect the mesh.
    void UpdateMesh(const GraphicBuildContext& context);
    // Builds for the canvas this graphic is on, without a renderer (textures are white).
    void UpdateMesh();
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<MeshRun>& Runs() const { return runs_; }
    // Bounds of the cached vertices, local space.
    const Rect& MeshBounds() const { return meshBounds_; }
    // Every cached vertex is fully transparent: drawing it would change nothing.
    bool MeshTransparent() const { return meshTransparent_; }
    // How many times the mesh was rebuilt (for tests of the caches).
    std::uint64_t MeshBuildCount() const { return buildCount_; }

    // True when the screen point (pixels, y up) falls in this graphic's rectangle.
    virtual bool Raycast(Vector2 screen) const;

  protected:
    // The mesh in local space, six vertices per quad. The default fills the rectangle with the
    // colour. Subclasses may also fill `runs` (vertex counts summing to the mesh size); left
    // empty, the whole mesh is drawn with MeshTexture().
    virtual void OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>& runs,
                                const GraphicBuildContext& context);
    virtual TextureId MeshTexture(const GraphicBuildContext& context) const;
    // Something the mesh depends on changed without a setter (e.g. the pixel size of text).
    virtual bool NeedsRebuild(const GraphicBuildContext&) const { return false; }

    // Appends the quad `min`..`max` as two triangles (BL, TL, TR) and (TR, BR, BL), with the
    // texture coordinates of its bottom-left and top-right corners.
    static void AddQuad(std::vector<UiVertex>& vertices, Vector2 min, Vector2 max,
                        Vector2 uvBottomLeft, Vector2 uvTopRight, engine::Color color);

    void OnEnable() override;
    void OnDisable() override;

    const GraphicBuildContext& BuiltFor() const { return builtFor_; }

  private:
    engine::Color color_ = engine::Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<engine::Material> material_;

    bool verticesDirty_ = true;
    Rect builtRect_;
    GraphicBuildContext builtFor_;
    std::vector<UiVertex> vertices_;
    std::vector<MeshRun> runs_;
    Rect meshBounds_;
    bool meshTransparent_ = true;
    std::uint64_t buildCount_ = 0;
};

}  // namespace engine

#pragma once
// Builds a map's pieces from its map file (assets/maps/<map>/map.json, see map_data.h), so
// that a stage file names a map and a new map is data only.
//
// On Awake, under `PieceRoot` (this node when unset), one clone of `PieceTemplate` per region,
// by ascending id. The template is a piece as a stage wants it (its components, fonts, sizes,
// colours); the builder fills in what comes from the map file:
//   <id>                      the clone, named by the region's id, placed on its box
//     Image                   its UiImage shows the region's vector shape (a VectorImage is
//                             added when the template has none); a SetterImage there gets the
//                             shape's sprite for states 0 (unlit) and 1 (lit): the looks are
//                             tints of one white sprite
//     NameMainFront, NameMainBack   LocalizeScript; per language child a Text with the main
//                             name; a "_kana" child's Text gets the reading
//     NameSub                 LocalizeScript; per language child a Text with the sub name
// A MapPiecePresenter on the template gets the region's layer (front and back) and, when it
// has none, the MapPresenter above this node. The builder's own template carries one wired to
// its images and names.
// A language of the map that the template lacks is cloned from the template's "en" child.
// Keep the template outside PieceRoot (the map collects every piece under it), inactive.
// Without a template the builder uses a plain one of its own with `_Font`, the font sizes and
// `_NameColor`. Names sit on the region's label point. Map units become canvas units times
// `_Scale`, with y flipped (map files grow y down). The map node's size becomes the map's.
// With `_LayerRoots`, a region of layer n is built under the n-th of them (the last one for
// higher layers), so that whole layers can be dimmed; with `_NameMainRoot` / `_NameSubRoot`,
// the names move there, drawn above every piece and shown or hidden together. Both keep the
// map node's frame (centred, the map's size).
// A map file that cannot be loaded is a scene error: it is logged with the file, region and
// reason, and no piece is built.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/puzzle/map_data.h"

namespace engine {
class Node;
class Font;
}

namespace game {

class MapBuilder : public engine::Component {
    ENGINE_COMPONENT(MapBuilder)

  public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    const std::string& MapFile() const { return MapFile_; }
    void SetMapFile(std::string file) { MapFile_ = std::move(file); }
    void SetPieceRoot(engine::Node* root);
    void SetPieceTemplate(engine::Node* piece);
    void SetLayerRoots(const std::vector<engine::Node*>& roots) {
        LayerRoots_.assign(roots.begin(), roots.end());
    }
    void SetNameRoots(engine::Node* main, engine::Node* sub) {
        NameMainRoot_ = engine::Ref<engine::Node>(main);
        NameSubRoot_ = engine::Ref<engine::Node>(sub);
    }
    float Scale() const { return Scale_; }
    void SetScale(float scale) { Scale_ = scale; }

    // Builds now (Awake does it once when the file is set); false when the file failed.
    bool Build();
    const MapData* Data() const { return data_.get(); }

  private:
    engine::Node* DefaultTemplate();
    void FillPiece(engine::Node* piece, const MapRegion& region);
    void LiftNames(engine::Node* piece);

    std::string MapFile_;
    engine::Ref<engine::Node> PieceRoot_;
    engine::Ref<engine::Node> PieceTemplate_;
    std::vector<engine::Ref<engine::Node>> LayerRoots_;
    engine::Ref<engine::Node> NameMainRoot_, NameSubRoot_;
    float Scale_ = 1;
    float Density_ = 1;  // base raster pixels per canvas unit
    engine::Color Fill_{1, 1, 1, 1};
    engine::Color Outline_{0.35f, 0.35f, 0.35f, 1};
    float OutlineWidth_ = 1;
    int FontSize_ = 18;
    int SubFontSize_ = 12;
    int KanaFontSize_ = 10;
    engine::Color NameColor_{0.1f, 0.1f, 0.1f, 1};
    std::shared_ptr<engine::Font> Font_;
    bool LanguageFromDevice_ = false;
    std::unique_ptr<MapData> data_;
    bool built_ = false;
};

}  // namespace game

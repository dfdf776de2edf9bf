#pragma once
// Builds a map's pieces from its map file (assets/maps/<map>/map.json, see map_data.h), so
// that a stage file names a map and a new map is data only.
//
// On Awake, under `PieceRoot` (this node when unset), one piece per region, by ascending id:
//   <id>                      the piece node, named by the region's id, placed on its box
//     Image                   UiImage + SetterImage (states 0 unlit, 1 lit: the same white
//                             vector sprite, tinted by the map's colours) + VectorImage
//     NameMainFront, NameMainBack   LocalizeScript; children "en", "ja" with a Text; the "ja"
//                             child has "_kana" with a Text holding the hiragana reading
//     NameSub                 LocalizeScript; children "en", "ja" with a Text
// Names sit on the region's label point. Map units become canvas units times `_Scale`, with y
// flipped (map files grow y down). The map node's own size is set to the map's size.
// A map file that cannot be loaded is a scene error: it is logged with the file, region and
// reason, and no piece is built.

#include <memory>
#include <string>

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
    float Scale() const { return Scale_; }
    void SetScale(float scale) { Scale_ = scale; }

    // Builds now (Awake does it once when the file is set); false when the file failed.
    bool Build();
    const MapData* Data() const { return data_.get(); }

  private:
    void BuildPiece(engine::Node* root, const MapRegion& region);

    std::string MapFile_;
    engine::Ref<engine::Node> PieceRoot_;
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

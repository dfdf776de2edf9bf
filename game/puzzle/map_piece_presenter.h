#pragma once
// One region of a map and the piece the player places on it. The node's name is the piece's
// numeric id. Each side (front, back) has its images (image setters: state 0 unlit, state 1
// lit), a main name and a drawing layer; names are localized elements with one child per
// language, and the Japanese main name may carry a "_kana" child with its reading.
//
// Positions of images and names are taken in the map node's frame (the frame GetNearestPiece
// is asked in), wherever the piece nodes sit under the map: at the map's origin with the
// images placed on the map, or placed on their regions with the images inside them. Without a
// map they are the nodes' own local positions.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/binding/setter_image.h"
#include "game/localize/localize_script.h"

namespace game {

class MapPresenter;
struct MapColor;

class MapPiecePresenter : public engine::Component {
    ENGINE_COMPONENT(MapPiecePresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    // Identity and parts.
    // The node's name as a decimal number, cached once it parses; -1 (and parsed again next
    // time) when it does not.
    int ID();
    int LayerFront() const { return LayerFront_; }
    int LayerBack() const { return LayerBack_; }
    int Layer(bool back) const { return back ? LayerBack_ : LayerFront_; }
    void SetLayers(int front, int back) {
        LayerFront_ = front;
        LayerBack_ = back;
    }
    MapPresenter* GetMap() const;
    void SetMap(MapPresenter* map);
    const std::vector<engine::Ref<SetterImage>>& GetPieceImagesFront() const {
        return PieceImagesFront_;
    }
    void SetPieceImagesFront(std::vector<engine::Ref<SetterImage>> value) {
        PieceImagesFront_ = std::move(value);
    }
    const std::vector<engine::Ref<SetterImage>>& GetPieceImagesBack() const {
        return PieceImagesBack_;
    }
    void SetPieceImagesBack(std::vector<engine::Ref<SetterImage>> value) {
        PieceImagesBack_ = std::move(value);
    }
    std::vector<engine::Ref<SetterImage>>& GetPieceImages(bool back) {
        return back ? PieceImagesBack_ : PieceImagesFront_;
    }
    engine::UiImage* MainImage() const;
    engine::UiImage* ChildImage() const { return PieceImageChild_.Get(); }
    void SetChildImage(engine::UiImage* image) { PieceImageChild_ = image; }
    LocalizeScript* NameMain() const { return NameMainFront_.Get(); }
    LocalizeScript* NameMainFront() const { return NameMainFront_.Get(); }
    LocalizeScript* NameMainBack() const { return NameMainBack_.Get(); }
    LocalizeScript* NameSub() const { return NameSub_.Get(); }
    void SetNames(LocalizeScript* front, LocalizeScript* back, LocalizeScript* sub) {
        NameMainFront_ = front;
        NameMainBack_ = back;
        NameSub_ = sub;
    }
    bool ChildImageInStock() const { return ChildImageInStock_; }
    void SetChildImageInStock(bool value) { ChildImageInStock_ = value; }
    engine::Vector2 AnchoredPosition() const;
    engine::Vector2 Size() const;
    const std::string& GetWikipediaPageID() const { return WikipediaPageID_; }
    // Article titles from the map data ("en:Hokkaido|ja:北海道"), for languages without a page id.
    const std::string& Articles() const { return Articles_; }
    void SetArticles(std::string articles) { Articles_ = std::move(articles); }

    // Names; `lang` absent means the current language.
    std::string GetNameMain(std::optional<std::string> lang = std::nullopt) const;
    std::string GetNameSub(std::optional<std::string> lang = std::nullopt) const;
    bool SupportRichTextNameMain() const;
    int NameMainFontSize() const;
    std::string GetNameMainChild() const;
    int NameMainChildFontSize() const;
    engine::Vector2 NameMainSizeDelta() const;
    engine::Vector3 NameMainPositionWorld() const;
    engine::Vector2 NameMainPositionRelative() const { return NameMainPositionRelative_; }
    engine::Vector3 GetNameWorldPosition(bool backSide) const;

    // Geometry of one side's non-empty images (back_side true = back). "Local" and "anchored"
    // positions are both the mean image centre in the map's frame.
    engine::Vector3 GetImagesWorldPosition(bool backSide);
    engine::Vector3 GetImagesLocalPosition(bool backSide);
    engine::Vector2 GetImagesAnchoredPosition(bool backSide);
    engine::Vector2 GetImagesSizeDelta(bool backSide);
    // Half-open box: left and bottom edges inside, right and top outside.
    bool Contains(engine::Vector2 targetPos, bool backSide);
    float SqrMagnitude(engine::Vector2 targetPos, bool backSide);
    bool ContainsNameMain(engine::Vector2 targetPos, bool backSide) const;
    // The largest float when the side has no main name.
    float SqrMagnitudeNameMain(engine::Vector2 targetPos, bool backSide) const;

    // Child mark.
    bool HasChildPieceInDrag() const;
    bool HasChildPieceInStock() const;
    void SetImageChildInStock(engine::UiImage* refImage) const {
        SetImageChild(refImage, HasChildPieceInStock());
    }
    void SetImageChildInDrag(engine::UiImage* refImage) const {
        SetImageChild(refImage, HasChildPieceInDrag());
    }
    void SetImageChild(engine::UiImage* refImage, bool hasChildPiece) const;
    void ShowPieceImageChild(bool visible);

    // Display commands.
    // Looks up the main name's text of the current language and its "_kana" reading.
    void Initialize();
    // The piece's node and, each by itself, its name and image nodes (they may sit under
    // other parents: the map's name roots, layer groups).
    void SetActive(bool active);
    bool GetActive() const;
    void ShowNameMain(bool visible);
    void ShowNameSub(bool visible);
    void Reset(bool piece, bool tintColor, bool mainName);
    void SetPiece(bool piece, bool tintColor);
    // The look of a placed piece.
    void TurnOn();
    // Blinking of the selected piece.
    void SetColorAnimation(bool enable);
    // Copies one side's lit images into `images` (slots of a stock or dragged piece), centred
    // on the slots' common origin; spare slots are hidden.
    void CopyImages(const std::vector<engine::UiImage*>& images, bool back);
    // Scrolls the map so this piece is at the centre of the view.
    void MoveToCenter();

  protected:
    void OnDisable() override;

  private:
    // A side's image geometry, measured again when an image or its parent has changed: the
    // rectangles' local positions are derived through every ancestor, and taps ask for every
    // piece of the map.
    struct Geometry {
        std::uint64_t stamp = ~std::uint64_t{0};
        engine::Vector2 centre, size;
    };
    const Geometry& SideGeometry(bool back);
    const engine::Transform* MapFrame() const;
    engine::Vector2 InMapFrame(const engine::Transform& t) const;
    const std::vector<engine::Ref<engine::UiImage>>& Images(bool back);
    void SetColor(bool tint);
    void ShowSprite(bool visible);
    const MapColor* Colors() const;

    engine::Ref<MapPresenter> Map_;
    engine::Ref<LocalizeScript> NameSub_;
    int LayerFront_ = 0;
    int LayerBack_ = 0;
    engine::Ref<LocalizeScript> NameMainFront_;
    engine::Ref<LocalizeScript> NameMainBack_;
    std::vector<engine::Ref<SetterImage>> PieceImagesFront_;
    std::vector<engine::Ref<SetterImage>> PieceImagesBack_;
    engine::Ref<engine::UiImage> PieceImageChild_;
    bool ChildImageInStock_ = true;
    std::string WikipediaPageID_;
    std::string Articles_;

    // Image components of the non-empty setters, collected on first use.
    std::optional<std::vector<engine::Ref<engine::UiImage>>> imagesFront_;
    std::optional<std::vector<engine::Ref<engine::UiImage>>> imagesBack_;
    Geometry geometry_[2];
    int id_ = -1;
    engine::Vector2 NameMainPositionRelative_;
    engine::Ref<engine::Text> NameMainText_;
    engine::Ref<engine::Text> NameMainChildText_;
};

// The current language code, or the fallback before any was chosen.
std::string CurrentLanguage();

}  // namespace game

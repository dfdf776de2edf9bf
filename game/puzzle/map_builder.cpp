/*
 * Builds the piece nodes of a map from its data file. Awake starts Build, which loads the data,
 * clones one template per region and passes each clone through FillPiece and then LiftNames before
 * activating it. That order matters, because FillPiece looks up the name nodes as children of the
 * piece, while LiftNames may move them to roots shared by the whole map. FillPiece relies on data_
 * being loaded and converts map units to local coordinates with Scale_.
 */
#include "game/puzzle/map_builder.h"

#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/render/font.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/vector_shape.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_image.h"
#include "game/binding/setter_image.h"
#include "engine/platform/application.h"
#include "game/util/device_language.h"
#include "game/localize/localize_script.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"

namespace game {


void MapBuilder::Reflect(engine::Reflector& r) {
    r.Field("_MapFile", MapFile_);
    r.Field("PieceRoot", PieceRoot_);
    r.Field("PieceTemplate", PieceTemplate_);
    r.Field("_LayerRoots", LayerRoots_);
    r.Field("_NameMainRoot", NameMainRoot_);
    r.Field("_NameSubRoot", NameSubRoot_);
    r.Field("_Scale", Scale_);
    r.Field("_Density", Density_);
    r.Field("_Fill", Fill_);
    r.Field("_Outline", Outline_);
    r.Field("_OutlineWidth", OutlineWidth_);
    r.Field("_FontSize", FontSize_);
    r.Field("_SubFontSize", SubFontSize_);
    r.Field("_KanaFontSize", KanaFontSize_);
    r.Field("_NameColor", NameColor_);
    r.Field("_Font", Font_);
    r.Field("_LanguageFromDevice", LanguageFromDevice_);
}

void MapBuilder::SetPieceRoot(engine::Node* root) { PieceRoot_ = engine::Ref<engine::Node>(root); }
void MapBuilder::SetPieceTemplate(engine::Node* piece) { PieceTemplate_ = engine::Ref<engine::Node>(piece); }

void MapBuilder::Awake() {
    // Preview scenes run without the App, which otherwise applies the device's language.
    if (LanguageFromDevice_) {
        // This has to come before Build, since FillPiece reads the current language to choose
        // which name to show. An empty code leaves the language as it is.
        std::string_view code = DeviceLanguageCode(engine::Application::SystemLanguage());
        if (!code.empty()) LocalizeScript::SetLanguageCode(std::string(code));
    }
    // The flag prevents a second set of pieces when Build has already been called by the time
    // Awake runs.
    if (!MapFile_.empty() && !built_) Build();
}

namespace {

// With anchors and pivot all at the centre, the position is the offset from the parent's centre to
// the node's centre, and the size delta is the node's actual size.
engine::RectTransform* Place(engine::Node* node, engine::Vector2 position, engine::Vector2 size) {
    auto* rt = node->GetRectTransform();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// Labels are placed on nodes of zero size, so the text must overflow both ways to be seen.
// Raycasts are off so that a touch on a label reaches what lies beneath it.
engine::Text* AddText(engine::Node* node, const std::string& text, int size, engine::Color color,
                      const std::shared_ptr<engine::Font>& font) {
    auto* t = node->AddComponent<engine::Text>();
    if (font) t->SetFont(font);
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    t->SetRaycastTarget(false);
    return t;
}

}  // namespace

bool MapBuilder::Build() {
    // Set before loading, so a failed load also counts as built and Awake does not try again.
    built_ = true;
    try {
        auto path = engine::AssetDatabase::Default().Resolve(MapFile_);
        data_ = std::make_unique<MapData>(LoadMapData(path));
    } catch (const MapLoadError& e) {
        engine::Log::Error(e.what());
        return false;
    }
    engine::Node* root = PieceRoot_ ? PieceRoot_.Get() : GetNode();
    // Non-null just when no template was supplied; it marks the template that this method made and
    // must destroy at the end.
    engine::Node* own = PieceTemplate_ ? nullptr : DefaultTemplate();
    engine::Node* piece = own ? own : PieceTemplate_.Get();
    // A map of 1000 by 800 units at scale 0.5 makes this node 500 by 400.
    if (auto* rt = GetNode()->GetRectTransform()) rt->SetSizeDelta(data_->Size * Scale_);
    for (const auto& region : data_->Regions) {
        engine::Node* parent = root;
        if (!LayerRoots_.empty()) {
            // A layer number past the list goes to the last root: layer 5 with three roots uses
            // index 2. An empty entry falls back to the common root.
            const auto& layer = LayerRoots_[std::clamp<std::size_t>(region.Layer, 0, LayerRoots_.size() - 1)];
            if (layer) parent = layer.Get();
        }
        engine::Node* clone = engine::Instantiate(*piece, parent);
        clone->SetName(std::to_string(region.Id));
        FillPiece(clone, region);
        LiftNames(clone);
        // The built-in template is inactive, so its clones need switching on, which waits until
        // shape and names are in place.
        clone->SetActive(true);
    }
    // The map collects every piece under its root, inactive ones too: the builder's own
    // template must not stay there as a 48th piece.
    if (own) engine::Object::DestroyImmediate(own);
    return true;
}

engine::Node* MapBuilder::DefaultTemplate() {
    if (!Font_) Font_ = engine::AssetDatabase::Default().LoadFont(std::vector<std::string>{"Noto Sans CJK JP", "sans-serif"});
    engine::Node* piece = GetNode()->CreateChild("_PieceTemplate");
    // Inactive, so that the template itself is not shown while the pieces are made from it.
    piece->SetActive(false);
    engine::Node* image = piece->CreateChild("Image");
    image->AddComponent<engine::UiImage>();
    image->AddComponent<SetterImage>();
    auto names = [&](const char* name, bool main) {
        engine::Node* node = piece->CreateChild(name);
        node->AddComponent<LocalizeScript>();
        // Two languages are enough here: FillPiece copies the "en" child for others that the data
        // lists. "ja" is made separately because its main name carries an extra line for the
        // reading.
        for (const char* lang : {"en", "ja"}) {
            engine::Node* child = node->CreateChild(lang);
            AddText(child, "", main ? FontSize_ : SubFontSize_, NameColor_, Font_);
            if (main && std::string_view(lang) == "ja") {
                engine::Node* kana = child->CreateChild("_kana");
                // Local y points up, so the reading sits above the name: with a font size of 20 it
                // is 16 units higher.
                Place(kana, {0, FontSize_ * 0.8f}, {0, 0});
                AddText(kana, "", KanaFontSize_, NameColor_, Font_);
            }
        }
    };
    names("NameMainFront", true);
    names("NameMainBack", true);
    // Front and back labels get the same text at the same place, so one of them starts hidden.
    piece->Find("NameMainBack")->SetActive(false);
    names("NameSub", false);
    // References inside the template are remapped to each clone's own nodes.
    auto* presenter = piece->AddComponent<MapPiecePresenter>();
    presenter->SetNames(piece->Find("NameMainFront")->GetComponent<LocalizeScript>(),
                        piece->Find("NameMainBack")->GetComponent<LocalizeScript>(),
                        piece->Find("NameSub")->GetComponent<LocalizeScript>());
    // One image serves both sides, in line with FillPiece, which hands its setter the same sprite
    // twice.
    presenter->SetPieceImagesFront({engine::Ref<SetterImage>(image->GetComponent<SetterImage>())});
    presenter->SetPieceImagesBack({engine::Ref<SetterImage>(image->GetComponent<SetterImage>())});
    return piece;
}

// Moves the names out of the piece to their own roots, keeping them where they were on the map. A
// name whose root is not set stays in the piece. Afterwards piece->Find no longer reaches a moved
// name.
void MapBuilder::LiftNames(engine::Node* piece) {
    const engine::Vector2 at = piece->GetRectTransform()->AnchoredPosition();
    auto lift = [&](const char* name, engine::Node* root) {
        engine::Node* node = root ? piece->Find(name) : nullptr;
        if (!node) return;
        // Read before the parent changes, because the offset is relative to the piece. A piece at
        // (100, 50) with a label at (5, -3) puts the label at (105, 47), which assumes that the
        // new root shares the origin and scale of the piece's parent.
        const engine::Vector2 offset = node->GetRectTransform()->AnchoredPosition();
        node->SetParent(root);
        node->GetRectTransform()->SetAnchoredPosition(at + offset);
    };
    lift("NameMainFront", NameMainRoot_.Get());
    lift("NameMainBack", NameMainRoot_.Get());
    lift("NameSub", NameSubRoot_.Get());
}

void MapBuilder::FillPiece(engine::Node* piece, const MapRegion& region) {
    // Map units (y down, origin top-left) to the map node's local frame (y up, origin centre).
    const engine::Vector2 half = data_->Size * 0.5f;
    // On a 1000 by 800 map at scale 2, the point (600, 100) becomes (200, 600), and the top-left
    // corner (0, 0) becomes (-1000, 800).
    auto local = [&](engine::Vector2 p) { return engine::Vector2{(p.x - half.x) * Scale_, (half.y - p.y) * Scale_}; };
    const engine::Vector2 centre = region.Box.Center();
    Place(piece, local(centre), region.Box.Size() * Scale_);

    // The rings of all polygons go into one shape, so a region made of several islands is still a
    // single piece.
    std::vector<engine::VectorRing> rings;
    for (const auto& poly : region.Polygons)
        for (const auto& ring : poly.Rings) rings.push_back(ring);
    auto shape = std::make_shared<engine::VectorShape>(std::move(rings), region.Code);

    if (engine::Node* imageNode = piece->Find("Image")) {
        // A small region's image is padded to the map's minimum touch size, so that its box (the
        // piece's touch and drop area) stays playable; the drawing stays true to size.
        engine::Rect frame = shape->Bounds();
        const float min = data_->MinTouchSize;
        // Both sides are compared in map units, before scaling. With a minimum of 24, a frame of
        // 10 by 30 grows to 24 by 30 around the same centre.
        if (region.Small && (frame.width < min || frame.height < min)) {
            const engine::Vector2 c = frame.Center();
            const float w = std::max(frame.width, min), h = std::max(frame.height, min);
            frame = {c.x - w / 2, c.y - h / 2, w, h};
        }
        // The image is a child of the piece, so the piece's own centre is subtracted to get a
        // relative position.
        Place(imageNode, local(frame.Center()) - local(centre), frame.Size() * Scale_);
        if (!imageNode->GetComponent<engine::UiImage>()) imageNode->AddComponent<engine::UiImage>();
        auto* vector = imageNode->GetComponent<engine::VectorImage>();
        if (!vector) vector = imageNode->AddComponent<engine::VectorImage>();
        // Density_ goes into the drawing alone, while the node's size above uses Scale_, so
        // changing the density does not move or resize the piece. Passing the frame keeps the
        // drawing aligned with the padded box.
        vector->SetShape(shape, engine::VectorStyle{Fill_, Outline_, OutlineWidth_}, Scale_ * Density_, frame);
        if (auto* setter = imageNode->GetComponent<SetterImage>())
            setter->SetSprites({vector->BaseSprite(), vector->BaseSprite()});
    }

    if (auto* presenter = piece->GetComponent<MapPiecePresenter>()) {
        // Front and back get the same number, which LayerPresenter compares with its list indices
        // to choose the layers to dim.
        presenter->SetLayers(region.Layer, region.Layer);
        // Article titles of the map data, for languages whose page list has no id.
        std::string articles;
        // Gives text of the form "en:Title|ja:Title", or an empty string for a region without
        // articles.
        for (const auto& [lang, title] : region.Wikipedia)
            articles += (articles.empty() ? "" : "|") + lang + ":" + title;  // "|" is never in a title
        presenter->SetArticles(articles);
        // A map already set on the presenter is kept; otherwise one is looked for from the builder
        // upwards.
        if (!presenter->GetMap())
            if (auto* map = GetComponentInParent<MapPresenter>(true)) presenter->SetMap(map);
    }

    const engine::Vector2 label = local(region.Label) - local(centre);
    const std::string& current = LocalizeScript::LanguageCode();
    // A language that the map data does not list falls back to the default one, so that the labels
    // do not all end up hidden.
    const bool known = std::find(data_->Languages.begin(), data_->Languages.end(), current) != data_->Languages.end();
    const std::string& shown = known ? current : LocalizeScript::LanguageCodeDefault;
    auto names = [&](const char* nodeName, bool main, engine::Vector2 offset) {
        engine::Node* node = piece->Find(nodeName);
        if (!node) return;
        Place(node, label + offset, {0, 0});
        engine::Node* english = node->Find("en");
        for (const auto& lang : data_->Languages) {
            engine::Node* child = node->Find(lang);
            // The copy takes over the style of the English label, and its text is replaced below.
            // With neither a child for the language nor an English one, the language is skipped.
            if (!child && english) child = engine::Instantiate(*english, node), child->SetName(lang);
            if (!child) continue;
            const MapNames& n = region.NamesIn(lang);
            if (auto* text = child->GetComponent<engine::Text>()) text->SetText(main ? n.Main : n.Sub);
            if (engine::Node* kana = child->Find("_kana"))
                if (auto* text = kana->GetComponent<engine::Text>()) text->SetText(main ? n.Reading : "");
            // Children for the other languages are filled too but stay hidden.
            child->SetActive(lang == shown);
        }
    };
    names("NameMainFront", true, {0, 0});
    names("NameMainBack", true, {0, 0});
    // The minor name goes below the main one: with a font size of 20 it is 18 units lower.
    names("NameSub", false, {0, -FontSize_ * 0.9f});
}

}  // namespace game

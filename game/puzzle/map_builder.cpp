#include "game/puzzle/map_builder.h"

#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/render/font.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/vector_shape.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_image.h"
#include "game/binding/setter_image.h"
#include "engine/platform/application.h"
#include "game/localize/device_language.h"
#include "game/localize/localize_script.h"

namespace game {


void MapBuilder::Reflect(engine::Reflector& r) {
    r.Field("_MapFile", MapFile_);
    r.Field("PieceRoot", PieceRoot_);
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

void MapBuilder::Awake() {
    // Preview scenes run without the App, which otherwise applies the device's language.
    if (LanguageFromDevice_) {
        std::string_view code = DeviceLanguageCode(engine::Application::SystemLanguage());
        if (!code.empty()) LocalizeScript::SetLanguageCode(std::string(code));
    }
    if (!MapFile_.empty() && !built_) Build();
}

namespace {

engine::RectTransform* Place(engine::Node* node, engine::Vector2 position, engine::Vector2 size) {
    auto* rt = node->GetRectTransform();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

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
    built_ = true;
    try {
        auto path = engine::AssetDatabase::Default().Resolve(MapFile_);
        data_ = std::make_unique<MapData>(LoadMapData(path));
    } catch (const MapLoadError& e) {
        engine::Log::Error(e.what());
        return false;
    }
    if (!Font_) Font_ = engine::AssetDatabase::Default().LoadFont(std::vector<std::string>{"Noto Sans CJK JP", "sans-serif"});
    engine::Node* root = PieceRoot_ ? PieceRoot_.Get() : GetNode();
    if (auto* rt = GetNode()->GetRectTransform()) rt->SetSizeDelta(data_->Size * Scale_);
    for (const auto& region : data_->Regions) BuildPiece(root, region);
    return true;
}

void MapBuilder::BuildPiece(engine::Node* root, const MapRegion& region) {
    // Map units (y down, origin top-left) to the map node's local frame (y up, origin centre).
    const engine::Vector2 half = data_->Size * 0.5f;
    auto local = [&](engine::Vector2 p) { return engine::Vector2{(p.x - half.x) * Scale_, (half.y - p.y) * Scale_}; };

    engine::Node* piece = root->CreateChild(std::to_string(region.Id));
    const engine::Vector2 centre = region.Box.Center();
    Place(piece, local(centre), region.Box.Size() * Scale_);

    std::vector<engine::VectorRing> rings;
    for (const auto& poly : region.Polygons)
        for (const auto& ring : poly.Rings) rings.push_back(ring);
    auto shape = std::make_shared<engine::VectorShape>(std::move(rings), region.Code);

    // A small region's image is padded to the map's minimum touch size, so that its box (the
    // piece's touch and drop area) stays playable; the drawing stays true to size.
    engine::Rect frame = shape->Bounds();
    const float min = data_->MinTouchSize;
    if (region.Small && (frame.width < min || frame.height < min)) {
        const engine::Vector2 c = frame.Center();
        const float w = std::max(frame.width, min), h = std::max(frame.height, min);
        frame = {c.x - w / 2, c.y - h / 2, w, h};
    }
    engine::Node* imageNode = piece->CreateChild("Image");
    Place(imageNode, local(frame.Center()) - local(centre), frame.Size() * Scale_);
    imageNode->AddComponent<engine::UiImage>();
    auto* vector = imageNode->AddComponent<engine::VectorImage>();
    engine::VectorStyle style{Fill_, Outline_, OutlineWidth_};
    vector->SetShape(shape, style, Scale_ * Density_, frame);
    auto* setter = imageNode->AddComponent<SetterImage>();
    setter->Sprites() = {vector->BaseSprite(), vector->BaseSprite()};

    const engine::Vector2 label = local(region.Label) - local(centre);
    auto names = [&](const char* nodeName, bool main) {
        engine::Node* node = piece->CreateChild(nodeName);
        Place(node, label + engine::Vector2{0, main ? 0.0f : -FontSize_ * 0.9f}, {0, 0});
        node->AddComponent<LocalizeScript>();
        const std::string& current = LocalizeScript::LanguageCode();
        bool known = std::find(data_->Languages.begin(), data_->Languages.end(), current) != data_->Languages.end();
        for (const auto& lang : data_->Languages) {
            const MapNames& n = region.NamesIn(lang);
            engine::Node* child = node->CreateChild(lang);
            Place(child, {0, 0}, {0, 0});
            child->SetActive(lang == (known ? current : LocalizeScript::LanguageCodeDefault));
            AddText(child, main ? n.Main : n.Sub, main ? FontSize_ : SubFontSize_, NameColor_, Font_);
            if (main && !n.Reading.empty()) {
                engine::Node* kana = child->CreateChild("_kana");
                Place(kana, {0, FontSize_ * 0.8f}, {0, 0});
                AddText(kana, n.Reading, KanaFontSize_, NameColor_, Font_);
            }
        }
        return node;
    };
    engine::Node* front = names("NameMainFront", true);
    engine::Node* back = names("NameMainBack", true);
    back->SetActive(false);
    engine::Node* sub = names("NameSub", false);

    // On a playable map (one with a MapPresenter) every region becomes a game piece.
    if (auto* map = GetComponent<MapPresenter>()) {
        auto* presenter = piece->AddComponent<MapPiecePresenter>();
        presenter->SetMap(map);
        presenter->SetLayers(region.Layer, region.Layer);
        presenter->GetPieceImagesFront().push_back(setter);
        presenter->SetNames(front->GetComponent<LocalizeScript>(), back->GetComponent<LocalizeScript>(),
                            sub->GetComponent<LocalizeScript>());
        std::string articles;
        for (const auto& [lang, title] : region.Wikipedia)
            articles += (articles.empty() ? "" : ",") + lang + ":" + title;
        presenter->SetArticles(articles);
    }
}

}  // namespace game

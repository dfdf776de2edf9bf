#pragma once
// One colour scheme of a map, and the generic child mark shown on stock and dragged pieces.

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/scene/sprite.h"

namespace game {

struct MapColor {
    engine::Color PieceOn = engine::Color::White();
    engine::Color PieceOff = engine::Color::White();
    engine::Color BaseGame = engine::Color::White();
    engine::Color BaseStudy = engine::Color::White();
    engine::Color BaseOther = engine::Color::White();
    engine::Color BackGround = engine::Color::White();
    engine::Color ChildPieceOn = engine::Color::White();
    engine::Color ChildPieceOff = engine::Color::White();
    engine::Color StockChildPiece = engine::Color::White();

    void Reflect(engine::Reflector& r) {
        r.Field("PieceOn", PieceOn);
        r.Field("PieceOff", PieceOff);
        r.Field("BaseGame", BaseGame);
        r.Field("BaseStudy", BaseStudy);
        r.Field("BaseOther", BaseOther);
        r.Field("BackGround", BackGround);
        r.Field("ChildPieceOn", ChildPieceOn);
        r.Field("ChildPieceOff", ChildPieceOff);
        r.Field("StockChildPiece", StockChildPiece);
    }
};

// The generic child mark: a zero Size means the sprite's own pixel size.
struct PieceChild {
    std::shared_ptr<engine::Sprite> Sprite;
    engine::Vector2 Size;
    bool Visible = false;

    void Reflect(engine::Reflector& r) {
        r.Field("Sprite", Sprite);
        r.Field("Size", Size);
        r.Field("Visible", Visible);
    }
};

}  // namespace game

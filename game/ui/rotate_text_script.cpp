/*
 * ModifyMesh takes the vertices six at a time, finds each glyph's centre from two opposite corners
 * and rewrites the positions around it, with z set to 0. The setters mark the graphic dirty only
 * when the value really changes, so repeating a value causes no rebuild.
 */
#include "game/ui/rotate_text_script.h"

namespace game {
namespace {

constexpr std::size_t kPerGlyph = 6;

engine::Vector2 Centre(const engine::UiVertex* glyph) {
    return {(glyph[0].position.x + glyph[3].position.x) * 0.5f,
            (glyph[0].position.y + glyph[3].position.y) * 0.5f};
}

}  // namespace

void RotateTextScript::Reflect(engine::Reflector& r) {
    MeshEffect::Reflect(r);
    // "type" names the component in scene files, so the field goes by "Type".
    r.Field("Type", type_);
    r.Field("AlignToFirst", AlignToFirst_);
}

void RotateTextScript::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    SetGraphicDirty();
}

void RotateTextScript::SetAlignToFirst(bool value) {
    if (AlignToFirst_ == value) return;
    AlignToFirst_ = value;
    SetGraphicDirty();
}

void RotateTextScript::ModifyMesh(std::vector<engine::UiVertex>& vertices) {
    const std::size_t glyphs = vertices.size() / kPerGlyph;
    if (glyphs == 0) return;
    if (type_ == Type::Vertically) {
        const float line = Centre(vertices.data()).y;
        for (std::size_t g = 0; g < glyphs; ++g) {
            engine::UiVertex* glyph = vertices.data() + g * kPerGlyph;
            // Read before the inner loop, because that loop overwrites the corners the centre is
            // computed from.
            const engine::Vector2 c = Centre(glyph);
            const float shift = AlignToFirst_ ? line - c.y : 0;
            for (std::size_t i = 0; i < kPerGlyph; ++i) {
                engine::Vector3& p = glyph[i].position;
                const float dx = p.x - c.x, dy = p.y - c.y;
                // About a centre of (10, 5), a vertex at (12, 6) has dx 2 and dy 1 and lands on
                // (9, 7). The shift then moves the whole glyph to the first one's height.
                p = {c.x - dy, c.y + dx + shift, 0};
            }
        }
    } else {
        for (std::size_t g = 0; g < glyphs; ++g) {
            engine::UiVertex* glyph = vertices.data() + g * kPerGlyph;
            const float cx = Centre(glyph).x;
            for (std::size_t i = 0; i < kPerGlyph; ++i) {
                engine::Vector3& p = glyph[i].position;
                // With a centre at 10, an x of 7 becomes 13.
                p = {2 * cx - p.x, p.y, 0};
            }
        }
    }
}

}  // namespace game

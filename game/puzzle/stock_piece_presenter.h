#pragma once
// One piece in the tray: a copy of its region's look (images fitted to the slot, the name and
// its reading) that reports when the player picks it. In play a press picks it at once (the
// drag starts); in a study stage a click, or a flick of more than 64 pixels within 0.3 seconds
// (up to raise it, down to lower it), picks it, so the row can still be scrolled sideways.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "rx/subject.h"
#include "tween/tween.h"

namespace game {

class MapPiecePresenter;

class StockPiecePresenter : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerClickHandler {
    ENGINE_COMPONENT(StockPiecePresenter)

  public:
    // Pixels of flick and seconds after the press within which a study pick is made.
    static constexpr float kStudyFlickPixels = 64;
    static constexpr float kStudyFlickSeconds = 0.3f;
    // Height a raised piece rises.
    static constexpr float kUpHeight = 16;

    ~StockPiecePresenter() override;
    void Reflect(engine::Reflector& r) override;

    // `onSelected` receives the picks; it must outlive the piece (the stock's pick stream).
    void Initialize(MapPiecePresenter* mapPiece, rx::Subject<StockPiecePresenter*>* onSelected,
                    bool visibleName, bool studyMode, float imageScale, int fontSize,
                    engine::Vector2 position);

    MapPiecePresenter* GetMapPiece() const;
    bool IsUp() const { return UpState_; }
    bool StudyMode() const { return StudyMode_; }
    bool VisibleName() const;
    engine::Vector2 AnchoredPosition() const;
    engine::Vector2 Size() const;
    engine::Vector2 Position() const { return Position_; }
    int EventPointerID() const { return EventPointerID_; }
    void SetEventPointerID(int id) { EventPointerID_ = id; }

    void Up();
    void Down();
    void Show();
    void Hide();
    void Remove();
    void MovePosition(engine::Vector2 delta);
    void SetSide(bool back);
    void SetVisibleImageChild(bool visible);

    engine::UiImage* PieceImage() const { return PieceImage_.Get(); }
    engine::UiImage* PieceImageChild() const { return PieceImageChild_.Get(); }
    engine::Node* PieceFront() const { return PieceFront_.Get(); }
    engine::Node* PieceBack() const { return PieceBack_.Get(); }
    engine::Text* PieceName() const { return PieceName_.Get(); }
    engine::Text* PieceNameChild() const { return PieceNameChild_.Get(); }
    engine::CanvasGroup* CanvasGroup() const { return CanvasGroup_.Get(); }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

    // The image slots under a side's holder, inactive ones included.
    static std::vector<engine::UiImage*> Slots(engine::Node* holder);
    // The uniform scale at which a holder's active slots fit in `frame`, `imageScale` when
    // they already fit at it. With `minFill` above 0, images that would cover less than that
    // share of the frame (on their longer side) grow until they cover it, so that specks of a
    // world map stay visible in the tray.
    static float FitScale(engine::Node* holder, engine::Vector2 frame, float imageScale, float minFill = 0);
    // Slots filled by CopyImages and shown `scale` times larger: vector regions get sprites of
    // their own shape (without a speck's touch padding) drawn at that size, since a magnified
    // sprite would blur. A slot's size becomes its shape's; at scale 1 unpadded slots are kept.
    static void Resharpen(const std::vector<engine::UiImage*>& slots, MapPiecePresenter& mapPiece, bool back,
                          float scale);
    float MinFill() const { return MinFill_; }
    void SetMinFill(float share) { MinFill_ = share; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void Report(int pointerId);
    void TweenY(float y, float duration);
    void SetColor(bool on);

    engine::Ref<engine::UiImage> PieceImage_;
    engine::Ref<engine::UiImage> PieceImageChild_;
    engine::Ref<engine::Node> PieceFront_;
    engine::Ref<engine::Node> PieceBack_;
    engine::Ref<engine::Text> PieceName_;
    engine::Ref<engine::Text> PieceNameChild_;
    engine::Ref<engine::CanvasGroup> CanvasGroup_;
    float MinFill_ = 0;

    rx::Subject<StockPiecePresenter*>* OnSelected_ = nullptr;
    engine::Ref<MapPiecePresenter> MapPiece_;
    bool StudyMode_ = false;
    bool UpState_ = false;
    engine::Vector2 Position_;
    int EventPointerID_ = 0;

    // A study press being watched for a flick.
    bool watching_ = false;
    bool reportedThisPress_ = false;
    int watchPointer_ = 0;
    double watchStart_ = 0;
    engine::Vector2 pressPosition_;
    tween::Tween moveTween_;
};

}  // namespace game

/*
 * Holds a stage's settings as plain data and derives its stars, times and unlock state from them
 * on demand. Nothing derived is cached, so BestStar or LatestTime follow a new record at once. The
 * settings come from Reflect, or in part from Configure and the setters, and a play then goes
 * through InitializeMap, InitializeStock and SetClearTime, with SendWorldRanking as a last step if
 * wanted.
 */
#pragma once
// One playable stage: which map and pieces it uses, how the map is framed, how the stock is
// ordered and divided into tabs, study or timed, star times, coins, the unlock rule, and the
// stage's local ranking records. The node's name is the stage's name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "game/binding/setter_base.h"
#include "game/localize/localize_script.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/map_color_list.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_presenter.h"
#include "game/records/ranking_local_script.h"

namespace game {

class StageScript : public engine::Component {
    ENGINE_COMPONENT(StageScript)

  public:
    // Used for turning times into scores and scores into times; both directions need the same
    // limit for a time to survive the round trip.
    static constexpr float kTimeLimit = 3600.0f;
    static constexpr int kRankingMax = 10;

    StageScript();
    ~StageScript() override;
    void Reflect(engine::Reflector& r) override;

    const std::string& StageName() const;
    // The constructor creates the ranking, so the reference holds for as long as the stage lives.
    RankingLocalScript& Ranking() { return *Ranking_; }
    const RankingLocalScript& Ranking() const { return *Ranking_; }
    MapPresenter* GetMap() const { return Map_.Get(); }
    std::int32_t GetNumber() const { return Number_; }

    std::int32_t BestScore() const;
    float BestTime() const;
    int BestStar() const { return TimeToStar(BestTime()); }
    float LatestTime() const;
    int LatestStar() const { return TimeToStar(LatestTime()); }
    int LatestRank() const { return Ranking_->LatestInsertedRank(); }
    engine::DateTime LatestDate() const { return Ranking_->LatestInsertedData().Timestamp; }

    int TimeToStar(float time) const;
    float GetStarTime(int i) const;
    std::int32_t Coin() const { return Coin_; }
    // Twice the stage's coins, so the default of 5 pays 10.
    std::int32_t CoinReward() const { return 2 * Coin_; }
    bool IsStudy() const { return Study_; }
    // True without an UnlockStage, inside an unlock loop, or once that stage's BestStar reaches
    // UnlockStar. With the default UnlockStar of 0, the condition is met from the start.
    bool IsUnlocked() const;

    bool DisableWeeklyRanking() const { return DisableWeeklyRanking_; }
    std::int32_t RankingValueType() const { return RankingValueType_; }
    bool EnableButtonNameMain() const { return EnableButtonNameMain_; }
    bool EnableButtonNameSub() const { return EnableButtonNameSub_; }
    bool EnableButtonPieceChild() const { return EnableButtonPieceChild_; }
    bool InitialStateNameMain() const { return InitialStateNameMain_; }
    bool InitialStateNameSub() const { return InitialStateNameSub_; }
    bool InitialStatePieceChild() const { return InitialStatePieceChild_; }
    std::string GetDisplayName() const;
    std::string GetDisplayName(const std::string& lang) const;

    // Call it before InitializeStock, which reads the pieces enabled here.
    void InitializeMap();
    void InitializeDragPiece(DragPiece* drag_piece);
    void InitializeStock(StockPresenter* stock);

    // Ignored on a study stage.
    void SetClearTime(float time);
    // With no latest result the callback gets false before this call returns, so it must be ready
    // to run at once.
    void SendWorldRanking(std::function<void(bool)> callback);
    void SendWorldRanking(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                          std::function<void(bool)> callback);

    // Both ends of a range are inclusive indexes into the list of valid pieces, not piece ids.
    std::vector<StockPresenter::TabData> GetTabData() const;
    std::vector<int> GetValidPieceId() const;
    // A shuffled stage gives a new order on each call, so fetch the list once and keep it.
    std::vector<MapPiecePresenter*> GetMapPiecesForStock() const;

    // Configuration from code (tests, tools).
    struct Settings {
        // A negative value leaves that side open.
        std::int32_t pieceFirst = -1, pieceLast = -1;
        std::vector<std::int32_t> pieceExclude = {};
        bool shuffle = false, study = false, reverse = false;
        float star1 = 0, star2 = 0, star3 = 0;
        std::int32_t coin = 5;
        StageScript* unlockStage = nullptr;
        std::int32_t unlockStar = 0;
    };
    void Configure(const Settings& s);
    void SetMap(MapPresenter* map) { Map_ = map; }
    void SetStockTabRoot(engine::Transform* root) { StockTabRoot_ = root; }
    void SetDisplayName(LocalizeScript* name) { DisplayName_ = name; }
    StageScript* UnlockStage() const { return UnlockStage_.Get(); }
    std::int32_t UnlockStar() const { return UnlockStar_; }

    // The stages reachable through UnlockStage from this one loop back to it (a scene error).
    bool HasUnlockCycle() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    // May be unset, as on a stage that only names a ranking; the methods that use the map return
    // early then.
    engine::Ref<MapPresenter> Map_;
    engine::Vector2 MapCenter_{0, 0};
    engine::Vector2 MapSize_{0, 0};
    engine::Vector2 InitialPosition_{0, 0};
    float InitialScale_ = 1;
    bool VisibleBaseMap_ = false;
    bool VisiblePiece_ = false;
    bool VisibleName_ = false;
    std::int32_t DragPieceHitTest_ = 0;
    std::int32_t PieceFirst_ = -1;
    std::int32_t PieceLast_ = -1;
    std::vector<std::int32_t> PieceExclude_;
    bool Shuffle_ = false;
    bool Study_ = false;
    bool Reverse_ = false;
    engine::Ref<MapColorList> OverrideColorList_;
    std::int32_t SetterIndex_ = 0;
    std::vector<engine::Ref<SetterBase>> Setters_;
    bool DisableWeeklyRanking_ = false;
    std::int32_t Number_ = 0;
    engine::Ref<LocalizeScript> DisplayName_;
    std::int32_t RankingValueType_ = 0;
    bool EnableButtonNameMain_ = false;
    bool EnableButtonNameSub_ = false;
    bool EnableButtonPieceChild_ = false;
    bool InitialStateNameMain_ = false;
    bool InitialStateNameSub_ = false;
    bool InitialStatePieceChild_ = false;
    // Labels below this node, named by the id of a piece, become the stock's tabs.
    engine::Ref<engine::Transform> StockTabRoot_;
    float StockImageScale_ = 1;
    std::int32_t StockFontSize_ = 20;
    // A time has to be below the limit to earn the star, and Star1_ is the loosest of the three.
    // Left at 0, a limit is never met, since only times above zero count.
    float Star1_ = 0;
    float Star2_ = 0;
    float Star3_ = 0;
    std::int32_t Coin_ = 5;
    engine::Ref<StageScript> UnlockStage_;
    std::int32_t UnlockStar_ = 0;

    // Start fills it from disk, except on a study stage.
    std::unique_ptr<RankingLocalScript> Ranking_;
};

}  // namespace game

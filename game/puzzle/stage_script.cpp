/*
 * Turns a stage's settings into a playable set-up and keeps its times. Awake checks the data and
 * Start loads the local records; after that InitializeMap has to run before InitializeStock,
 * because the stock is built from the pieces the map has enabled. A finished play enters through
 * SetClearTime, which stores a score in Ranking_, and the best and latest times, the stars and the
 * world ranking entry are all worked out from there.
 */
#include "game/puzzle/stage_script.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base_static.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/records/ranking_velmora.h"

namespace game {

StageScript::StageScript() : Ranking_(std::make_unique<RankingLocalScript>()) {}
StageScript::~StageScript() = default;

void StageScript::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Map", Map_);
    r.Field("MapCenter", MapCenter_);
    r.Field("MapSize", MapSize_);
    r.Field("InitialPosition", InitialPosition_);
    r.Field("InitialScale", InitialScale_);
    r.Field("VisibleBaseMap", VisibleBaseMap_);
    r.Field("VisiblePiece", VisiblePiece_);
    r.Field("VisibleName", VisibleName_);
    r.Field("DragPieceHitTest", DragPieceHitTest_);
    r.Field("PieceFirst", PieceFirst_);
    r.Field("PieceLast", PieceLast_);
    r.Field("PieceExclude", PieceExclude_);
    r.Field("Shuffle", Shuffle_);
    r.Field("Study", Study_);
    r.Field("Reverse", Reverse_);
    r.Field("OverrideColorList", OverrideColorList_);
    r.Field("SetterIndex", SetterIndex_);
    r.Field("Setters", Setters_);
    r.Field("_DisableWeeklyRanking", DisableWeeklyRanking_);
    r.Field("Number", Number_);
    r.Field("DisplayName", DisplayName_);
    r.Field("_RankingValueType", RankingValueType_);
    r.Field("_EnableButtonNameMain", EnableButtonNameMain_);
    r.Field("_EnableButtonNameSub", EnableButtonNameSub_);
    r.Field("_EnableButtonPieceChild", EnableButtonPieceChild_);
    r.Field("_InitialStateNameMain", InitialStateNameMain_);
    r.Field("_InitialStateNameSub", InitialStateNameSub_);
    r.Field("_InitialStatePieceChild", InitialStatePieceChild_);
    r.Field("StockTabRoot", StockTabRoot_);
    r.Field("_StockImageScale", StockImageScale_);
    r.Field("_StockFontSize", StockFontSize_);
    r.Field("Star1", Star1_);
    r.Field("Star2", Star2_);
    r.Field("Star3", Star3_);
    r.Field("_Coin", Coin_);
    r.Field("UnlockStage", UnlockStage_);
    r.Field("UnlockStar", UnlockStar_);
}

// Awake is what sorts the star times, so values set after it must already satisfy star3 <= star2
// <= star1.
void StageScript::Configure(const Settings& s) {
    PieceFirst_ = s.pieceFirst;
    PieceLast_ = s.pieceLast;
    PieceExclude_ = s.pieceExclude;
    Shuffle_ = s.shuffle;
    Study_ = s.study;
    Reverse_ = s.reverse;
    Star1_ = s.star1;
    Star2_ = s.star2;
    Star3_ = s.star3;
    Coin_ = s.coin;
    UnlockStage_ = s.unlockStage;
    UnlockStar_ = s.unlockStar;
}

const std::string& StageScript::StageName() const { return GetNode()->Name(); }

void StageScript::Awake() {
    // Stage data is checked once, before anyone reads the stars or the unlock rule.
    // A totals stage (value type 1) only names an online ranking: it has no map.
    if (!Map_ && RankingValueType_ == 0) engine::Log::Error("Stage \"" + StageName() + "\": no map; it cannot be played");
    if (!(Star3_ <= Star2_ && Star2_ <= Star1_)) {
        engine::Log::Error("Stage \"" + StageName() +
                           "\": star times out of order (Star3 <= Star2 <= Star1); sorted");
        // TimeToStar tests the smallest limit first, so limits in the wrong order would make some
        // star counts unreachable. Star1 30, Star2 60, Star3 90 become Star1 90, Star2 60, Star3
        // 30.
        float stars[3] = {Star3_, Star2_, Star1_};
        std::sort(std::begin(stars), std::end(stars));
        Star3_ = stars[0];
        Star2_ = stars[1];
        Star1_ = stars[2];
    }
    if (HasUnlockCycle())
        engine::Log::Error("Stage \"" + StageName() +
                           "\": its unlock chain loops back to it; it is unlocked");
}

void StageScript::Start() {
    // A study stage keeps no records: nothing is loaded here, and SetClearTime stores nothing.
    if (Study_) return;
    // The record file takes the node's name, so renaming the node makes the stage look for another
    // file.
    Ranking_->Load(engine::Application::DataDirectory(), StageName() + ".rnk", kRankingMax, true);
}

// Relies on the ranking keeping its best record at index 0. An empty ranking gives score 0, which
// BestTime converts like any other score.
std::int32_t StageScript::BestScore() const {
    return Ranking_->Count() > 0 ? Ranking_->Get(0).v0 : 0;
}

float StageScript::BestTime() const { return RankingLocalScript::ScoreToTime(BestScore(), kTimeLimit); }

float StageScript::LatestTime() const {
    return RankingLocalScript::ScoreToTime(Ranking_->LatestInsertedData().v0, kTimeLimit);
}

// The limits are exclusive. With Star1 90, Star2 60 and Star3 30, a time of 29.9 earns three
// stars, exactly 30 earns two, and 90 earns none. Zero and negative times count as no result.
int StageScript::TimeToStar(float time) const {
    if (!(time > 0)) return 0;  // also not a number
    if (time < Star3_) return 3;
    if (time < Star2_) return 2;
    if (time < Star1_) return 1;
    return 0;
}

// The index is the star count minus one, so 2 gives the limit for three stars.
float StageScript::GetStarTime(int i) const {
    switch (i) {
        case 0: return Star1_;
        case 1: return Star2_;
        case 2: return Star3_;
        default: return 0;
    }
}

// Follows the unlock links until they end, come back here or repeat. With A waiting for B, B for C
// and C for B, asking A gives false, because the second visit to B fails the insert, while asking
// B gives true. Without the set, the walk from A would not end.
bool StageScript::HasUnlockCycle() const {
    std::set<const StageScript*> seen{this};
    for (const StageScript* s = UnlockStage_.Get(); s; s = s->UnlockStage_.Get()) {
        if (s == this) return true;
        if (!seen.insert(s).second) return false;  // a loop further on, not through this one
    }
    return false;
}

bool StageScript::IsUnlocked() const {
    if (!UnlockStage_) return true;
    // Stages that wait for each other could never be opened by playing, so a stage inside a loop
    // counts as open.
    if (HasUnlockCycle()) return true;
    return UnlockStage_->BestStar() >= UnlockStar_;
}

std::string StageScript::GetDisplayName() const {
    // Before a language is chosen the shown variant is the name.
    if (LocalizeScript::LanguageCode().empty() && DisplayName_)
        if (auto* text = DisplayName_->GetChildComponent<engine::Text>()) return text->GetText();
    return GetDisplayName(LocalizeScript::LanguageCode());
}

// Gives an empty string when no text is found for the language; it does not fall back to another
// one.
std::string StageScript::GetDisplayName(const std::string& lang) const {
    if (!DisplayName_) return {};
    if (auto* text = DisplayName_->GetChildComponent<engine::Text>(lang)) return text->GetText();
    return {};
}

// Ids come in the map's own order. A negative bound is open, and both bounds are inclusive: on a
// map with ids 1 to 8, first 3, last 6 and exclude {5} give 3, 4 and 6.
std::vector<int> StageScript::GetValidPieceId() const {
    std::vector<int> ids;
    if (!Map_) return ids;
    for (const auto& piece : Map_->Pieces()) {
        if (!piece) continue;
        const int id = piece->ID();
        if (PieceFirst_ >= 0 && id < PieceFirst_) continue;
        if (PieceLast_ >= 0 && id > PieceLast_) continue;
        if (std::find(PieceExclude_.begin(), PieceExclude_.end(), id) != PieceExclude_.end()) continue;
        ids.push_back(id);
    }
    return ids;
}

void StageScript::InitializeMap() {
    if (!Map_) return;
    if (OverrideColorList_) Map_->OverrideColorList(OverrideColorList_.Get());
    Map_->SetActiveExclusive();
    // GetMapPiecesForStock later reads this selection back from the map.
    Map_->EnablePieces(GetValidPieceId());
    Map_->Reset(VisibleBaseMap_, VisiblePiece_, false, Study_);
    Map_->SetPositionAndScale(MapCenter_, MapSize_, InitialPosition_, InitialScale_);
    Map_->SetColor(Study_);
    SetterBaseStatic::Set(Setters_, SetterIndex_);
}

void StageScript::InitializeDragPiece(DragPiece* drag_piece) {
    if (drag_piece) drag_piece->SelectHitTestParam(DragPieceHitTest_);
}

std::vector<MapPiecePresenter*> StageScript::GetMapPiecesForStock() const {
    std::vector<MapPiecePresenter*> pieces;
    if (!Map_) return pieces;
    pieces = Map_->GetEnabledPieces();
    if (Shuffle_) {
        // A fresh 128-bit key per piece: a uniform shuffle, new on every play.
        std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, MapPiecePresenter*>> keyed;
        for (MapPiecePresenter* p : pieces)
            keyed.push_back({{engine::Random::NextU64(), engine::Random::NextU64()}, p});
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) pieces[i] = keyed[i].second;
    } else {
        // An unshuffled stock runs by ascending id, and pieces with equal ids keep the map's
        // order.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](MapPiecePresenter* a, MapPiecePresenter* b) { return a->ID() < b->ID(); });
    }
    // Reversing comes last, on the finished order; GetTabData mirrors its ranges under the same
    // flag.
    if (Reverse_) std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

void StageScript::InitializeStock(StockPresenter* stock) {
    if (!stock) return;
    stock->SetPieces(GetMapPiecesForStock(), VisibleName_, Study_, StockImageScale_, StockFontSize_);
    stock->SetTabs(GetTabData());
}

// Builds the tabs from the labels under StockTabRoot_. A label's node name is the id of the first
// piece in its tab, and the tab ends just before the next tab's first piece, so labels must stand
// in the tree in the order of their pieces.
std::vector<StockPresenter::TabData> StageScript::GetTabData() const {
    std::vector<StockPresenter::TabData> tabs;
    if (!StockTabRoot_) return tabs;
    const std::vector<int> valid = GetValidPieceId();
    const std::string& lang = LocalizeScript::LanguageCode();
    std::vector<LocalizeScript*> scripts;
    // Depth first over the root and its active descendants.
    std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
        for (LocalizeScript* s : node->GetComponents<LocalizeScript>()) scripts.push_back(s);
        for (std::size_t i = 0; i < node->ChildCount(); ++i) {
            engine::Node* child = node->GetChild(i);
            if (child->ActiveSelf()) visit(child);
        }
    };
    // The root is visited even when it is inactive; only its descendants are tested.
    visit(StockTabRoot_->GetNode());
    for (LocalizeScript* script : scripts) {
        auto* text = script->GetChildComponent<engine::Text>(lang);
        if (!text) continue;
        const std::string& name = script->GetNode()->Name();
        // Accepting digits only leaves stoi one way to fail, a number too large for an int, which
        // the catch below skips.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int id = 0;
        try {
            id = std::stoi(name);
        } catch (const std::exception&) {
            continue;
        }
        const auto at = std::find(valid.begin(), valid.end(), id);
        // A tab whose first piece is not in this stage is dropped, and its other pieces fall to
        // the tab before it, if there is one.
        if (at == valid.end()) continue;
        tabs.push_back({text->GetText(), text->FontSize(), static_cast<int>(at - valid.begin()), 0});
    }
    const int n = static_cast<int>(valid.size());
    // With 10 valid pieces and tabs starting at 0, 4 and 7, the ranges become 0 to 3, 4 to 6 and 7
    // to 9.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        tabs[i].PieceIndexLast = i + 1 < tabs.size() ? tabs[i + 1].PieceIndexFirst - 1 : n - 1;
    // Mirrors both the tab order and each range. With 10 pieces, 0 to 3, 4 to 6 and 7 to 9 turn
    // into 0 to 2, 3 to 5 and 6 to 9.
    if (Reverse_) {
        std::reverse(tabs.begin(), tabs.end());
        for (auto& tab : tabs) {
            // Kept aside because PieceIndexFirst is overwritten before the new last index is
            // worked out from it.
            const int first = tab.PieceIndexFirst;
            tab.PieceIndexFirst = n - 1 - tab.PieceIndexLast;
            tab.PieceIndexLast = n - 1 - first;
        }
    }
    return tabs;
}

void StageScript::SetClearTime(float time) {
    if (Study_) return;
    const std::int32_t score = RankingLocalScript::TimeToScore(time, kTimeLimit);
    // Cut off and not rounded: 12.345 seconds is stored as 1234. The multiplication is done in
    // double to lose less precision.
    const auto hundredths = static_cast<std::int32_t>(std::trunc(static_cast<double>(time) * 100.0));
    Ranking_->Insert(score, hundredths, 0, 0, true, true);
}

void StageScript::SendWorldRanking(std::function<void(bool)> callback) {
    // Reads the record inserted last, so SetClearTime has to come before this call.
    const float latest = LatestTime();
    if (!(latest > 0) || Ranking_->LatestInsertedData().v0 == 0) {
        // Nothing to send is a failed send, so a waiting screen does not wait for ever.
        if (callback) callback(false);
        return;
    }
    // The score is worked out again from the time, and the hundredths are cut off just as in
    // SetClearTime.
    SendWorldRanking(RankingLocalScript::TimeToScore(latest, kTimeLimit),
                     static_cast<std::int32_t>(std::trunc(static_cast<double>(latest) * 100.0)), 0, 0,
                     std::move(callback));
}

// Sends the given values as they are, without looking at the local ranking, so a caller can send
// results that were not stored there.
void StageScript::SendWorldRanking(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                   std::function<void(bool)> callback) {
    RankingVelmora::SendScore(Number_, v0, v1, v2, v3, DisableWeeklyRanking_, std::move(callback));
}

}  // namespace game

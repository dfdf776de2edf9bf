#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/app/title_presenter.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/finish_presenter.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "game/ui/button_base.h"
#include "game/ui/scroll_rect_original.h"
#include "game/util/engine_extension.h"

namespace quorrel {

namespace {

const char* const kStepNames[] = {"title", "menu", "play", "finish", "result"};

template <class T>
T* Find() {
    for (T* c : game::EngineExtension::GetComponentsInScene<T>()) return c;
    return nullptr;
}

// The screen point (pixels, y up) at the centre of a rectangle.
engine::Vector2 Centre(const engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The screen point at the centre of all of a region's images (islands included), the point
// its piece is judged against; a region without images has its own rectangle.
engine::Vector2 RegionCentre(const game::MapPiecePresenter& region) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const auto& image : region.GetPieceImagesFront()) {
        if (!image) continue;
        for (const auto& c : image->GetRectTransform()->GetWorldCorners()) {
            x0 = any ? std::min(x0, c.x) : c.x;
            y0 = any ? std::min(y0, c.y) : c.y;
            x1 = any ? std::max(x1, c.x) : c.x;
            y1 = any ? std::max(y1, c.y) : c.y;
            any = true;
        }
    }
    if (!any) return Centre(region.GetRectTransform());
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// Pixels per canvas unit where a node is drawn: a finger's reach and margins are the same
// on the screen at every window size.
float PixelsPerUnit(const engine::Node* node) {
    const engine::Canvas* canvas = engine::Canvas::Nearest(node);
    if (canvas && canvas->RootCanvas()) canvas = canvas->RootCanvas();
    return canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, engine::InputSystem& input, std::string stage, Screenshot shot,
                       OnDone done)
    : engine_(engine), in_(&input), stageName_(std::move(stage)), shot_(std::move(shot)), onDone_(std::move(done)) {
    hook_ = engine_.AddPhaseHook(engine::FramePhase::Input, [this] { OnFrame(); });
}

AutoPlayer::~AutoPlayer() { engine_.RemovePhaseHook(hook_); }

std::vector<std::string> AutoPlayer::StageNames(engine::Scene&) {
    std::vector<std::string> names;
    for (game::StageScript* s : game::EngineExtension::GetComponentsInScene<game::StageScript>())
        names.push_back(s->StageName());
    return names;
}

void AutoPlayer::Fail(const std::string& message) {
    std::cerr << "quorrel: autoplay: " << message;
    if (auto* game = Find<game::GamePresenter>(); game && game->PieceNum() > 0)
        std::cerr << " (" << game->Counter() << " of " << game->PieceNum() << " pieces placed)";
    std::cerr << "\n";
    status_ = 1;
    Finish();
}

void AutoPlayer::Finish() {
    done_ = true;
    if (onDone_)
        onDone_(status_);
    else
        engine_.Quit();
}

void AutoPlayer::OnFrame() {
    if (done_) return;
    ++frame_;
    if (frame_ > kTimeoutFrames) return Fail("the stage did not end in time");
    if (frame_ - progress_ > kStallFrames) return Fail(std::string("no progress at the ") + kStepNames[static_cast<int>(step_)] + " step");
    auto* scene = Find<game::Scene>();
    if (!scene) return Fail("the scene has no screen state");
    // On a first start the ad network's consent form comes up over the title: a player answers it.
    if (AnswerConsent()) return;
    if (frame_ < waitUntil_) return;
    if (step_ == Step::Play) {
        const double now = NowMs();
        if (lastFrame_ > 0) frameMs_.push_back(now - lastFrame_);
        lastFrame_ = now;
    }

    switch (step_) {
        case Step::Title: {
            if (scene->Current() != game::SceneEnum::Title) return;
            // The title settles (layout, header) before a player would tap it.
            if (waitUntil_ == 0) {
                waitUntil_ = frame_ + 40;
                return;
            }
            shot_("title.png");
            auto* title = Find<game::TitlePresenter>();
            engine::Node* play = title ? title->GetNode()->Find("Play") : nullptr;
            if (!play) return Fail("the title has no Play button");
            Tap(Centre(play->GetRectTransform()));
            step_ = Step::Menu;
            progress_ = frame_;
            waitUntil_ = frame_ + 45;
            return;
        }
        case Step::Menu: {
            if (scene->Current() != game::SceneEnum::Menu) return;
            auto* menu = Find<game::MenuPresenter>();
            if (!menu) return Fail("the scene has no stage menu");
            shot_("menu.png");
            if (swipeFrame_ >= 0) return ContinueSwipe();
            for (game::MenuButtonPresenter* b : menu->Buttons()) {
                if (!b->GetStage() || b->GetStage()->StageName() != stageName_) continue;
                if (!b->GetStage()->IsUnlocked()) return Fail("stage '" + stageName_ + "' is locked");
                // Below the list's visible part: a finger swipes the list up first.
                if (engine::Node* list = menu->GetNode()->Find("List")) {
                    const auto corners = list->GetRectTransform()->GetWorldCorners();
                    const engine::Vector2 at = Centre(b->GetRectTransform());
                    const float unit = PixelsPerUnit(list);
                    const float bottom = corners[0].y + 60 * unit, top = corners[2].y - 60 * unit;
                    if (at.y < bottom || at.y > top) {
                        if (++swipes_ > kMaxSwipes) return Fail("stage '" + stageName_ + "' does not scroll into view");
                        const float middle = (bottom + top) / 2, reach = std::min(top - bottom, 800 * unit) / 2;
                        from_ = {at.x, at.y < bottom ? middle - reach : middle + reach};
                        to_ = {at.x, at.y < bottom ? middle + reach : middle - reach};
                        Down(from_);
                        swipeFrame_ = 0;
                        progress_ = frame_;
                        return;
                    }
                }
                stage_ = b->GetStage();
                Tap(Centre(b->GetRectTransform()));
                step_ = Step::Play;
                progress_ = frame_;
                waitUntil_ = frame_ + 70;  // the count-down's first second
                return;
            }
            return Fail("no stage named '" + stageName_ + "' (see --list-stages)");
        }
        case Step::Play: {
            auto* game = Find<game::GamePresenter>();
            if (!game) return Fail("the scene has no play screen");
            if (game->State() == game::GameState::Ready) {
                if (frame_ == waitUntil_) shot_("countdown.png");
                return;
            }
            if (game->State() == game::GameState::Complete) {
                step_ = Step::Finish;
                progress_ = frame_;
                waitUntil_ = frame_ + 70;
                return;
            }
            if (game->State() == game::GameState::Pause) return PauseAndResume(*game);
            if (game->State() == game::GameState::Study) return Study(*game);
            if (game->State() != game::GameState::Game && game->State() != game::GameState::Study) return;
            if (Dragging()) return ContinueDrag();
            auto* drag = game->GetDragPiece();
            if (drag && drag->State() != game::DragPiece::StateEnum::Idle) return;  // still gliding
            // The tray slides back after each drop; the shot shows it at rest.
            if (!shotPlay_ && game->Counter() >= 1) {
                if (game->Stock() && game->Stock()->Moving()) return;
                shotPlay_ = true;
                shot_("play.png");
            }
            if (!paused_ && game->Counter() >= 2 && game->PieceNum() > 3) return PauseAndResume(*game);
            return StartNextDrag();
        }
        case Step::Finish: {
            auto* finish = Find<game::FinishPresenter>();
            engine::Node* layer = finish ? finish->GetNode()->Find("QuitLayer") : nullptr;
            if (!layer || !layer->ActiveInHierarchy()) {
                if (frame_ == waitUntil_) shot_("finish.png");
                return;
            }
            engine::Node* button = layer->Find("Continue");
            const engine::Vector2 at = Centre((button ? button : layer)->GetRectTransform());
            Tap(at);
            step_ = Step::Result;
            progress_ = frame_;
            waitUntil_ = frame_ + 30;
            return;
        }
        case Step::Result:
            if (stage_ && stage_->IsStudy()) {
                if (scene->Current() != game::SceneEnum::Menu) return CloseFullScreenAd();
                std::printf("autoplay: %s studied %d pieces\n", stageName_.c_str(), studied_);
                return Finish();
            }
            // A player who has earned coins before sees an interstitial on the way.
            if (scene->Current() != game::SceneEnum::Result) return CloseFullScreenAd();
            if (resultAt_ == 0) {
                resultAt_ = frame_;
                if (stage_)
                    std::printf("autoplay: %s cleared in %.2f s (rank %d)\n", stageName_.c_str(),
                                stage_->LatestTime(), stage_->LatestRank() + 1);
            }
            // The stars, the count-up and the coin balloons are done by 2.5 s.
            if (frame_ == resultAt_ + 160) shot_("result.png");
            if (frame_ > resultAt_ + 162) Finish();
            return;
    }
}

// Finger 0, or the left mouse button (which hovers where it was left, as a real one does).
void AutoPlayer::Down(engine::Vector2 at) {
    if (!mouse_) return void(in_.TouchDown(0, at));
    in_.MouseMove(at).MouseDown(0, at);
}
void AutoPlayer::Move(engine::Vector2 at) {
    if (mouse_) in_.MouseMove(at);
    else in_.TouchMove(0, at);
}
void AutoPlayer::Up(engine::Vector2 at) {
    if (mouse_) in_.MouseMove(at).MouseUp(0, at);
    else in_.TouchUp(0, at);
}
void AutoPlayer::Tap(engine::Vector2 at) {
    if (!mouse_) return void(in_.Tap(0, at));
    in_.MouseMove(at).MouseDown(0, at).NextFrame().MouseUp(0, at);
}

// A slow swipe, held still before the release so that the list does not fling past the stage.
void AutoPlayer::ContinueSwipe() {
    ++swipeFrame_;
    if (swipeFrame_ <= kDragFrames) {
        Move(from_ + (to_ - from_) * (static_cast<float>(swipeFrame_) / kDragFrames));
        return;
    }
    if (swipeFrame_ < kDragFrames + 10) return;
    Up(to_);
    swipeFrame_ = -1;
    waitUntil_ = frame_ + 30;
}

// Leaving may show an interstitial first: a player closes it with its button.
void AutoPlayer::CloseFullScreenAd() {
    for (engine::Node* root : engine_.GetScene().Roots()) {
        engine::Node* close = root->Find("InterstitialAd/Close");
        if (!close || !close->ActiveInHierarchy() || frame_ < waitUntil_) continue;
        Tap(Centre(close->GetRectTransform()));
        progress_ = frame_;
        waitUntil_ = frame_ + 30;
        return;
    }
}

bool AutoPlayer::AnswerConsent() {
    for (engine::Node* root : engine_.GetScene().Roots()) {
        engine::Node* consent = root->Find("ConsentDialog/Dialog/Consent");
        if (!consent || !consent->ActiveInHierarchy()) continue;
        if (frame_ >= waitUntil_) {
            Tap(Centre(consent->GetRectTransform()));
            progress_ = frame_;
            waitUntil_ = frame_ + 30;
        }
        return true;
    }
    return false;
}

// A study stage has nothing to place: it taps a few pieces, each of which raises itself and
// shows its region on the map, and leaves through the Exit button.
void AutoPlayer::Study(game::GamePresenter& game) {
    game::StockPresenter* stock = game.Stock();
    if (!stock) return Fail("the study screen has no stock");
    if (studied_ >= kStudyTaps) {
        engine::Node* exit = game.GetNode()->Find("ExitButton");
        if (!exit) return Fail("the study screen has no Exit button");
        shot_("study.png");
        Tap(Centre(exit->GetRectTransform()));
        step_ = Step::Result;
        progress_ = frame_;
        return;
    }
    int seen = 0;
    for (const auto& p : stock->Pieces()) {
        if (!p || !p->GetNode()->ActiveInHierarchy() || !p->GetMapPiece()) continue;
        const engine::Vector2 at = Centre(p->GetRectTransform());
        if (at.x < 0 || at.x > engine::Screen::Width()) continue;  // scrolled out of view
        if (seen++ < studied_) continue;
        Tap(at);
        ++studied_;
        progress_ = frame_;
        waitUntil_ = frame_ + 40;
        return;
    }
    return Fail("the study stock shows no piece to tap");
}

// Pauses once mid-play through the pause button and resumes through the overlay's button.
void AutoPlayer::PauseAndResume(game::GamePresenter& game) {
    if (game.State() != game::GameState::Pause) {
        engine::Node* button = game.GetNode()->Find("PauseButton");
        if (!button) {
            paused_ = true;
            return;
        }
        Tap(Centre(button->GetRectTransform()));
        waitUntil_ = frame_ + 30;
        progress_ = frame_;
        return;
    }
    shot_("pause.png");
    engine::Node* resume = game.GetNode()->Find("Pause/Panel/Resume");
    if (!resume) return Fail("the pause overlay has no Resume button");
    Tap(Centre(resume->GetRectTransform()));
    paused_ = true;
    waitUntil_ = frame_ + 30;
    progress_ = frame_;
}

void AutoPlayer::StartNextDrag() {
    auto* game = Find<game::GamePresenter>();
    game::StockPresenter* stock = game ? game->Stock() : nullptr;
    if (!stock) return Fail("the play screen has no stock");
    game::StockPiecePresenter* piece = nullptr;
    for (const auto& p : stock->Pieces())
        if (p && p->GetNode()->ActiveInHierarchy() && p->GetMapPiece()) {
            piece = p.Get();
            break;
        }
    if (!piece) return;  // the stock is still filling or moving
    game::MapPiecePresenter* target = piece->GetMapPiece();
    if (!wrongDone_) {
        // Once, the far end of the map: a wrong drop that sends the piece back.
        for (const auto& p : stock->Pieces())
            if (p && p.Get() != piece && p->GetMapPiece()) target = p->GetMapPiece();
        wrongDone_ = true;
    }
    target_ = target;
    from_ = Centre(piece->GetRectTransform());
    liftUnit_ = PixelsPerUnit(piece->GetNode());
    to_ = RegionCentre(*target);
    // Away from the screen's edges the map must stay where it is under the dragged piece.
    auto inner = [this](engine::Vector2 p) {
        const float u = liftUnit_, w = static_cast<float>(engine::Screen::Width()),
                    h = static_cast<float>(engine::Screen::Height());
        return p.x > 60 * u && p.x < w - 60 * u && p.y > 60 * u && p.y < h - 300 * u;
    };
    auto* view = Find<game::ScrollRectOriginal>();
    const engine::Vector2 lift{from_.x, from_.y + 240 * liftUnit_};
    watchMap_ = view && view->Content() && inner(from_) && inner(lift) && inner(to_);
    if (watchMap_) mapAt_ = view->ContentPosition();
    Down(from_);
    dragFrame_ = 0;
    progress_ = frame_;
}

void AutoPlayer::ContinueDrag() {
    ++dragFrame_;
    if (target_) to_ = RegionCentre(*target_);  // the eye follows the region if the map scrolls
    if (dragFrame_ <= kDragFrames) {
        // Up first, then along: the stock lifts a piece that leaves it upwards.
        const float t = static_cast<float>(dragFrame_) / kDragFrames;
        const engine::Vector2 lift{from_.x, from_.y + 240 * liftUnit_};
        const engine::Vector2 p = t < 0.25f ? from_ + (lift - from_) * (t / 0.25f)
                                            : lift + (to_ - lift) * ((t - 0.25f) / 0.75f);
        Move(p);
        if (!shotPause_ && dragFrame_ == kDragFrames / 2 && Find<game::GamePresenter>()->Counter() == 2) {
            shotPause_ = true;
            shot_("drag.png");
        }
        return;
    }
    Up(to_);
    dragFrame_ = -1;
    waitUntil_ = frame_ + 2;
    if (auto* view = Find<game::ScrollRectOriginal>(); watchMap_ && view) {
        const engine::Vector2 moved = view->ContentPosition() - mapAt_;
        if (moved.SqrMagnitude() > 1) return Fail("the map scrolled under a piece dragged away from the screen's edges");
    }
}

}  // namespace quorrel

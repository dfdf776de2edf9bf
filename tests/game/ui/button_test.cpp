/*
 * Simulated fingers press, drag and release buttons of six kinds, and the tests check when the tap
 * fires, what the toggle does and which looks and stream events come out, in order. MakeButton
 * builds a Probe whose setters and log record what the button emits; tests act on the button, then
 * empty the records with Take and compare. A look is recorded as a pair: 0 normal, 1 pressed, 2
 * toggled, 3 both, followed by 0 for a user's change and 1 for a silent one. Delays are tested by
 * waiting on either side of the due moment.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/ui/button_base.h"
#include "game/ui/scroll_rect_original.h"
#include "rx/composite_disposable.h"
#include "tests/game/binding/recording_setter.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game_test {
namespace {

using game::ButtonBase;
using game::ButtonType;
using Lines = std::vector<std::string>;

// A button with one recording setter for its state and one for its disabled look, and a log
// of its four streams.
struct Probe {
    ButtonBase* button = nullptr;
    RecordingSetter* state = nullptr;
    RecordingSetter* disable = nullptr;
    Lines log;
    int taps = 0;
    rx::CompositeDisposable subs;

    Lines Take() {
        Lines out;
        out.swap(log);
        return out;
    }
};

class ButtonTest : public GameUiTest {
  protected:
    // An enabled button (Reset) of `type`, 100 x 100 around `centre`, records cleared.
    Probe& MakeButton(const std::string& name, Vector2 centre, ButtonType type,
                      Node* parent = nullptr) {
        // Held by pointer: the stream lambdas keep a reference to the Probe, which must not move
        // when `probes` grows.
        auto probe = std::make_unique<Probe>();
        Probe& p = *probe;
        probes.push_back(std::move(probe));
        Node* node = AddRect(name, centre, {100, 100}, parent);
        p.state = node->AddComponent<RecordingSetter>();
        p.disable = node->AddComponent<RecordingSetter>();
        p.button = node->AddComponent<ButtonBase>();
        p.button->SetType(type);
        p.button->SetChangeState({p.state});
        p.button->SetChangeDisable({p.disable});
        // Subscribed before a test can set a tap delay, so `taps` and `log` see taps undelayed.
        // Reset then enables the button and leaves its own redraw and events behind, which the
        // Take calls drop.
        Subscribe(p);
        p.button->Reset();
        p.state->Take();
        p.disable->Take();
        p.Take();
        return p;
    }
    static void Subscribe(Probe& p) {
        p.button->OnTap()
            .Subscribe([&p] {
                ++p.taps;
                p.log.push_back("tap");
            })
            .AddTo(p.subs);
        p.button->OnChangeToggle()
            .Subscribe([&p](bool v) { p.log.push_back(v ? "toggle:1" : "toggle:0"); })
            .AddTo(p.subs);
        p.button->OnChangeState().Subscribe([&p] { p.log.push_back("state"); }).AddTo(p.subs);
        p.button->OnChangeDisable()
            .Subscribe([&p](bool v) { p.log.push_back(v ? "disable:1" : "disable:0"); })
            .AddTo(p.subs);
    }
    // Finger down, one frame; finger up, one frame.
    void Press(int finger, Vector2 at) {
        in.TouchDown(finger, at);
        Frame();
    }
    void Release(int finger, Vector2 at) {
        in.TouchUp(finger, at);
        Frame();
    }
    void TapAt(Vector2 at) {
        Press(0, at);
        Release(0, at);
    }

    std::vector<std::unique_ptr<Probe>> probes;
};

// At 100 wide, A covers x 250 to 350 and B 650 to 750, so no touch lands on both.
constexpr Vector2 kA{300, 900};
constexpr Vector2 kB{700, 900};

TEST_F(ButtonTest, EachKindFiresAtItsMomentAndKeepsItsToggle) {
    struct Case {
        ButtonType type;
        bool firesOnDown;
        int taps;       // after three presses and releases
        Lines toggles;  // the toggle stream over those presses
    };
    // Three presses tell the kinds apart: Once taps once and is then used, More taps three times
    // but turns its toggle on just the first time, and Loop flips the toggle at each tap. Tap
    // kinds fire on the release and Touch kinds on the press.
    const Case cases[] = {
        {ButtonType::TapOnce, false, 1, {"toggle:1"}},
        {ButtonType::TapMore, false, 3, {"toggle:1"}},
        {ButtonType::TapLoop, false, 3, {"toggle:1", "toggle:0", "toggle:1"}},
        {ButtonType::TouchOnce, true, 1, {"toggle:1"}},
        {ButtonType::TouchMore, true, 3, {"toggle:1"}},
        {ButtonType::TouchLoop, true, 3, {"toggle:1", "toggle:0", "toggle:1"}},
    };
    // Earlier buttons stay on the canvas; centres 150 apart, from 90 to 840, leave gaps of 50
    // between them.
    float x = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Vector2 at{x, 500};
        x += 150;
        Probe& p = MakeButton("B", at, c.type);
        Lines toggles;
        for (int i = 0; i < 3; ++i) {
            int before = p.taps;
            Press(0, at);
            if (i == 0) {
                EXPECT_EQ(p.taps - before, c.firesOnDown ? 1 : 0) << "at the press";
            }
            Release(0, at);
            if (i == 0) {
                // One tap by now for both families: the release of a Touch kind must not fire
                // again.
                EXPECT_EQ(p.taps - before, 1) << "by the release";
            }
            for (const std::string& line : p.Take())
                if (line.rfind("toggle", 0) == 0) toggles.push_back(line);
        }
        EXPECT_EQ(p.taps, c.taps);
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(ButtonTest, LoopKindEmitsTheToggleBeforeTheTap) {
    Probe& p = MakeButton("Loop", kA, ButtonType::TapLoop);
    Press(0, kA);
    EXPECT_EQ(p.Take(), Lines{"state"});
    EXPECT_EQ(p.state->Take(), (Calls{{1, 0}})) << "pressed look, by the user";
    Release(0, kA);
    // A tap handler can therefore read the new toggle, and the look is already redrawn.
    EXPECT_EQ(p.Take(), (Lines{"toggle:1", "state", "tap"}));
    EXPECT_EQ(p.state->Take(), (Calls{{2, 0}})) << "toggled look, by the user";
    EXPECT_FALSE(p.button->Touch());
}

TEST_F(ButtonTest, NewButtonIgnoresInputUntilEnabled) {
    // Built by hand, since MakeButton would call Reset and enable it.
    Node* node = AddRect("New", kA, {100, 100});
    auto* button = node->AddComponent<ButtonBase>();
    button->SetType(ButtonType::TapMore);
    int taps = 0;
    rx::CompositeDisposable subs;
    button->OnTap().Subscribe([&] { ++taps; }).AddTo(subs);
    EXPECT_TRUE(button->Disable());
    TapAt(kA);
    EXPECT_EQ(taps, 0);
    button->SetDisable(false);
    TapAt(kA);
    EXPECT_EQ(taps, 1);
    button->SetBlock(true);
    TapAt(kA);
    EXPECT_EQ(taps, 1) << "blocked";
}

TEST_F(ButtonTest, TapOnceIsUsedUntilResetWhichKeepsTheToggleStreamQuiet) {
    Probe& p = MakeButton("Once", kA, ButtonType::TapOnce);
    TapAt(kA);
    EXPECT_EQ(p.taps, 1);
    EXPECT_TRUE(p.button->Toggle());
    p.Take();
    p.state->Take();
    TapAt(kA);
    EXPECT_EQ(p.taps, 1);
    EXPECT_EQ(p.Take(), Lines{}) << "a used button ignores the press entirely";
    EXPECT_EQ(p.state->Take(), Calls{});

    // Reset turns the toggle off without a `toggle:0` event, but emits the state and the disabled
    // flag even though that flag was already false. Both setters get 0, silently.
    p.button->Reset();
    EXPECT_FALSE(p.button->Toggle());
    EXPECT_EQ(p.Take(), (Lines{"state", "disable:0"}));
    EXPECT_EQ(p.state->Take(), (Calls{{0, 1}}));
    EXPECT_EQ(p.disable->Take(), (Calls{{0, 1}}));
    TapAt(kA);
    EXPECT_EQ(p.taps, 2);
}

TEST_F(ButtonTest, PressingAnotherButtonCancelsAHeldTapButton) {
    for (ButtonType other : {ButtonType::TapMore, ButtonType::TouchMore}) {
        SCOPED_TRACE(static_cast<int>(other));
        // Clears the previous round's pair, which would otherwise share their places with the new
        // buttons; the frame lets the destruction finish.
        for (Node* n : canvasNode->Children()) Object::Destroy(n);
        Frame();
        Probe& a = MakeButton("A", kA, ButtonType::TapMore);
        Probe& b = MakeButton("B", kB, other);
        Press(0, kA);
        EXPECT_TRUE(a.button->Touch());
        a.state->Take();
        // A second finger is used while the first is still down, so A loses its press to B and not
        // to its own release.
        Press(1, kB);
        EXPECT_FALSE(a.button->Touch());
        EXPECT_EQ(a.state->Take(), (Calls{{0, 1}})) << "normal look, silently";
        Release(0, kA);
        EXPECT_EQ(a.taps, 0) << "the first finger's release is no tap";
        Release(1, kB);
        EXPECT_EQ(b.taps, 1);
    }
}

TEST_F(ButtonTest, LeavingTheButtonCancelsThePress) {
    Probe& other = MakeButton("Other", kB, ButtonType::TapMore);
    const Vector2 releases[] = {{500, 500}, kA};  // elsewhere, or back over the button
    for (Vector2 releaseAt : releases) {
        Probe& p = MakeButton("Leave", kA, ButtonType::TapMore);
        // Input is queued one step per frame: down, move off to x 500, which is between A and B,
        // move to `releaseAt`, up.
        in.TouchDown(0, kA).NextFrame().TouchMove(0, {kA.x + 200, kA.y}).NextFrame();
        in.TouchMove(0, releaseAt).NextFrame().TouchUp(0, releaseAt);
        // Plays just the first two steps, so the press is cancelled while the finger is still
        // down; the next two frames bring the release.
        Frame(2);
        EXPECT_FALSE(p.button->Touch());
        EXPECT_EQ(p.state->Take(), (Calls{{1, 0}, {0, 1}}));
        Frame(2);
        EXPECT_EQ(p.taps, 0);
        // The cancelled press watches no more: a press elsewhere later leaves it alone.
        p.Take();
        TapAt(kB);
        EXPECT_EQ(other.taps, 1);
        EXPECT_EQ(p.Take(), Lines{});
        // `other` outlives the rounds, so its count starts over; the destroyed button frees its
        // place for the next one.
        other.taps = 0;
        Object::Destroy(p.button->GetNode());
        Frame();
    }
}

TEST_F(ButtonTest, ScrollViewTakingTheDragCancelsThePress) {
    Node* view = AddRect("View", {540, 960}, {1080, 1920});
    Node* content = AddRect("Content", {540, 960}, {1080, 1920}, view);
    auto* scroll = view->AddComponent<game::ScrollRectOriginal>();
    scroll->SetContent(content->GetRectTransform());
    scroll->SetExpandSize(true);
    Probe& p = MakeButton("OnMap", kA, ButtonType::TapMore, content);
    // A drag of 30 ends at x 330, still within the button's 250 to 350, so the cancel comes from
    // the scroll view and not from leaving the button.
    in.TouchDown(0, kA).NextFrame().TouchMove(0, {kA.x + 30, kA.y}).NextFrame().TouchUp(0);
    Frame(2);
    EXPECT_FALSE(p.button->Touch()) << "the drag began while the finger is down";
    EXPECT_EQ(p.state->Take(), (Calls{{1, 0}, {0, 1}}));
    Frame();
    EXPECT_EQ(p.taps, 0);
    EXPECT_NE(scroll->ContentPosition().x, 0) << "the view moved instead";
}

TEST_F(ButtonTest, APressCaughtByADisableBlockOrUseEndsWithItsPointerUntapped) {
    struct Case {
        const char* name;
        ButtonType type;
        void (*lock)(ButtonBase&, bool);
        Calls look;  // at the release
    };
    // The look drops the pressed part and keeps the toggle: 0 for a disabled or blocked button, 2
    // for the once button whose toggle was set by code.
    const Case cases[] = {
        {"disabled",
         ButtonType::TapMore,
         [](ButtonBase& b, bool on) { b.SetDisable(on); },
         {{0, 1}}},
        {"blocked", ButtonType::TapMore, [](ButtonBase& b, bool on) { b.SetBlock(on); }, {{0, 1}}},
        {"used by code",
         ButtonType::TapOnce,
         [](ButtonBase& b, bool on) { b.SetToggle(on); },
         {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& p = MakeButton("Held", kA, c.type);
        Press(0, kA);
        c.lock(*p.button, true);
        // Drops what the press and the lock recorded, leaving the release's redraw alone to check.
        p.state->Take();
        Release(0, kA);
        EXPECT_EQ(p.taps, 0);
        EXPECT_FALSE(p.button->Touch()) << "the press is over";
        EXPECT_EQ(p.state->Take(), c.look) << "unpressed look, silently";
        // Undoes the same lock. For the once button, turning the toggle off is what makes it
        // unused again.
        c.lock(*p.button, false);
        TapAt(kA);
        EXPECT_EQ(p.taps, 1) << "usable again";
        Object::Destroy(p.button->GetNode());
        Frame();
    }
}

TEST_F(ButtonTest, AutoTapFollowsThePressEvenAfterTheFingerIsUp) {
    Probe& p = MakeButton("Auto", kA, ButtonType::TouchMore);
    p.button->SetAutoTapDelay(0.5f);
    Press(0, kA);
    EXPECT_EQ(p.state->Take(), (Calls{{1, 0}})) << "pressed look at once";
    EXPECT_EQ(p.taps, 0);
    Release(0, kA);
    // 0.4 s is short of the 0.5 s delay and 0.2 s more goes past it; the delay runs from the
    // press, and lifting the finger does not stop it.
    Wait(0.4);
    EXPECT_EQ(p.taps, 0);
    Wait(0.2);
    EXPECT_EQ(p.taps, 1);
    EXPECT_TRUE(p.button->Toggle());
}

TEST_F(ButtonTest, AnAutoTapKeepsItsPressAndAOnceButtonTapsOnce) {
    for (ButtonType type : {ButtonType::TouchOnce, ButtonType::TouchMore}) {
        SCOPED_TRACE(static_cast<int>(type));
        Probe& p = MakeButton("Auto", kA, type);
        p.button->SetAutoTapDelay(0.5f);
        // Lifting the finger is an exit; the second press and the drag off come meanwhile.
        TapAt(kA);
        // A second press while the first waits for its auto-tap must neither redraw nor start
        // another tap.
        Press(0, kA);
        in.TouchMove(0, {kA.x + 300, kA.y}).NextFrame().TouchUp(0);
        Frame(2);
        EXPECT_TRUE(p.button->Touch()) << "pressed until the auto-tap";
        EXPECT_EQ(p.state->Take(), (Calls{{1, 0}}));
        Wait(0.6);
        EXPECT_EQ(p.taps, 1);
        EXPECT_EQ(p.state->Take(), (Calls{{2, 0}}));
        // A new press after the auto-tap starts the delay afresh for TouchMore, giving 2;
        // TouchOnce was used by its first tap and stays at 1.
        TapAt(kA);
        Wait(0.6);
        EXPECT_EQ(p.taps, type == ButtonType::TouchOnce ? 1 : 2) << "once is once";
        Object::Destroy(p.button->GetNode());
        Frame();
    }
}

TEST_F(ButtonTest, TapDelayLatesTheTapStreamAndBlocksMeanwhile) {
    Probe& p = MakeButton("Slow", kA, ButtonType::TapMore);
    // The delay applies to streams taken from now on: the Probe's subscription is older and counts
    // at once, while `late` waits 0.3 s.
    p.button->SetTapDelay(0.3f);
    int late = 0;
    rx::CompositeDisposable subs;
    p.button->OnTap().Subscribe([&] { ++late; }).AddTo(subs);  // taken after the delay was set
    TapAt(kA);
    EXPECT_TRUE(p.button->Block());
    EXPECT_EQ(late, 0);
    p.state->Take();
    Press(0, kA);
    EXPECT_EQ(p.state->Take(), Calls{}) << "a press while blocked is ignored";
    Release(0, kA);
    // The press and release just played used time too, so 0.2 s stays short of 0.3 and another 0.1
    // s reaches it.
    Wait(0.2);
    EXPECT_EQ(late, 0);
    Wait(0.1);
    EXPECT_EQ(late, 1) << "0.3 s after the tap";
    EXPECT_FALSE(p.button->Block());
    TapAt(kA);
    EXPECT_EQ(p.taps, 2) << "the undelayed stream, taken before the delay was set";
}

TEST_F(ButtonTest, AutoResetDelayResetsTheButton) {
    Probe& p = MakeButton("Reset", kA, ButtonType::TapOnce);
    // The tap blocks the button until this delay has run; the reset then clears both the block and
    // the toggle, so a once button can tap again.
    p.button->SetAutoResetDelay(1);
    TapAt(kA);
    EXPECT_TRUE(p.button->Toggle());
    EXPECT_TRUE(p.button->Block());
    Wait(1.1);
    EXPECT_FALSE(p.button->Toggle());
    EXPECT_FALSE(p.button->Block());
    TapAt(kA);
    EXPECT_EQ(p.taps, 2);
}

TEST_F(ButtonTest, DisablingDropsPendingWorkAndLeavesTheBlock) {
    Probe& p = MakeButton("Pending", kA, ButtonType::TapMore);
    p.button->SetTapDelay(0.3f);
    TapAt(kA);
    ASSERT_TRUE(p.button->Block());
    // The pending release of the block is dropped with the component's disable, and enabling again
    // does not restart it. The block then stays until Reset or SetBlock clears it.
    p.button->SetEnabled(false);
    p.button->SetEnabled(true);
    Wait(1);
    EXPECT_TRUE(p.button->Block()) << "the release went with the disable";
    p.button->Reset();
    EXPECT_FALSE(p.button->Block());
}

TEST_F(ButtonTest, CodeChangesUseTheSilentOption) {
    Probe& p = MakeButton("Code", kA, ButtonType::TapMore);
    p.button->SetToggle(true);
    EXPECT_EQ(p.state->Take(), (Calls{{2, 1}}));
    EXPECT_EQ(p.Take(), (Lines{"toggle:1", "state"}));
    p.button->SetToggle(true);
    EXPECT_EQ(p.Take(), Lines{}) << "unchanged";
    // The second argument marks the touch as a user's, hence the 0 in the record. The look is 3:
    // pressed 1 plus toggled 2.
    p.button->SetTouch(true, true);
    EXPECT_EQ(p.state->Take(), (Calls{{3, 0}}));
    EXPECT_EQ(p.Take(), Lines{"state"});
    p.button->SetDisable(true);
    p.button->SetDisable(true);
    EXPECT_EQ(p.disable->Take(), (Calls{{1, 1}}));
    EXPECT_EQ(p.Take(), Lines{"disable:1"});
    p.button->UpdateView();
    EXPECT_EQ(p.state->Take(), (Calls{{3, 1}}));
    EXPECT_EQ(p.disable->Take(), (Calls{{1, 1}}));
    EXPECT_EQ(p.Take(), Lines{}) << "a redraw emits nothing";
}

TEST_F(ButtonTest, EnablingRedrawsOrResets) {
    Probe& plain = MakeButton("Plain", kA, ButtonType::TapMore);
    Probe& resets = MakeButton("Resets", kB, ButtonType::TapMore);
    resets.button->SetResetOnEnable(true);
    // Both buttons go in with the toggle on, so a kept toggle shows as look 2 and a reset one as
    // 0.
    for (Probe* p : {&plain, &resets}) {
        p->button->SetToggle(true);
        p->state->Take();
        p->Take();
        p->button->GetNode()->SetActive(false);
        p->button->GetNode()->SetActive(true);
    }
    EXPECT_TRUE(plain.button->Toggle());
    EXPECT_EQ(plain.state->Take(), (Calls{{2, 1}}));
    EXPECT_EQ(plain.Take(), Lines{});
    EXPECT_FALSE(resets.button->Toggle());
    EXPECT_EQ(resets.state->Take(), (Calls{{0, 1}}));
    EXPECT_EQ(resets.Take(), (Lines{"state", "disable:0"}));

    // The scene-wide redraw reaches only buttons on active nodes.
    plain.button->GetNode()->SetActive(false);
    plain.state->Take();
    resets.state->Take();
    ButtonBase::UpdateViewAllActive();
    EXPECT_EQ(plain.state->Take(), Calls{});
    EXPECT_EQ(resets.state->Take(), (Calls{{0, 1}}));
}

}  // namespace
}  // namespace game_test

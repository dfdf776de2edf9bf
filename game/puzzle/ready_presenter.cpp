/*
 * Runs a count-down on its own node: Show fades the group in, displays the stage name, then ticks
 * four times at one-second intervals, driving the text, the setters and the Count stream, and
 * finally calls the callback and deactivates the node. The ticks live in disposer_, so a new Show
 * cancels a count that is still running.
 */
#include "game/puzzle/ready_presenter.h"

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base_static.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

namespace {

// Sets the starting alpha at once, so the graphic already shows it during the delay. Each step
// reads the colour again and replaces only its alpha, which keeps a colour changed in the
// meantime, and the Ref is tested because the graphic may be gone by then.
void Fade(engine::Graphic* g, float from, float to, float duration, float delay = 0) {
    if (!g) return;
    engine::Ref<engine::Graphic> ref = g;
    engine::Color c = g->Color();
    c.a = from;
    g->SetColor(c);
    tween::To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                     [ref](const float& a) {
                         if (!ref) return;
                         engine::Color color = ref->Color();
                         color.a = a;
                         ref->SetColor(color);
                     },
                     to, duration)
        .SetDelay(delay)
        .SetTarget(static_cast<tween::TargetId>(g->InstanceId()));
}

// Applies the starting scale before the delay, as Fade does with alpha. The x scale stands for
// both axes when read back.
void Scale(engine::Transform& t, float from, float to, float duration, float delay = 0) {
    engine::Transform* p = &t;
    p->SetLocalScale({from, from, 1});
    tween::To<float>([p] { return p->LocalScale().x; },
                     [p](const float& s) { p->SetLocalScale({s, s, 1}); }, to, duration)
        .SetDelay(delay)
        .SetTarget(static_cast<tween::TargetId>(p->InstanceId()));
}

}  // namespace

void ReadyPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("CountDownText", CountDownText_);
    r.Field("StageNameText", StageNameText_);
    r.Field("CanvasG", CanvasG_);
    r.Field("Setters", Setters_);
}

void ReadyPresenter::Show(const std::string& stage_name, std::function<void()> callback) {
    disposer_.Clear();
    GetNode()->SetActive(true);
    if (CanvasG_) {
        engine::CanvasGroup* group = CanvasG_.Get();
        group->SetAlpha(0);
        tween::To<float>([group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, 1.0f,
                         0.5f)
            .SetTarget(static_cast<tween::TargetId>(group->InstanceId()));
    }
    if (StageNameText_) {
        StageNameText_->GetNode()->SetActive(true);
        StageNameText_->SetText(stage_name);
        // The delay matches the interval below, so the name shrinks away as the "3" arrives.
        Fade(StageNameText_.Get(), 1, 0, 0.2f, 1.0f);
        Scale(StageNameText_->GetNode()->GetTransform(), 1, 0, 0.2f, 1.0f);
    }
    if (CountDownText_) {
        CountDownText_->GetNode()->SetActive(true);
        CountDownText_->SetText("");
    }
    // The empty fourth text wipes the "1" on the last tick, which is why that tick has no fade or
    // scale.
    static const char* kTexts[4] = {"3", "2", "1", ""};
    rx::Interval(1.0)
        .Take(4)
        .Subscribe(
            [this](std::int64_t i) {
                if (CountDownText_) {
                    CountDownText_->SetText(kTexts[i]);
                    if (i < 3) {
                        Fade(CountDownText_.Get(), 0, 1, 0.2f);
                        Scale(CountDownText_->GetNode()->GetTransform(), 2, 1, 0.2f);
                    }
                }
                SetterBaseStatic::Set(Setters_, static_cast<int>(i));
                // Setters receive the tick index 0, 1, 2, 3, while Count receives what is left: 3,
                // 2, 1, 0.
                Count.OnNext(3 - static_cast<int>(i));
            },
            [this, callback = std::move(callback)] {
                // The node is still active while the callback runs.
                if (callback) callback();
                GetNode()->SetActive(false);
            })
        .AddTo(disposer_);
}

}  // namespace game

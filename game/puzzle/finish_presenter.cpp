/*
 * Plays the completion banner as a timed sequence. Show scales and fades the parts in, a timer at
 * 1.6 seconds sends them off, and another at 2.0 seconds brings the continue button and binds its
 * tap. Timers and subscriptions are held in Disposer, while tweens are tagged with an object's
 * instance id. Hide therefore clears the first and kills the ring's tweens by id.
 */
#include "game/puzzle/finish_presenter.h"

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

namespace {

// StopRing passes this same id to tween::Kill, so a tween must be tagged through here to be found
// again.
tween::TargetId Target(const engine::Object& o) { return static_cast<tween::TargetId>(o.InstanceId()); }

void FadeGroup(engine::CanvasGroup* group, float from, float to, float duration) {
    if (!group) return;
    // The start value is set at once, so the group does not show its old alpha before the tween
    // first runs.
    group->SetAlpha(from);
    tween::To<float>([group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, to,
                     duration)
        .SetEase(tween::Ease::OutQuad)
        .SetTarget(Target(*group));
}

}  // namespace

void FinishPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Footer", Footer_);
    r.Field("QuitButton", QuitButton_);
    r.Field("QuitLayer", QuitLayer_);
    r.Field("QuitCircleRect", QuitCircleRect_);
    r.Field("QuitCircleImage", QuitCircleImage_);
    r.Field("BeltCanvasG", BeltCanvasG_);
    r.Field("BGRect", BGRect_);
    r.Field("MessageRect", MessageRect_);
}

void FinishPresenter::SetParts(const Parts& p) {
    QuitButton_ = p.quit;
    QuitLayer_ = p.quitLayer;
    BGRect_ = p.bg;
    MessageRect_ = p.message;
    BeltCanvasG_ = p.belt;
}

// A negative from keeps the present scale, which lets the exit continue from wherever the entry
// left off. Reading back x alone is enough because x and y are written equal here.
void FinishPresenter::ScaleTo(engine::RectTransform* rect, float from, float to) {
    if (!rect) return;
    if (from >= 0) rect->SetLocalScale({from, from, 1});
    tween::To<float>([rect] { return rect->LocalScale().x; },
                     [rect](const float& s) { rect->SetLocalScale({s, s, 1}); }, to, 0.2f)
        .SetEase(tween::Ease::OutQuad)
        .SetTarget(Target(*rect));
}

void FinishPresenter::Show(std::function<void()> callback) {
    // A call while the banner is already up is ignored, along with its callback.
    if (GetNode()->ActiveSelf()) return;
    GetNode()->SetActive(true);
    ScaleTo(BGRect_.Get(), 2, 1);
    ScaleTo(MessageRect_.Get(), 2, 1);
    FadeGroup(BeltCanvasG_.Get(), 0, 1, 0.2f);
    if (QuitLayer_) QuitLayer_->GetNode()->SetActive(false);
    // The exit tweens last 0.2 seconds and so finish around 1.8, before the button comes at 2.0.
    rx::Timer(1.6)
        .Subscribe([this] {
            ScaleTo(BGRect_.Get(), -1, 8);
            ScaleTo(MessageRect_.Get(), -1, 8);
            if (BeltCanvasG_) FadeGroup(BeltCanvasG_.Get(), BeltCanvasG_->Alpha(), 0, 0.2f);
        })
        .AddTo(Disposer);
    rx::Timer(2.0)
        .Subscribe([this, callback] {
            if (Footer_) Footer_->ShowAd();
            if (QuitLayer_) {
                QuitLayer_->GetNode()->SetActive(true);
                // Uses the last known height, which SetFooterHeight supplies when there is no
                // footer. A height of 100 puts the layer at 244.
                QuitLayer_->SetAnchoredPosition({0, FooterHeight_ + 144});
            }
            // The footer's rise (and a banner arriving late) keeps the button above it.
            if (Footer_)
                Footer_->HeightAsObservable()
                    .Subscribe([this](float height) {
                        FooterHeight_ = height;
                        if (QuitLayer_) QuitLayer_->SetAnchoredPosition({0, height + 144});
                    })
                    .AddTo(Disposer);
            if (QuitCircleRect_ && QuitCircleImage_) {
                engine::RectTransform* ring = QuitCircleRect_.Get();
                engine::UiImage* image = QuitCircleImage_.Get();
                // The ring starts enlarged and, after a delay of two seconds, shrinks to its
                // normal size within one second.
                ring->SetLocalScale({1.8f, 1.8f, 1});
                tween::To<float>([ring] { return ring->LocalScale().x; },
                                 [ring](const float& s) { ring->SetLocalScale({s, s, 1}); }, 1.0f, 1.0f)
                    .SetEase(tween::Ease::OutQuad)
                    .SetDelay(2.0f)
                    .SetLoops(-1)
                    .SetTarget(Target(*ring));
                tween::To<float>([image] { return image->Color().a; },
                                 [image](const float& a) {
                                     // The colour is read afresh so that only its alpha changes.
                                     engine::Color c = image->Color();
                                     c.a = a;
                                     image->SetColor(c);
                                 },
                                 0.5f, 1.0f)
                    .SetEase(tween::Ease::OutQuad)
                    .SetDelay(2.0f)
                    .SetLoops(-1)
                    .SetTarget(Target(*image));
            }
            if (QuitButton_)
                QuitButton_->OnTap()
                    .Subscribe([this, callback] {
                        Hide();
                        if (callback) callback();
                    })
                    .AddTo(Disposer);
        })
        .AddTo(Disposer);
}

// Disposer does not hold the tweens, so the looping ones have to be killed separately or they
// would outlive the banner.
void FinishPresenter::StopRing() {
    if (QuitCircleRect_) tween::Kill(Target(*QuitCircleRect_));
    if (QuitCircleImage_) tween::Kill(Target(*QuitCircleImage_));
}

// Clearing Disposer also cancels timers that have not fired, so hiding before 2.0 seconds keeps
// the continue button from turning up later. The game presenter calls this at the start of a round
// too, when nothing may have been shown.
void FinishPresenter::Hide() {
    GetNode()->SetActive(false);
    Disposer.Clear();
    StopRing();
}

}  // namespace game

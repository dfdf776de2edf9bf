/*
 * Fills a scrolling list with ranking rows and decides where it comes to rest. SetLoading and
 * SetData first fit the number of rows with ResizeContent, then either show the list from the top
 * or, on the next frame, glide to the player's own row. dataSerial_ ties that delayed step to its
 * list: each new list, and disabling the view, raises the number so that an older step does
 * nothing. Scroll animations are registered under the scroll view's instance id, by which they are
 * stopped or finished.
 */
#include "game/records/ranking_view.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/reflect.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/scroll_rect.h"
#include "game/binding/setter_base.h"
#include "game/records/rank_row_presenter.h"
#include "game/records/wr.h"
#include "game/ui/scroll_rect_hide_auto.h"
#include "game/util/engine_extension.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace game {

void RankingView::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("RankRowTemplate", RankRowTemplate_);
    r.Field("ScrollView", ScrollView_);
    r.Field("ScrollHide", ScrollHide_);
    r.Field("Status", Status_);
    r.Field("Header", Header_);
    r.Field("ScrollPositionDefault", ScrollPositionDefault_);
}

void RankingView::SetParts(const Parts& p) {
    RankRowTemplate_ = p.rowTemplate;
    ScrollView_ = p.scrollView;
    ScrollHide_ = p.scrollHide;
    Status_ = p.status;
    Header_ = p.header;
}

void RankingView::SetHeader(std::int32_t value_type) {
    if (Header_) Header_->Set(value_type);
}

// Rows come in child order, and children without a presenter are skipped. Only a row's own active
// flag is tested, so the result is the same while the whole view is hidden.
std::vector<RankRowPresenter*> RankingView::GetRankRows(bool include_inactive) const {
    std::vector<RankRowPresenter*> rows;
    engine::RectTransform* content = ScrollView_ ? ScrollView_->Content() : nullptr;
    if (!content) return rows;
    engine::Node* node = content->GetNode();
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        engine::Node* child = node->GetChild(i);
        if (!include_inactive && !child->ActiveSelf()) continue;
        if (auto* row = child->GetComponent<RankRowPresenter>()) rows.push_back(row);
    }
    return rows;
}

void RankingView::ResizeContent(int num) {
    engine::RectTransform* content = ScrollView_ ? ScrollView_->Content() : nullptr;
    if (!content) return;
    // Hidden rows are counted too; otherwise each longer list would clone rows that already exist.
    std::vector<RankRowPresenter*> rows = GetRankRows(true);
    while (static_cast<int>(rows.size()) < num && RankRowTemplate_) {
        engine::Node* clone = engine::Instantiate(*RankRowTemplate_, content->GetNode());
        auto* row = clone ? clone->GetComponent<RankRowPresenter>() : nullptr;
        if (!row) break;  // a template without a row would clone forever
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Surplus rows are switched off, not destroyed: going from 30 rows to 20 hides indices 20
        // to 29 for later use.
        const bool active = static_cast<int>(i) < num;
        if (rows[i]->GetNode()->ActiveSelf() != active) rows[i]->GetNode()->SetActive(active);
    }
    if (ScrollHide_) ScrollHide_->UpdateTraget();
}

void RankingView::LayOut() {
    // Positions depend on the rows just shown; the renderer would lay them out only later.
    if (ScrollView_ && ScrollView_->Content())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(ScrollView_->Content());
}

void RankingView::ShowFromTop(int status) {
    ++dataSerial_;
    // Laid out before scrolling, because the normalized position is relative to the content's
    // height.
    LayOut();
    ScrollPositionDefault_ = 1;
    SetScroll(1, 0);
    if (Status_) Status_->Set(status);
}

void RankingView::SetLoading() {
    ResizeContent(0);
    ShowFromTop(kLoading);
}

void RankingView::SetData(const std::optional<WR>& wr, std::int32_t value_type, bool auto_scroll) {
    if (!wr || !wr->Header || wr->Header->Length < 0) {
        ResizeContent(0);
        ShowFromTop(kError);
        return;
    }
    const WRHeader& header = *wr->Header;
    // Rows the header promises but the body lacks are not shown as blanks.
    const int length = std::min<int>(header.Length, static_cast<int>(wr->Data.size()));
    ResizeContent(length);
    // ResizeContent has left just the first rows active, so row i belongs to data i. There can be
    // fewer than length when cloning failed, hence the second bound in the loop.
    std::vector<RankRowPresenter*> rows = GetRankRows(false);
    RankRowPresenter* marked = nullptr;
    for (int i = 0; i < length && i < static_cast<int>(rows.size()); ++i) {
        const WRData& d = wr->Data[static_cast<std::size_t>(i)];
        // Begin counts from zero: with Begin 20 the first row shows rank 21.
        rows[static_cast<std::size_t>(i)]->Set(value_type, header.Begin + i + 1, d.Name, d.V0, d.V1,
                                               d.V2, d.V3, d.Type);
        // The first row of type 1 is the one to scroll to.
        if (auto_scroll && !marked && d.Type == 1) marked = rows[static_cast<std::size_t>(i)];
    }
    // The date comes from the answer unchecked. One out of range costs only the time limit, not
    // the list.
    try {
        WeeklyTimeLimit_ = engine::DateTime::FromUnixTimeSeconds(header.Date);
    } catch (const std::out_of_range&) {
        engine::Log::Info("ranking list date out of range: " + std::to_string(header.Date));
        WeeklyTimeLimit_ = engine::DateTime::UnixEpoch();
    }
    const int status = length <= 0 ? kEmpty : kNone;
    if (!marked) {
        ShowFromTop(status);
        return;
    }
    if (Status_) Status_->Set(status);
    // The row's place is known once the content has been laid out, on the next frame.
    const std::uint64_t serial = ++dataSerial_;
    engine::Ref<RankRowPresenter> row(marked);
    rx::NextFrame()
        .Subscribe([this, row, serial, self = engine::Ref<RankingView>(this)] {
            // self is tested first, since dataSerial_ can be read only while the view exists. The
            // row or scroll view may also have gone within the frame.
            if (!self || serial != dataSerial_ || !row || !ScrollView_) return;
            LayOut();
            ScrollPositionDefault_ =
                EngineExtension::GetCenterNormalizedPosition(*ScrollView_, *row->GetRectTransform()).y;
            SetScroll(ScrollPositionDefault_, 1);
        });
}

// Ends the running animation first, or two would write the position in turn. A duration of zero or
// less jumps at once.
void RankingView::SetScroll(float position, float duration) {
    if (!ScrollView_) return;
    tween::Kill(ScrollView_->InstanceId());
    if (duration <= 0) {
        ScrollView_->SetVerticalNormalizedPosition(position);
        return;
    }
    // The animation can outlast this view, so its functions hold their own reference instead of
    // this.
    engine::Ref<engine::ScrollRect> ref(ScrollView_.Get());
    tween::To<float>([ref] { return ref ? ref->VerticalNormalizedPosition() : 0.0f; },
                     [ref](const float& v) {
                         if (ref) ref->SetVerticalNormalizedPosition(v);
                     },
                     position, duration)
        .SetTarget(ScrollView_->InstanceId());
}

// With complete the list jumps to the animation's target; without it the list stays where it is.
void RankingView::StopScroll(bool complete) {
    if (!ScrollView_) return;
    if (complete)
        tween::Complete(ScrollView_->InstanceId());
    else
        tween::Kill(ScrollView_->InstanceId());
}

// Goes back to the top, or to the player's own row if the last list was centred on it.
void RankingView::ResetScroll() { SetScroll(ScrollPositionDefault_, 0.25f); }

void RankingView::FitSize(float height) {
    if (!ScrollView_) return;
    engine::RectTransform* rt = ScrollView_->GetRectTransform();
    if (!rt) return;
    // An anchored y of -120 and a height of 800 give a size delta of 680.
    rt->SetSizeDelta({rt->SizeDelta().x, rt->AnchoredPosition().y + height});
}

void RankingView::OnDisable() {
    ++dataSerial_;
    if (ScrollHide_) ScrollHide_->ClearTarget();
}

}  // namespace game

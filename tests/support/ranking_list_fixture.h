/*
 * Builds the scroll view first and the row template second, as separate children of the same
 * parent, and returns both for the code that fills the list. Rows keep the height they come with,
 * and the content's height follows from their sum.
 */
#pragma once
// An online ranking list built in code: a vertical scroll view whose content lays its rows out
// downward from its top, and an inactive row template whose texts are named after the row's
// fields (Bg, Rank, Name, Time, TotalPiece, TotalPlay, TotalTime, TotalCoin).

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/records/rank_row_presenter.h"

namespace engine::testing {

struct RankingList {
    ScrollRect* scroll = nullptr;
    Node* rowTemplate = nullptr;
};

inline RankingList BuildRankingList(Node* parent, Vector2 viewSize, Vector2 rowSize) {
    RankingList list;
    Node* view = parent->CreateChild("List");
    view->GetRectTransform()->SetSizeDelta(viewSize);
    list.scroll = view->AddComponent<ScrollRect>();
    list.scroll->SetHorizontal(false);
    Node* content = view->CreateChild("Content");
    RectTransform* crt = content->GetRectTransform();
    // Anchored along the view's top edge with the pivot at the top, so the content takes the
    // view's width and grows downward while its first row stays in place.
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // The layout must leave row heights alone, or rowSize.y would not survive; the fitter below
    // then sizes the content to the rows.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    list.scroll->SetContent(crt);

    Node* row = parent->CreateChild("RowTemplate");
    row->GetRectTransform()->SetSizeDelta(rowSize);
    // Centre of the first column, 10 units in from the left edge as the boxes are 140 wide. A row
    // 1080 wide starts at -460 and its seventh column lands at 380; below a width of 990 the last
    // column would stick out.
    float x = -rowSize.x / 2 + 80;
    // Moves x on by one column at each call, so the order of the calls below is the order of the
    // columns.
    auto text = [&](const char* name) {
        Node* n = row->CreateChild(name);
        n->GetRectTransform()->SetSizeDelta({140, rowSize.y / 2});
        n->GetRectTransform()->SetAnchoredPosition({x, 0});
        x += 140;
        auto* t = n->AddComponent<Text>();
        t->SetColor(Color::Black());
        return t;
    };
    game::RankRowPresenter::Parts parts;
    parts.bg = row->CreateChild("Bg")->AddComponent<UiImage>();
    parts.bg->SetColor(Color(1, 1, 0, 0.8f));
    parts.rank = text("Rank");
    parts.name = text("Name");
    parts.time = text("Time");
    parts.totalPiece = text("TotalPiece");
    parts.totalPlay = text("TotalPlay");
    parts.totalTime = text("TotalTime");
    parts.totalCoin = text("TotalCoin");
    row->AddComponent<game::RankRowPresenter>()->SetParts(parts);
    row->SetActive(false);
    list.rowTemplate = row;
    return list;
}

}  // namespace engine::testing

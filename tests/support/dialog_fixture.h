/*
 * Builds a node tree with a presenter, two buttons and a message, wires the parts together and
 * hands back what a test needs to open the dialog, read it and tap it.
 */
#pragma once
// A yes/no dialog built in code for screen tests: 200 x 100 buttons at the given points of a
// canvas whose units are screen pixels, closed at first.

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/button_base.h"
#include "game/ui/dialog_presenter.h"

namespace engine::testing {

// Plain pointers into the node tree, which must outlive this struct. The No button has no pointer
// here; a test reaches it by tapping at noAt.
struct YesNoDialog {
    game::DialogPresenter* dialog = nullptr;
    game::ButtonBase* yes = nullptr;
    engine::Text* message = nullptr;
    Vector2 yesAt, noAt;
};

inline YesNoDialog MakeYesNoDialog(Node* parent, Vector2 yesAt = {300, 300},
                                   Vector2 noAt = {780, 300}) {
    Node* node = parent->CreateChild("Dialog");
    node->GetRectTransform()->SetSizeDelta({1080, 400});
    // Only yesAt sets the height: with the default points the dialog sits at (540, 400), 100 above
    // the buttons.
    node->GetRectTransform()->SetPosition({540, yesAt.y + 100, 0});
    auto button = [&](const char* name, Vector2 at) {
        Node* b = node->CreateChild(name);
        b->GetRectTransform()->SetSizeDelta({200, 100});
        b->GetRectTransform()->SetPosition({at.x, at.y, 0});
        b->AddComponent<UiImage>();
        auto* bb = b->AddComponent<game::ButtonBase>();
        bb->SetDisable(false);
        return bb;
    };
    YesNoDialog d;
    d.dialog = node->AddComponent<game::DialogPresenter>();
    d.yes = button("Yes", yesAt);
    game::ButtonBase* no = button("No", noAt);
    d.message = node->CreateChild("Message")->AddComponent<Text>();
    d.dialog->SetParts(d.message, d.yes, no, nullptr);
    d.yesAt = yesAt;
    d.noAt = noAt;
    // Comes last, once every component is added and wired.
    node->SetActive(false);
    return d;
}

}  // namespace engine::testing

#pragma once
// A rule for the text typed into a dialog's input field: the text it becomes (characters that
// must not be kept removed) and whether it may be answered with yes. The check shows its own
// reason to the player; the dialog puts the cleaned text back into the field, so the player
// sees what will be kept.

#include <string>

#include "engine/core/component.h"

namespace game {

class InputCheck : public engine::Component {
  public:
    struct Verdict {
        std::string shown;  // what the field shows while typing
        std::string kept;   // what a yes answers with
        bool accept = true;
    };
    // Called on every change of the field's text while the dialog is open.
    virtual Verdict Check(const std::string& text) = 0;
    // The dialog closed: hide any reason shown.
    virtual void Clear() {}
};

}  // namespace game

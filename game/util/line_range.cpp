/*
 * Moves a line iterator through its text; next_ is where the following line starts.
 */
#include "game/util/line_range.h"

namespace game {

void LineRange::iterator::Advance() {
    if (done_) return;
    if (next_ >= text_.size()) {
        done_ = true;
        line_ = {};
        return;
    }
    const std::size_t start = next_;
    std::size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        line_ = text_.substr(start);
        next_ = text_.size();
        return;
    }
    line_ = text_.substr(start, end - start);
    next_ = end + 1;
    // Consumes "\r\n" as one end, or "a\r\nb" would yield an empty middle line.
    if (text_[end] == '\r' && next_ < text_.size() && text_[next_] == '\n') ++next_;
}

}  // namespace game

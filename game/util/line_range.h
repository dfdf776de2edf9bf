#pragma once
// Lazy reading of a text line by line.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// The lines of a text, read as the caller advances. Lines end at "\n", "\r" or "\r\n"; the
// line ends are not part of the lines, and a final line end adds no empty line. The range owns
// its text, so it may outlive the argument; every begin() starts again from the first line.
class LineRange {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = const std::string_view&;

        iterator() = default;
        reference operator*() const { return line_; }
        pointer operator->() const { return &line_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            Advance();
            return old;
        }
        bool operator==(const iterator& o) const {
            return done_ == o.done_ && (done_ || next_ == o.next_);
        }

      private:
        friend class LineRange;
        explicit iterator(std::string_view text) : text_(text), done_(false) { Advance(); }
        void Advance();

        std::string_view text_;
        std::string_view line_;
        std::size_t next_ = 0;
        bool done_ = true;
    };

    explicit LineRange(std::string text) : text_(std::move(text)) {}
    iterator begin() const { return iterator(text_); }
    iterator end() const { return iterator(); }

  private:
    std::string text_;
};

}  // namespace game

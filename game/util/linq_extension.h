#pragma once
// Sequence helpers: lazy line reading and picking a random element.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/random.h"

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

class LinqExtension {
  public:
    static LineRange ReadLines(std::string text) { return LineRange(std::move(text)); }

    // An element at a uniformly random index, drawn from the engine's generator.
    // std::out_of_range for an empty sequence (a caller's mistake).
    template <class Sequence>
    static auto RandomAt(const Sequence& sequence) -> decltype(*std::begin(sequence)) {
        const auto count = static_cast<int>(std::size(sequence));
        if (count <= 0) throw std::out_of_range("RandomAt of an empty sequence");
        auto it = std::begin(sequence);
        std::advance(it, engine::Random::Range(0, count));
        return *it;
    }
};

}  // namespace game

#pragma once
// A localized element: a scene node whose direct children are its language variants, each
// named by a language code ("en", "ja", ...). Switching the language activates, in every
// element at once, the child named by the new code and deactivates the other children; a
// child whose name begins with "_" is shared decoration and never switched. An element with
// no child for the code falls back to LanguageCodeDefault ("en").
//
// Text in a given language is read from the matching child:
//   element->GetChildComponent<engine::Text>()      // the active variant
//   element->GetChildComponent<engine::Text>("ja")  // the Japanese one, active or not

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/scene/component_registry.h"

namespace game {

// Children of a node picked lazily: named `language`, or active ones when it is absent.
// `T` is engine::Node for the children themselves, else the component type read from each
// matching child (children without one are skipped). Names compare exactly. Iterators point
// into the range: keep the range alive while iterating (a range-for over the call does).
template <class T>
class LocalizeChildRange {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        iterator() = default;
        reference operator*() const { return current_; }
        iterator& operator++() {
            ++index_;
            Seek();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return current_ == o.current_; }

      private:
        friend class LocalizeChildRange;
        iterator(const LocalizeChildRange* range) : range_(range) { Seek(); }
        void Seek() {
            current_ = nullptr;
            const engine::Node* parent = range_->parent_;
            for (; parent && index_ < parent->ChildCount(); ++index_) {
                engine::Node* child = parent->GetChild(index_);
                if (range_->language_ ? child->Name() != *range_->language_ : !child->ActiveSelf())
                    continue;
                if constexpr (std::is_same_v<T, engine::Node>) {
                    current_ = child;
                } else {
                    current_ = child->GetComponent<T>();
                }
                if (current_) return;
            }
        }

        const LocalizeChildRange* range_ = nullptr;
        std::size_t index_ = 0;
        T* current_ = nullptr;
    };

    LocalizeChildRange(const engine::Node* parent, std::optional<std::string> language)
        : parent_(parent), language_(std::move(language)) {}
    iterator begin() const { return iterator(this); }
    iterator end() const { return iterator(); }
    // The first match, or null.
    T* First() const { return *begin(); }
    std::vector<T*> ToVector() const { return {begin(), end()}; }

  private:
    const engine::Node* parent_;
    std::optional<std::string> language_;
};

class LocalizeScript : public engine::Component {
    ENGINE_COMPONENT(LocalizeScript)

  public:
    // The language for elements without a child of the current language.
    static inline const std::string LanguageCodeDefault = "en";

    // The current code; "" until the first switch.
    static const std::string& LanguageCode();
    // Switches every localized element of the active scene (inactive ones included) when the
    // code changes; setting the current code touches nothing. Elements created later keep the
    // child states they were made with until the next change.
    static void SetLanguageCode(const std::string& code);

    // Activates exactly the children named `language` (leaving "_" children alone), changing
    // only those whose state differs. True when some child is named `language`.
    bool UpdateNode(std::string_view language);

    // Direct children named `language`, or the active ones when it is absent.
    LocalizeChildRange<engine::Node> GetChildNodes(
        std::optional<std::string> language = std::nullopt) const {
        return {GetNode(), std::move(language)};
    }
    engine::Node* GetChildNode(std::optional<std::string> language = std::nullopt) const {
        return GetChildNodes(std::move(language)).First();
    }
    // Those children's components of type T, in child order.
    template <class T>
    LocalizeChildRange<T> GetChildComponents(
        std::optional<std::string> language = std::nullopt) const {
        return {GetNode(), std::move(language)};
    }
    template <class T>
    T* GetChildComponent(std::optional<std::string> language = std::nullopt) const {
        return GetChildComponents<T>(std::move(language)).First();
    }

    // Every localized element of the active scene, inactive ones included.
    static std::vector<LocalizeScript*> GetAllScript();

    static void ResetForTests();
};

}  // namespace game

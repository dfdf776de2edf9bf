#include "engine/platform/text_elements.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// Creating a break iterator loads rules; one per thread is made once and reused.
icu::BreakIterator* CharacterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// Fallback without ICU data: one element per code point.
std::vector<size_t> CodePointBoundaries(std::string_view text) {
    std::vector<size_t> out;
    for (std::size_t i = 0; i < text.size(); utf8::Next(text, i)) out.push_back(i);
    out.push_back(text.size());
    return out;
}

}  // namespace

std::vector<size_t> TextElements::Boundaries(std::string_view text) {
    if (text.empty()) return {0};
    icu::BreakIterator* it = CharacterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (it == nullptr || U_FAILURE(status)) {
        utext_close(ut);
        return CodePointBoundaries(text);
    }
    it->setText(ut, status);
    std::vector<size_t> out;
    if (U_SUCCESS(status)) {
        // Offsets of a UTF-8 text are byte offsets.
        for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next())
            out.push_back(static_cast<size_t>(b));
    }
    // The iterator keeps a pointer to the text; point it at nothing before closing.
    UErrorCode ignored = U_ZERO_ERROR;
    UText* empty = utext_openUTF8(nullptr, "", 0, &ignored);
    it->setText(empty, ignored);
    utext_close(ut);
    utext_close(empty);
    if (U_FAILURE(status) || out.empty() || out.back() != text.size())
        return CodePointBoundaries(text);
    return out;
}

std::vector<std::string_view> TextElements::Split(std::string_view text) {
    const std::vector<size_t> b = Boundaries(text);
    std::vector<std::string_view> out;
    out.reserve(b.size() - 1);
    for (size_t i = 0; i + 1 < b.size(); ++i) out.push_back(text.substr(b[i], b[i + 1] - b[i]));
    return out;
}

size_t TextElements::Count(std::string_view text) {
    return Boundaries(text).size() - 1;
}

size_t TextElements::Utf16Length(std::string_view text) {
    return utf8::Utf16Length(text);
}

char32_t TextElements::FirstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    return utf8::Next(text, i);
}

}  // namespace engine

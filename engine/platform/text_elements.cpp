#include "engine/platform/text_elements.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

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
    int32_t i = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    while (i < n) {
        out.push_back(static_cast<size_t>(i));
        UChar32 c;
        U8_NEXT(s, i, n, c);
        (void)c;
    }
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
    size_t units = 0;
    int32_t i = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        units += (c > 0xFFFF) ? 2 : 1;
    }
    return units;
}

char32_t TextElements::FirstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    int32_t i = 0;
    UChar32 c;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

}  // namespace engine

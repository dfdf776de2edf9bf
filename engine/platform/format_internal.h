#pragma once
// What the composite formatter in format.cpp needs from the number and date formatters.

#include <string>
#include <string_view>

#include "engine/platform/format.h"

namespace engine {

struct CultureData;

namespace format_detail {

// The text of an integer or floating-point argument; `format` is standard or custom.
std::string FormatNumber(const FormatArg& value, std::string_view format, const CultureData& c);
// The text of a date-time; `format` is one standard letter or a custom pattern.
std::string FormatDate(DateTime dt, std::string_view format, const CultureData& c);

}  // namespace format_detail

}  // namespace engine

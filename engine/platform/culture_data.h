#pragma once
// The conventions of one culture, read once from ICU. Internal to the culture and format code.

#include <array>
#include <mutex>
#include <string>

namespace engine {

struct CultureData {
    // The conventions below the identity fields are read from ICU on first use, so that
    // listing every culture stays cheap.
    std::once_flag conventionsLoaded;

    std::string name;     // BCP 47 tag: "ja-JP"; "" for the invariant culture
    std::string icuName;  // ICU identifier: "ja_JP"; "" for the root
    std::string englishName;
    std::string nativeName;
    std::string twoLetterLanguage;
    bool invariant = false;
    bool neutral = false;

    // Numbers (ASCII digits always, as text in the game is drawn with Latin digits).
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\u2030";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
    std::string percentPrefix;  // around the number in the "P" format
    std::string percentSuffix = " %";
    int primaryGroupSize = 3;
    int secondaryGroupSize = 3;
    int numberDecimalDigits = 2;

    // Dates, as custom format patterns.
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string eraName = "A.D.";
    std::array<std::string, 12> monthNames{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Month names as they read next to a day number (differs in Slavic languages, Greek...).
    std::array<std::string, 12> monthGenitiveNames = monthNames;
    std::array<std::string, 12> abbreviatedMonthGenitiveNames = abbreviatedMonthNames;
    std::array<std::string, 7> dayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
};

// Converts an ICU date pattern ("y/MM/dd", "h:mm a") to the custom notation ("yyyy/MM/dd",
// "h:mm tt"). Two-digit years become four-digit ones; narrow spaces become plain spaces.
std::string ConvertIcuDatePattern(std::string_view icuPattern);

}  // namespace engine

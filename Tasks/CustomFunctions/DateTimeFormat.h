#pragma once

// The dates and times of the header and footer: a wall-clock moment of the
// user's local time written with a custom format in one of three cultures.
// The formats use the letters d (day), M (month), y (year), g (era), H and h
// (hour of 24 and of 12), m (minute), s (second) and t (AM/PM); every other
// character is copied as it stands.

#include <functional>
#include <string>
#include <string_view>

namespace Tasks::CustomFunctions {

// A moment of the user's local time.
struct LocalDateTime
{
    int Year = 1;
    int Month = 1; // 1 ... 12
    int Day = 1;
    int Hour = 0; // 0 ... 23
    int Minute = 0;
    int Second = 0;
};

// The source of the current local time; tests give a fixed one.
using LocalClock = std::function<LocalDateTime()>;

// The system clock in the local time zone.
LocalDateTime CurrentLocalTime();

enum class DateCulture
{
    JapaneseEra,       // "ja-jp" with the Japanese imperial-era calendar
    ChineseSimplified, // "zh-cn"
    EnglishUs,         // "en-us"
};

// The moment written with the format in the culture: names of days, months,
// eras and the AM/PM designator come from the culture. d 1 or 2 letters is
// the day of the month (2 with two digits), 3 the abbreviated and 4 or more
// the full weekday name; M likewise with month names; y is the year of the
// era (Japanese era) or the year within its century, yy two digits, yyy and
// more the year padded to that many digits; g the era name; H, h, m, s with
// two letters two digits; t and tt the designator. std::runtime_error naming
// the format when the culture's formatter cannot be made.
std::string FormatDateTime(const LocalDateTime& moment, std::string_view format, DateCulture culture);

} // namespace Tasks::CustomFunctions

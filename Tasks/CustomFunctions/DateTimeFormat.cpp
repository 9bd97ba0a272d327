#include "Tasks/CustomFunctions/DateTimeFormat.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace Tasks::CustomFunctions {

namespace {

const char* LocaleName(DateCulture culture)
{
    switch (culture) {
    case DateCulture::JapaneseEra:
        return "ja_JP@calendar=japanese";
    case DateCulture::ChineseSimplified:
        return "zh_CN";
    case DateCulture::EnglishUs:
        break;
    }
    return "en_US";
}

// The pattern field of a run of one format letter; empty for a letter that is
// copied as it stands.
std::string PatternField(char letter, std::size_t count)
{
    switch (letter) {
    case 'd':
        return count == 1 ? "d" : count == 2 ? "dd" : count == 3 ? "EEE" : "EEEE";
    case 'M':
        return count == 1 ? "M" : count == 2 ? "MM" : count == 3 ? "MMM" : "MMMM";
    case 'y':
        return std::string(count, 'y');
    case 'g':
        return "G";
    case 'H':
    case 'h':
    case 'm':
    case 's':
        return std::string(count == 1 ? 1 : 2, letter);
    case 't':
        return "a";
    default:
        return {};
    }
}

bool IsFormatLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'g' || c == 'H' || c == 'h' || c == 'm' || c == 's' ||
           c == 't';
}

// The formatter's pattern of the format: fields for the format letters, every
// other character quoted so that it is copied as it stands.
icu::UnicodeString Pattern(std::string_view format, const LocalDateTime& moment, DateCulture culture)
{
    std::string pattern;
    std::string literal;
    const auto flushLiteral = [&] {
        if (literal.empty()) {
            return;
        }
        pattern += '\'';
        for (const char c : literal) {
            pattern += c == '\'' ? std::string("''") : std::string(1, c);
        }
        pattern += '\'';
        literal.clear();
    };
    for (std::size_t i = 0; i < format.size();) {
        const char letter = format[i];
        if (!IsFormatLetter(letter)) {
            literal += letter;
            ++i;
            continue;
        }
        std::size_t count = 1;
        while (i + count < format.size() && format[i + count] == letter) {
            ++count;
        }
        if (letter == 'y' && count == 1 && culture != DateCulture::JapaneseEra) {
            // The year within its century without a leading zero: no field of
            // the formatter gives it, so it is written as text.
            literal += std::to_string(moment.Year % 100);
        } else {
            flushLiteral();
            pattern += PatternField(letter, count);
        }
        i += count;
    }
    flushLiteral();
    return icu::UnicodeString::fromUTF8(pattern);
}

void Check(UErrorCode status, std::string_view what, std::string_view format)
{
    if (U_FAILURE(status)) {
        throw std::runtime_error("date and time format \"" + std::string(format) +
                                 "\": " + std::string(what) + " failed: " + u_errorName(status));
    }
}

} // namespace

std::string FormatDateTime(const LocalDateTime& moment, std::string_view format, DateCulture culture)
{
    // The moment is a wall-clock time: it is placed in GMT and written in GMT,
    // so no time zone shifts it.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("GMT"));
    icu::GregorianCalendar calendar(*zone, status);
    Check(status, "the calendar", format);
    calendar.clear();
    calendar.set(moment.Year, moment.Month - 1, moment.Day, moment.Hour, moment.Minute, moment.Second);
    const UDate date = calendar.getTime(status);
    Check(status, "the moment", format);

    icu::SimpleDateFormat formatter(Pattern(format, moment, culture), icu::Locale(LocaleName(culture)),
                                    status);
    Check(status, "the formatter", format);
    formatter.setTimeZone(*zone);
    icu::UnicodeString text;
    formatter.format(date, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace Tasks::CustomFunctions

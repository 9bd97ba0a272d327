// The header and footer's date and time formats written in their cultures at
// a fixed moment: the Japanese era, Chinese and English names, the AM/PM
// designators, and characters that are copied as they stand.

#include <gtest/gtest.h>

#include <string>

#include "Tasks/CustomFunctions/DateTimeFormat.h"

namespace {

using Tasks::CustomFunctions::DateCulture;
using Tasks::CustomFunctions::FormatDateTime;
using Tasks::CustomFunctions::LocalDateTime;

// Friday 3 May 2024, 14:07:09.
const LocalDateTime kFriday{2024, 5, 3, 14, 7, 9};

struct FormatCase
{
    const char* Format;
    DateCulture Culture;
    const char* Expected;
};

TEST(DateTimeFormatTest, FormatsInEachCulture)
{
    const FormatCase cases[] = {
        {"ggy年M月d日", DateCulture::JapaneseEra, "令和6年5月3日"},
        {"ggy年M月d日 dddd", DateCulture::JapaneseEra, "令和6年5月3日 金曜日"},
        {"yyyy年M月d日", DateCulture::EnglishUs, "2024年5月3日"},
        {"yyyy年M月d日,dddd", DateCulture::ChineseSimplified, "2024年5月3日,星期五"},
        {"yyyy.M.d", DateCulture::ChineseSimplified, "2024.5.3"},
        {"ddd,d MMM yyyy", DateCulture::EnglishUs, "Fri,3 May 2024"},
        {"ddd,M/d/yyyy", DateCulture::EnglishUs, "Fri,5/3/2024"},
        {"d MMM yyyy", DateCulture::EnglishUs, "3 May 2024"},
        {"M/d/yyyy", DateCulture::EnglishUs, "5/3/2024"},
        {"dd/MM/yy y", DateCulture::EnglishUs, "03/05/24 24"},
        {"MMMM", DateCulture::EnglishUs, "May"},
        {"H時m分s秒", DateCulture::JapaneseEra, "14時7分9秒"},
        {"H時m分", DateCulture::JapaneseEra, "14時7分"},
        {"tth時m分s秒", DateCulture::JapaneseEra, "午後2時7分9秒"},
        {"tth時m分", DateCulture::JapaneseEra, "午後2時7分"},
        {"H:mm:ss", DateCulture::EnglishUs, "14:07:09"},
        {"H:mm", DateCulture::EnglishUs, "14:07"},
        {"h:mm:ss tt", DateCulture::EnglishUs, "2:07:09 PM"},
        {"h:mm tt", DateCulture::EnglishUs, "2:07 PM"},
        {"HH:mm:ss", DateCulture::EnglishUs, "14:07:09"},
        // Characters that are no format letters are copied, quotes included.
        {"None", DateCulture::EnglishUs, "None"},
        {"なし", DateCulture::EnglishUs, "なし"},
        {"无", DateCulture::EnglishUs, "无"},
        {"Hiçbiri", DateCulture::EnglishUs, "14içbiri"},
        {"d 'o' x", DateCulture::EnglishUs, "3 'o' x"},
        {"", DateCulture::EnglishUs, ""},
    };
    for (const FormatCase& row : cases) {
        EXPECT_EQ(FormatDateTime(kFriday, row.Format, row.Culture), row.Expected) << row.Format;
    }
}

TEST(DateTimeFormatTest, EraChangesWithTheDate)
{
    EXPECT_EQ(FormatDateTime({2019, 4, 30, 9, 0, 0}, "ggy年M月d日", DateCulture::JapaneseEra),
              "平成31年4月30日");
    // The first year of an era is written as the Japanese write it.
    EXPECT_EQ(FormatDateTime({2019, 5, 1, 9, 0, 0}, "ggy年M月d日", DateCulture::JapaneseEra),
              "令和元年5月1日");
    // Midnight and noon on the twelve-hour clock.
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 0, 5, 0}, "h:mm tt", DateCulture::EnglishUs), "12:05 AM");
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 12, 5, 0}, "tth時m分", DateCulture::JapaneseEra), "午後12時5分");
    // The morning in the Chinese culture.
    EXPECT_EQ(FormatDateTime({2024, 1, 1, 9, 5, 0}, "tth:mm", DateCulture::ChineseSimplified), "上午9:05");
}

} // namespace

/*
 * Supplies a lookup from region code to language tag, built from a constant array. The first call
 * to GetRegionToLanguage runs BuildTable, and later calls, from whichever instance, return the
 * same map.
 */
#include "Tasks/Shared/RegionToLanguage.h"

#include <string_view>

namespace Tasks::Shared {
namespace {

struct RegionRow
{
    std::string_view Region;
    std::string_view Language;
};

// Canada reads French, Norway "no-NO".
constexpr RegionRow kRegionRows[] = {
    {"US", "en-US"}, {"GB", "en-GB"}, {"DE", "de-DE"}, {"FR", "fr-FR"}, {"CA", "fr-CA"}, {"IT", "it-IT"},
    {"ES", "es-ES"}, {"PT", "pt-PT"}, {"BR", "pt-BR"}, {"NL", "nl-NL"}, {"NO", "no-NO"}, {"SE", "sv-SE"},
    {"FI", "fi-FI"}, {"DK", "da-DK"}, {"RU", "ru-RU"}, {"BG", "bg-BG"}, {"UA", "uk-UA"}, {"CZ", "cs-CZ"},
    {"HU", "hu-HU"}, {"PL", "pl-PL"}, {"RO", "ro-RO"}, {"TR", "tr-TR"}, {"SK", "sk-SK"}, {"HR", "hr-HR"},
    {"SI", "sl-SI"}, {"RS", "sr-RS"}, {"CN", "zh-CN"}, {"TW", "zh-TW"}, {"JP", "ja-JP"}, {"KR", "ko-KR"},
    {"ID", "id-ID"}, {"TH", "th-TH"}, {"VN", "vi-VN"}, {"AE", "ar-AE"},
};

RegionToLanguage::Table BuildTable()
{
    RegionToLanguage::Table table;
    table.reserve(std::size(kRegionRows));
    for (const RegionRow& row : kRegionRows) {
        table.insert({std::string(row.Region), std::string(row.Language)});
    }
    return table;
}

} // namespace

const RegionToLanguage::Table& RegionToLanguage::GetRegionToLanguage() const
{
    // A function-local static is initialised once even when threads arrive together, so callers
    // need no lock to get the map. It outlives the RegionToLanguage object, so the returned
    // reference does not depend on that object's lifetime.
    static const Table regionToLanguage = BuildTable();
    return regionToLanguage;
}

} // namespace Tasks::Shared

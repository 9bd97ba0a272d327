/*
 * Gives the subscription judge its country codes as compile-time constants and runs no code of its
 * own. NuvapassJudgeService copies EuropeanArea into its europeanRegions when constructed, and
 * IsEuropeanArea searches that copy; IsUnitedStates compares with US alone. Both ignore ASCII
 * case, so the upper-case spelling here is a convention and not a condition. A code counts as
 * European through its place in the array, not through having a constant.
 */
#pragma once

// Country and region codes (ISO 3166-1 alpha-2) that the subscription judge
// compares with the user's home region. The codes from Austria to VaticanCity
// form the European area. Qt-free.

#include <array>
#include <string_view>

namespace Lumetra {

// Holds static members only, so no object is needed. As constexpr data members they are implicitly
// inline, and the header can be included in many sources without a separate definition.
struct Region
{
    static constexpr std::string_view US = "US";
    // The codes from Canada to Korea are left out of EuropeanArea, so IsEuropeanArea is false for
    // them.
    static constexpr std::string_view Canada = "CA";
    static constexpr std::string_view Japan = "JP";
    static constexpr std::string_view China = "CN";
    static constexpr std::string_view Taiwan = "TW";
    static constexpr std::string_view Korea = "KR";
    // A code added to this block must also go into EuropeanArea, and the array's size of 50 must
    // grow with it: one entry too many does not compile, while too large a size leaves empty
    // entries at the end.
    static constexpr std::string_view Austria = "AT";
    static constexpr std::string_view Belgium = "BE";
    static constexpr std::string_view Bulgaria = "BG";
    static constexpr std::string_view Croatia = "HR";
    static constexpr std::string_view Cyprus = "CY";
    static constexpr std::string_view Czech = "CZ";
    static constexpr std::string_view Denmark = "DK";
    static constexpr std::string_view Estonia = "EE";
    static constexpr std::string_view Finland = "FI";
    static constexpr std::string_view France = "FR";
    static constexpr std::string_view Germany = "DE";
    // The "EL" that European Union texts use for Greece would not match this code.
    static constexpr std::string_view Greece = "GR";
    static constexpr std::string_view Hungary = "HU";
    static constexpr std::string_view Ireland = "IE";
    static constexpr std::string_view Italy = "IT";
    static constexpr std::string_view Latvia = "LV";
    static constexpr std::string_view Lithuania = "LT";
    static constexpr std::string_view Luxembourg = "LU";
    static constexpr std::string_view Malta = "MT";
    static constexpr std::string_view Netherlands = "NL";
    static constexpr std::string_view Poland = "PL";
    static constexpr std::string_view Portugal = "PT";
    static constexpr std::string_view Romania = "RO";
    static constexpr std::string_view Slovakia = "SK";
    static constexpr std::string_view Slovenia = "SI";
    static constexpr std::string_view Spain = "ES";
    static constexpr std::string_view Sweden = "SE";
    // The 27 codes above, from Austria to Sweden, are members of the European Union; from here on
    // come states outside it.
    static constexpr std::string_view Albania = "AL";
    static constexpr std::string_view Andorra = "AD";
    static constexpr std::string_view Armenia = "AM";
    static constexpr std::string_view Belarus = "BY";
    static constexpr std::string_view Azerbaijan = "AZ";
    static constexpr std::string_view Bosnia = "BA";
    static constexpr std::string_view Georgia = "GE";
    static constexpr std::string_view Kazakhstan = "KZ";
    static constexpr std::string_view Iceland = "IS";
    static constexpr std::string_view Liechtenstein = "LI";
    static constexpr std::string_view NorthMacedonia = "MK";
    static constexpr std::string_view Moldova = "MD";
    static constexpr std::string_view Monaco = "MC";
    static constexpr std::string_view Montenegro = "ME";
    static constexpr std::string_view Norway = "NO";
    static constexpr std::string_view Russia = "RU";
    static constexpr std::string_view SanMarino = "SM";
    static constexpr std::string_view Serbia = "RS";
    static constexpr std::string_view Switzerland = "CH";
    static constexpr std::string_view Turkey = "TR";
    static constexpr std::string_view Ukraine = "UA";
    // The constant is named UK but holds "GB"; a country given as "UK" matches nothing in the
    // area.
    static constexpr std::string_view UK = "GB";
    static constexpr std::string_view VaticanCity = "VA";

    // Austria to VaticanCity, in this order.
    static constexpr std::array<std::string_view, 50> EuropeanArea = {
        Austria,    Belgium,     Bulgaria,   Croatia,     Cyprus,        Czech,          Denmark, Estonia,
        Finland,    France,      Germany,    Greece,      Hungary,       Ireland,        Italy,   Latvia,
        Lithuania,  Luxembourg,  Malta,      Netherlands, Poland,        Portugal,       Romania, Slovakia,
        Slovenia,   Spain,       Sweden,     Albania,     Andorra,       Armenia,        Belarus, Azerbaijan,
        Bosnia,     Georgia,     Kazakhstan, Iceland,     Liechtenstein, NorthMacedonia, Moldova, Monaco,
        Montenegro, Norway,      Russia,     SanMarino,   Serbia,        Switzerland,    Turkey,  Ukraine,
        UK,         VaticanCity,
    };
};

} // namespace Lumetra

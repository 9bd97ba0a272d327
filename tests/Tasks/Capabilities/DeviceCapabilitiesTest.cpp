/*
 * Checks how DeviceCapabilities strips name prefixes, maps option names between a print ticket and
 * the device capabilities, and lists its schema prefixes. The name tests run tables of input and
 * expected output through static functions and share no state, so a row can be added without
 * touching the others.
 */
#include "Tasks/Capabilities/DeviceCapabilities.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tasks {
namespace {

using Name = std::optional<std::string>;

// Both sides are optional so that one table type serves a function that turns an absent name into
// an empty string and those that keep it absent.
struct NameCase
{
    Name Input;
    Name Expected;
};

TEST(DeviceCapabilitiesTest, CanonicalNameRemovesOnlyTheKnownPrefixes)
{
    // A prefix counts at the start, with its colon and in this exact case, and one is removed per
    // call: psk:psk:Twice becomes psk:Twice. Near misses such as psk11: or ns0004: leave the name
    // whole.
    const std::vector<NameCase> cases = {
        {"psk:PageMediaSize", "PageMediaSize"},
        {"qvpsk:SheetsPerPage4", "SheetsPerPage4"},
        {"qvqvpsk:Option", "Option"},
        {"psf:Property", "Property"},
        {"ns0000:JobNUpPresentationDirection", "JobNUpPresentationDirection"},
        {"ns0003:Tray2", "Tray2"},
        {"ns0004:Tray2", "ns0004:Tray2"},
        {"psk11:JobPasscode", "psk11:JobPasscode"},
        {"psf2:psftype", "psf2:psftype"},
        {"xsd:integer", "xsd:integer"},
        {"qvpsf:Option", "qvpsf:Option"},
        {"PageMediaSize", "PageMediaSize"},
        {"psk:psk:Twice", "psk:Twice"},
        {"qvps:Option", "qvps:Option"},
        {"qv:Option", "qv:Option"},
        {"qvpsk", "qvpsk"},
        {"psk:", ""},
        {"ns000:Tray2", "ns000:Tray2"},
        {"ns0002Tray2", "ns0002Tray2"},
        {"Qvpsk:Option", "Qvpsk:Option"},
        {"Option psk:Inner", "Option psk:Inner"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(DeviceCapabilities::GetCanonicalName(c.Input), c.Expected) << c.Input.value_or("<absent>");
    }
}

TEST(DeviceCapabilitiesTest, OptionNamesBetweenTicketAndCapabilities)
{
    // The prefix is ignored for the lookup, so ns0001:_128x182mm and psk:_128x182mm both give
    // JISB6. On a miss the input comes back with its prefix still on, as psk:ISOA4 does.
    const std::vector<NameCase> toPdc = {
        {"_128x182mm", "JISB6"},
        {"ns0001:_128x182mm", "JISB6"},
        {"psk:_128x182mm", "JISB6"},
        {"ns0000:ByPassTray", "MPTray"},
        {"psk:ISOA4", "psk:ISOA4"},
        {"psk11:_128x182mm", "psk11:_128x182mm"},
        {"JISB6", "JISB6"},
        {std::nullopt, std::nullopt},
    };
    for (const NameCase& c : toPdc) {
        EXPECT_EQ(DeviceCapabilities::GetPdcOptionName(c.Input), c.Expected) << c.Input.value_or("<absent>");
    }

    // This is no exact inverse: a hit gets ns0001: whatever prefix came in, so ns0000:ByPassTray
    // maps to MPTray and returns as ns0001:ByPassTray.
    const std::vector<NameCase> toTicket = {
        {"JISB6", "ns0001:_128x182mm"},
        {"psk:MPTray", "ns0001:ByPassTray"},
        {"qvpsk:MPTray", "ns0001:ByPassTray"},
        {"psk:ISOA4", "psk:ISOA4"},
        {"_128x182mm", "_128x182mm"},
        {std::nullopt, std::nullopt},
    };
    for (const NameCase& c : toTicket) {
        EXPECT_EQ(DeviceCapabilities::GetPrintTicketOptionName(c.Input), c.Expected) << c.Input.value_or("<absent>");
    }
}

TEST(DeviceCapabilitiesTest, SchemaDictionaryInItsFixedOrder)
{
    // Vectors compare by position, so a reordered dictionary fails just as a changed entry does.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"psk:", "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"},
        {"psk11:", "http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11"},
        {"psk12:", "http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12"},
        {"ns0000:", "http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp"},
        {"qvpsk:", "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords"},
        {"psf:", "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"},
        {"psf2:", "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2"},
        {"xsi:", "http://www.w3.org/2001/XMLSchema-instance"},
        {"xsd:", "http://www.w3.org/2001/XMLSchema"},
    };
    EXPECT_EQ(DeviceCapabilities::s_schemaDictionary(), expected);
}

}  // namespace
}  // namespace Tasks

// Input-bin and output-bin tables.

#include "Tasks/Ipp/IppToPdcDictionary.h"
#include "Tasks/Ipp/IppToPdcTableRows.h"

#include <array>

namespace Tasks {

namespace {

using Row = IppToPdcTableRows::Row<std::string>;

// Key: a "media-source" keyword. Printers report the first tray as "main" or as
// "tray-1"; both are the option "Tray1", told apart by Version.
constexpr std::array kInputBinRows = std::to_array<Row>({
    // IPP keyword       Name          IsVendor Version
    {"auto", "AutoSelect", false, 0},  // 1
    {"manual", "Manual", true, 0},     // 2
    {"by-pass-tray", "MPTray", false, 0},  // 3
    {"main", "Tray1", false, 0},       // 4
    {"tray-1", "Tray1", false, 1},     // 5
    {"tray-2", "Tray2", false, 0},     // 6
    {"tray-3", "Tray3", false, 0},     // 7
    {"tray-4", "Tray4", false, 0},     // 8
    {"tray-5", "Tray5", false, 0},     // 9
});

// Key: an "output-bin" keyword; one keyword per option.
constexpr std::array kOutputBinRows = std::to_array<Row>({
    // IPP keyword        Name         IsVendor
    {"auto", "Auto", false},           // 1
    {"tray-1", "Standard", true},      // 2
    {"mailbox-1", "Mailbox1", false},  // 3
    {"mailbox-2", "Mailbox2", false},  // 4
    {"mailbox-3", "Mailbox3", false},  // 5
    {"mailbox-4", "Mailbox4", false},  // 6
    {"top", "SFoutput", true},         // 7
    {"face-down", "FaceDown", false},  // 8
    {"face-up", "FaceUp", false},      // 9
});

}  // namespace

IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::InputBinDictionary()
{
    return IppToPdcTableRows::Build<std::string>(kInputBinRows);
}

IppToPdcDictionaryAlias<std::string> IppToPdcDictionary::OutputBinDictionary()
{
    return IppToPdcTableRows::Build<std::string>(kOutputBinRows);
}

}  // namespace Tasks

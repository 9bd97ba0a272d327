// The device files' byte layout and writing, the printer-information record's
// fields and the stamping of a cached PDC.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Task = Tasks::PrintSupportExtensionBackGroundTask;

TEST(DeviceFilesTest, TheCapabilitiesFileIsALittleEndianLengthAndTheText)
{
    const std::string bytes = Tasks::EncodeCapabilitiesFile("<a>\xC3\xA9</a>");
    // The length counts UTF-8 bytes, not characters: 3 for the opening tag, 2 for the accented
    // letter and 4 for the closing tag make 9. The explicit 13 (4 + 9) is needed because the
    // literal holds zero bytes, at which a plain string conversion would stop.
    EXPECT_EQ(bytes, std::string("\x09\x00\x00\x00<a>\xC3\xA9</a>", 13));
    EXPECT_EQ(Tasks::DecodeCapabilitiesFile(bytes), "<a>\xC3\xA9</a>");
    // A length of zero with nothing after it is a valid file holding an empty text, unlike the
    // zero-byte file refused in the next test.
    EXPECT_EQ(Tasks::DecodeCapabilitiesFile(std::string(4, '\0')), "");
}

TEST(DeviceFilesTest, ACapabilitiesFileThatDoesNotHoldItsLengthIsRefused)
{
    // The first two inputs are too short to hold the four length bytes. The third announces 5
    // bytes but carries the 4 of its element.
    for (const std::string& bytes :
         {std::string(), std::string("\x05\x00", 2), std::string("\x05\x00\x00\x00<a/>", 8), // one byte short
          std::string("\xFF\xFF\xFF\xFF<a/>", 8)}) {                                         // negative
        EXPECT_THROW(Tasks::DecodeCapabilitiesFile(bytes), std::runtime_error) << bytes.size();
    }
}

TEST(DeviceFilesTest, ARewriteLeavesNothingOfALongerOldFile)
{
    const Lumetra::Testing::TemporaryFolder folder;
    // Nothing in the test creates the data folder before the first write.
    const fs::path file = folder / "data" / "printerprintDeviceCapabilities.data";
    Tasks::WriteDeviceFile(file, Tasks::EncodeCapabilitiesFile(std::string(500, 'x')));
    Tasks::WriteDeviceFile(file, Tasks::EncodeCapabilitiesFile(std::string(300, 'y')));
    // The size is 4 length bytes plus 300 of text. Overwriting in place without truncating would
    // leave the 504 bytes of the first write.
    EXPECT_EQ(fs::file_size(file), 304u);
    EXPECT_EQ(Tasks::DecodeCapabilitiesFile(Tasks::ReadDeviceFile(file)), std::string(300, 'y'));
    EXPECT_THROW(Tasks::ReadDeviceFile(folder / "missing.data"), fs::filesystem_error);
}

// Builds an attribute map from a braced list, so that the tables below can state a printer's
// report inline.
IppAttributeMap Attributes(std::initializer_list<std::pair<const char*, IppAttributeValue>> values)
{
    IppAttributeMap map;
    for (const auto& [name, value] : values) {
        map.emplace(name, value);
    }
    return map;
}

TEST(DeviceFilesTest, TheRecordsFieldsComeFromTheAttributes)
{
    struct Case
    {
        const char* what;
        IppAttributeMap attributes;
        // Absent means that no model name could be derived, which is kept apart from an empty
        // name.
        std::optional<std::string> model;
        std::string firmware;
        std::string division;
        bool custom;
    };
    const auto a6 = IppAttributeValue::CreateKeywordArray({"iso_a4_210x297mm", "iso_a6_105x148mm"});
    // The model is what follows the first word, so "Maker Model 7" gives "Model 7" and "Single"
    // gives none. Firmware takes the first of several values and falls back to 0:0. One zero among
    // the top margins is enough for Ink, even on a colour printer. Custom sizes need A6 together
    // with a further sign: the zero margin suffices in the second row, while PDF without A6 and A6
    // alone both fail.
    const Case cases[] = {
        {"nothing reported", {}, std::nullopt, "0:0", "MonoLaser", false},
        {"a zero top margin wins over colour",
         Attributes(
             {{"printer-make-and-model", IppAttributeValue::CreateTextWithoutLanguage("Maker Model 7")},
              {"printer-firmware-string-version",
               IppAttributeValue::CreateTextWithoutLanguageArray({"3.1", "x"})},
              {"media-top-margin-supported", IppAttributeValue::CreateIntegerArray({300, 0})},
              {"print-color-mode-supported", IppAttributeValue::CreateKeywordArray({"color"})},
              {"media-supported", a6}}),
         "Model 7", "3.1", "Ink", true},
        {"colour laser that takes PDF without A6",
         Attributes(
             {{"printer-make-and-model", IppAttributeValue::CreateTextWithoutLanguage("Single")},
              {"print-color-mode-supported", IppAttributeValue::CreateKeywordArray({"monochrome", "color"})},
              {"document-format-supported", IppAttributeValue::CreateMimeMediaArray({"application/pdf"})}}),
         std::nullopt, "0:0", "ColorLaser", false},
        {"A6 without PDF, a zero margin or the maker's attributes", Attributes({{"media-supported", a6}}),
         std::nullopt, "0:0", "MonoLaser", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tasks::Shared::Informations record;
        Task::SetModelName(c.attributes, record);
        Task::SetFwVersion(c.attributes, record);
        Task::SetPrinterDivision(c.attributes, record);
        // The same map serves as the printer's report and as the cached attributes, which are
        // passed by pointer because they may be missing.
        Task::SetIsCustomSupported(c.attributes, &c.attributes, record);
        EXPECT_EQ(record.ModelName, c.model);
        EXPECT_EQ(record.FWVersion, c.firmware);
        EXPECT_EQ(record.PrinterDivision, c.division);
        EXPECT_EQ(record.IsCustomSupported, c.custom);
    }
}

TEST(DeviceFilesTest, AMakerCustomSizeAttributeLetsA6DecideTheCustomSizes)
{
    const auto attributes =
        Attributes({{"media-supported", IppAttributeValue::CreateKeywordArray({"iso_a6_105x148mm"})}});
    std::string makerName;
    // The maker's attribute name is looked up in the list the program itself requests, so the test
    // follows that list instead of repeating the full name.
    for (const std::string& name : Tasks::CachedAttributes::GetRequestedIppAttributes()) {
        if (name.find("smi7316") != std::string::npos && name.find("supported") != std::string::npos) {
            makerName = name;
            break;
        }
    }
    // Stops here if the list has no such name; the checks below would otherwise run with an empty
    // attribute name.
    ASSERT_FALSE(makerName.empty());
    const auto cached = Attributes({{makerName.c_str(), IppAttributeValue::CreateKeywordArray({"on"})}});
    Tasks::Shared::Informations record;
    EXPECT_TRUE(Task::SetIsCustomSupported(attributes, &cached, record).IsCustomSupported);
    // Without cached attributes A6 alone is not enough. The record still holds true from the call
    // above, so this also shows that the field is overwritten with false.
    EXPECT_FALSE(Task::SetIsCustomSupported(attributes, nullptr, record).IsCustomSupported);
}

TEST(DeviceFilesTest, TheCachedPdcTakesTheCurrentChangeIdentifierAndNothingElse)
{
    const std::string declaration =
        "xmlns:psf2=\"http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2\"";
    const auto current = Platform::Xml::XmlDocument::Parse(
        "<psf2:PrintDeviceCapabilities " + declaration +
        "><psf2:CapabilitiesChangeID>{NEW}</psf2:CapabilitiesChangeID></psf2:PrintDeviceCapabilities>");
    const auto cached =
        Platform::Xml::XmlDocument::Parse("<psf2:PrintDeviceCapabilities " + declaration +
                                          "><psf2:CapabilitiesChangeID>{OLD}</"
                                          "psf2:CapabilitiesChangeID><kept/></psf2:PrintDeviceCapabilities>");
    // A clone is handed over so that cached keeps its old identifier for the comparison below.
    const auto stamped = Task::ChangePdcID(current, cached.Clone());
    // The expected text is the cached document with the 5 characters of {OLD} replaced, so any
    // other difference, such as a lost kept element, fails the test.
    EXPECT_EQ(stamped.GetXml(),
              std::string(cached.GetXml()).replace(cached.GetXml().find("{OLD}"), 5, "{NEW}"));

    const auto without = Platform::Xml::XmlDocument::Parse("<root/>");
    // A document without a change identifier element is an error; it is not returned unstamped.
    EXPECT_THROW(Task::ChangePdcID(current, without.Clone()), std::runtime_error)
        << "a cached PDC it cannot stamp";
}

} // namespace

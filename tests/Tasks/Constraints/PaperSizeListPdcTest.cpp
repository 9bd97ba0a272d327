// The paper-size part of the PDC and the PDR strings of the user-defined
// sizes: options, defaults, imageable areas, the custom size, borderless, the
// naming counter and update marks in "UserDefinedSizeYamlFile.yml", and the
// update lock that keeps a concurrent change of that file.

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <thread>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "MediaAttributes.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

using namespace Lumetra::Testing::Media;
using Lumetra::Testing::ScopedDataHome;
using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;
using Tasks::MediaCollaboration;
using Tasks::PaperSizeList;
using Tasks::Shared::LogName;
using Tasks::Shared::UserDefinedPaperYamlItem;
using Tasks::Shared::UserDefinedSizeYamlFile;
using Tasks::Shared::YamlFileUtil;
using Strings = std::vector<std::string>;
using V = IppAttributeValue;

namespace {

// Serves twice: as the attributes of the root element in the parsed documents, and as the prefix
// table of the XPath queries. A prefix used in a query below has to be declared here. The pieces
// are joined as they stand, so the space before a closing quote separates two declarations.
const std::string kDeclarations =
    "xmlns:psf='http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework' "
    "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
    "xmlns:psk='http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords' "
    "xmlns:psk12='http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12' "
    "xmlns:ns0000='http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp' "
    "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:qvpsk='" +
    Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA + "'";

// An empty initializer gives the usual printer of these tests: a custom range and no borderless
// size.
struct PrinterKind
{
    bool borderless = false;
    bool custom = true;
};

// A4 with 3 mm margins (borderless as well when asked), A5 fed long edge
// first, media-default A4, and a general custom range 100..215.9 x 148..355.6 mm.
PaperSizeList List(PrinterKind kind)
{
    // IPP sizes and margins are in hundredths of a millimetre, while the PDC uses micrometres:
    // 21000 here becomes 210000 there, and a margin of 300 becomes 3000.
    std::vector<Entry> database = {
        {FixedSize(21000, 29700), {}, {}, {{300, 300, 300, 300}}},
        {FixedSize(14800, 21000), {}, {}, {{300, 300, 300, 300}}, "long-edge-first"}};
    // Borderless is no flag in the database but a second entry of the same A4 size with zero
    // margins. The entry with 3 mm margins stays beside it.
    if (kind.borderless) {
        database.push_back({FixedSize(21000, 29700), {}, {}, {{0, 0, 0, 0}}});
    }
    Strings media = {"iso_a4_210x297mm", "iso_a5_148x210mm"};
    std::vector<IppAttributeMap> sizes = {FixedSize(21000, 29700), FixedSize(14800, 21000)};
    // The custom range takes two keywords, its minimum and its maximum, but a single size
    // collection with both bounds.
    if (kind.custom) {
        media.insert(media.end(), {"custom_min_100x148mm", "custom_max_215.9x355.6mm"});
        sizes.push_back(RangeSize(10000, 21590, 14800, 35560));
    }
    const auto attributes = Printer({
        {"media-supported", Keywords(media)},
        {"media-size-supported", Sizes(sizes)},
        {"media-col-database", Database(database)},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
        {"document-format-supported", V::CreateMimeMediaArray({"application/pdf"})},
    });
    const MediaCollaboration collaboration(attributes, LogName::NOTOUTPUT);
    return PaperSizeList(attributes, collaboration, LogName::NOTOUTPUT);
}

// The system's PDC before the update: one A4 option without a default mark, and a range of 1x1-2x2
// that no test printer has, so a range left as it was shows up in the comparison.
XmlDocument Pdc(bool withBorderless, bool withRange = true)
{
    return XmlDocument::Parse(
        "<?xml version='1.0'?><psf2:PrintDeviceCapabilities " + kDeclarations +
        "><psk:PageMediaSize psf2:psftype='Feature'><psk:ISOA4 psf2:psftype='Option'/></psk:PageMediaSize>" +
        (withBorderless ? "<psk:PageBorderless psf2:psftype='Feature'><psk:None psf2:psftype='Option'/>"
                          "</psk:PageBorderless>"
                        : "") +
        (withRange ? "<ns0000:MediaSizeRangeSupported>1x1-2x2</ns0000:MediaSizeRangeSupported>" : "") +
        "</psf2:PrintDeviceCapabilities>");
}

// Asked for at each call, so the path is looked up while the fixture's data home is in force.
std::string SizeFile()
{
    return YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
}

// IsChange starts at 1 and the option name is left unset, so a test can see that a rebuild has
// filled in the one and cleared the other.
UserDefinedPaperYamlItem Paper(const std::string& title, double width, double height)
{
    UserDefinedPaperYamlItem paper;
    paper.Title = title;
    paper.WidthMm = width;
    paper.HeightMm = height;
    paper.IsChange = 1;
    return paper;
}

// Replaces the whole record, counter and marks included. Without the last argument the file has no
// update marks.
void WriteSizes(std::vector<UserDefinedPaperYamlItem> papers, int count,
                Tasks::Shared::YamlIntegerMap marks = {})
{
    UserDefinedSizeYamlFile record;
    record.Paper = std::move(papers);
    record.CustomDefinedPaperSizeCount = count;
    record.UpdatePrint = std::move(marks);
    YamlFileUtil::SaveYamlContentFromPath(LogName::CHANGEPRINTERQUEUE, SizeFile(), record);
}

// value() throws when there is no record to read, so a lost file fails the test instead of passing
// for an empty one.
UserDefinedSizeYamlFile ReadSizes()
{
    return YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(LogName::CHANGEPRINTERQUEUE,
                                                                         SizeFile())
        .value();
}

// Gives the names of the matching nodes, not their text. The tests use it for absence and for
// counts, where Text would need a node to read.
Strings Select(const XmlDocument& document, const std::string& xpath)
{
    Strings texts;
    for (const XmlNode& node : document.DocumentElement().SelectNodesNS(xpath, kDeclarations)) {
        texts.push_back(node.NodeName());
    }
    return texts;
}

// "name=default" of each media-size option.
Strings Options(const XmlDocument& pdc, const std::string& feature = "psk:PageMediaSize")
{
    Strings options;
    // Takes the child elements of the feature in document order, so the comparisons also check the
    // order of the options and that nothing else was added.
    for (const XmlNode& option : pdc.DocumentElement().SelectNodesNS("//" + feature + "/*", kDeclarations)) {
        // An option without a default text ends in a bare "=", as "psk:Borderless=" does in the
        // borderless test.
        options.push_back(option.NodeName() + "=" + option.GetAttribute("psf2:default"));
    }
    return options;
}

std::string Text(const XmlDocument& document, const std::string& xpath)
{
    return document.DocumentElement().SelectSingleNodeNS(xpath, kDeclarations).InnerText();
}

// GoogleTest makes a new fixture object for each test, so the data home, and with it the size
// file, is set up anew and a counter does not carry over.
class PaperSizeListPdcTest : public ::testing::Test
{
  protected:
    ScopedDataHome home;
};

TEST_F(PaperSizeListPdcTest, StandardUserDefinedAndCustomSizes)
{
    // Starting at 99, the three sizes become 99, 100 and 101: the names run past 100 within one
    // rebuild, and the wrap to 1 applies to the counter stored for the next. The spaces around
    // "Photo" test the trimming, 100.5 a fraction of a millimetre, and the two marks start
    // opposite to what the rebuild should leave.
    WriteSizes({Paper("Card", 100.5, 150), Paper(" Photo ", 127, 178), Paper("Wide", 200, 150)}, 99,
               {{"Other", 0}, {"Printer", 1}});
    PaperSizeList list = List({});
    XmlDocument pdc = Pdc(false);
    XmlDocument pdr = XmlDocument::Parse("<root><data name='x'><value>keep</value></data></root>");
    list.Update(pdc, &pdr, "Printer", nullptr);

    // Standard sizes come first, then the user-defined ones in file order, then the general custom
    // size. A4 is the default through media-default, as no saved defaults are passed.
    EXPECT_EQ(Options(pdc),
              (Strings{"psk:ISOA4=true", "psk:ISOA5=false", "qvpsk:CustomDefinedPaperSize99=false",
                       "qvpsk:CustomDefinedPaperSize100=false", "qvpsk:CustomDefinedPaperSize101=false",
                       "psk:CustomMediaSize=false"}));
    // Origin and extent in micrometres, with the margin taken off both sides: 210000 - 2 * 3000 =
    // 204000 and 297000 - 2 * 3000 = 291000.
    EXPECT_EQ(Text(pdc, "//psk:ISOA4/psk12:PortraitImageableSize"), "3000,3000,204000,291000");
    EXPECT_EQ(Text(pdc, "//psk:ISOA5/psf2:feedDirectionOverride"), "psk:LongEdgeFirst");
    EXPECT_TRUE(Select(pdc, "//psk:ISOA4/psf2:feedDirectionOverride").empty());
    EXPECT_EQ(Text(pdc, "//qvpsk:CustomDefinedPaperSize99/psk:MediaSizeWidth"), "100500");
    // The printer's 3 mm margins apply to user-defined sizes too: 100500 - 6000 = 94500 and 150000
    // - 6000 = 144000.
    EXPECT_EQ(Text(pdc, "//qvpsk:CustomDefinedPaperSize99/psk12:PortraitImageableSize"),
              "3000,3000,94500,144000");
    // The custom option holds just the name of a parameter; the bounds are in the parameter
    // element of that name.
    EXPECT_EQ(Text(pdc, "//psk:CustomMediaSize/psk:MediaSizeWidth"), "psk:PageMediaSizeMediaSizeWidth");
    // The printer reports a minimum width of 100 mm, which is raised to 148 mm. The range text
    // below starts at the same raised value.
    EXPECT_EQ(Text(pdc, "//psk:PageMediaSizeMediaSizeWidth/psf:MinValue"), "148000");
    EXPECT_EQ(Text(pdc, "//psk:PageMediaSizeMediaSizeHeight/psf:MaxValue"), "355600");
    EXPECT_EQ(Options(pdc, "qvpsk:PageCustomUnitType"),
              (Strings{"qvpsk:UnitMm=true", "qvpsk:UnitInch=false"}));
    EXPECT_EQ(Text(pdc, "//ns0000:MediaSizeRangeSupported"), "148000x148000-215900x355600");
    EXPECT_TRUE(Select(pdc, "//psk:PageBorderless").empty());

    // The PDR: one trimmed title per size, keyed by the option's local name.
    Strings strings;
    for (const XmlNode& data : pdr.DocumentElement().ChildNodes()) {
        strings.push_back(data.GetAttribute("name") + "=" + data.InnerText());
    }
    const std::string uri = Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
    const std::string key = uri.substr(uri.find("://") + 3) + "/CustomDefinedPaperSize";
    EXPECT_EQ(strings, (Strings{"x=keep", key + "99=Card", key + "100=Photo", key + "101=Wide"}));

    // The file: option names, IsChange 0, the counter past 100 back to 1, this
    // printer up to date and every other one to be rebuilt.
    const UserDefinedSizeYamlFile record = ReadSizes();
    EXPECT_EQ(record.CustomDefinedPaperSizeCount, 1);
    EXPECT_EQ(record.Paper->at(2).OptionName, "CustomDefinedPaperSize101");
    EXPECT_EQ(record.Paper->at(2).IsChange, 0);
    EXPECT_EQ(record.UpdatePrint->at("Other"), 1);
    EXPECT_EQ(record.UpdatePrint->at("Printer"), 0);
    // This list has the bare local names; the PDCName of the user size list carries the "qvpsk:"
    // prefix.
    EXPECT_EQ(list.GetCustomPaperSizeList(), (Strings{"CustomDefinedPaperSize99", "CustomDefinedPaperSize100",
                                                      "CustomDefinedPaperSize101"}));
    ASSERT_TRUE(list.GetCustomDefinedUserSizeList().has_value());
    EXPECT_EQ(list.GetCustomDefinedUserSizeList()->at(1).PDCName, "qvpsk:CustomDefinedPaperSize100");

    // A second rebuild names the same sizes anew; a PDR entry of the same key
    // is replaced at the end.
    XmlDocument again = Pdc(false);
    // The counter was left at 1, so the three sizes are now 1, 2 and 3 and it ends at 4. An option
    // name thus does not identify a size from one rebuild to the next.
    List({}).Update(again, &pdr, "Printer", nullptr);
    EXPECT_EQ(Options(again)[2], "qvpsk:CustomDefinedPaperSize1=false");
    EXPECT_EQ(ReadSizes().CustomDefinedPaperSizeCount, 4);
}

// A settings file may come from an import and hold any number: a size whose
// width or height is no usable length (not a number, infinite, negative, past
// the 32-bit micrometres of the PDC) has no option, title or fit-to-paper
// entry; the sizes beside it keep the names of their places.
TEST_F(PaperSizeListPdcTest, AUserDefinedSizeOfNoUsableLengthIsLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The usable sizes stand first and last, with the five bad ones between them. 1e7 mm is 1e10
    // micrometres, past the 4294967295 that even an unsigned 32-bit number can hold.
    WriteSizes({Paper("Card", 100, 150), Paper("NaN", nan, 150), Paper("Inf", 100, inf),
                Paper("MinusInf", -inf, 150), Paper("Negative", -100, 150), Paper("Huge", 1e7, 150),
                Paper("Wide", 200, 150)},
               1);
    PaperSizeList list = List({});
    XmlDocument pdc = Pdc(false);
    XmlDocument pdr = XmlDocument::Parse("<root/>");
    list.Update(pdc, &pdr, "Printer", nullptr);

    // The left-out sizes still use up their numbers: counting from 1, "Wide" is the seventh entry
    // and becomes 7, not 2.
    EXPECT_EQ(Options(pdc),
              (Strings{"psk:ISOA4=true", "psk:ISOA5=false", "qvpsk:CustomDefinedPaperSize1=false",
                       "qvpsk:CustomDefinedPaperSize7=false", "psk:CustomMediaSize=false"}));
    EXPECT_EQ(Text(pdc, "//qvpsk:CustomDefinedPaperSize7/psk:MediaSizeWidth"), "200000");
    EXPECT_EQ(list.GetCustomPaperSizeList(), (Strings{"CustomDefinedPaperSize1", "CustomDefinedPaperSize7"}));
    ASSERT_TRUE(list.GetCustomDefinedUserSizeList().has_value());
    EXPECT_EQ(list.GetCustomDefinedUserSizeList()->size(), 2u);
    EXPECT_EQ(pdr.DocumentElement().ChildNodes().size(), 2u);
}

TEST_F(PaperSizeListPdcTest, TheDefaultSize)
{
    WriteSizes({Paper("Card", 100, 150)}, 97);
    struct Case
    {
        const char* defaultText;
        Strings expected;
    };
    // A saved user-defined default is "name,title", and the title decides: the stale number 3
    // still finds "Card" under its new name 97. A title that is gone falls back to the printer's
    // own default, A4.
    const Case cases[] = {
        {"", {"psk:ISOA4=true", "psk:ISOA5=false", "qvpsk:CustomDefinedPaperSize97=false"}},
        {"ISOA5", {"psk:ISOA4=false", "psk:ISOA5=true", "qvpsk:CustomDefinedPaperSize97=false"}},
        {"CustomDefinedPaperSize3,Card",
         {"psk:ISOA4=false", "psk:ISOA5=false", "qvpsk:CustomDefinedPaperSize97=true"}},
        {"CustomDefinedPaperSize3,Gone",
         {"psk:ISOA4=true", "psk:ISOA5=false", "qvpsk:CustomDefinedPaperSize97=false"}},
    };
    for (const Case& c : cases) {
        // Each rebuild moves the counter on, so it is put back to 97 to keep the expected name the
        // same in all cases.
        WriteSizes({Paper("Card", 100, 150)}, 97);
        XmlDocument pdc = Pdc(false);
        PaperSizeList::SettingsMap defaults;
        // The first case passes a map without the key; the borderless test covers a key with empty
        // text.
        if (*c.defaultText != '\0') {
            defaults["PageMediaSize"] = c.defaultText;
        }
        List({}).Update(pdc, nullptr, "Printer", &defaults);
        Strings options = Options(pdc);
        // Drops the general custom size at the end, which the cases do not list.
        options.resize(3);
        EXPECT_EQ(options, c.expected) << c.defaultText;
    }
    EXPECT_EQ(ReadSizes().CustomDefinedPaperSizeCount, 98);
}

TEST_F(PaperSizeListPdcTest, WithoutCustomSizesOnlyTheStandardOptions)
{
    WriteSizes({Paper("Card", 100, 150)}, 5);
    PaperSizeList list = List({.custom = false});
    // Support for custom sizes and a reported range are separate answers, and custom options need
    // both. The test requires just that they do not occur together.
    ASSERT_FALSE(list.IsCustomMediaSizeSupported() && list.GetCustomPaperSizeCapsList().has_value());
    XmlDocument pdc = Pdc(true, true);
    XmlDocument pdr = XmlDocument::Parse("<root/>");
    list.Update(pdc, &pdr, "Printer", nullptr);
    EXPECT_EQ(Options(pdc), (Strings{"psk:ISOA4=true", "psk:ISOA5=false"}));
    EXPECT_TRUE(Select(pdc, "//psk:PageMediaSizeMediaSizeWidth").empty());
    EXPECT_TRUE(Select(pdc, "//qvpsk:PageCustomUnitType").empty());
    // The user-defined size in the file gets no title and uses up no number, so the PDR stays
    // empty and the counter stays at 5.
    EXPECT_FALSE(pdr.DocumentElement().HasChildNodes());
    EXPECT_EQ(ReadSizes().CustomDefinedPaperSizeCount, 5);
    // No value at all, as opposed to an empty list.
    EXPECT_FALSE(list.GetCustomPaperSizeList().has_value());
    // No borderless size: the system's feature is removed.
    EXPECT_TRUE(Select(pdc, "//psk:PageBorderless").empty());
}

TEST_F(PaperSizeListPdcTest, BorderlessFeature)
{
    struct Case
    {
        bool existing;
        const char* defaultText;
        Strings expected;
    };
    // None is the default unless the saved setting names Borderless. The third case starts from
    // the system's feature, which has just None, and must end with the same two options.
    const Case cases[] = {
        {false, "", {"psk:None=true", "psk:Borderless="}},
        {false, "Borderless", {"psk:None=false", "psk:Borderless=true"}},
        {true, "", {"psk:None=true", "psk:Borderless="}},
    };
    for (const Case& c : cases) {
        XmlDocument pdc = Pdc(c.existing);
        PaperSizeList::SettingsMap defaults;
        defaults["PageBorderless"] = c.defaultText;
        List({.borderless = true}).Update(pdc, nullptr, "Printer", &defaults);
        EXPECT_EQ(Options(pdc, "psk:PageBorderless"), c.expected) << c.defaultText;
        // An existing feature is completed or replaced, not doubled.
        EXPECT_EQ(Select(pdc, "//psk:PageBorderless").size(), 1u);
        if (!c.existing) {
            EXPECT_EQ(pdc.DocumentElement().LastChild().NodeName(), "psk:PageBorderless");
        }
        // With zero margins the area starts at 0,0 and covers the full sheet of 210 x 297 mm.
        EXPECT_EQ(Text(pdc, "//psk:ISOA4/psk12:BorderlessImageableSize"), "0,0,210000,297000");
    }
}

TEST_F(PaperSizeListPdcTest, FailuresOfTheDocuments)
{
    // This root has no PageMediaSize feature to put the options in.
    XmlDocument noSizes = XmlDocument::Parse("<psf2:PrintDeviceCapabilities " + kDeclarations + "/>");
    EXPECT_THROW(List({}).Update(noSizes, nullptr, "Printer", nullptr), std::runtime_error);

    WriteSizes({Paper("Card", 100, 150)}, 5);
    XmlDocument pdc = Pdc(false);
    XmlDocument noRoot = XmlDocument::Parse("<resources/>");
    EXPECT_THROW(List({}).Update(pdc, &noRoot, "Printer", nullptr), std::runtime_error);
    // The failure comes before the file is saved, so a failed rebuild uses up no names.
    EXPECT_EQ(ReadSizes().CustomDefinedPaperSizeCount, 5);
}

// The settings window (another process) adds a size while the extension task
// rebuilds the PDC: the rebuild waits for the window's update lock, then
// writes the new size into the PDC and keeps it in the file, and the window's
// write does not undo the rebuild's option names and counter.
TEST_F(PaperSizeListPdcTest, AChangeOfTheSettingsWindowDuringARebuildIsKept)
{
    WriteSizes({Paper("Card", 100, 150)}, 10);
    // Built before the window adds its size. The new size still reaches the PDC, because Update
    // reads the file itself.
    PaperSizeList list = List({});
    XmlDocument pdc = Pdc(false);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A real second process, since the lock has to hold between processes and not just between
    // threads.
    const pid_t window = ::fork();
    ASSERT_NE(window, -1);
    if (window == 0) {
        // The order matters: lock, read, then signal. The record read here is already old once the
        // other side rebuilds, so without the wait in Update the save below would write over the
        // new option names and counter.
        const YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, SizeFile());
        UserDefinedSizeYamlFile record = ReadSizes();
        (void)!::write(ready[1], "r", 1);
        // Gives Update time to run into the lock. If it did not wait, it would most likely finish
        // within this pause and the checks below would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        record.Paper->push_back(Paper("Added", 120, 160));
        YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, SizeFile(), record);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child holds the lock and has read the file, so Update cannot get there
    // first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    list.Update(pdc, nullptr, "Printer", nullptr);
    int status = 0;
    ::waitpid(window, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Read after the child has ended, so both writes are in. Counting from 10, "Card" is 10,
    // "Added" is 11 and the next number is 12.
    const UserDefinedSizeYamlFile record = ReadSizes();
    ASSERT_EQ(record.Paper->size(), 2u);
    EXPECT_EQ(record.Paper->at(0).OptionName, "CustomDefinedPaperSize10");
    EXPECT_EQ(record.Paper->at(1).OptionName, "CustomDefinedPaperSize11");
    EXPECT_EQ(record.CustomDefinedPaperSizeCount, 12);
    // Index 3 follows A4, A5 and "Card".
    EXPECT_EQ(Options(pdc)[3], "qvpsk:CustomDefinedPaperSize11=false");
}

} // namespace

// The workflow road's decisions that need no printer: the document format and
// converter, the host operations, the feed direction from the device
// capabilities, which job attributes a printer takes, a stored custom
// attribute meeting a computed one, and the preview files of two jobs.
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Storage/AppData.h"
#include "Tasks/Workflow/JobPreview.h"
#include "Tasks/Workflow/PdlProperty.h"
#include "Tasks/Workflow/PrintTicketJobAttributes.h"
#include "common/TestEnvironment.h"

namespace {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Tasks::PdlProperty;
using Tasks::PrintTicketJobAttributes;

// An empty list leaves its attribute out of the map altogether, so a row with {} stands for a
// printer that does not report the attribute, not for one that reports an empty list.
std::shared_ptr<const IppAttributeMap> Formats(std::vector<std::string> supported,
                                               std::vector<std::string> defaults)
{
    auto attributes = std::make_shared<IppAttributeMap>();
    if (!supported.empty()) {
        attributes->emplace("document-format-supported", IppAttributeValue::CreateMimeMediaArray(supported));
    }
    if (!defaults.empty()) {
        attributes->emplace("document-format-default", IppAttributeValue::CreateMimeMediaArray(defaults));
    }
    return attributes;
}

TEST(PdlProperty, DocumentFormatAndConverter)
{
    struct Row
    {
        std::vector<std::string> supported;
        std::vector<std::string> defaults;
        std::string format;
        Platform::Pdl::ConversionType type;
    };
    using Platform::Pdl::ConversionType;
    // The order of the printer's list does not decide. The first row lists PWG raster before PDF
    // and still gets PDF; the fourth lists PCLm first and as its default and still gets PWG
    // raster. image/urf is passed over wherever it stands, even at the head of the list in the
    // second row.
    const std::vector<Row> rows = {
        {{"image/pwg-raster", "application/pdf"}, {}, "application/pdf", ConversionType::XpsToPdf},
        {{"image/urf", "image/pwg-raster"}, {}, "image/pwg-raster", ConversionType::XpsToPwgr},
        // An office inkjet: PCLm, whatever its default says.
        {{"application/vnd.hp-PCL", "application/PCLm", "image/urf", "application/octet-stream"},
         {"application/octet-stream"},
         "application/PCLm",
         ConversionType::XpsToPclm},
        {{"application/PCLm", "image/pwg-raster"}, {"application/PCLm"}, "image/pwg-raster",
         ConversionType::XpsToPwgr},
        // No list: the printer's default, else PDF.
        {{}, {"application/PCLm"}, "application/PCLm", ConversionType::XpsToPclm},
        {{}, {}, "application/pdf", ConversionType::XpsToPdf},
    };
    for (const auto& row : rows) {
        // The converter is looked up from the format just returned, not from the row's expected
        // one, so each row checks the two calls chained.
        const std::string format = PdlProperty::GetDocumentFormat(Formats(row.supported, row.defaults));
        EXPECT_EQ(format, row.format);
        EXPECT_EQ(PdlProperty::GetPdlConversionType(format), row.type) << format;
    }
    // A null map is accepted and gives the same answer as the last row, where the map holds
    // neither attribute.
    EXPECT_EQ(PdlProperty::GetDocumentFormat(nullptr), "application/pdf");
}

// A printer that takes URF, PCL and PostScript only gets no format, and the
// job's error names what the printer takes.
TEST(PdlProperty, APrinterWithoutAnyOfTheConvertersFormatsHasNone)
{
    const auto attributes = Formats({"application/octet-stream", "image/urf", "application/postscript"},
                                    {"image/urf"});
    // The two calls report the same outcome differently: FindDocumentFormat returns nullopt,
    // GetDocumentFormat throws. The default image/urf does not help, as it is no more usable than
    // the list.
    EXPECT_EQ(PdlProperty::FindDocumentFormat(*attributes), std::nullopt);
    try {
        PdlProperty::GetDocumentFormat(attributes);
        // Reached only when the call returns. Without this line a missing exception would let the
        // test pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The formats are expected in the printer's own order, joined by a comma and a space.
        // Searching for this part leaves the wording around it free to change.
        EXPECT_NE(std::string(error.what()).find(
                      "it takes application/octet-stream, image/urf, application/postscript"),
                  std::string::npos)
            << error.what();
    }
}

TEST(PdlProperty, HostOperations)
{
    EXPECT_EQ(PdlProperty::GetHostBasedProcessingOperations("application/pdf", false), 3u);
    // For the same format the flag takes 3 down to 2, which clears the lowest bit and keeps the
    // other.
    EXPECT_EQ(PdlProperty::GetHostBasedProcessingOperations("application/pdf", true), 2u);
    EXPECT_EQ(PdlProperty::GetHostBasedProcessingOperations("image/pwg-raster", true), 14u);
    EXPECT_EQ(PdlProperty::GetHostBasedProcessingOperations("application/PCLm", false), 15u);
}

TEST(PdlProperty, FeedDirectionFromTheDeviceCapabilities)
{
    // Three sizes for three situations: A4 with a long-edge override, A5 with a short-edge one,
    // and A3 listed with no override at all.
    const std::string pdc =
        "<psf2:PrintDeviceCapabilities "
        "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
        "xmlns:psk='http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords'>"
        "<psk:PageMediaSize><psk:ISOA4><psk:feedDirectionOverride>psk:LongEdgeFirst</"
        "psk:feedDirectionOverride></psk:ISOA4>"
        "<psk:ISOA5><psk:feedDirectionOverride>psk:ShortEdgeFirst</psk:feedDirectionOverride></psk:ISOA5>"
        "<psk:ISOA3/></psk:PageMediaSize></psf2:PrintDeviceCapabilities>";
    // The attributes are null in these calls, so the answer comes from the capabilities text
    // alone.
    EXPECT_TRUE(PdlProperty::IsMediaSizeLongEdgeFeed(nullptr, pdc, "ISOA4"));
    EXPECT_FALSE(PdlProperty::IsMediaSizeLongEdgeFeed(nullptr, pdc, "ISOA5"));
    // False covers more than a stated short-edge feed: A3 has no override and Letter is not
    // listed, and both give false without an error.
    EXPECT_FALSE(PdlProperty::IsMediaSizeLongEdgeFeed(nullptr, pdc, "ISOA3"));
    EXPECT_FALSE(PdlProperty::IsMediaSizeLongEdgeFeed(nullptr, pdc, "Letter"));
    // Unlike an unlisted size, a document with a foreign root namespace and no PageMediaSize is an
    // error, so a caller must be ready for the exception.
    EXPECT_THROW(PdlProperty::IsMediaSizeLongEdgeFeed(nullptr,
                                                      "<psf2:PrintDeviceCapabilities "
                                                      "xmlns:psf2='urn:x'/>",
                                                      "ISOA4"),
                 std::runtime_error);
}

TEST(PrintTicketJobAttributes, NotSupportedFeatures)
{
    // The map speaks of collated copies only. Duplex therefore counts as not supported and
    // DocumentCollate as supported.
    auto attributes = std::make_shared<IppAttributeMap>();
    attributes->emplace("multiple-document-handling-supported",
                        IppAttributeValue::CreateKeywordArray({"separate-documents-collated-copies"}));
    // Without PDC text: the printer's attributes decide.
    EXPECT_TRUE(PrintTicketJobAttributes::IsNotSupportedJobAttribute(attributes, std::nullopt,
                                                                     "JobDuplexAllDocumentsContiguously"));
    EXPECT_FALSE(
        PrintTicketJobAttributes::IsNotSupportedJobAttribute(attributes, std::nullopt, "DocumentCollate"));
    // The map says nothing about media either, yet this feature is not reported as unsupported: a
    // missing attribute does not rule out every feature.
    EXPECT_FALSE(
        PrintTicketJobAttributes::IsNotSupportedJobAttribute(attributes, std::nullopt, "PageMediaSize"));
    // With PDC text: only the PDC's list, whatever the attributes say.
    const std::string pdc =
        "<psf2:PrintDeviceCapabilities "
        "xmlns:psf2='http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2' "
        "xmlns:qvpsk='http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords'>"
        "<qvpsk:JobAttributesNotSupportFeatures><qvpsk:DocumentCollate/></"
        "qvpsk:JobAttributesNotSupportFeatures>"
        "</psf2:PrintDeviceCapabilities>";
    // Both answers are the reverse of those without the text, on the same attributes:
    // DocumentCollate turns from false to true, duplex from true to false. The feature is asked
    // for without the prefix it has in the list.
    EXPECT_TRUE(PrintTicketJobAttributes::IsNotSupportedJobAttribute(attributes, pdc, "DocumentCollate"));
    EXPECT_FALSE(PrintTicketJobAttributes::IsNotSupportedJobAttribute(attributes, pdc,
                                                                      "JobDuplexAllDocumentsContiguously"));
}

// A stored custom attribute of a name the job computes itself gives way to the
// computed value instead of failing the job.
TEST(PrintTicketJobAttributes, ComputedAttributeReplacesAStoredOneOfItsName)
{
    // The stored "copies" is a keyword and the computed one an integer, so the replacement has to
    // change the kind of the value as well as its content.
    IppAttributeMap jobAttributes{{"copies", IppAttributeValue::CreateKeyword("99")},
                                  {"smi7316-custom", IppAttributeValue::CreateKeyword("kept")}};
    PrintTicketJobAttributes::AddJobAttribute(jobAttributes, {"copies", IppAttributeValue::CreateInteger(2)});
    PrintTicketJobAttributes::AddJobAttribute(jobAttributes,
                                              {"sides", IppAttributeValue::CreateKeyword("one-sided")});
    // Two stored attributes plus the new "sides" make three; "copies" is replaced, not added. The
    // assertion stops the test here if the count is off.
    ASSERT_EQ(jobAttributes.size(), 3u);
    EXPECT_EQ(jobAttributes.at("copies").GetIntegerArray(), std::vector<std::int32_t>{2});
    EXPECT_EQ(jobAttributes.at("smi7316-custom").GetKeywordArray(), std::vector<std::string>{"kept"});
}

// Two jobs in preview at once: each job's end deletes its own file only.
TEST(JobPreview, AJobDeletesOnlyItsOwnPreviewFile)
{
    const auto folder = Tasks::JobPreview::PreviewFolder();
    std::filesystem::create_directories(folder);
    // The two ids differ only in their last character, so a deletion that matched on the shared
    // "101-" would take both files and fail below.
    const std::string first = Tasks::JobPreview::PreviewFileName("101-1");
    const std::string second = Tasks::JobPreview::PreviewFileName("101-2");
    EXPECT_NE(first, second);
    // Only the length is compared, because the date in front changes from day to day: 8 for the
    // date, 1 for the underscore, 5 for the id and 4 for the extension make 18.
    EXPECT_EQ(first.size(), std::string("yyyyMMdd_101-1.xps").size());
    Lumetra::Testing::WriteFile(folder / first, "first");
    Lumetra::Testing::WriteFile(folder / second, "second");
    // The deletion is given the job's id, not the file name, so it has to find the file by the id
    // within the name.
    Tasks::JobPreview::DeletePreviewFiles("101-1");
    EXPECT_FALSE(std::filesystem::exists(folder / first));
    EXPECT_TRUE(std::filesystem::exists(folder / second));
    // Ending the second job also clears away the last file this test wrote to the preview folder.
    Tasks::JobPreview::DeletePreviewFiles("101-2");
    EXPECT_FALSE(std::filesystem::exists(folder / second));
}

} // namespace

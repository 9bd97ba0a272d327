// Pictures in the PDF: one that several pages show is written once, and
// pictures that differ (another picture, another part of the same one) stay
// apart and show as drawn. Read back with pdfimages and pdftoppm.
#include <gtest/gtest.h>

#include <cairo.h>

#include <map>
#include <set>
#include <sstream>

#include "Platform/Pdl/PdlTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Pdl;
using namespace Platform::Pdl;

// A PNG of 32 x 16 pixels: the left half one colour, the right half another.
std::string HalvesPng(std::array<int, 3> left, std::array<int, 3> right)
{
    // RGB24 has no alpha channel, so the picture is opaque and brings no transparency mask into
    // the PDF to be counted with the images.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 32, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, left[0] / 255.0, left[1] / 255.0, left[2] / 255.0);
    cairo_rectangle(cr, 0, 0, 16, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, right[0] / 255.0, right[1] / 255.0, right[2] / 255.0);
    // The halves meet at x = 16, on a pixel edge, so no column holds a mixture of the two colours.
    cairo_rectangle(cr, 16, 0, 16, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // cairo hands the PNG over in pieces, so each one is appended. A lambda without
            // captures is needed to pass as a C callback, which is why the string arrives through
            // the closure pointer.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

// A package of 200 x 100 pages, each a path filled with (a part of) a
// picture: {part name, viewbox in the picture's pixels}.
std::string PicturePages(const std::map<std::string, std::string>& pictures,
                         const std::vector<std::pair<std::string, std::string>>& pages)
{
    using namespace Lumetra::Testing::Xps;
    ZipBuilder zip;
    zip.Add("[Content_Types].xml", ContentTypesXml());
    zip.Add("_rels/.rels", RootRelationships());
    zip.Add("FixedDocumentSequence.fdseq",
            std::string("<FixedDocumentSequence xmlns=\"") + kXpsNamespace +
                "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
                "</FixedDocumentSequence>");
    for (const auto& [name, png] : pictures) {
        // Part names start with a slash and ZIP entry names do not, so "/Resources/a.png" is
        // stored as "Resources/a.png".
        zip.Add(name.substr(1), png);
    }
    std::string document = std::string("<FixedDocument xmlns=\"") + kXpsNamespace + "\">";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = "Pages/" + std::to_string(i + 1) + ".fpage";
        document += "<PageContent Source=\"" + name + "\"/>";
        // The source named in the document is relative to the document's own folder, so
        // "Pages/1.fpage" is stored as "Documents/1/Pages/1.fpage". The path and the viewport both
        // cover the whole page, so the viewbox is stretched over all of it: "0,0,16,16" fills the
        // page with the left colour alone.
        zip.Add("Documents/1/" + name,
                std::string("<FixedPage xmlns=\"") + kXpsNamespace +
                    "\" Width=\"200\" Height=\"100\" xml:lang=\"en-US\"><Path Data=\"M 0,0 L 200,0 200,100 "
                    "0,100 Z\">"
                    "<Path.Fill><ImageBrush ImageSource=\"" +
                    pages[i].first + "\" Viewbox=\"" + pages[i].second +
                    "\" ViewboxUnits=\"Absolute\" Viewport=\"0,0,200,100\" ViewportUnits=\"Absolute\"/>"
                    "</Path.Fill></Path></FixedPage>");
    }
    // The document part is added after the loop because its list of pages is complete only then.
    zip.Add("Documents/1/FixedDocument.fdoc", document + "</FixedDocument>");
    return zip.Build();
}

// Comparing the two members shows whether pictures are shared: three pages that draw one stored
// image give three uses but a single entry in the set.
struct PdfImages
{
    int uses = 0;               // images drawn (pdfimages' rows of type "image")
    std::set<std::string> kept; // the objects that hold them
};

PdfImages ListImages(const std::filesystem::path& pdf)
{
    const auto list = RunCommand("pdfimages -list " + pdf.string());
    EXPECT_EQ(list.status, 0) << list.output;
    PdfImages images;
    std::istringstream lines(list.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, number, type, width, height, colour, components, bits, encoding, interpolate,
            object;
        // A row counts only if all eleven fields can be read and the third is "image". That drops
        // the heading, whose third word is "type", the dashed line, which has too few fields, and
        // rows for masks. The eleventh field is the object number that tells stored images apart.
        if (fields >> page >> number >> type >> width >> height >> colour >> components >> bits >> encoding >>
                interpolate >> object &&
            type == "image") {
            ++images.uses;
            images.kept.insert(object);
        }
    }
    return images;
}

TEST(PdfPictures, APictureShownAgainIsWrittenOnceAndDifferentPicturesStayApart)
{
    // The colours are far more than the tolerance of 12 apart in at least one channel, so none can
    // pass for another.
    const std::array<int, 3> red{220, 30, 30}, blue{30, 30, 220}, green{30, 180, 30}, yellow{230, 210, 20};
    const std::map<std::string, std::string> pictures{{"/Resources/a.png", HalvesPng(red, blue)},
                                                      {"/Resources/b.png", HalvesPng(green, yellow)},
                                                      {"/Resources/copy-of-a.png", HalvesPng(red, blue)}};
    const std::string whole = "0,0,32,16";
    const std::string leftHalf = "0,0,16,16";
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pages;
        int kept;
        // The colours at an eighth and at five eighths of each page's width.
        std::vector<std::pair<std::array<int, 3>, std::array<int, 3>>> shown;
    };
    // The copy has its own part name but the same pixels, and must share one object with the
    // first. The left half comes from the same part as the whole, yet must be kept as a second
    // object, or its pages would show blue on the right.
    const std::vector<Case> cases{
        {"one picture on every page",
         {{"/Resources/a.png", whole}, {"/Resources/a.png", whole}, {"/Resources/a.png", whole}},
         1,
         {{red, blue}, {red, blue}, {red, blue}}},
        {"two pictures in turn",
         {{"/Resources/a.png", whole},
          {"/Resources/b.png", whole},
          {"/Resources/a.png", whole},
          {"/Resources/b.png", whole}},
         2,
         {{red, blue}, {green, yellow}, {red, blue}, {green, yellow}}},
        {"the same pixels in two parts",
         {{"/Resources/a.png", whole}, {"/Resources/copy-of-a.png", whole}},
         1,
         {{red, blue}, {red, blue}}},
        {"a part of a picture beside the whole",
         {{"/Resources/a.png", whole},
          {"/Resources/a.png", leftHalf},
          {"/Resources/a.png", whole},
          {"/Resources/a.png", leftHalf}},
         2,
         {{red, blue}, {red, red}, {red, blue}, {red, red}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so no PDF or page image from an earlier case can be
        // read by mistake.
        TemporaryFolder folder;
        const auto pdf = folder / "out.pdf";
        WriteFile(pdf, Convert(ConversionType::XpsToPdf, {}, JobSettings{}, PicturePages(pictures, c.pages),
                               PageOrdering));
        const PdfImages images = ListImages(pdf);
        // The uses are checked as well as the objects, since a PDF that dropped a repeated picture
        // would also hold few objects.
        EXPECT_EQ(images.uses, static_cast<int>(c.pages.size()));
        EXPECT_EQ(images.kept.size(), static_cast<std::size_t>(c.kept));
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const std::string page = std::to_string(i + 1);
            // With -singlefile the output is named page.ppm without a page number, so each round
            // overwrites the last. The status is asserted because after a failed run the file of
            // the previous page would still be there to be read.
            ASSERT_EQ(RunCommand("pdftoppm -r 96 -singlefile -f " + page + " -l " + page + " " +
                                 pdf.string() + " " + (folder / "page").string())
                          .status,
                      0);
            const Pixmap shown = ReadPpm(folder / "page.ppm");
            ASSERT_GT(shown.width, 100);
            // On a page 200 pixels wide the samples lie at x = 25 and x = 125, well away from the
            // change of colour at x = 100, where scaling may blend the halves.
            EXPECT_TRUE(Near(shown.At(shown.width / 8, shown.height / 2), c.shown[i].first, 12));
            EXPECT_TRUE(Near(shown.At(shown.width * 5 / 8, shown.height / 2), c.shown[i].second, 12));
        }
    }
}

} // namespace

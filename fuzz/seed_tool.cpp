// Writes seed inputs for the fuzz targets (scripts/fuzz.sh calls it):
//
//   fuzz_seed_tool ipp PRINTER_URI FILE   the printer's Get-Printer-Attributes
//                                         response, as the bytes of the message
//   fuzz_seed_tool ticket DIR             default tickets of the fixture printers
//   fuzz_seed_tool yaml DIR               one settings file of each kind
//   fuzz_seed_tool xps DIR                small packages: markup of every kind
//                                         of object, and packages the writer made
#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tasks/Shared/YamlSerialization.h"

namespace fs = std::filesystem;

namespace {

// An existing file is replaced, but a missing directory is not created. A failed open leaves the
// stream in a failed state and turns the write into a no-op, so the one check after it reports
// both failures.
void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// --- IPP -------------------------------------------------------------------

struct IppDelete
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

struct HttpClose
{
    void operator()(http_t* connection) const { httpClose(connection); }
};

// The output callback for ippWriteIO in WriteIppSeed. The context is the address of the string
// that collects the message, and returning the full count tells CUPS that the whole chunk was
// taken.
ssize_t AppendToString(void* context, ipp_uchar_t* buffer, size_t bytes)
{
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), bytes);
    return static_cast<ssize_t>(bytes);
}

// Every attribute the base PDC reads, plus "all", asked the way the app asks.
void WriteIppSeed(const std::string& uri, const fs::path& file)
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    // Statuses below HTTP_URI_STATUS_OK are errors, including a component too long for its buffer.
    // Those above it are warnings, such as a missing resource, and pass.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
        throw std::runtime_error("not a printer URI: " + uri);
    }
    // A blocking connection with 10000 ms, ten seconds, to be established. Encryption is used only
    // if the server asks for it.
    std::unique_ptr<http_t, HttpClose> connection(
        httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr));
    if (!connection) {
        throw std::runtime_error("cannot connect to " + uri + ": " + cupsLastErrorString());
    }
    // The list must be complete before the loop below takes pointers into its strings: adding a
    // name later could reallocate the vector and leave the pointers in values dangling.
    std::vector<std::string> names = Platform::Printing::BasePdcGenerator::RequestedAttributes();
    names.emplace_back("all");
    std::vector<const char*> values;
    for (const auto& name : names) {
        values.push_back(name.c_str());
    }
    // ippNewRequest already adds the charset and language attributes, which IPP wants first in the
    // operation group; the printer URI and the requested names follow them.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(values.size()), nullptr, values.data());
    // cupsDoRequest frees the request whether or not it succeeds, so the request has no owner here
    // and must not be used or deleted afterwards.
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(connection.get(), request, resource));
    // There may be no response at all, which is tested before its status is read. Success statuses
    // with a remark, such as ignored attributes, lie below the limit, so a printer that does not
    // know some of the names still yields a seed.
    if (!response || ippGetStatusCode(response.get()) >= IPP_STATUS_ERROR_BAD_REQUEST) {
        throw std::runtime_error("Get-Printer-Attributes failed at " + uri + ": " + cupsLastErrorString());
    }
    std::string bytes;
    // A response that has been read stands at IPP_STATE_DATA, where ippWriteIO has nothing left to
    // do and reports success. Without going back to idle the seed would be an empty file and the
    // check below would not notice.
    ippSetState(response.get(), IPP_STATE_IDLE);
    if (ippWriteIO(&bytes, &AppendToString, 1, nullptr, response.get()) != IPP_STATE_DATA) {
        throw std::runtime_error("cannot encode the response of " + uri);
    }
    WriteFile(file, bytes);
}

// --- tickets ---------------------------------------------------------------

void WriteTicketSeeds(const fs::path& dir)
{
    using namespace Platform::Printing;
    // Each name stands for a pair of fixtures and gives two seeds: "final" reads final-pdc.xml and
    // final-pdr.xml and writes final-default.xml and final-default-indented.xml.
    for (const char* printer : {"final", "a4-mono-laser"}) {
        const fs::path tickets = Lumetra::Fuzz::FixturesDir() / "tickets";
        const auto pdc = Platform::Xml::XmlDocument::FromFile(tickets / (std::string(printer) + "-pdc.xml"));
        const auto pdr = Platform::Xml::XmlDocument::FromFile(tickets / (std::string(printer) + "-pdr.xml"));
        auto ticket = CreateDefaultTicket(LoadCapabilities(pdc, &pdr));
        WriteFile(dir / (std::string(printer) + "-default.xml"), SerializeTicket(*ticket));
        // The same ticket again in indented form, so the corpus also has a text with white space
        // between elements.
        WriteFile(dir / (std::string(printer) + "-default-indented.xml"),
                  ticket->XmlNode().GetXml(Platform::Xml::XmlSaveFormat::Indented));
    }
}

// --- YAML ------------------------------------------------------------------

template <class R> void WriteYaml(const fs::path& dir, const R& record)
{
    // The file is named after the record type, so the kinds do not collide in one directory, but a
    // second record of the same type would overwrite the first.
    WriteFile(dir / (std::string(R::YamlTypeName) + ".yml"), Tasks::Shared::SerializeYaml(record));
}

// The values are picked for the forms they take in the text: negative and fractional numbers,
// empty strings, quotes, maps, lists and items left at their defaults. Fields not assigned here
// keep what the record type gives them.
void WriteYamlSeeds(const fs::path& dir)
{
    using namespace Tasks::Shared;
    PrintSettingYamlFile settings;
    settings.ModelFlag = 2;
    settings.PrinterName = "Office Printer";
    settings.IsFirstSetting = true;
    settings.PrintSetting =
        YamlStringMap{{"PageMediaSize", "ISOA4"}, {"PageFontName", "Arial"}, {"Empty", ""}};
    WriteYaml(dir, settings);

    OnlyUISettingYamlFile ui;
    ui.PaperSizeSelectedIndex = -1;
    ui.PageFontName = "Segoe UI";
    ui.OriginalDefaultPaperSize = "na_letter_8.5x11in";
    WriteYaml(dir, ui);

    WatermarkYamlItem watermark;
    watermark.Title = "Confidential";
    // A colon followed by a space and double quotes both have meaning in YAML, so this text cannot
    // stand as a plain value after its key and makes the serializer quote it.
    watermark.Text = "CONFIDENTIAL: \"internal\" use";
    watermark.Style = "BoldItalic";
    watermark.Size = 48;
    watermark.Angle = -45;
    watermark.ID = 3;
    // The second item is default-constructed, so the list holds one item with its fields set and
    // one with none set.
    WriteYaml(dir, WatermarkYamlFile{std::vector<WatermarkYamlItem>{watermark, WatermarkYamlItem{}}});

    CustomDefinedColorYamlItem colour;
    colour.ColorName = "Teal";
    // As an integer this is 0x80 * 256 + 0x80 = 32896.
    colour.ColorInt = 0x008080;
    WriteYaml(dir, UserDefinedColorYamlFile{std::vector<CustomDefinedColorYamlItem>{colour}});

    UserDefinedPaperYamlItem paper;
    paper.Title = "Postcard";
    paper.Unit = "mm";
    paper.WidthMm = 100;
    paper.HeightMm = 148.5;
    // The inch values are the millimetre values divided by 25.4 and rounded to three decimals: 100
    // / 25.4 = 3.937 and 148.5 / 25.4 = 5.846.
    paper.WidthInch = 3.937;
    paper.HeightInch = 5.846;
    paper.OptionName = "qvpsk:UserDefined1";
    UserDefinedSizeYamlFile sizes;
    sizes.Paper = std::vector<UserDefinedPaperYamlItem>{paper};
    sizes.UpdatePrint = YamlIntegerMap{{"OfficePrinter", 1}};
    // Kept equal to the number of entries in sizes.Paper, which is one.
    sizes.CustomDefinedPaperSizeCount = 1;
    WriteYaml(dir, sizes);

    WriteYaml(dir, FontNameYamlFile{"ja-JP", YamlStringMap{{"ja", "Meiryo"}, {"en", "Arial"}}});

    PrintProfileYamlItem profile;
    profile.PresetID = 1;
    profile.Title = "Draft";
    profile.MinKvxVersion = "1.2.0";
    profile.SettingInfos = YamlStringMap{{"PageOutputQuality", "Draft"}, {"PageOutputColor", "Monochrome"}};
    WriteYaml(dir, PrintProfileYamlFile{std::vector<PrintProfileYamlItem>{profile}});
}

// --- XPS -------------------------------------------------------------------

// Page markup of each kind of object the reader builds: paths in both
// geometry syntaxes, canvases with resources and lookups, every brush.
const char* const PageContents[] = {
    R"(<Path Data="F1 M 10,10 L 100,10 C 120,20 130,40 100,80 Q 50,90 10,80 A 20,20 30 1 0 10,10 Z m 5,5 h 10 v 10 z")"
    R"( Fill="#FF2060C0" Stroke="#80000000" StrokeThickness="2" StrokeDashArray="2 1 0.5 1" StrokeDashCap="Round")"
    R"( StrokeLineJoin="Miter" StrokeMiterLimit="4" Opacity="0.75"/>)",

    R"(<Canvas RenderTransform="1,0,0,1,5,5" Clip="M 0,0 L 50,0 L 50,50 Z" Opacity="0.5">)"
    R"(<Canvas.Resources><ResourceDictionary>)"
    R"(<SolidColorBrush x:Key="b" Color="#FF00FF00"/>)"
    R"(<PathGeometry x:Key="g" Figures="M 0,0 L 10,10 L 0,10 Z"/>)"
    R"(<MatrixTransform x:Key="t" Matrix="2,0,0,2,1,1"/>)"
    R"(</ResourceDictionary></Canvas.Resources>)"
    R"(<Path Data="{StaticResource g}" Fill="{StaticResource b}" RenderTransform="{StaticResource t}"/>)"
    R"(<Canvas><Path Data="{StaticResource g}" Stroke="{StaticResource b}"/></Canvas></Canvas>)",

    R"(<Path><Path.Data><PathGeometry FillRule="NonZero" Transform="1,0,0,1,2,2">)"
    R"(<PathFigure StartPoint="1,1" IsClosed="true" IsFilled="true">)"
    R"(<PolyLineSegment Points="10,10 20,5"/>)"
    R"(<ArcSegment Point="30,30" Size="5,5" RotationAngle="10" IsLargeArc="false" SweepDirection="Clockwise"/>)"
    R"(<PolyBezierSegment Points="1,2 3,4 5,6" IsStroked="false"/>)"
    R"(<PolyQuadraticBezierSegment Points="7,8 9,10"/>)"
    R"(</PathFigure></PathGeometry></Path.Data>)"
    R"(<Path.Fill><LinearGradientBrush MappingMode="Absolute" StartPoint="0,0" EndPoint="100,0" SpreadMethod="Reflect">)"
    R"(<LinearGradientBrush.GradientStops><GradientStop Color="#FFFF0000" Offset="0"/>)"
    R"(<GradientStop Color="#FF0000FF" Offset="1"/></LinearGradientBrush.GradientStops>)"
    R"(</LinearGradientBrush></Path.Fill>)"
    R"(<Path.Stroke><RadialGradientBrush MappingMode="Absolute" Center="50,50" GradientOrigin="40,40")"
    R"( RadiusX="30" RadiusY="20"><RadialGradientBrush.GradientStops>)"
    R"(<GradientStop Color="sc#1,0.5,0.25,0" Offset="0"/><GradientStop Color="#8000FF00" Offset="1"/>)"
    R"(</RadialGradientBrush.GradientStops></RadialGradientBrush></Path.Stroke></Path>)",

    R"(<Path Data="M 0,0 L 10,0 10,10 0,10 Z"><Path.Fill>)"
    R"(<ImageBrush ImageSource="/Resources/image.png" Viewbox="0,0,4,4" ViewboxUnits="Absolute")"
    R"( Viewport="0,0,10,10" ViewportUnits="Absolute" TileMode="Tile" Opacity="0.5"/>)"
    R"(</Path.Fill><Path.OpacityMask><VisualBrush Viewbox="0,0,10,10" ViewboxUnits="Absolute")"
    R"( Viewport="0,0,10,10" ViewportUnits="Absolute" TileMode="FlipXY"><VisualBrush.Visual>)"
    R"(<Path Data="M 0,0 L 5,5" Stroke="#FF000000"/></VisualBrush.Visual></VisualBrush>)"
    R"(</Path.OpacityMask></Path>)",
};

void WriteMarkupPackages(const fs::path& dir)
{
    using Lumetra::Testing::Xps::MakePng;
    using Lumetra::Testing::Xps::MinimalPackage;
    // Raised before use, so the files count from markup-1.xps in the order of PageContents.
    // Inserting an entry in the middle renumbers the files after it.
    int n = 0;
    for (const char* content : PageContents) {
        auto zip = MinimalPackage(content);
        // Every package gets the picture, though only the markup with the ImageBrush names it. Its
        // size of 4 by 4 matches the Viewbox of 0,0,4,4 there.
        zip.Add("Resources/image.png", MakePng(4, 4), false);
        // Stored items keep the markup visible to byte-level mutation.
        for (auto& item : zip.Items()) {
            item.deflate = false;
        }
        WriteFile(dir / ("markup-" + std::to_string(++n) + ".xps"), zip.Build());
    }
}

// Two documents of two pages each, with a page dictionary and a lookup, as the
// writer lays them out (interleaved and not).
void WriteWrittenPackages(const fs::path& dir)
{
    using namespace Platform::Xps;
    Factory factory;
    // Both options change together: the interleaved package is OpenXPS and the other is XPS. Two
    // files thus cover each value of either option, but not all four combinations.
    for (bool interleaving : {true, false}) {
        WriterOptions options;
        options.interleaving = interleaving;
        options.documentType = interleaving ? DocumentType::OpenXps : DocumentType::Xps;
        // Shared with the writer, so that the bytes can still be fetched here once the package is
        // closed.
        auto sink = std::make_shared<MemorySink>();
        auto writer = factory.CreatePackageWriter(sink, options);
        for (int document = 1; document <= 2; ++document) {
            // The folder keeps part names unique within the package: page 1 of document 2 becomes
            // /Documents/2/Pages/1.fpage.
            const std::string folder = "/Documents/" + std::to_string(document);
            writer->StartNewDocument(PartUri::Parse(folder + "/FixedDocument.fdoc"));
            for (int number = 1; number <= 2; ++number) {
                auto page = factory.CreatePage(
                    Size{200, 100}, "en-US",
                    PartUri::Parse(folder + "/Pages/" + std::to_string(number) + ".fpage"));
                // Dictionary, brush, geometry and path are made afresh for every page, so no
                // object is attached to two pages.
                auto dictionary = factory.CreateDictionary();
                dictionary->Append("accent", factory.CreateSolidColorBrush(Color::FromArgb(0xFF2060C0u)));
                page->SetDictionaryLocal(dictionary);
                auto geometry = factory.CreateGeometry();
                auto figure = factory.CreateGeometryFigure(Point{10, 10});
                // The numbers are x,y pairs used up in segment order: the line takes one point
                // (50,10), the Bezier curve three (60,20 70,30 80,10), eight numbers in all. Each
                // of the two segments has one flag. A change to the segments must change all three
                // lists.
                figure->SetSegments({SegmentType::Line, SegmentType::Bezier},
                                    {50, 10, 60, 20, 70, 30, 80, 10}, {true, true});
                geometry->GetFigures().Append(figure);
                auto path = factory.CreatePath();
                path->SetGeometryLocal(geometry);
                page->GetVisuals().Append(path);
                // The key must match the one appended to the page's dictionary above. By now the
                // path hangs below that page, so the lookup has a dictionary to find it in.
                path->SetStrokeBrushLookup("accent");
                // Comes last, when the page has its dictionary and visuals. The size repeats the
                // 200 by 100 the page was created with.
                writer->AddPage(*page, Size{200, 100});
            }
        }
        // Must come before the data is taken, since a ZIP-based package is complete only once its
        // central directory has been written at the end.
        writer->Close();
        const auto& bytes = sink->Data();
        WriteFile(dir / (interleaving ? "written-interleaved.oxps" : "written.xps"),
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
}

// Returns the exit status for wrong arguments, 2, which main passes on; 1 is kept for a command
// that was started and failed.
int Usage()
{
    std::fprintf(stderr, "usage: fuzz_seed_tool ipp PRINTER_URI FILE | ticket DIR | yaml DIR | xps DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Every command needs at least one operand, so past this point argv[1] and argv[2] both exist.
    if (argc < 3) {
        return Usage();
    }
    const std::string_view command = argv[1];
    // Platform log messages are dropped from here on, which leaves stderr to the usage text and
    // the error line below.
    Platform::SetPlatformLogSink([](std::string_view, std::string_view) {});
    try {
        // The count is tested along with the name, so a known command with a missing or extra
        // operand falls through to the usage text instead of running.
        if (command == "ipp" && argc == 4) {
            WriteIppSeed(argv[2], argv[3]);
        } else if (command == "ticket" && argc == 3) {
            WriteTicketSeeds(argv[2]);
        } else if (command == "yaml" && argc == 3) {
            WriteYamlSeeds(argv[2]);
        } else if (command == "xps" && argc == 3) {
            // The two sets use different file names and share the directory. If the second fails,
            // the files of the first stay behind.
            WriteMarkupPackages(argv[2]);
            WriteWrittenPackages(argv[2]);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        // Failures in the commands arrive here as exceptions, with the owned CUPS handles already
        // released by unwinding. Seeds written before the failure are not removed.
        std::fprintf(stderr, "fuzz_seed_tool %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

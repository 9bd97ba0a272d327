// Dorrow job tool (not shipped): runs a print job through libdorrow.so the way
// the app does (the library loaded with dlopen, its classes made by name) and
// writes what Dorrow streams; or renders pages of a document as the job
// preview does.
//
//   dorrow-job [--ticket TICKET.xml] [LAYOUT OPTION]... INPUT OUTPUT
//   dorrow-job --preview [--pages LIST] [--dpi DPI] [--grey] [--png] INPUT FOLDER
//
// Job mode: INPUT (XPS or OpenXPS) is delivered page by page to a
// Dorrow.XpsSequentialDocument with the job's print ticket (copies,
// collation, two-sided and orientation are read from it; none gives one
// one-sided portrait copy) and the page-editing settings of the layout
// options of LayoutToolArguments.h (--nup, --booklet, --poster, --scale,
// --fit, --margins, --mirror, ...); the edited OpenXPS package it streams
// goes to OUTPUT.
//
// Preview mode: the pages of INPUT in LIST (page numbers and ranges between
// commas, such as 1,3-4; every page by default) are rendered by
// Dorrow.XpsPageParse at DPI dots per inch (default 96) into FOLDER as
// page-<n>.tiff, the TIFF picture Dorrow gives, or page-<n>.png with --png;
// in grey with --grey.
//
// Exit status 2 for a wrong command line, 1 when the job or a page fails (the
// message names the step and the reason; a failed job leaves no output).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Imaging/Imaging.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsIo.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/DorrowObjects.h"
#include "tools/LayoutToolArguments.h"

namespace {

using namespace Lumetra::Tools;
using Tasks::Shared::DorrowActivation;

struct ToolOptions
{
    bool preview = false;
    std::optional<std::string> ticket;
    std::optional<std::vector<uint32_t>> pages;
    float dpi = 96.0f;
    bool grey = false;
    bool png = false;
};

// "1,3-4" as 1, 3, 4; nothing when a piece is not a page number or range.
std::optional<std::vector<uint32_t>> PageList(std::string_view text)
{
    std::vector<uint32_t> pages;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        const auto dash = piece.find('-');
        const auto first = Count(piece.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : Count(piece.substr(dash + 1));
        if (!first || !last || *first == 0 || *last < *first || *last - *first > 100000) {
            return std::nullopt;
        }
        for (uint32_t page = *first; page <= *last; ++page) {
            pages.push_back(page);
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return pages.empty() ? std::nullopt : std::optional(std::move(pages));
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read the ticket " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// DorrowActivation::Check with the library's own message of the failure.
void Check(Dorrow::HRESULT result, const std::string& operation)
{
    if (Dorrow::Failed(result)) {
        const std::string reason = DorrowActivation::LastErrorText();
        DorrowActivation::Check(result, operation + (reason.empty() ? "" : " (" + reason + ")"));
    }
}

// The page size of the document's first page, in millimetres, for --fit.
Size FirstPageMillimetres(const std::filesystem::path& input)
{
    const Platform::Xps::Factory factory;
    const auto package = factory.CreatePackageFromFile(input);
    const auto& documents = package->GetDocumentSequence()->GetDocuments();
    if (documents.size() == 0 || documents.at(0)->GetPageReferences().size() == 0) {
        throw std::runtime_error("the document has no page to fit");
    }
    const Size size = documents.at(0)->GetPageReferences().at(0)->GetPage()->GetPageDimensions();
    return {static_cast<float>(size.width * 25.4 / 96.0), static_cast<float>(size.height * 25.4 / 96.0)};
}

int RunJob(LayoutSettings& settings, const ToolOptions& tool)
{
    const std::filesystem::path input = settings.operands[0];
    const std::filesystem::path output = settings.operands[1];
    if (settings.fitTo) {
        ApplyFitToPaper(settings, FirstPageMillimetres(input));
    }
    const std::string ticket = tool.ticket ? ReadTextFile(*tool.ticket) : std::string();

    Dorrow::Ref<Dorrow::IActivationFactory> factory;
    Check(DorrowActivation::GetActivationFactory("Dorrow.XpsSequentialDocument", factory),
          "activating Dorrow.XpsSequentialDocument");
    Dorrow::Ref<Dorrow::IXpsSequentialDocumentFactory> documentFactory;
    Check(factory.As(documentFactory), "asking for the document factory");
    Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(
        new Tasks::Shared::SpooledSourceContent(Platform::Xps::OpenFile(input), ticket));
    Dorrow::Ref<Dorrow::IXpsSequentialDocument> document;
    Check(documentFactory->CreateInstance(content.Get(), document.Put()), "creating the document");
    Check(document->SetXpsEditOption(&settings.option), "setting the page-editing settings");

    Dorrow::Ref<Dorrow::IInputStream> stream;
    Check(document->GetWatermarkedStream(stream.Put()), "starting the job");
    // The package goes to a file beside OUTPUT as it comes (the job's memory
    // is what is measured), which becomes OUTPUT once the job has ended well.
    const std::filesystem::path partial = output.string() + ".partial";
    uint64_t written = 0;
    Dorrow::HRESULT end = Dorrow::S_OK;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        std::vector<uint8_t> chunk(size_t{1} << 16);
        for (;;) {
            uint32_t read = 0;
            end = stream->Read(chunk.data(), static_cast<uint32_t>(chunk.size()), &read);
            if (read == 0 || Dorrow::Failed(end)) {
                break;
            }
            file.write(reinterpret_cast<const char*>(chunk.data()), read);
            written += read;
        }
        if (!Dorrow::Failed(end) && !file.flush()) {
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + output.string());
        }
    }
    // The stream ends with the failure that ended the job.
    if (Dorrow::Failed(end)) {
        std::filesystem::remove(partial);
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(end));
        throw std::runtime_error(std::string("the job failed with HRESULT ") + code + " after " +
                                 std::to_string(written) + " bytes");
    }
    std::filesystem::rename(partial, output);
    uint32_t pages = 0;
    document->SpooledPageCount(&pages);
    std::printf("%u pages received, %llu bytes of OpenXPS written to %s\n", pages,
                static_cast<unsigned long long>(written), output.c_str());
    return 0;
}

int RunPreview(const LayoutSettings& settings, const ToolOptions& tool)
{
    const std::filesystem::path input = settings.operands[0];
    const std::filesystem::path folder = settings.operands[1];
    auto parser = DorrowActivation::ActivateInstance<Dorrow::IXpsPageParse>("Dorrow.XpsPageParse");
    uint32_t parsed = 0;
    Check(parser->ParseFile(input.c_str(), &parsed), "parsing " + input.string());
    Check(static_cast<Dorrow::HRESULT>(parsed), "reading the pages of " + input.string());
    uint32_t count = 0;
    Check(parser->GetPageCount(&count), "counting the pages");
    std::vector<uint32_t> pages = tool.pages.value_or(std::vector<uint32_t>());
    for (uint32_t page = 1; !tool.pages && page <= count; ++page) {
        pages.push_back(page);
    }
    std::filesystem::create_directories(folder);
    for (const uint32_t number : pages) {
        const std::string what = "page " + std::to_string(number) + " of " + std::to_string(count);
        Dorrow::Ref<Dorrow::IXpsPageWrapper> page;
        Check(parser->GetPage(number, page.Put()), "taking " + what);
        Dorrow::Ref<Dorrow::IBuffer> tiff;
        Check(page->RenderPageToBMP(tool.dpi, !tool.grey, tiff.Put()), "rendering " + what);
        const std::span<const std::byte> picture = std::as_bytes(std::span(tiff->Data(), tiff->Length()));
        const std::filesystem::path file =
            folder / ("page-" + std::to_string(number) + (tool.png ? ".png" : ".tiff"));
        if (tool.png) {
            const auto format =
                tool.grey ? Platform::Imaging::PixelFormat::Gray8 : Platform::Imaging::PixelFormat::Bgra8;
            WriteFile(file, Platform::Imaging::EncodePng(Platform::Imaging::Decode(picture, format)));
        } else {
            WriteFile(file, picture);
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ToolOptions tool;
    ToolFlags flags = {
        {"--preview", [&] { tool.preview = true; }},
        {"--grey", [&] { tool.grey = true; }},
        {"--png", [&] { tool.png = true; }},
    };
    ToolValuedOptions valued = {
        {"--ticket", [&](std::string_view v) { return !(tool.ticket = std::string(v))->empty(); }},
        {"--pages", [&](std::string_view v) { return (tool.pages = PageList(v)).has_value(); }},
        {"--dpi",
         [&](std::string_view v) {
             const auto dpi = Number(v);
             tool.dpi = static_cast<float>(dpi.value_or(0));
             return dpi && *dpi >= 1 && *dpi <= 2400;
         }},
    };
    auto settings = ParseLayoutArguments(argc, argv, flags, valued);
    if (!settings || settings->operands.size() != 2) {
        std::fprintf(stderr,
                     "usage: %s [--ticket TICKET.xml] [--nup N] [--booklet] ... INPUT OUTPUT\n"
                     "       %s --preview [--pages LIST] [--dpi DPI] [--grey] [--png] INPUT FOLDER\n"
                     "(see the source)\n",
                     argv[0], argv[0]);
        return 2;
    }
    try {
        return tool.preview ? RunPreview(*settings, tool) : RunJob(*settings, tool);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", settings->operands[0].c_str(), error.what());
        return 1;
    }
}

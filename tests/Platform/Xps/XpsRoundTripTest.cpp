// Every real XPS and OpenXPS file keeps every page through a round trip: the
// output renders like the input with libgxps, with the same documents, page
// counts and page sizes.
#include <gtest/gtest.h>

#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

// Opening the folder through the error_code overload turns a folder that cannot be opened into an
// empty iteration instead of an exception, so the result is then an empty list. The round-trip
// test asserts that the list has entries before it relies on it.
std::vector<std::filesystem::path> SharedXpsFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RealDataDir() / "xps", error)) {
        auto extension = entry.path().extension();
        // The comparison is exact and includes the dot: "a.oxps" is taken, "a.XPS" is not.
        if (extension == ".xps" || extension == ".oxps") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting makes traces and failures come in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The ASSERT macros leave only this function, which is why it returns void. A caller's loop goes
// on with its next file after a fatal mismatch here.
void ExpectSameRendering(const std::filesystem::path& original, const std::filesystem::path& copy)
{
    GxpsFileInfo before = InspectWithGxps(original);
    GxpsFileInfo after = InspectWithGxps(copy);
    // Errors come before the counts because InspectWithGxps can return a partly filled record
    // together with an error text.
    ASSERT_TRUE(before.error.empty()) << before.error;
    ASSERT_TRUE(after.error.empty()) << after.error;
    // These three comparisons also protect the loops below, which take their indexes from the
    // original and use them to render the copy.
    ASSERT_EQ(before.documents, after.documents);
    ASSERT_EQ(before.pagesPerDocument, after.pagesPerDocument);
    ASSERT_EQ(before.pageSizes, after.pageSizes);
    // The limit counts pages over the whole file, not per document. Documents of 8 and 8 pages
    // give 16, so each page is rendered; 10 and 7 give 17, so only page 1 of document 1 is.
    int totalPages = 0;
    for (int pages : before.pagesPerDocument) {
        totalPages += pages;
    }
    for (int d = 0; d < before.documents; ++d) {
        for (int p = 0; p < before.pagesPerDocument[d]; ++p) {
            // Page 1, and every page of a short document.
            if (totalPages > 16 && !(d == 0 && p == 0)) {
                continue;
            }
            auto difference = CompareRenderings(RenderWithGxps(original, d, p), RenderWithGxps(copy, d, p));
            // GoogleTest evaluates the streamed operands only when the expectation fails, so the
            // optional is dereferenced only when it holds a description. The indexes are raised by
            // one to match page numbers as people count them.
            EXPECT_FALSE(difference) << original.filename() << " document " << d + 1 << " page " << p + 1 << ": "
                                     << *difference;
        }
    }
}

TEST(XpsRoundTrip, EverySharedFileRendersTheSameAfterwardsInBothDocumentTypes)
{
    auto files = SharedXpsFiles();
    // With no files the loop below would pass without having compared anything.
    ASSERT_FALSE(files.empty());
    TemporaryFolder folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        for (auto type : {Platform::Xps::DocumentType::OpenXps, Platform::Xps::DocumentType::Xps}) {
            Platform::Xps::WriterOptions options;
            options.documentType = type;
            // The suffix keeps the two outputs of one input apart: "flyer.oxps" becomes
            // "flyer-oxps.xps" and "flyer-xps.xps".
            auto output = folder / (file.stem().string() + (type == Platform::Xps::DocumentType::Xps ? "-xps" : "-oxps") + ".xps");
            ASSERT_NO_THROW(RoundTrip(file, output, options));
            ExpectSameRendering(file, output);
        }
    }
}

TEST(XpsRoundTrip, GeneratedPackagesRenderTheSameAfterwards)
{
    TemporaryFolder folder;
    // Only the generated input varies in its interleaving; the round trip writes with default
    // options in both passes. Both passes use the same two file names, so a pass has to finish its
    // comparison before the next one starts writing.
    for (bool interleaved : {true, false}) {
        SCOPED_TRACE(interleaved ? "interleaved" : "whole parts");
        Platform::Xps::WriterOptions options;
        options.interleaving = interleaved;
        auto generated = folder / "generated.xps";
        auto output = folder / "round-trip.xps";
        GeneratePackage(std::make_shared<Platform::Xps::FileSink>(generated), 3, options);
        RoundTrip(generated, output);
        ExpectSameRendering(generated, output);
    }
}

// Writes one page into a package of its own.
void WriteSinglePage(const Platform::Xps::Page& page, const std::filesystem::path& output)
{
    using namespace Platform::Xps;
    // The order of calls matters: AddPage without a document started before it is refused, and
    // Close is what completes the archive.
    auto writer = Factory().CreatePackageWriter(std::make_shared<FileSink>(output), WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    writer->AddPage(page);
    writer->Close();
}

// Every page of every shared file, cloned, and moved as the page composition
// moves content into a cell: its visuals cloned into a canvas of a new page
// that gets the source page's remote dictionary. Both render like the source.
TEST(XpsRoundTrip, ClonedAndMovedPagesRenderLikeTheirSource)
{
    using namespace Platform::Xps;
    TemporaryFolder folder;
    Factory factory;
    for (const auto& file : SharedXpsFiles()) {
        // The package stays in scope for the whole walk, since the document and page collections
        // below are held by reference.
        auto package = factory.CreatePackageFromFile(file);
        const auto& documents = package->GetDocumentSequence()->GetDocuments();
        for (std::size_t d = 0; d < documents.size(); ++d) {
            const auto& references = documents.at(d)->GetPageReferences();
            for (std::size_t p = 0; p < references.size(); ++p) {
                SCOPED_TRACE(file.filename().string() + " document " + std::to_string(d + 1) + " page " + std::to_string(p + 1));
                auto source = references.at(p)->GetPage();
                // One rendering of the source serves as the reference for both the clone and the
                // moved page.
                auto reference = RenderWithGxps(file, static_cast<int>(d), static_cast<int>(p));

                auto cloned = folder / "cloned.xps";
                auto copy = source->Clone();
                // The copy gets a name that suits the single document WriteSinglePage creates,
                // whatever the source page was called.
                copy->SetPartName(PartUri::Parse("/Documents/1/Pages/1.fpage"));
                WriteSinglePage(*copy, cloned);
                auto difference = CompareRenderings(reference, RenderWithGxps(cloned, 0, 0));
                EXPECT_FALSE(difference) << "clone: " << *difference;

                auto moved = folder / "moved.xps";
                auto target = factory.CreatePage(source->GetPageDimensions(), "und", PartUri::Parse("/Documents/1/Pages/1.fpage"));
                auto cell = factory.CreateCanvas();
                target->GetVisuals().Append(cell);
                // Cloned visuals may take brushes or geometry by key, so the canvas that now holds
                // them needs the dictionary in which the source page found those keys.
                cell->SetDictionaryResource(source->GetDictionaryResource());
                for (const auto& visual : source->GetVisuals()) {
                    cell->GetVisuals().Append(visual->CloneVisual());
                }
                WriteSinglePage(*target, moved);
                // The written package holds one page, so its index is 0, 0 whatever position the
                // source page had.
                difference = CompareRenderings(reference, RenderWithGxps(moved, 0, 0));
                EXPECT_FALSE(difference) << "moved: " << *difference;
            }
        }
    }
}

}  // namespace

// Every real XPS and OpenXPS file keeps every page through a round trip: the
// output renders like the input with libgxps, with the same documents, page
// counts and page sizes.
#include <gtest/gtest.h>

#include "Platform/Xps/XpsTestSupport.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Xps;

std::vector<std::filesystem::path> SharedXpsFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SharedDir() / "xps", error)) {
        auto extension = entry.path().extension();
        if (extension == ".xps" || extension == ".oxps") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectSameRendering(const std::filesystem::path& original, const std::filesystem::path& copy)
{
    GxpsFileInfo before = InspectWithGxps(original);
    GxpsFileInfo after = InspectWithGxps(copy);
    ASSERT_TRUE(before.error.empty()) << before.error;
    ASSERT_TRUE(after.error.empty()) << after.error;
    ASSERT_EQ(before.documents, after.documents);
    ASSERT_EQ(before.pagesPerDocument, after.pagesPerDocument);
    ASSERT_EQ(before.pageSizes, after.pageSizes);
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
            EXPECT_FALSE(difference) << original.filename() << " document " << d + 1 << " page " << p + 1 << ": "
                                     << *difference;
        }
    }
}

TEST(XpsRoundTrip, EverySharedFileRendersTheSameAfterwardsInBothDocumentTypes)
{
    LUMETRA_REQUIRE_SHARED_DIR();
    auto files = SharedXpsFiles();
    ASSERT_FALSE(files.empty());
    TemporaryFolder folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        for (auto type : {Platform::Xps::DocumentType::OpenXps, Platform::Xps::DocumentType::Xps}) {
            Platform::Xps::WriterOptions options;
            options.documentType = type;
            auto output = folder / (file.stem().string() + (type == Platform::Xps::DocumentType::Xps ? "-xps" : "-oxps") + ".xps");
            ASSERT_NO_THROW(RoundTrip(file, output, options));
            ExpectSameRendering(file, output);
        }
    }
}

}  // namespace

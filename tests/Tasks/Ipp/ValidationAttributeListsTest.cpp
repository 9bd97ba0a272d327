/*
 * Checks how print ticket keywords are turned into the IPP attribute names needed to validate
 * them. One table pins the list each keyword gives alone. The other tests pass several keywords at
 * once, to show that lists are joined in keyword order without repeats, and that entries matching
 * no keyword add nothing. Results are compared as whole vectors, so a change of order fails as
 * surely as a missing name.
 */
#include "Tasks/Ipp/ValidationAttributeLists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tasks {
namespace {

using Names = std::vector<std::string>;
using Keywords = std::vector<std::optional<std::string>>;

// Shared by the single keyword table and the test for repeats, so both follow when a name is added
// here. The order counts, because the vectors are compared element by element.
const Names kPaperSizeNames = {"media-supported",
                               "media-size-supported",
                               "media-col-database",
                               "media-default",
                               "media-top-margin-supported",
                               "media-bottom-margin-supported",
                               "media-left-margin-supported",
                               "media-right-margin-supported"};

struct KeywordCase
{
    const char* Keyword;
    Names Expected;
};

// Each keyword alone gives its class's names in the class's order.
TEST(ValidationAttributeListsTest, EachKeywordGivesItsNamesInOrder)
{
    // Some keywords share one list, such as PageResolution and PageOutputQuality, and each still
    // has its own row, so that losing one of the two mappings is noticed. JobPageOrder is expected
    // to give an empty list.
    const std::vector<KeywordCase> cases = {
        {"JobInputBin", {"media-source-supported", "media-col-default", "media-source", "media-col-ready"}},
        {"JobOutputBin", {"output-bin-supported", "output-bin-default"}},
        {"JobPasscode",
         {"job-password-supported", "job-password-encryption-supported", "job-password-repertoire-supported"}},
        {"PageScaling", {"print-scaling-supported"}},
        {"PageMediaSize", kPaperSizeNames},
        {"PageMediaType", {"media-type-supported", "media-col-default"}},
        {"PageResolution",
         {"print-quality-supported", "print-quality-default", "pwg-raster-document-resolution-supported",
          "printer-resolution-supported", "printer-resolution-default"}},
        {"PageOutputQuality",
         {"print-quality-supported", "print-quality-default", "pwg-raster-document-resolution-supported",
          "printer-resolution-supported", "printer-resolution-default"}},
        {"DocumentCollate", {"job-pages-per-set-supported", "copies-supported", "multiple-document-handling-supported"}},
        {"JobCopiesAllDocuments",
         {"job-pages-per-set-supported", "copies-supported", "multiple-document-handling-supported"}},
        {"PageOrientation", {"orientation-requested-supported", "orientation-requested-default"}},
        {"PageOutputColor", {"print-color-mode-supported", "print-color-mode-default"}},
        {"MediaCollaboration",
         {"media-supported", "media-size-supported", "media-col-database", "media-type-supported",
          "media-source-supported"}},
        {"ConstraintResolvers", {"job-constraints-supported", "job-resolvers-supported"}},
        {"JobBindAllDocuments", {"finishings-supported", "finishings-default"}},
        {"JobStapleAllDocuments", {"finishings-supported", "finishings-default"}},
        {"JobNUpPresentationDirection", {"number-up-supported", "presentation-direction-number-up-supported"}},
        {"JobNUpAllDocumentsContiguously", {"number-up-supported", "presentation-direction-number-up-supported"}},
        {"JobDuplexAllDocumentsContiguously",
         {"sides-supported", "sides-default", "pwg-raster-document-sheet-back", "job-pages-per-set-supported"}},
        {"JobPageOrder", {}},
    };
    // The braces make a list of one keyword, so nothing from an earlier row can affect the next.
    // The keyword is printed on failure because all rows share this one line.
    for (const KeywordCase& c : cases) {
        EXPECT_EQ(IppAttributesListForValidation({c.Keyword}), c.Expected) << c.Keyword;
    }
}

TEST(ValidationAttributeListsTest, NamesAddedEarlierAreNotRepeated)
{
    // MediaCollaboration alone gives five names, but three of them are already among the eight of
    // PageMediaSize. Just the last two are appended, which makes ten names in all.
    Names paperAndMedia = kPaperSizeNames;
    paperAndMedia.push_back("media-type-supported");
    paperAndMedia.push_back("media-source-supported");
    EXPECT_EQ(IppAttributesListForValidation({"PageMediaSize", "MediaCollaboration"}), paperAndMedia);

    // Both keywords give the same two names, so the second adds nothing and the result has two
    // entries, not four.
    EXPECT_EQ(IppAttributesListForValidation({"JobStapleAllDocuments", "JobBindAllDocuments"}),
              (Names{"finishings-supported", "finishings-default"}));

    // "media-col-default" of the input bins stays where the input bins put it.
    EXPECT_EQ(IppAttributesListForValidation({"JobInputBin", "PageMediaType", "JobInputBin"}),
              (Names{"media-source-supported", "media-col-default", "media-source", "media-col-ready",
                     "media-type-supported"}));
}

TEST(ValidationAttributeListsTest, UnknownAbsentAndPrefixedKeywordsAddNothing)
{
    EXPECT_TRUE(IppAttributesListForValidation({}).empty());
    EXPECT_TRUE(IppAttributesListForValidation({"JobPageOrder"}).empty());
    // Keywords have to match exactly: a namespace prefix is not stripped and the letter case
    // counts, so "psk:JobOutputBin" and "joboutputbin" both miss JobOutputBin.
    EXPECT_TRUE(IppAttributesListForValidation({"PageWatermark", std::nullopt, "psk:JobOutputBin", "joboutputbin"})
                    .empty());
    // An absent entry is skipped and does not end the walk through the list, so the keyword after
    // it still gives its name.
    EXPECT_EQ(IppAttributesListForValidation({std::nullopt, "PageScaling"}), (Names{"print-scaling-supported"}));
}

}  // namespace
}  // namespace Tasks

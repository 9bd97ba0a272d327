// The output file of a picture watermark: its name (moment, thread, printer,
// page group) made safe for any printer name, and never written over another
// picture of the same second.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Tasks/CustomFunctions/WatermarkPicture.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Tasks::CustomFunctions;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TemporaryFolder;

TEST(WatermarkPictureTest, OutputNameOfMomentThreadAndPrinter)
{
    const LocalDateTime moment{2024, 5, 3, 14, 7, 9};
    EXPECT_EQ(OutputPictureStem(moment, 12, "Office") + "OriginFirst.png",
              "2024,5,3-14,7,9-0012-Office-OriginFirst.png");
    EXPECT_EQ(OutputPictureStem({2025, 12, 31, 0, 0, 0}, 12345, "Lab"), "2025,12,31-0,0,0-12345-Lab-");
    // A printer name with characters no file name may hold.
    EXPECT_EQ(OutputPictureStem(moment, 1, "ipp://host:631/printers/Front Desk"),
              "2024,5,3-14,7,9-0001-ipphost631printersFront Desk-");
    EXPECT_EQ(OutputPictureStem(moment, 1, "a\\b*c?d\"e<f>g|h"), "2024,5,3-14,7,9-0001-abcdefgh-");
}

TEST(WatermarkPictureTest, PicturesOfTheSameSecondKeepTheirOwnFiles)
{
    TemporaryFolder folder("lumetra-picture");
    const std::string stem = OutputPictureStem({2024, 5, 3, 14, 7, 9}, 12, "Office:2");
    const auto first = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "first");
    const auto second = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "second");
    const auto third = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "third");
    const auto other = WriteNewPicture(folder.Path(), stem, "OriginOther.png", "other");
    EXPECT_EQ(first.filename(), "2024,5,3-14,7,9-0012-Office2-OriginFirst.png");
    EXPECT_EQ(second.filename(), "2024,5,3-14,7,9-0012-Office2-2-OriginFirst.png");
    EXPECT_EQ(third.filename(), "2024,5,3-14,7,9-0012-Office2-3-OriginFirst.png");
    EXPECT_EQ(other.filename(), "2024,5,3-14,7,9-0012-Office2-OriginOther.png");
    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
    EXPECT_EQ(ReadFile(third), "third");
    EXPECT_EQ(ReadFile(other), "other");
    EXPECT_THROW(WriteNewPicture(folder.Path() / "missing", stem, "OriginFirst.png", "x"),
                 std::runtime_error);
}

TEST(WatermarkPictureTest, SourceStaysInsideItsFolder)
{
    const std::filesystem::path folder = "/data/WatermarkImage";
    EXPECT_EQ(WatermarkPictureSource(folder, "5f0c-41d2.png"), folder / "5f0c-41d2.png");
    EXPECT_EQ(WatermarkPictureSource(folder, "..picture.png"), folder / "..picture.png");
    for (const std::string name : {"..", ".", "", "../x.png", "/etc/passwd", "a/b.png", "..\\x.png"}) {
        EXPECT_THROW(WatermarkPictureSource(folder, name), std::invalid_argument) << name;
    }
}

} // namespace

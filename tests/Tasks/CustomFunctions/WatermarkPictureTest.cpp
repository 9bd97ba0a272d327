// The picture of an image watermark: read from its copy in "WatermarkImage"
// (PNG or JPEG, with or without a resolution) and written as a PNG file whose
// name (moment, thread, printer, page group) is safe for any printer name and
// never written over another picture of the same second.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Platform/Imaging/ImagingTestSupport.h"
#include "Tasks/CustomFunctions/WatermarkPicture.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Tasks::CustomFunctions;
using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TemporaryFolder;

// The numbers of the moment are written without leading zeros, while the thread number is filled
// up to four digits: 12 becomes 0012. The stem ends in a dash, so a suffix can be appended
// directly.
TEST(WatermarkPictureTest, OutputNameOfMomentThreadAndPrinter)
{
    const LocalDateTime moment{2024, 5, 3, 14, 7, 9};
    EXPECT_EQ(OutputPictureStem(moment, 12, "Office") + "OriginFirst.png",
              "2024,5,3-14,7,9-0012-Office-OriginFirst.png");
    // Four digits are a minimum width: a longer thread number such as 12345 is kept whole.
    EXPECT_EQ(OutputPictureStem({2025, 12, 31, 0, 0, 0}, 12345, "Lab"), "2025,12,31-0,0,0-12345-Lab-");
    // A printer name with characters no file name may hold.
    EXPECT_EQ(OutputPictureStem(moment, 1, "ipp://host:631/printers/Front Desk"),
              "2024,5,3-14,7,9-0001-ipphost631printersFront Desk-");
    // Forbidden characters are dropped and nothing takes their place, so two printer names that
    // differ only in such characters give the same stem. Spaces stay, as in "Front Desk" above.
    EXPECT_EQ(OutputPictureStem(moment, 1, "a\\b*c?d\"e<f>g|h"), "2024,5,3-14,7,9-0001-abcdefgh-");
}

TEST(WatermarkPictureTest, PicturesOfTheSameSecondKeepTheirOwnFiles)
{
    TemporaryFolder folder("lumetra-picture");
    // The colon is dropped, so the printer part reads "Office2". The 2 at its end belongs to the
    // printer and is not the counter seen in the names below.
    const std::string stem = OutputPictureStem({2024, 5, 3, 14, 7, 9}, 12, "Office:2");
    // The first picture takes the plain name. When that is taken, a counter starting at 2 goes
    // between stem and suffix, giving "Office2-2-" and then "Office2-3-". The counter belongs to
    // the full name, so the other suffix starts without a number again.
    const auto first = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "first");
    const auto second = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "second");
    const auto third = WriteNewPicture(folder.Path(), stem, "OriginFirst.png", "third");
    const auto other = WriteNewPicture(folder.Path(), stem, "OriginOther.png", "other");
    EXPECT_EQ(first.filename(), "2024,5,3-14,7,9-0012-Office2-OriginFirst.png");
    EXPECT_EQ(second.filename(), "2024,5,3-14,7,9-0012-Office2-2-OriginFirst.png");
    EXPECT_EQ(third.filename(), "2024,5,3-14,7,9-0012-Office2-3-OriginFirst.png");
    EXPECT_EQ(other.filename(), "2024,5,3-14,7,9-0012-Office2-OriginOther.png");
    // Reading all files back after the last write shows that the later pictures left the earlier
    // contents alone.
    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
    EXPECT_EQ(ReadFile(third), "third");
    EXPECT_EQ(ReadFile(other), "other");
    // A folder that does not exist is an error. It is not created, and it is not taken for a name
    // already in use, which would lead to trying one number after another.
    EXPECT_THROW(WriteNewPicture(folder.Path() / "missing", stem, "OriginFirst.png", "x"),
                 std::runtime_error);
}

TEST(WatermarkPictureTest, SourceStaysInsideItsFolder)
{
    // The test does not create this folder, so the accepted names below are judged by their form
    // and no file has to exist for them.
    const std::filesystem::path folder = "/data/WatermarkImage";
    EXPECT_EQ(WatermarkPictureSource(folder, "5f0c-41d2.png"), folder / "5f0c-41d2.png");
    // Two leading dots are fine in an ordinary name. What is refused is the name ".." itself or a
    // name with a separator.
    EXPECT_EQ(WatermarkPictureSource(folder, "..picture.png"), folder / "..picture.png");
    // The backslash counts as a separator as well, though on Linux it is a legal character in a
    // file name. The empty name is refused because it would mean the folder itself.
    for (const std::string name : {"..", ".", "", "../x.png", "/etc/passwd", "a/b.png", "..\\x.png"}) {
        EXPECT_THROW(WatermarkPictureSource(folder, name), std::invalid_argument) << name;
    }
}

// Gives each test its own data home and a way to put source pictures where PrepareWatermarkPicture
// looks for them. GoogleTest builds a new fixture object for every test, so pictures of one test
// are not seen by the next.
class PreparedPictureTest : public ::testing::Test
{
  protected:
    void Place(const std::string& name, const std::vector<std::byte>& bytes) const
    {
        const std::filesystem::path folder = m_home.LocalFolder() / "WatermarkImage";
        std::filesystem::create_directories(folder);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole file is on disk when Place returns.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Lumetra::Testing::ScopedDataHome m_home;
};

TEST_F(PreparedPictureTest, PngAndJpegBecomePngFilesOfTheirResolutionAndSize)
{
    namespace Imaging = Lumetra::Testing::Imaging;
    Place("a1b2.png", Platform::Imaging::EncodePng(Imaging::SolidBitmap(40, 20, 0x80FF0000u, 150)));
    Place("c3d4.jpg", Imaging::MakeJpeg(30, 10, 1, 300));
    Place("e5f6.jpg", Imaging::MakeJpeg(8, 6, 0, 0));
    struct Case
    {
        std::string Name;
        std::string Suffix;
        double Dpi;
        std::uint32_t Width;
        std::uint32_t Height;
    };
    // Suffix stands for the page group. The first and last rows share it, which makes their output
    // names collide on purpose.
    const Case cases[] = {
        {"a1b2.png", "OriginFirst.png", 150, 40, 20},
        {"c3d4.jpg", "OriginOther.png", 300, 30, 10},
        {"e5f6.jpg", "OriginFirst.png", 96, 8, 6}, // no resolution: 96 dots per inch
    };
    // Built as in the stem, with at least four digits. Sixteen characters hold any 32-bit number,
    // its sign and the final zero.
    char thread[16];
    std::snprintf(thread, sizeof thread, "%04d", Tasks::Shared::DebugUtil::CurrentThreadId());
    // Collects the output names. Rows one and three agree in moment, thread, printer and suffix,
    // so without the counter in the name the set would end with two entries instead of three.
    std::set<std::string> files;
    for (const Case& row : cases) {
        const PreparedPicture picture =
            PrepareWatermarkPicture(row.Name, row.Suffix, "Office/2", {2024, 5, 3, 14, 7, 9});
        const std::filesystem::path path = picture.imageFile;
        EXPECT_EQ(path.parent_path(), m_home.LocalFolder()) << row.Name;
        // Only start and end of the name are checked, because the counter may stand between them.
        EXPECT_TRUE(
            path.filename().string().starts_with("2024,5,3-14,7,9-" + std::string(thread) + "-Office2-"))
            << row.Name;
        EXPECT_TRUE(path.filename().string().ends_with(row.Suffix)) << row.Name;
        files.insert(path.filename().string());
        // The tolerance covers rounding to whole dots per metre: 150 dots per inch are 5905.5 per
        // metre, stored as 5906, which reads back as about 150.01.
        EXPECT_NEAR(picture.dpiX, row.Dpi, 0.05) << row.Name; // PNG keeps dots per metre
        EXPECT_NEAR(picture.dpiY, row.Dpi, 0.05) << row.Name;
        EXPECT_EQ(picture.width, row.Width) << row.Name;
        EXPECT_EQ(picture.height, row.Height) << row.Name;
        // The output is a PNG of the same size and resolution.
        const std::string written = ReadFile(path);
        // Probes the bytes on disk, not the returned values, so a result that does not match its
        // file is noticed. The first row starts as PNG, but the two JPEG rows show that the format
        // is really converted.
        const Platform::Imaging::ImageInfo info = Platform::Imaging::Probe(Imaging::AsBytes(written));
        EXPECT_EQ(info.format, Platform::Imaging::Format::Png) << row.Name;
        EXPECT_EQ(info.width, row.Width) << row.Name;
        EXPECT_EQ(info.height, row.Height) << row.Name;
        EXPECT_NEAR(info.dpiX, row.Dpi, 0.5) << row.Name;
    }
    // Two pictures of one second, thread, printer and page group keep two files.
    EXPECT_EQ(files.size(), 3u);
}

TEST_F(PreparedPictureTest, MissingOrDamagedPicturesAreClearErrors)
{
    // The beginning of a PNG signature and nothing more: the file exists and opens, but cannot be
    // decoded.
    Place("damaged.png", {std::byte{0x89}, std::byte{'P'}, std::byte{'N'}, std::byte{'G'}});
    const LocalDateTime moment{2024, 5, 3, 14, 7, 9};
    for (const std::string name : {"missing.png", "damaged.png"}) {
        // A try block and not EXPECT_THROW, because the message is checked too: it has to name the
        // picture. Reaching ADD_FAILURE means that nothing was thrown.
        try {
            PrepareWatermarkPicture(name, "OriginFirst.png", "Office", moment);
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // A name that leaves the folder is a different kind of error from a picture that cannot be
    // read. std::invalid_argument does not derive from std::runtime_error, so callers can catch
    // the two apart.
    EXPECT_THROW(PrepareWatermarkPicture("../damaged.png", "OriginFirst.png", "Office", moment),
                 std::invalid_argument);
    // Nothing was written for them.
    for (const auto& entry : std::filesystem::directory_iterator(m_home.LocalFolder())) {
        // The iterator does not go down into subfolders, so the damaged.png placed in
        // WatermarkImage is not met here. Any PNG found would be an output.
        EXPECT_FALSE(entry.path().filename().string().ends_with(".png")) << entry.path();
    }
}

} // namespace

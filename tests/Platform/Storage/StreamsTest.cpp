/*
 * Runs the memory and the file kind of random-access stream through the same parameterised checks,
 * then tests copying between streams and the opening of files. A factory table gives each
 * parameterised test a new, empty stream; input and output streams handed out from it keep
 * positions of their own over the same bytes. The copy tests use a computed byte pattern, so that
 * lost, repeated or shifted blocks show up as a difference. The last test chains file and memory
 * streams over XPS files from the real data folder and needs at least one file there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/Storage/FileRandomAccessStream.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Storage/Streams.h"
#include "common/TestEnvironment.h"

using namespace Platform::Storage;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The i / 251 term keeps the pattern from repeating every 256 bytes, which i * 31 alone would do.
// Byte 0 is 0, byte 256 is 1 (7936 + 1, low eight bits) and byte 65536 is 5 (261, low eight bits),
// so a block copied twice or left out changes the data.
Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 31 + i / 251) & 0xff);
    }
    return bytes;
}

// Reads with small requests, the way the logger's XPS dump does.
Bytes ReadInChunks(IInputStream& input, std::size_t chunk)
{
    Bytes all;
    for (;;) {
        const Bytes part = input.Read(chunk);
        // Only an empty part means the end; a part shorter than the request does not stop the
        // loop. The chunk size must be above 0, because a request for 0 bytes can only return an
        // empty part and would look like the end.
        if (part.empty()) {
            return all;
        }
        EXPECT_LE(part.size(), chunk);
        all.insert(all.end(), part.begin(), part.end());
    }
}

// Both kinds of random-access stream must behave alike.
struct StreamFactory
{
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; the folder
    // reaches them as the argument.
    std::shared_ptr<IRandomAccessStream> (*make)(const std::filesystem::path& folder);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamFactory. Without it a failing parameter is printed as raw bytes.
void PrintTo(const StreamFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

const StreamFactory Factories[] = {
    {"memory", [](const std::filesystem::path&) -> std::shared_ptr<IRandomAccessStream> {
         return std::make_shared<InMemoryRandomAccessStream>();
     }},
    {"file", [](const std::filesystem::path& folder) -> std::shared_ptr<IRandomAccessStream> {
         return FileRandomAccessStream::Create(folder / "stream.bin");
     }},
};

class RandomAccessStreamTest : public testing::TestWithParam<StreamFactory>
{
protected:
    // Meant for one call per test: the file kind uses the same file name each time, and creating
    // it again empties the file under the first stream.
    std::shared_ptr<IRandomAccessStream> Make() { return GetParam().make(m_folder.Path()); }

    // A fixture member, so the folder outlives the streams that are local to a test body.
    Lumetra::Testing::TemporaryFolder m_folder{"lumetra-streams"};
};

}  // namespace

TEST_P(RandomAccessStreamTest, PositionSizeSeekAndGaps)
{
    auto stream = Make();
    EXPECT_EQ(stream->Size(), 0u);
    EXPECT_EQ(stream->Read(4).size(), 0u);  // empty stream: at the end at once

    stream->Write(ToBytes("hello world"));
    EXPECT_EQ(stream->Position(), 11u);
    EXPECT_EQ(stream->Size(), 11u);
    // The write left the position at 11, which is the end, so nothing can be read until the seek
    // below.
    EXPECT_EQ(stream->Read(4).size(), 0u);

    stream->Seek(0);
    EXPECT_EQ(ToText(stream->Read(5)), "hello");
    EXPECT_EQ(stream->Position(), 5u);
    EXPECT_EQ(ToText(stream->Read(100)), " world");  // fewer than asked near the end
    EXPECT_EQ(stream->Read(static_cast<std::size_t>(0)).size(), 0u);

    stream->Seek(0);
    stream->Write(ToBytes("HE"));  // overwrite keeps the rest
    stream->Seek(14);                  // past the end
    EXPECT_EQ(stream->Read(4).size(), 0u);
    // Writing at 14 into 11 bytes fills the gap: bytes 11 to 13 become zero, the "!" is byte 14
    // and the size becomes 15. The seek alone did not change the size, as the empty read before
    // this shows.
    stream->Write(ToBytes("!"));
    EXPECT_EQ(stream->Size(), 15u);
    // The length 15 is spelled out because a string built from the literal alone would stop at the
    // first NUL. Reading through a new input stream leaves the stream's own position at 15 for the
    // next check.
    EXPECT_EQ(ToText(ReadToEnd(*stream->GetInputStreamAt(0))), std::string("HEllo world\0\0\0!", 15));

    // Shrinking does not pull the position back: it stays at 15, now ten bytes past the new end.
    stream->SetSize(5);
    EXPECT_EQ(stream->Position(), 15u);
    EXPECT_EQ(ToText(ReadToEnd(*stream->GetInputStreamAt(0))), "HEllo");
}

TEST_P(RandomAccessStreamTest, HandedOutStreamsShareTheDataAndOutliveTheStream)
{
    auto stream = Make();
    stream->Write(ToBytes("0123456789"));

    auto fromStart = stream->GetInputStreamAt(0);
    auto fromSix = stream->GetInputStreamAt(6);
    EXPECT_EQ(ToText(fromStart->Read(3)), "012");
    EXPECT_EQ(ToText(fromSix->Read(100)), "6789");
    EXPECT_EQ(stream->Position(), 10u);  // the stream's own position did not move

    // Later writes, through the stream or an output stream, reach the readers.
    auto output = stream->GetOutputStreamAt(10);
    output->Write(ToBytes("AB"));
    // Flushed before the size and the readers are checked, so the test asks nothing about when
    // unflushed output becomes visible.
    output->Flush();
    EXPECT_EQ(stream->Size(), 12u);
    // This reader had already reached the end at 10. Reaching the end is not final: the next read
    // goes on from there and finds the new bytes.
    EXPECT_EQ(ToText(fromSix->Read(100)), "AB");

    // Closing and dropping the stream leaves the readers working.
    stream->Close();
    stream.reset();
    // The reader stands at 3 after its first read, so it still has seven old bytes and the two
    // added ones to deliver.
    EXPECT_EQ(ToText(ReadToEnd(*fromStart)), "3456789AB");
}

TEST_P(RandomAccessStreamTest, ClosedStreamsRefuseEveryOperation)
{
    auto stream = Make();
    stream->Write(ToBytes("data"));
    // Both are taken while the stream is open, because a closed stream no longer hands any out.
    auto input = stream->GetInputStreamAt(0);
    auto output = stream->GetOutputStreamAt(0);
    input->Close();
    output->Close();
    EXPECT_THROW(input->Read(1), StreamClosedError);
    EXPECT_THROW(output->Write(ToBytes("x")), StreamClosedError);
    EXPECT_EQ(stream->Size(), 4u);  // closing a handed-out stream leaves the stream open

    stream->Close();
    stream->Close();  // twice is harmless
    EXPECT_THROW(stream->Read(1), StreamClosedError);
    EXPECT_THROW(stream->Write(ToBytes("x")), StreamClosedError);
    EXPECT_THROW(stream->Seek(0), StreamClosedError);
    EXPECT_THROW(stream->Size(), StreamClosedError);
    EXPECT_THROW(stream->GetInputStreamAt(0), StreamClosedError);
    // Written out instead of EXPECT_THROW because the exact text of the error is checked as well
    // as its type.
    try {
        stream->Flush();
        ADD_FAILURE() << "Flush after Close";
    } catch (const StreamClosedError& error) {
        EXPECT_STREQ(error.what(), "The object has been closed.");
    }
}

// The names become the last part of the test names, such as PositionSizeSeekAndGaps/memory.
// GoogleTest requires them to be unique and made of letters, digits and underscores, so a new
// factory's name must follow that.
INSTANTIATE_TEST_SUITE_P(Kinds, RandomAccessStreamTest, testing::ValuesIn(Factories),
                         [](const testing::TestParamInfo<StreamFactory>& info) { return std::string(info.param.name); });

TEST(StreamCopyTest, CopiesEveryByteAcrossChunkBoundaries)
{
    // Nothing at all, a single byte, exactly 65536 bytes, and 196625 bytes, which is three such
    // blocks with 17 bytes left over.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3 * 65536 + 17}}) {
        SCOPED_TRACE(size);
        const Bytes data = Pattern(size);
        InMemoryRandomAccessStream source;
        source.Write(data);
        // Writing moved the source's own position to the end, so the copy reads through a separate
        // stream that starts at 0.
        auto input = source.GetInputStreamAt(0);
        InMemoryRandomAccessStream destination;
        EXPECT_EQ(Copy(*input, destination), size);
        // Read back in pieces of 1024, so 196625 bytes arrive as 192 full pieces and one of 17.
        EXPECT_EQ(ReadInChunks(*destination.GetInputStreamAt(0), 1024), data);
        EXPECT_EQ(input->Read(1).size(), 0u);  // not closed, at the end
    }
}

TEST(StreamCopyTest, CopyAndCloseClosesBothEvenWhenTheCopyFails)
{
    Lumetra::Testing::TemporaryFolder folder("lumetra-streams");
    Lumetra::Testing::WriteFile(folder / "read-only.bin", "old");

    InMemoryRandomAccessStream memory;
    memory.Write(Pattern(1000));
    auto input = memory.GetInputStreamAt(0);
    auto readOnly = FileRandomAccessStream::Open(folder / "read-only.bin", FileAccessMode::Read);
    EXPECT_FALSE(readOnly->CanWrite());
    // The write to the read-only file fails after the input has been opened. The error has to
    // reach the caller, and both streams have to be closed by then, which the next two checks
    // show.
    EXPECT_THROW(CopyAndClose(*input, *readOnly), std::filesystem::filesystem_error);
    EXPECT_THROW(input->Read(1), StreamClosedError);
    EXPECT_THROW(readOnly->Size(), StreamClosedError);
    EXPECT_EQ(Lumetra::Testing::ReadFile(folder / "read-only.bin"), "old");

    auto secondInput = memory.GetInputStreamAt(0);
    auto file = FileRandomAccessStream::Create(folder / "copy.bin");
    EXPECT_EQ(CopyAndClose(*secondInput, *file), 1000u);
    EXPECT_THROW(secondInput->Read(1), StreamClosedError);
    EXPECT_THROW(file->Write(ToBytes("x")), StreamClosedError);
    // Asked of the file system and not of the stream, which is closed by now, so this shows that
    // closing brought all bytes into the file.
    EXPECT_EQ(std::filesystem::file_size(folder / "copy.bin"), 1000u);
}

TEST(FileStreamTest, CreateReplacesOpenKeepsAndErrorsNameTheFile)
{
    Lumetra::Testing::TemporaryFolder folder("lumetra-streams");
    const auto path = folder / "PrintData.bin";
    // Longer than what is written next, so a Create that kept old content would leave a visible
    // tail behind "new".
    Lumetra::Testing::WriteFile(path, "a much longer earlier content");

    auto created = FileRandomAccessStream::Create(path);
    EXPECT_EQ(created->Size(), 0u);
    created->Write(ToBytes("new"));
    created->Close();
    EXPECT_EQ(Lumetra::Testing::ReadFile(path), "new");

    auto reopened = FileRandomAccessStream::Open(path, FileAccessMode::ReadWrite);
    EXPECT_EQ(reopened->Size(), 3u);
    // Writes go to the current position; moving to 3, the end of "new", makes the next one an
    // append.
    reopened->Seek(3);
    reopened->Write(ToBytes("er"));
    reopened->Close();
    EXPECT_EQ(Lumetra::Testing::ReadFile(path), "newer");

    // The folder is a case of its own: on POSIX systems a plain open of a directory for reading
    // succeeds, so the refusal cannot be left to that call.
    const std::filesystem::path failing[] = {folder / "missing.bin", folder.Path()};
    for (const auto& bad : failing) {
        try {
            FileRandomAccessStream::Open(bad, FileAccessMode::Read);
            ADD_FAILURE() << "opened " << bad;
        } catch (const std::filesystem::filesystem_error& error) {
            EXPECT_EQ(error.path1(), bad);
        }
    }
    // Create makes the file but not the folders above it.
    EXPECT_THROW(FileRandomAccessStream::Create(folder / "no-folder" / "x.bin"), std::filesystem::filesystem_error);

    auto readOnly = FileRandomAccessStream::Open(path, FileAccessMode::Read);
    EXPECT_THROW(readOnly->GetOutputStreamAt(0), std::filesystem::filesystem_error);
    EXPECT_THROW(readOnly->SetSize(0), std::filesystem::filesystem_error);
}

// The round trip of the logger's XPS dump on real XPS files: the job's stream is
// copied to memory, written to the dump file in small chunks, read back from the
// file into a second copy, and the job goes on with that copy's input stream.
TEST(FileStreamTest, XpsDumpRoundTripKeepsEveryByte)
{
    Lumetra::Testing::TemporaryFolder folder("lumetra-streams");
    // Counts the files really compared, so that a data folder without XPS files fails the test
    // instead of passing it with an empty loop.
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Lumetra::Testing::RealDataDir() / "xps")) {
        const auto extension = entry.path().extension();
        // The comparison is case-sensitive: a file ending in ".XPS" is skipped and not counted.
        if (extension != ".xps" && extension != ".oxps") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const std::string original = Lumetra::Testing::ReadFile(entry.path());

        // Held as a plain input stream, which is all that Copy needs from its source; a newly
        // opened file is read from its first byte.
        std::shared_ptr<IInputStream> job = FileRandomAccessStream::Open(entry.path(), FileAccessMode::Read);
        auto firstCopy = std::make_shared<InMemoryRandomAccessStream>();
        Copy(*job, *firstCopy);
        job->Close();

        const auto dumpPath = folder / "dump.xps";
        // Every round uses the same dump path and relies on Create dropping the previous file's
        // content, which would otherwise show behind a shorter one.
        auto dump = FileRandomAccessStream::Create(dumpPath);
        auto reader = firstCopy->GetInputStreamAt(0);
        for (Bytes chunk = reader->Read(1024); !chunk.empty(); chunk = reader->Read(1024)) {
            dump->Write(chunk);
        }
        reader->Close();
        // Closed before the path is opened again below, so the second copy reads a finished file.
        dump->Close();
        firstCopy->Close();

        auto again = FileRandomAccessStream::Open(dumpPath, FileAccessMode::Read);
        auto secondCopy = std::make_shared<InMemoryRandomAccessStream>();
        Copy(*again, *secondCopy);
        again->Close();
        std::shared_ptr<IInputStream> result = secondCopy->GetInputStreamAt(0);
        // Dropped before the result is read: the input stream alone has to keep the bytes alive,
        // as it does for a job that goes on after its copy is gone.
        secondCopy.reset();

        EXPECT_EQ(Lumetra::Testing::ReadFile(dumpPath), original);
        EXPECT_EQ(ToText(ReadToEnd(*result)), original);
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

/*
 * These tests check a pipe that carries bytes from a writer on one thread to a reader on another.
 * Each test makes a PipeWriter, takes a reader from it, and writes while a read is pending or
 * running elsewhere. They pin the blocking rule: a read waits until its whole count is there, the
 * writer ends or the reader is closed. They also pin how a stream ends, with the written bytes
 * delivered first and the writer's final result after them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Dorrow/SynchronizedSequentialStream.h"
#include "Tasks/Shared/DorrowObjects.h"

using Dorrow::IInputStream;
using Dorrow::PipeWriter;
using Dorrow::Ref;
using Dorrow::SynchronizedSequentialStream;

namespace {

// Makes test bytes that depend on position and seed, so lost, repeated or swapped data shows up.
// With seed 1 the bytes start 7, 138, 18 (269 % 251). The sequence repeats every 251 bytes, which
// does not line up with power-of-two buffers.
std::vector<std::byte> Pattern(size_t size, size_t seed)
{
    std::vector<std::byte> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::byte>((i * 131 + seed * 7) % 251);
    }
    return bytes;
}

struct ReadResult
{
    std::vector<uint8_t> bytes;
    Dorrow::HRESULT result = Dorrow::S_OK;
};

// Does a single Read and trims the buffer to the count reported, so the size of bytes tells a
// short read from a full one.
ReadResult ReadOnce(IInputStream& stream, uint32_t count)
{
    ReadResult read;
    read.bytes.resize(count);
    uint32_t got = 0;
    read.result = stream.Read(read.bytes.data(), count, &got);
    read.bytes.resize(got);
    return read;
}

// Waits briefly for a read that must not have returned yet.
template <class T> bool StillWaiting(std::future<T>& future)
{
    // Needs a future started with std::launch::async: a deferred one would report deferred here,
    // not timeout, and look finished.
    return future.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
}

} // namespace

TEST(SynchronizedSequentialStreamTest, WriterAndReaderThreadsPassLargeAndTinyWritesInOrder)
{
    auto writer = std::make_shared<PipeWriter>();
    Ref<IInputStream> reader(writer->NewReader());

    // Large writes (1 MiB and more), runs of one-byte writes and empty writes,
    // read meanwhile in chunks that never match the writes.
    std::vector<std::vector<std::byte>> writes;
    // The large writes grow from 1,048,576 bytes in round 0 to 1,060,873 in round 3. The empty
    // write closing each round must not be taken for the end, since more rounds follow.
    for (size_t round = 0; round < 4; ++round) {
        writes.push_back(Pattern((1u << 20) + round * 4099, round));
        for (size_t tiny = 0; tiny < 2000; ++tiny) {
            writes.push_back(Pattern(1, round + tiny));
        }
        writes.emplace_back();
    }
    std::vector<std::byte> expected;
    for (const auto& write : writes) {
        expected.insert(expected.end(), write.begin(), write.end());
    }

    std::thread producer([&] {
        for (const auto& write : writes) {
            writer->Write(write);
        }
        writer->End(Dorrow::S_OK);
    });
    // Reads on this thread while the producer writes, and returns once End has been called and the
    // bytes are used up.
    const Tasks::Shared::StreamContent content = Tasks::Shared::ReadToEnd(*reader.Get(), 65521);
    // Joined before any ASSERT, because an early return with the thread still joinable would
    // terminate the process.
    producer.join();
    EXPECT_EQ(content.end, Dorrow::S_OK);
    ASSERT_EQ(content.bytes.size(), expected.size());
    EXPECT_TRUE(content.bytes == expected);
}

TEST(SynchronizedSequentialStreamTest, AReadWaitsUntilItCanBeFilledOrTheWriterEnds)
{
    auto writer = std::make_shared<PipeWriter>();
    Ref<IInputStream> reader(writer->NewReader());
    writer->Write(Pattern(1000, 1));

    auto pending = std::async(std::launch::async, [&] { return ReadOnce(*reader.Get(), 4096); });
    EXPECT_TRUE(StillWaiting(pending)) << "1000 of 4096 bytes are there and the writer is still open";
    writer->End(Dorrow::S_OK);
    // End turns the waiting read into a short one: 1000 bytes with S_OK, not an error.
    const ReadResult first = pending.get();
    EXPECT_EQ(first.result, Dorrow::S_OK);
    EXPECT_EQ(first.bytes.size(), 1000u);

    // No bytes together with S_OK is how a reader recognises a normal end.
    const ReadResult atEnd = ReadOnce(*reader.Get(), 4096);
    EXPECT_EQ(atEnd.result, Dorrow::S_OK);
    EXPECT_TRUE(atEnd.bytes.empty());
}

TEST(SynchronizedSequentialStreamTest, SmallCasesOfReadingAndClosing)
{
    {
        // Two writes of 10 bytes, one read of 20: both in write order.
        auto writer = std::make_shared<PipeWriter>();
        Ref<IInputStream> reader(writer->NewReader());
        writer->Write(Pattern(10, 1));
        writer->Write(Pattern(10, 2));
        std::vector<std::byte> expected = Pattern(10, 1);
        const auto second = Pattern(10, 2);
        expected.insert(expected.end(), second.begin(), second.end());
        const ReadResult read = ReadOnce(*reader.Get(), 20);
        ASSERT_EQ(read.bytes.size(), 20u);
        EXPECT_EQ(std::memcmp(read.bytes.data(), expected.data(), 20), 0);
        // A read of 0 bytes returns at once, even with the writer open.
        EXPECT_TRUE(ReadOnce(*reader.Get(), 0).bytes.empty());
    }
    {
        // The reader's Close wakes a reader waiting before any write.
        auto writer = std::make_shared<PipeWriter>();
        Ref<IInputStream> reader(writer->NewReader());
        auto pending = std::async(std::launch::async, [&] { return ReadOnce(*reader.Get(), 16); });
        EXPECT_TRUE(StillWaiting(pending));
        EXPECT_EQ(reader->Close(), Dorrow::S_OK);
        // The woken read looks like a normal end, S_OK and no bytes, although the writer never
        // called End.
        const ReadResult read = pending.get();
        EXPECT_EQ(read.result, Dorrow::S_OK);
        EXPECT_TRUE(read.bytes.empty());
    }
    {
        Ref<IInputStream> pipe(new SynchronizedSequentialStream());
        EXPECT_STREQ(pipe->GetRuntimeClassName(), "{0c733a30-2a1c-11ce-ade5-00aa0044773d}");
    }
}

TEST(SynchronizedSequentialStreamTest, AFailedOrVanishedWriterEndsTheStreamWithAnErrorAfterItsBytes)
{
    {
        auto writer = std::make_shared<PipeWriter>();
        Ref<IInputStream> reader(writer->NewReader());
        writer->Write(Pattern(300, 3));
        auto pending =
            std::async(std::launch::async, [&] { return Tasks::Shared::ReadToEnd(*reader.Get(), 4096); });
        // The 300 bytes do not fill the first read of 4096, so it is still blocked when End
        // delivers the failure.
        EXPECT_TRUE(StillWaiting(pending));
        writer->End(static_cast<Dorrow::HRESULT>(0x80520003));
        const Tasks::Shared::StreamContent content = pending.get();
        EXPECT_EQ(content.bytes.size(), 300u);
        // The code given to End comes back unchanged, and only after the 300 bytes. It is compared
        // as unsigned because its top bit is set.
        EXPECT_EQ(static_cast<uint32_t>(content.end), 0x80520003u);
    }
    {
        // The writer dies without ending: the waiting reader wakes, gets what
        // was written, then E_ABORT, and every later read says so again.
        auto writer = std::make_shared<PipeWriter>();
        Ref<IInputStream> reader(writer->NewReader());
        writer->Write(Pattern(77, 4));
        auto pending =
            std::async(std::launch::async, [&] { return Tasks::Shared::ReadToEnd(*reader.Get(), 4096); });
        EXPECT_TRUE(StillWaiting(pending));
        // Releases the only owner and so runs the writer's destructor; the reading lambda uses
        // just the reader and does not keep the writer alive.
        writer.reset();
        const Tasks::Shared::StreamContent content = pending.get();
        EXPECT_EQ(content.bytes.size(), 77u);
        EXPECT_EQ(content.end, Dorrow::E_ABORT);
        EXPECT_EQ(ReadOnce(*reader.Get(), 10).result, Dorrow::E_ABORT);
    }
}

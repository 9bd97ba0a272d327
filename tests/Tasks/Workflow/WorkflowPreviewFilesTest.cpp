// The preview file operations of the workflow task: the edited job written to
// the preview file and read back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Tasks/Workflow/PrintSupportWorkflowBackgroundTask.h"
#include "common/TestEnvironment.h"

namespace {

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::WriteFile;
using Tasks::PrintSupportWorkflowBackgroundTask;

// A stream that hands out its bytes in uneven portions, as a pipe does.
class UnevenStream final : public Platform::Xps::InputStream
{
  public:
    explicit UnevenStream(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::size_t Read(std::span<std::byte> out) override
    {
        static constexpr std::size_t kPortions[] = {700, 1, 1024, 333};
        const std::size_t count =
            std::min({out.size(), kPortions[m_reads++ % 4], m_bytes.size() - m_position});
        std::memcpy(out.data(), m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }

  private:
    std::string m_bytes;
    std::size_t m_position = 0;
    std::size_t m_reads = 0;
};

std::string Job(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919) % 251);
    }
    return bytes;
}

std::string ReadAll(Platform::Xps::InputStream& stream)
{
    std::string bytes;
    std::byte block[4096];
    while (const std::size_t count = stream.Read(block)) {
        bytes.append(reinterpret_cast<const char*>(block), count);
    }
    return bytes;
}

TEST(WorkflowPreviewFiles, ThePreviewFileHoldsTheWholeStreamAndReplacesAnOldOne)
{
    TemporaryFolder temporary;
    const auto folder = temporary / "Preview";
    const auto path = folder / "20240101_1.xps";
    const std::string job = Job(10'000);
    // The folder is made when missing.
    UnevenStream first(job);
    PrintSupportWorkflowBackgroundTask::CreatePreviewXpsFile(folder, path, first);
    EXPECT_EQ(ReadFile(path), job);
    // A shorter job replaces the file whole.
    UnevenStream second(job.substr(0, 1500));
    PrintSupportWorkflowBackgroundTask::CreatePreviewXpsFile(folder, path, second);
    EXPECT_EQ(ReadFile(path), job.substr(0, 1500));
}

TEST(WorkflowPreviewFiles, TheStreamFromTheFileIsAnInMemoryCopy)
{
    TemporaryFolder temporary;
    const auto path = temporary / "20240101_2.xps";
    const std::string job = Job(70'000);
    WriteFile(path, job);
    auto stream = PrintSupportWorkflowBackgroundTask::ReadStreamFromFile(path);
    // The file may go (the preview folder is emptied) and the job still reads whole.
    std::filesystem::remove(path);
    EXPECT_EQ(ReadAll(*stream), job);
    EXPECT_ANY_THROW(PrintSupportWorkflowBackgroundTask::ReadStreamFromFile(temporary / "missing.xps"));
    EXPECT_TRUE(PrintSupportWorkflowBackgroundTask::UseDefaultPDLConvert());
}

} // namespace

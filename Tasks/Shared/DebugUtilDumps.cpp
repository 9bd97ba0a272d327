// The dump operations of the logger: XML text, print data and XPS. They do not
// catch: an I/O or XML error reaches the caller, which logs it by its own rules.
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Storage/FileRandomAccessStream.h"
#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Storage/Streams.h"
#include "Platform/Xml/XmlDocument.h"

namespace Tasks::Shared {
namespace {

// The XPS dump reads the job in chunks of this size.
constexpr std::size_t kXpsChunkSize = 1024;

}  // namespace

void DebugUtil::WriteXmlLogs(LogName category, const std::string& name, const std::string& xmlText)
{
    if (!IsOutputLogFile(category)) {
        return;
    }
    const std::string path = CreatFilePath(category, name, "xml");
    Platform::Xml::XmlDocument document = Platform::Xml::XmlDocument::Parse(xmlText);
    Platform::MaskSecrets(document);
    document.Save(path, Platform::Xml::XmlSaveFormat::Indented);
}

void DebugUtil::WritePdlLogs(Platform::Storage::IRandomAccessStream& data, const std::string& extension)
{
    using namespace Platform::Storage;
    const std::string path = CreatFilePath(LogName::FILEPRINT, "PrintData", extension);
    const auto file = FileRandomAccessStream::Create(path);
    const auto input = data.GetInputStreamAt(0);
    const auto output = file->GetOutputStreamAt(0);
    CopyAndClose(*input, *output);
    file->Close();
}

std::shared_ptr<Platform::Storage::IInputStream> DebugUtil::WriteXpsLogs(
    LogName category, std::shared_ptr<Platform::Storage::IInputStream> input)
{
    if (!IsOutputLogFile(category)) {
        return input;
    }
    return CreatXpsFile(category, std::move(input));
}

std::shared_ptr<Platform::Storage::IInputStream> DebugUtil::CreatXpsFile(
    LogName category, std::shared_ptr<Platform::Storage::IInputStream> input)
{
    using namespace Platform::Storage;

    // The first copy: the whole job in memory, so that the dump and the job read
    // the same bytes.
    std::vector<std::uint8_t> job;
    {
        std::vector<std::uint8_t> buffer(64 * 1024);
        while (const std::size_t count = input->Read(buffer.data(), buffer.size())) {
            job.insert(job.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
        input->Close();
    }

    const std::string folder = LogFolder() + LogFileName(category);
    std::filesystem::create_directories(folder);
    std::tm localTime{};
    {
        const time_t now = ::time(nullptr);
        ::localtime_r(&now, &localTime);
    }
    const char* suffix = category == LogName::XPSBEFOREPROCESSING ? "_ImageBeforeProcessing.xps"
                                                                   : "_ImageAfterProcessing.xps";
    const std::string path = folder + DumpTimeStamp(localTime) + "_" + std::to_string(::getpid()) + suffix;

    // The dump shows the job with its secrets masked (the PIN of the tickets
    // the package carries); the job itself goes on with its own bytes.
    const std::optional<std::string> masked = Platform::MaskSecretsInPackage(
        std::string_view(reinterpret_cast<const char*>(job.data()), job.size()));
    {
        const auto file = FileRandomAccessStream::Create(path);
        const auto* data = masked ? reinterpret_cast<const std::uint8_t*>(masked->data()) : job.data();
        const std::size_t size = masked ? masked->size() : job.size();
        for (std::size_t offset = 0; offset < size; offset += kXpsChunkSize) {
            file->Write(data + offset, std::min(kXpsChunkSize, size - offset));
        }
        file->Close();
    }

    // The second copy: the job goes on with exactly the bytes of the dump file
    // when nothing was masked, else with its own bytes.
    auto secondCopy = std::make_shared<InMemoryRandomAccessStream>();
    if (masked) {
        secondCopy->Write(job.data(), job.size());
    } else {
        const auto file = FileRandomAccessStream::Open(path, FileAccessMode::Read);
        Copy(*file, *secondCopy);
        file->Close();
    }
    return secondCopy->GetInputStreamAt(0);
}

}  // namespace Tasks::Shared

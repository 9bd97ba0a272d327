// libxml2 writes some messages (encoding and I/O errors) through its global
// handlers, which print to standard error unless the XML layer routes them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlException.h"
#include "Platform/Xml/XmlReader.h"

using namespace Platform::Xml;

namespace {

// File descriptor 2 sent to a temporary file for the lifetime of the object.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        if (!m_file || m_saved < 0 || dup2(fileno(m_file), STDERR_FILENO) < 0)
            throw std::runtime_error("Cannot capture standard error");
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Text() const
    {
        std::fflush(stderr);
        std::string text;
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, n);
        return text;
    }

private:
    std::FILE* m_file;
    int m_saved;
};

}  // namespace

TEST(XmlLibraryMessagesTest, GoToThePlatformLogNeverToStandardError)
{
    std::mutex mutex;
    std::vector<std::string> records;
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        std::lock_guard lock(mutex);
        records.push_back(std::string(function) + ": " + std::string(reason));
    });
    // A byte that is not Shift_JIS: libxml2 reports the failed conversion
    // ("encoding error", "I/O error : encoder error") through its global handlers.
    const std::string badBytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x82</r>";
    std::string written;
    {
        StandardErrorCapture capture;
        EXPECT_THROW(XmlDocument::Parse(badBytes), XmlException);
        EXPECT_THROW(
            {
                XmlReader reader(badBytes);
                while (reader.Read())
                {}
            },
            XmlException);
        written = capture.Text();
    }
    Platform::SetPlatformLogSink(nullptr);
    EXPECT_EQ(written, "");
    std::string logged;
    for (const std::string& record : records)
        logged += record + "\n";
    EXPECT_NE(logged.find("Xml.libxml2: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("encoder error"), std::string::npos) << logged;
    EXPECT_NE(logged.find("input conversion failed"), std::string::npos) << logged;
}

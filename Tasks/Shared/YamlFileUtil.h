#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlSerialization.h"

namespace Tasks::Shared {

// The one way the app reads, writes and deletes its YAML settings files (the
// folder "yaml" of the local folder, and other full paths such as an import
// folder). Records go through the convention of YamlSerialization.h. Every
// access is logged under the caller's category; a missing or unreadable file
// reads as no record. Access to one path string is serialised within the
// process; there is no lock across processes, but a write replaces the file in
// one step (a temporary file renamed over it), so another process reads the old
// or the new content, never a missing or half-written file.
class YamlFileUtil
{
public:
    // local folder/yaml/fileName; creates the "yaml" folder when missing. The
    // name must be a plain file name (it is often built from a printer name):
    // a name with a separator or "..", or an absolute one, throws
    // std::invalid_argument after a log record.
    static std::string GetYamlPath(const std::string& fileName);

    // The record in the file; nothing when the file is missing, empty or does not
    // read (syntax error, unknown key, wrong value type, read error), the last
    // after the log record file name + "exception:" + the error's text.
    template <YamlRecord T>
    static std::optional<T> GetYamlContentFromPath(LogName category, const std::string& path);

    // The file's whole text (a byte-order mark selects the encoding, UTF-8
    // otherwise); the empty string when the file does not exist. Read errors
    // are thrown.
    static std::string GetYamlContentFromPath(LogName category, const std::string& path);

    // Writes the record as the file's whole content. Errors (a text that is not
    // UTF-8 among them, see SerializeYaml) are thrown and leave the old file
    // unchanged.
    template <YamlRecord T>
    static void SaveYamlContentFromPath(LogName category, const std::string& path, const T& record);

    // Writes the text (UTF-8, no byte-order mark) as the file's whole content.
    // Errors are thrown and leave the old file unchanged.
    static void SaveYamlContentFromPath(LogName category, const std::string& path, const std::string& yamlText);

    // Deletes the file if it exists; logged under USERINTERFACE. Errors are thrown.
    static void DeleteYamlFromPath(const std::string& path);

    // The lock of a path string (exact, case-sensitive), made on first request
    // and kept for the life of the process.
    static std::mutex& GetFileLock(const std::string& path);

private:
    static std::string FileNameOf(const std::string& path);
};

template <YamlRecord T>
std::optional<T> YamlFileUtil::GetYamlContentFromPath(LogName category, const std::string& path)
{
    try {
        const std::string text = GetYamlContentFromPath(category, path);
        if (text.empty()) {
            return std::nullopt;
        }
        return DeserializeYaml<T>(text);
    } catch (const std::exception& e) {
        DebugUtil::GetInstance().WriteTextLogs(category, "YamlFileUtil.GetYamlContentFromPath",
                                               FileNameOf(path) + "exception:" + e.what());
        return std::nullopt;
    }
}

template <YamlRecord T>
void YamlFileUtil::SaveYamlContentFromPath(LogName category, const std::string& path, const T& record)
{
    SaveYamlContentFromPath(category, path, SerializeYaml(record));
}

}  // namespace Tasks::Shared

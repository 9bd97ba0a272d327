#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/YamlBounds.h"
#include "Tasks/Shared/YamlSerialization.h"

namespace Platform::Storage {
class FileLock;
}  // namespace Platform::Storage

namespace Tasks::Shared {

struct YamlPathLock;  // the locks of one path, in YamlFileUtil.cpp

// The one way the app reads, writes and deletes its YAML settings files (the
// folder "yaml" of the local folder, and other full paths such as an import
// folder). Records go through the convention of YamlSerialization.h. Every
// access is logged under the caller's category; a missing or unreadable file
// reads as no record. Access to one path string is serialised within the
// process, and a write replaces the file in one step (a temporary file renamed
// over it), so another process reads the old or the new content, never a
// missing or half-written file. A read-modify-write of a file that several
// processes change (the settings window and the tasks) holds an UpdateLock
// around the read and the write.
class YamlFileUtil
{
public:
    // Holds one YAML file for a read-modify-write: the path's lock against the
    // other threads of this process, and an exclusive lock on the lock file
    // beside it (GetLockFilePath, created when missing and left in place)
    // against the app's other processes. Reads and writes of the path on the
    // holding thread go through as usual, and a nested UpdateLock of the same
    // path on that thread holds nothing more. Blocks until the file is held.
    // Where the lock file cannot be created because the folder cannot be
    // written, the file is held within the process only (logged under the
    // category): this process cannot write there either, so it overwrites no
    // other process's change, and reading still works. Other failures throw
    // std::filesystem::filesystem_error.
    class UpdateLock
    {
    public:
        UpdateLock(LogName category, const std::string& path);
        ~UpdateLock();
        UpdateLock(const UpdateLock&) = delete;
        UpdateLock& operator=(const UpdateLock&) = delete;

    private:
        YamlPathLock& m_lock;
        std::unique_lock<std::recursive_mutex> m_guard;
    };

    // path + ".lock": the file that UpdateLock locks across processes.
    static std::string GetLockFilePath(const std::string& path);

    // local folder/yaml/fileName; creates the "yaml" folder when missing (a
    // folder that cannot be made is logged, and the path is given all the
    // same: the file then reads as missing and writing it fails). The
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
    // otherwise); the empty string when the file does not exist. Read errors,
    // and a file larger than YamlBounds::LargestFile (refused unread), are
    // thrown.
    static std::string GetYamlContentFromPath(LogName category, const std::string& path);

    // Writes the record as the file's whole content. Errors (a text that is not
    // UTF-8 among them, see SerializeYaml) are thrown and leave the old file
    // unchanged.
    template <YamlRecord T>
    static void SaveYamlContentFromPath(LogName category, const std::string& path, const T& record);

    // Writes the text (UTF-8, no byte-order mark) as the file's whole content;
    // a file that already holds exactly these bytes is left as it is (nothing
    // written or flushed). Errors are thrown and leave the old file unchanged.
    static void SaveYamlContentFromPath(LogName category, const std::string& path, const std::string& yamlText);

    // Deletes the file if it exists; logged under USERINTERFACE. Errors are thrown.
    static void DeleteYamlFromPath(const std::string& path);

    // The lock of a path string (exact, case-sensitive), made on first request
    // and kept for the life of the process. It is re-entrant: a thread that
    // holds a file for an update reads and writes it under the same lock.
    static std::recursive_mutex& GetFileLock(const std::string& path);

private:
    static std::string FileNameOf(const std::string& path);
    // Locks the path's lock file into `lock`; leaves it empty (logged) where
    // the lock file cannot be created because the folder cannot be written.
    static void LockAcrossProcesses(LogName category, const std::string& path,
                                    std::optional<Platform::Storage::FileLock>& lock);
};

template <YamlRecord T>
std::optional<T> YamlFileUtil::GetYamlContentFromPath(LogName category, const std::string& path)
{
    try {
        const std::string text = GetYamlContentFromPath(category, path);
        if (text.empty()) {
            return std::nullopt;
        }
        std::optional<T> record = DeserializeYaml<T>(text);
        if (const auto exceeded = record ? YamlBoundExceeded(*record) : std::nullopt) {
            DebugUtil::GetInstance().WriteTextLogs(category, "YamlFileUtil.GetYamlContentFromPath",
                                                   FileNameOf(path) + " refused: " + *exceeded);
            return std::nullopt;
        }
        return record;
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

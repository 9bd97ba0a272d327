#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Tasks::Shared {

// Replaces a file's whole content without a moment in which the file is
// missing, half written or longer than the new content: the bytes go to a
// temporary file in the same folder (TemporaryPathFor), which is then renamed
// over the old file. A reader in another process sees either the old or the
// new content. When anything fails, the old file is left as it was, the
// temporary file is removed and std::filesystem::filesystem_error is thrown.
// The folder must exist.
void ReplaceFileContent(const std::filesystem::path& path, std::string_view content);

struct FileContent
{
    std::filesystem::path path;
    std::string_view content;
};

// Replaces several files' whole content as ReplaceFileContent does, each file
// on its own, with the flushes made together: every temporary file is written
// first and all are flushed before the first rename, which costs one commit of
// the file system's journal where one file each would cost one commit each
// (Platform/Storage/FileFlush.h). A failure before the renames leaves every old
// file as it was; a rename that fails leaves the files before it replaced and
// those from it on as they were. Either way the temporary files are removed and
// std::filesystem::filesystem_error names the file that failed.
void ReplaceFilesContent(std::span<const FileContent> files);

// The temporary file ReplaceFileContent writes first: a hidden name beside the
// file, unique per process and thread (".<file name>.<process id>.<thread id>.tmp"),
// so that concurrent writers of one file never share a temporary file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Removes the temporary files of ReplaceFileContent in the folder that a
// writer left when it was killed: those whose process id names no running
// process. A running writer's file (this process's included) and every name of
// another form stay. Gives the removed files; a folder that cannot be read
// gives none.
std::vector<std::filesystem::path> RemoveAbandonedTemporaries(const std::filesystem::path& folder);

}  // namespace Tasks::Shared

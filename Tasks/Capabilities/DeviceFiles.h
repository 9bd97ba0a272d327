#pragma once

// The byte layout and the safe writing of the per-printer device files in the
// folder "data" (names from Tasks::Shared::MappedFileUtil). The capabilities
// file holds a signed 32-bit little-endian byte count N and then the PDC's XML
// text as N bytes of UTF-8; the information file holds the record's YAML text
// alone. Every process reads them; writers replace them whole.

#include <filesystem>
#include <string>
#include <span>
#include <string_view>

#include "Tasks/Shared/FileReplace.h"

namespace Tasks {

// The capabilities file's bytes for the PDC text.
std::string EncodeCapabilitiesFile(std::string_view pdcText);

// The PDC text of the capabilities file's bytes. Throws std::runtime_error
// naming the fault for a file shorter than its length field, a negative
// length, or a length beyond the file.
std::string DecodeCapabilitiesFile(std::string_view bytes);

// Replaces the device file's whole content: the "data" folder is made when
// missing, the file's lock ("<file>.lock" beside it) is held while the new
// content is written to a temporary file that is then renamed over the old
// one, so readers (which take no lock) see the old or the new file, never a
// mix, and two writers never write at once. Throws
// std::filesystem::filesystem_error and leaves the old file as it was.
void WriteDeviceFile(const std::filesystem::path& path, std::string_view content);

// Replaces several device files as WriteDeviceFile does, each under its lock
// (taken in the order given, all held until the last file is in place), with
// their flushes made together (Tasks::Shared::ReplaceFilesContent): each file
// is old or new, never a mix. Throws std::filesystem::filesystem_error.
void WriteDeviceFiles(std::span<const Shared::FileContent> files);

// Makes the device file as an empty file when there is none, under the same
// lock; a file that is there (made meanwhile by another run) is kept. The
// empty file only marks the printer as known until its content is written in
// the same run, so it is not flushed to the disk: lost in a power cut, the
// next run finds no file and starts over, as it would have. Throws
// std::filesystem::filesystem_error.
void CreateDeviceFile(const std::filesystem::path& path);

// The whole file. Throws std::filesystem::filesystem_error when it cannot be
// read.
std::string ReadDeviceFile(const std::filesystem::path& path);

} // namespace Tasks

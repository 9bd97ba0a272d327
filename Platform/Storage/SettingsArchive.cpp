/*
 * Packs a folder into a zip archive and unpacks an archive into a folder, both through libzip.
 * Unpacking makes two passes over one open archive: the first checks each entry's name, kind and
 * declared size and builds a relative path from it, and the second creates folders and files from
 * those results. What the second pass creates is recorded in one object, whose destructor removes
 * it again unless the last entry was reached. The declared sizes and a byte budget shared by the
 * entries bound what gets written.
 */
#include "Platform/Storage/SettingsArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace Platform::Storage {

namespace fs = std::filesystem;

namespace {

struct ArchiveDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// When zip_open fails there is no archive to ask, only a number, so an error object is built from
// it. The text belongs to that object and is copied before zip_error_fini frees it.
std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ArchiveErrorText(zip_t* archive)
{
    return zip_error_strerror(zip_get_error(archive));
}

// An entry name as the archive holds it, split into its folders and file; the
// trailing "/" of a folder entry is not an element.
std::vector<std::string> CheckedElements(const std::string& name)
{
    if (name.empty()) {
        throw ArchiveFormatError("an entry has no name");
    }
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
        throw ArchiveFormatError("an entry name holds a NUL or a backslash");
    }
    if (!IsValidUtf8(name)) {
        throw ArchiveFormatError("an entry name is not UTF-8");
    }
    if (name.front() == '/' || (name.size() >= 2 && name[1] == ':')) {
        throw ArchiveFormatError("an entry name is absolute: " + name);
    }
    std::vector<std::string> elements;
    std::string_view rest = name;
    // Only one "/" is dropped: "a/b/" gives "a" and "b", while "a//" leaves "a/", whose second
    // element is empty and is refused below.
    if (rest.ends_with('/')) {
        rest.remove_suffix(1);
    }
    while (true) {
        const auto slash = rest.find('/');
        const auto element = rest.substr(0, slash);
        if (element.empty() || element == "." || element == "..") {
            throw ArchiveFormatError("an entry name leaves its folder: " + name);
        }
        elements.emplace_back(element);
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    return elements;
}

struct CheckedEntry
{
    zip_uint64_t Index = 0;
    fs::path Relative;
    bool IsFolder = false;
    zip_uint64_t Size = 0;
};

// The kind of file the entry's Unix attributes give, 0 when it has none.
mode_t UnixFileType(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        throw ArchiveFormatError("an entry's attributes do not read");
    }
    if (system != ZIP_OPSYS_UNIX) {
        return 0;
    }
    // The upper 16 bits hold the Unix mode. Mode 0120777, for instance, leaves 0120000 after the
    // mask, a symbolic link, which CheckEntries refuses.
    return static_cast<mode_t>((attributes >> 16) & S_IFMT);
}

std::vector<CheckedEntry> CheckEntries(zip_t* archive, const ArchiveLimits& limits)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        throw ArchiveFormatError("the archive's entries do not read");
    }
    if (static_cast<std::uint64_t>(count) > limits.MaxEntries) {
        throw ArchiveFormatError("the archive holds more entries than allowed");
    }
    std::vector<CheckedEntry> entries;
    std::uint64_t total = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        if (raw == nullptr) {
            throw ArchiveFormatError("an entry name does not read");
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
            throw ArchiveFormatError("an entry's size does not read");
        }
        const std::string name(raw);
        const auto elements = CheckedElements(name);
        const bool isFolder = name.ends_with('/');
        const mode_t type = UnixFileType(archive, index);
        // A type of 0 says nothing about the entry, so the trailing "/" alone decides then.
        // Otherwise the two must agree.
        if (type != 0 && type != (isFolder ? S_IFDIR : S_IFREG)) {
            throw ArchiveFormatError("an entry is a link or a special file: " + name);
        }
        if (isFolder && stat.size != 0) {
            throw ArchiveFormatError("a folder entry holds data: " + name);
        }
        total += stat.size;
        // The entry's own size is tested too, because adding a huge one could wrap the sum. Once
        // both tests pass, total is within the limit, so the next addition starts from a bounded
        // value.
        if (stat.size > limits.MaxUncompressedBytes || total > limits.MaxUncompressedBytes) {
            throw ArchiveFormatError("the archive unpacks to more bytes than allowed");
        }
        fs::path relative;
        for (const auto& element : elements) {
            relative /= element;
        }
        entries.push_back({index, relative, isFolder, stat.size});
    }
    return entries;
}

// What one extraction created, removed again (files first, then the folders it
// made, deepest first) unless it is kept.
class CreatedPaths
{
public:
    // Runs during unwinding as well, so errors are ignored instead of thrown. Folders are recorded
    // parent first, so walking backwards removes "a/b" before "a"; fs::remove fails on a folder
    // that still has contents.
    ~CreatedPaths()
    {
        if (m_keep) {
            return;
        }
        std::error_code ignored;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
            fs::remove(*it, ignored);
        }
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
            fs::remove(*it, ignored);
        }
    }
    void File(const fs::path& path) { m_files.push_back(path); }
    // Makes the folders of `relative` below `root` that do not exist yet.
    void Folders(const fs::path& root, const fs::path& relative)
    {
        fs::path current = root;
        for (const auto& element : relative) {
            current /= element;
            // Trying mkdir first shows whether the folder is new: only a folder made here is
            // recorded for removal, and one that was there stays.
            if (::mkdir(current.c_str(), 0700) == 0) {
                m_folders.push_back(current);
                continue;
            }
            struct stat info;
            // lstat does not follow links, so a symbolic link to a folder is refused here and
            // cannot lead the extraction out of `root`.
            if (errno != EEXIST || ::lstat(current.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
                throw ArchiveFormatError("a folder of the archive cannot be made: " + relative.string());
            }
        }
    }
    void Keep() { m_keep = true; }

private:
    std::vector<fs::path> m_files;
    std::vector<fs::path> m_folders;
    bool m_keep = false;
};

// write may take fewer bytes than offered, so the loop moves on by what was taken. An interrupted
// call wrote nothing and is repeated.
void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "writing an unpacked file");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void ExtractFile(zip_t* archive, const CheckedEntry& entry, const fs::path& target, CreatedPaths& created,
                 std::uint64_t& budget)
{
    std::unique_ptr<zip_file_t, EntryClose> file(zip_fopen_index(archive, entry.Index, 0));
    if (!file) {
        throw ArchiveFormatError("an entry does not open: " + ArchiveErrorText(archive));
    }
    // O_EXCL makes an existing name fail, a symbolic link included, and also the second of two
    // entries with the same name. The file is recorded only after it opens, so the cleanup does
    // not delete one that was there before.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw ArchiveFormatError("an entry's name is taken: " + entry.Relative.string());
    }
    created.File(target);
    struct FdClose
    {
        int fd;
        ~FdClose() { ::close(fd); }
    } closer{fd};
    std::vector<char> buffer(64 * 1024);
    std::uint64_t written = 0;
    // Reads until libzip reports the end rather than stopping at the declared size, since the
    // checksum is compared when the data ends.
    while (true) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        if (read < 0) {
            throw ArchiveFormatError("an entry's data does not read: " + entry.Relative.string());
        }
        if (read == 0) {
            break;
        }
        written += static_cast<std::uint64_t>(read);
        // Tested before the write, so a surplus chunk does not reach the disk, and before the
        // subtraction, so `budget` cannot wrap below zero.
        if (written > entry.Size || static_cast<std::uint64_t>(read) > budget) {
            throw ArchiveFormatError("an entry holds more data than it declares");
        }
        budget -= static_cast<std::uint64_t>(read);
        WriteAll(fd, buffer.data(), static_cast<std::size_t>(read));
    }
    if (written != entry.Size) {
        throw ArchiveFormatError("an entry holds less data than it declares");
    }
}

} // namespace

// Rebuilds each code point from its lead byte and continuation bytes, then tests its range. C3 A9
// gives 3 from the lead byte, then 3 * 64 + 0x29 = 0xE9, which is accepted. An empty text is
// valid.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, so elements 0 and 1 are never used. C0 80 decodes to 0,
        // below the 0x80 a two-byte form must reach, and is refused as overlong.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Queues the entries first; libzip reads the files and writes the archive in zip_close, so the
// files must stay in place until then.
void ZipFolder(const fs::path& folder, const fs::path& archive)
{
    int code = 0;
    std::unique_ptr<zip_t, ArchiveDiscard> zip(zip_open(archive.c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!zip) {
        throw std::runtime_error("the archive cannot be made: " + ZipErrorText(code));
    }
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        paths.push_back(entry.path());
    }
    // The same archive for the same folder, whatever order the folder lists in.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        const std::string name = fs::relative(path, folder).generic_string();
        // symlink_status looks at the entry itself, so links count as neither folder nor file and
        // are left out, as are sockets and devices. Folders get entries of their own, which keeps
        // empty ones.
        const auto status = fs::symlink_status(path);
        if (fs::is_directory(status)) {
            if (zip_dir_add(zip.get(), name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
                throw std::runtime_error("a folder cannot be added: " + ArchiveErrorText(zip.get()));
            }
            continue;
        }
        if (!fs::is_regular_file(status)) {
            continue;
        }
        zip_source_t* source = zip_source_file(zip.get(), path.c_str(), 0, -1);
        if (source == nullptr) {
            throw std::runtime_error("a file cannot be read: " + ArchiveErrorText(zip.get()));
        }
        // A source belongs to the archive once it is added; only a failed add leaves it to be
        // freed here.
        if (zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            throw std::runtime_error("a file cannot be added: " + ArchiveErrorText(zip.get()));
        }
    }
    // zip_close frees the archive when it succeeds, so the smart pointer has to let go first. When
    // it fails the archive is still open: its error text is read before it is discarded.
    zip_t* closing = zip.release();
    if (zip_close(closing) != 0) {
        const std::string text = ArchiveErrorText(closing);
        zip_discard(closing);
        std::error_code ignored;
        fs::remove(archive, ignored);
        throw std::runtime_error("the archive cannot be written: " + text);
    }
}

void ExtractArchive(const fs::path& archive, const fs::path& folder, const ArchiveLimits& limits)
{
    int code = 0;
    std::unique_ptr<zip_t, ArchiveDiscard> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip) {
        throw ArchiveFormatError("the file is not a readable archive: " + ZipErrorText(code));
    }
    const auto entries = CheckEntries(zip.get(), limits);
    CreatedPaths created;
    std::uint64_t budget = limits.MaxUncompressedBytes;
    for (const auto& entry : entries) {
        if (entry.IsFolder) {
            created.Folders(folder, entry.Relative);
            continue;
        }
        // An archive may list a file without its folders, so they are made here. For "a/b/c.txt"
        // these are "a" and "a/b"; for "c.txt" the parent path is empty and nothing is made.
        created.Folders(folder, entry.Relative.parent_path());
        ExtractFile(zip.get(), entry, folder / entry.Relative, created, budget);
    }
    created.Keep();
}

}  // namespace Platform::Storage

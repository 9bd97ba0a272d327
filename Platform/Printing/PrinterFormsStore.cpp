/*
 * Keeps a list of form names in one text file per printer. Open finds the printer's folder and
 * returns a store that owns a descriptor of it; Read goes through that descriptor, checks the
 * bytes and splits them into names. Add and Delete read, change and write the whole list under one
 * lock, so that two processes cannot both start from the same old list. ReplaceAll checks its
 * names first and then writes without reading.
 */
#include "Platform/Printing/PrinterFormsStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/FileLock.h"
#include "Platform/Text/TextEncoding.h"

namespace Platform::Printing {

namespace {

constexpr const char* FormsFileName = "forms.txt";
// The lock has a file of its own because Write replaces the forms file by a rename: a lock on the
// forms file itself would stay with the old file, and a later process would lock the new one.
constexpr const char* LockFileName = ".forms.lock";

[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

bool IsUtf8(std::string_view text)
{
    // Ill-formed sequences become U+FFFD on the way to UTF-16, so only
    // well-formed text comes back unchanged.
    return Text::Utf16ToUtf8(Text::Utf8ToUtf16(text)) == text;
}

// Why the file's bytes are not a forms list; empty when they are one.
std::string DamageOf(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos) {
        return "it holds a NUL byte";
    }
    if (bytes.find('\r') != std::string_view::npos) {
        return "it holds a carriage return";
    }
    if (!IsUtf8(bytes)) {
        return "it is not UTF-8 text";
    }
    return {};
}

// The name as it can stand in a message: control characters (a line break,
// a NUL byte) are shown as \xNN.
std::string Printable(std::string_view name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
        // control characters without this cast. A line feed, 0x0A, gives the digits 0 and A and
        // shows as \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            shown += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return shown;
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> names;
    // Empty lines are skipped and a last line without a line feed still counts: "A4\n\nB5" gives
    // A4 and B5. Without a line feed, end is npos and substr takes the rest.
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (!line.empty()) {
            names.emplace_back(line);
        }
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return names;
}

std::string ReadAll(int fd, const std::filesystem::path& path)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            // A signal interrupted the read before it got data, so it is tried again.
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError("cannot read the printer forms", path, errno);
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

// Owns a file descriptor and closes it on each way out, including the throws in ReadAll and Write.
class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

  private:
    int m_fd;
};

} // namespace

std::optional<PrinterFormsStore> PrinterFormsStore::Open(std::string_view printerName)
{
    std::filesystem::path folder;
    try {
        folder = CapabilitiesStore::PrinterFolder(printerName);
    } catch (const std::invalid_argument&) {
        return std::nullopt; // no printer folder can have that name
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A missing folder means an unknown printer and is no error; a plain file in its place
        // counts the same.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowSystemError("cannot open the printer folder", folder, errno);
    }
    return PrinterFormsStore(std::move(folder), fd);
}

void PrinterFormsStore::CheckFormName(std::string_view formName)
{
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("the form name \"" + Printable(formName) + "\" cannot be stored: " + why);
    };
    if (formName.empty()) {
        refuse("it is empty");
    }
    // A line feed would split the name in two on the next read, and a carriage return would make
    // DamageOf reject the whole file.
    if (formName.find_first_of("\n\r") != std::string_view::npos) {
        refuse("it holds a line break");
    }
    if (formName.find('\0') != std::string_view::npos) {
        refuse("it holds a NUL byte");
    }
    if (!IsUtf8(formName)) {
        refuse("it is not UTF-8 text");
    }
}

PrinterFormsStore::PrinterFormsStore(std::filesystem::path folder, int folderDescriptor)
    : m_folder(std::move(folder)), m_formsFile(m_folder / FormsFileName), m_folderDescriptor(folderDescriptor)
{}

// The moved-from store is left with -1, so its destructor closes nothing. Open depends on this: it
// moves a temporary store into the optional it returns.
PrinterFormsStore::PrinterFormsStore(PrinterFormsStore&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_formsFile(std::move(other.m_formsFile)),
      m_folderDescriptor(std::exchange(other.m_folderDescriptor, -1))
{}

PrinterFormsStore& PrinterFormsStore::operator=(PrinterFormsStore&& other) noexcept
{
    if (this != &other) {
        if (m_folderDescriptor >= 0) {
            ::close(m_folderDescriptor);
        }
        m_folder = std::move(other.m_folder);
        m_formsFile = std::move(other.m_formsFile);
        m_folderDescriptor = std::exchange(other.m_folderDescriptor, -1);
    }
    return *this;
}

PrinterFormsStore::~PrinterFormsStore()
{
    if (m_folderDescriptor >= 0) {
        ::close(m_folderDescriptor);
    }
}

PrinterFormsStore::Content PrinterFormsStore::Read() const
{
    const Descriptor file(::openat(m_folderDescriptor, FormsFileName, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return {};
        }
        ThrowSystemError("cannot open the printer forms", m_formsFile, errno);
    }
    const std::string bytes = ReadAll(file.Get(), m_formsFile);
    Content content;
    content.damage = DamageOf(bytes);
    if (!content.damage.empty()) {
        PlatformLog("PrinterFormsStore.Read", m_formsFile.string() + " is damaged (" + content.damage +
                                                  "): kept as it is and read as no forms");
        return content;
    }
    content.names = SplitLines(bytes);
    return content;
}

bool PrinterFormsStore::Add(std::string_view formName)
{
    CheckFormName(formName);
    const Storage::FileLock lock(m_folder / LockFileName, Storage::FileLock::Kind::Exclusive);
    Content content = Read();
    // Read gives no names for a damaged file, so going on would replace its content with the new
    // form alone.
    if (!content.damage.empty()) {
        throw std::runtime_error("cannot add the form \"" + std::string(formName) +
                                 "\": " + m_formsFile.string() + " is damaged (" + content.damage + ")");
    }
    if (std::find(content.names.begin(), content.names.end(), formName) != content.names.end()) {
        return false;
    }
    content.names.emplace_back(formName);
    Write(content.names);
    return true;
}

bool PrinterFormsStore::Delete(std::string_view formName)
{
    const Storage::FileLock lock(m_folder / LockFileName, Storage::FileLock::Kind::Exclusive);
    Content content = Read();
    // A damaged file reads as no names, so the search fails and nothing is written over it.
    const auto found = std::find(content.names.begin(), content.names.end(), formName);
    if (found == content.names.end()) {
        return false;
    }
    content.names.erase(found);
    Write(content.names);
    return true;
}

void PrinterFormsStore::ReplaceAll(const std::vector<std::string>& formNames)
{
    std::vector<std::string> names;
    names.reserve(formNames.size());
    // The names are checked before the lock is taken or anything is written, so one bad name
    // leaves the old list alone. The names A, B, A are stored as A, B.
    for (const std::string& name : formNames) {
        CheckFormName(name);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    const Storage::FileLock lock(m_folder / LockFileName, Storage::FileLock::Kind::Exclusive);
    Write(names);
}

// Called with the lock held: the whole list goes into a new file of a unique
// name, flushed to the disk, which then replaces the forms file in one step.
void PrinterFormsStore::Write(const std::vector<std::string>& names) const
{
    std::string bytes;
    for (const std::string& name : names) {
        bytes += name;
        bytes += '\n';
    }
    // The new file is made in the same folder because a rename replaces a file in one step only
    // within one file system. mkostemp writes the real name over the X's, so the string must be
    // writable and is used again below.
    std::string temporary = (m_folder / ".forms.txt.XXXXXX").string();
    const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        ThrowSystemError("cannot create a file for the printer forms in", m_folder, errno);
    }
    // The error is passed in as a number because unlink can change errno before the exception is
    // built.
    const auto fail = [&](const char* what, int error) {
        ::unlink(temporary.c_str());
        ThrowSystemError(what, m_formsFile, error);
    };
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t count = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        // An interrupted write adds nothing and is tried again; a short one moves the start on. If
        // 100 of 250 bytes were taken, the next call offers the last 150.
        if (count < 0 && errno != EINTR) {
            fail("cannot write the printer forms", errno);
        }
        written += count > 0 ? static_cast<size_t>(count) : 0;
    }
    // mkostemp gives access to the owner alone; 0644 lets other users read the list. The flush
    // must come before the rename, or a crash could leave the forms file with data that never
    // reached the disk.
    if (::fchmod(file.Get(), 0644) != 0 || ::fsync(file.Get()) != 0) {
        fail("cannot write the printer forms", errno);
    }
    if (::rename(temporary.c_str(), m_formsFile.c_str()) != 0) {
        fail("cannot replace the printer forms", errno);
    }
}

} // namespace Platform::Printing

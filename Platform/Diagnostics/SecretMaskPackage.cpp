// Masking the secrets of an XPS package before it is dumped: the print
// tickets a package carries (the job's, a document's, a page's) hold the
// secure-print PIN as a parameter like any ticket does.

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <vector>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform {
namespace {

// The names a part holding a secret shows in its text.
constexpr std::array<std::string_view, 2> s_secretNames{"JobPasscodeString", "job-password"};

// Parts larger than this are pictures and fonts, never tickets.
constexpr zip_uint64_t kMaxTicketBytes = 64u << 20;

bool NamesSecret(std::string_view text)
{
    return std::any_of(s_secretNames.begin(), s_secretNames.end(),
                       [&](std::string_view name) { return text.find(name) != std::string_view::npos; });
}

struct ZipCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// One part: its item, or its pieces in order.
struct Part
{
    std::map<unsigned long, zip_uint64_t> pieces; // piece number to item index
};

std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> ReadItem(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        stat.size > kMaxTicketBytes) {
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const zip_int64_t count = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (count <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(count);
    }
    return bytes;
}

// The part's text with its secrets masked; empty when it does not read as XML.
std::string Masked(const std::string& text)
{
    try {
        Xml::XmlDocument document = Xml::XmlDocument::Parse(text);
        MaskSecrets(document);
        return document.GetXml();
    } catch (const std::exception&) {
        return {};
    }
}

// A buffer source over its own copy of the bytes, which libzip frees with the
// source. libzip keeps no buffer of length 0 (it would never free it), so the
// source of no bytes is given none.
zip_source_t* CopiedSource(std::string_view bytes, zip_error_t* error)
{
    if (bytes.empty()) {
        return zip_source_buffer_create(nullptr, 0, 0, error);
    }
    void* copy = std::malloc(bytes.size());
    if (copy == nullptr) {
        zip_error_set(error, ZIP_ER_MEMORY, 0);
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer_create(copy, bytes.size(), 1, error);
    if (source == nullptr) {
        std::free(copy);
    }
    return source;
}

bool ReplaceItem(zip_t* archive, zip_uint64_t index, const std::string& text)
{
    zip_source_t* source = CopiedSource(text, zip_get_error(archive));
    if (source == nullptr) {
        return false;
    }
    if (zip_file_replace(archive, index, source, 0) != 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

std::optional<std::string> Unreadable(std::string_view package)
{
    return NamesSecret(package) ? std::optional<std::string>(std::string()) : std::nullopt;
}

} // namespace

std::optional<std::string> MaskSecretsInPackage(std::string_view package)
{
    zip_error_t error;
    zip_error_init(&error);
    // libzip rewrites the archive in the buffer it is given: its own copy.
    zip_source_t* source = CopiedSource(package, &error);
    if (source == nullptr) {
        // Out of memory, the package is not dumped; else it is no archive.
        const bool noMemory = zip_error_code_zip(&error) == ZIP_ER_MEMORY;
        zip_error_fini(&error);
        return noMemory ? std::optional<std::string>(std::string()) : Unreadable(package);
    }
    zip_t* opened = zip_open_from_source(source, 0, &error);
    zip_error_fini(&error);
    if (opened == nullptr) {
        zip_source_free(source);
        return Unreadable(package);
    }
    // The archive owns the source from here; the source outlives it so the
    // rewritten bytes can be read back.
    zip_source_keep(source);
    std::unique_ptr<zip_t, ZipCloser> archive(opened);
    const auto freeSource = [](zip_source_t* s) { zip_source_free(s); };
    std::unique_ptr<zip_source_t, decltype(freeSource)> keptSource(source, freeSource);

    static const std::regex piece(R"((.+)/\[(\d+)\](\.last)?\.piece)", std::regex::icase);
    std::map<std::string, Part> parts;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (raw == nullptr) {
            continue;
        }
        const std::string name = raw;
        std::smatch match;
        if (std::regex_match(name, match, piece)) {
            parts[LowerAscii(match[1].str())].pieces[std::stoul(match[2].str())] =
                static_cast<zip_uint64_t>(index);
        } else {
            parts[LowerAscii(name)].pieces[0] = static_cast<zip_uint64_t>(index);
        }
    }

    bool changed = false;
    for (const auto& [name, part] : parts) {
        std::string text;
        bool readable = true;
        for (const auto& [number, index] : part.pieces) {
            const auto bytes = ReadItem(archive.get(), index);
            if (!bytes) {
                readable = false;
                break;
            }
            text += *bytes;
        }
        if (!readable || !NamesSecret(text)) {
            continue;
        }
        // The whole masked text goes into the first item; later pieces are emptied.
        const std::string masked = Masked(text);
        bool first = true;
        for (const auto& [number, index] : part.pieces) {
            if (!ReplaceItem(archive.get(), index, first ? masked : std::string())) {
                return std::string();
            }
            first = false;
        }
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    if (zip_close(archive.get()) != 0) {
        return std::string();
    }
    archive.release();

    std::string rewritten;
    if (zip_source_open(source) != 0) {
        return std::string();
    }
    std::array<char, 65536> block;
    for (;;) {
        const zip_int64_t read = zip_source_read(source, block.data(), block.size());
        if (read <= 0) {
            if (read < 0) {
                rewritten.clear();
            }
            break;
        }
        rewritten.append(block.data(), static_cast<std::size_t>(read));
    }
    zip_source_close(source);
    return rewritten;
}

} // namespace Platform

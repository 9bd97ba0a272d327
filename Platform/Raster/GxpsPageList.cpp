/*
 * Walks a package's markup in stages, each result naming the part to parse next: relationships,
 * sequence, then the documents in turn. Each stage hands ParseLikeGxps a callback for element
 * starts; the callback refuses an element by setting a GError, which ends the parse and comes out
 * as an XpsError. Page names go into PrefixNames, which packs them against one another, and sizes
 * into a flat array of floats. Both are filled in the same step, so one page index serves both.
 * The list is complete once the constructor returns; after that only sizes change.
 */
#include "Platform/Raster/GxpsPageList.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>

#include "Platform/Xps/PartUri.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/ZipReader.h"

namespace Platform::Raster {

namespace {

using Xps::PartUri;

constexpr std::string_view kFixedRepresentation = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr std::string_view kOpenXpsFixedRepresentation = "http://schemas.openxps.org/oxps/v1.0/fixedrepresentation";

// One element's start: its name, its attributes' names and values (both
// ending in a null), and where to put the reason when it is refused.
using StartElement = std::function<void(const char* element, const char** names, const char** values, GError** error)>;

struct Handler
{
    StartElement start;
    // An exception does not pass through GLib's parser: it is kept, the
    // parse stopped, and thrown again once the parser has returned.
    std::exception_ptr failure;
};

void OnStart(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values, gpointer data,
             GError** error)
{
    auto* handler = static_cast<Handler*>(data);
    try {
        // The callback may throw, for instance from Fail or from resolving a reference, and that
        // must not unwind through GLib's C frames.
        handler->start(element, names, values, error);
    } catch (...) {
        handler->failure = std::current_exception();
        // Setting an error is what makes GLib stop. Its text is not shown, since ParseLikeGxps
        // clears it and throws the kept exception instead.
        g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "stopped");
    }
}

// Parses the part's markup with GLib's parser, as libgxps does: text in
// UTF-8 (a byte-order mark skipped) or else in UTF-16.
void ParseLikeGxps(Xps::Detail::ZipReader& reader, const PartUri& part, StartElement start)
{
    // Held until the parse is over, because data points into these bytes; converted below is held
    // for the same reason.
    const Xps::Bytes bytes = reader.Read(part);
    const auto* data = reinterpret_cast<const gchar*>(bytes->data());
    gsize size = bytes->size();
    std::unique_ptr<gchar, decltype(&g_free)> converted(nullptr, &g_free);
    const gchar* end = nullptr;
    // On failure end is the first bad byte. UTF-16 text opening with FF FE fails at offset 0, so
    // its whole length counts as left and it is converted. A bad byte with fewer than 6 bytes from
    // it to the end does not lead to a conversion; the text goes to the parser as it is.
    if (!g_utf8_validate(data, static_cast<gssize>(size), &end) &&
        size - static_cast<gsize>(end - data) >= 6) {
        gsize written = 0;
        converted.reset(g_convert(data, static_cast<gssize>(size), "UTF-8", "UTF-16", nullptr, &written, nullptr));
        if (!converted) {
            Xps::Fail(Xps::Codes::XPS_E_INVALID_MARKUP, "package part " + part.Str() + ": not UTF-8 or UTF-16 text");
        }
        data = converted.get();
        size = written;
    }
    // GLib's parser wants markup to begin with "<" or blanks and would refuse the mark. The check
    // comes after the conversion, so it covers converted text too.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
    }
    static const GMarkupParser parser = {&OnStart, nullptr, nullptr, nullptr, nullptr};
    // The context keeps a bare pointer to this handler, so it is declared first and outlives the
    // context.
    Handler handler{std::move(start), nullptr};
    std::unique_ptr<GMarkupParseContext, decltype(&g_markup_parse_context_free)> context(
        g_markup_parse_context_new(&parser, static_cast<GMarkupParseFlags>(0), &handler, nullptr),
        &g_markup_parse_context_free);
    GError* error = nullptr;
    // The end of the parse is asked for only when the parse itself succeeded. It is what reports
    // elements left open and a part with no markup at all.
    const bool parsed = g_markup_parse_context_parse(context.get(), data, static_cast<gssize>(size), &error) &&
                        g_markup_parse_context_end_parse(context.get(), &error);
    // Looked at before the parse result: a stopped parse has failed too, and would otherwise be
    // reported as invalid markup, losing the code of the first exception.
    if (handler.failure) {
        g_clear_error(&error);
        std::rethrow_exception(handler.failure);
    }
    if (!parsed) {
        // The message is copied before the error that owns it is freed.
        std::string reason = error != nullptr && error->message != nullptr ? error->message : "not well formed";
        g_clear_error(&error);
        Xps::Fail(Xps::Codes::XPS_E_INVALID_MARKUP, "package part " + part.Str() + ": " + reason);
    }
}

// Only sets the error. The caller's callback must then return, and ParseLikeGxps puts this text
// into its XPS_E_INVALID_MARKUP.
void Refuse(GError** error, const PartUri& part, const char* element)
{
    g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_UNKNOWN_ELEMENT, "%s has the element %s, unknown to libgxps",
                part.Str().c_str(), element);
}

// A Width or Height as libgxps takes it: a number (as g_ascii_strtod reads
// its front) of at least 1, kept as a whole number (libgxps holds the sizes
// of a document's pages in integers, dropping the fraction); 0 otherwise.
float PageDimension(const char* text)
{
    // strtod leaves errno alone on success, so an old value would look like a range error.
    errno = 0;
    gchar* end = nullptr;
    const double value = g_ascii_strtod(text, &end);
    // Written as negated comparisons so that NaN, which g_ascii_strtod can return, is refused as
    // well. The upper bound of 2^31 keeps the cast to int defined. "793.76" gives 793, "816px"
    // gives 816, "0.5" and "abc" give 0.
    if (errno != 0 || end == text || !(value >= 1) || !(value < 2147483648.0)) {
        return 0;
    }
    return static_cast<float>(static_cast<int>(value));
}

}  // namespace

void PrefixNames::Add(std::string_view name)
{
    std::size_t shared = 0;
    // Entries 0, 16, 32 and so on share nothing with the name before, so At can start there
    // without earlier entries. Only their offsets are stored, so only these need to fit in 32
    // bits.
    if (m_count % kRestart == 0) {
        if (m_blob.size() > std::numeric_limits<std::uint32_t>::max()) {
            Xps::Fail(Xps::Codes::E_OUTOFMEMORY_, "page list: the names of the pages pass 4 GB");
        }
        m_restarts.push_back(static_cast<std::uint32_t>(m_blob.size()));
    } else {
        // After "/Documents/1/Pages/8.fpage", the name "/Documents/1/Pages/9.fpage" shares 19
        // characters: it is kept as the numbers 19 and 7 and the text "9.fpage", 9 bytes instead
        // of 26.
        while (shared < name.size() && shared < m_last.size() && name[shared] == m_last[shared]) {
            ++shared;
        }
    }
    auto number = [&](std::size_t value) {
        // Seven bits a byte, the high bit set on all but the last.
        do {
            // The lowest bits go first: 300 becomes the bytes AC 02, and values below 128 take one
            // byte.
            const auto low = static_cast<unsigned char>(value & 0x7F);
            value >>= 7;
            m_blob.push_back(static_cast<char>(value != 0 ? low | 0x80 : low));
        } while (value != 0);
    };
    number(shared);
    number(name.size() - shared);
    m_blob.append(name.substr(shared));
    // The next Add measures its shared front against this name.
    m_last.assign(name);
    ++m_count;
}

// Rebuilds the name by replaying entries from the nearest restart: index 35 starts at
// m_restarts[2] and reads entries 32 to 35. The index must be below Size(), as nothing here checks
// it.
std::string PrefixNames::At(std::size_t index) const
{
    std::size_t position = m_restarts[index / kRestart];
    auto number = [&] {
        std::size_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(m_blob[position++]);
            value |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
    };
    std::string name;
    for (std::size_t i = index - index % kRestart; i <= index; ++i) {
        // The two numbers must be read in the order Add wrote them, since each read moves position
        // on.
        const std::size_t shared = number();
        const std::size_t rest = number();
        // Cutting the previous name to the shared length leaves just the front this entry reuses;
        // at a restart that length is 0.
        name.resize(shared);
        name.append(m_blob, position, rest);
        position += rest;
    }
    return name;
}

GxpsPageList::GxpsPageList(Xps::Detail::ZipReader& reader)
{
    // The targets of the package's relationships resolve against its root;
    // the last fixed representation counts.
    const PartUri root = PartUri::Parse("/_");
    const PartUri packageRelationships = PartUri::Parse("/_rels/.rels");
    PartUri sequence;
    ParseLikeGxps(reader, packageRelationships, [&](const char* element, const char** names, const char** values,
                                                    GError** error) {
        // GMarkup does not resolve namespaces, so names are compared as written: an element with a
        // prefix, such as "x:Relationship", is refused.
        if (std::strcmp(element, "Relationship") == 0) {
            const char* type = nullptr;
            const char* target = nullptr;
            for (int i = 0; names[i] != nullptr; ++i) {
                if (std::strcmp(names[i], "Type") == 0) {
                    type = values[i];
                } else if (std::strcmp(names[i], "Target") == 0) {
                    target = values[i];
                }
            }
            if (type == nullptr || target == nullptr) {
                g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_MISSING_ATTRIBUTE,
                            "a relationship without %s", type == nullptr ? "Type" : "Target");
                return;
            }
            if (type == kFixedRepresentation || type == kOpenXpsFixedRepresentation) {
                sequence = root.Resolve(target);
            }
        } else if (std::strcmp(element, "Relationships") != 0) {
            Refuse(error, packageRelationships, element);
        }
    });
    if (sequence.Empty()) {
        Xps::Fail(Xps::Codes::XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP,
                  "package: its relationships name no fixed document sequence");
    }
    std::vector<PartUri> documents;
    ParseLikeGxps(reader, sequence, [&](const char* element, const char** names, const char** values,
                                        GError** error) {
        if (std::strcmp(element, "DocumentReference") == 0) {
            for (int i = 0; names[i] != nullptr; ++i) {
                if (std::strcmp(names[i], "Source") == 0) {
                    // Sources resolve against the sequence part. A reference without a Source adds
                    // nothing and is no error, unlike a relationship or page content lacking its
                    // attributes.
                    documents.push_back(sequence.Resolve(values[i]));
                }
            }
        } else if (std::strcmp(element, "FixedDocumentSequence") != 0) {
            Refuse(error, sequence, element);
        }
    });
    if (documents.empty()) {
        Xps::Fail(Xps::Codes::XPS_E_MISSING_DOCUMENT, "package part " + sequence.Str() + ": it names no document");
    }
    // Page indexes run on across documents: after a first document of 3 pages, the second one's
    // first page has index 3. A document named twice contributes its pages twice.
    for (const PartUri& document : documents) {
        ParseLikeGxps(reader, document, [&](const char* element, const char** names, const char** values,
                                            GError** error) {
            if (std::strcmp(element, "PageContent") == 0) {
                const char* source = nullptr;
                float width = 0;
                float height = 0;
                for (int i = 0; names[i] != nullptr; ++i) {
                    if (std::strcmp(names[i], "Source") == 0) {
                        source = values[i];
                    } else if (std::strcmp(names[i], "Width") == 0) {
                        width = PageDimension(values[i]);
                    } else if (std::strcmp(names[i], "Height") == 0) {
                        height = PageDimension(values[i]);
                    }
                }
                if (source == nullptr) {
                    g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_MISSING_ATTRIBUTE,
                                "a page content without Source");
                    return;
                }
                m_names.Add(document.Resolve(source).Str());
                // A size counts only when both numbers do. Width 816 without a usable Height is
                // stored as 0 and 0, which lets GivenSize test the width alone.
                const bool given = width > 0 && height > 0;
                m_sizes.push_back(given ? width : 0);
                m_sizes.push_back(given ? height : 0);
            } else if (std::strcmp(element, "LinkTarget") != 0 &&
                       std::strcmp(element, "PageContent.LinkTargets") != 0 &&
                       std::strcmp(element, "FixedDocument") != 0) {
                Refuse(error, document, element);
            }
        });
    }
    // No more names or sizes are added after this, so the spare room left by growth can go.
    m_names.Shrink();
    m_sizes.shrink_to_fit();
}

std::optional<Xps::Size> GxpsPageList::GivenSize(std::size_t index) const
{
    // Page i has its width at 2i and its height at 2i + 1; the index must be below Count().
    const float width = m_sizes[2 * index];
    if (width == 0) {
        return std::nullopt;
    }
    return Xps::Size{width, m_sizes[2 * index + 1]};
}

void GxpsPageList::SetSize(std::size_t index, Xps::Size size)
{
    // Replaces whatever the document gave. A width of 0 would make GivenSize report no size again.
    m_sizes[2 * index] = size.width;
    m_sizes[2 * index + 1] = size.height;
}

}  // namespace Platform::Raster

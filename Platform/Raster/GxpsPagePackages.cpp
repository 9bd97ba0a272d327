#include "Platform/Raster/GxpsPagePackages.h"

#include <glib.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Xps/MarkupText.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/ZipReader.h"
#include "Platform/Xps/ZipStreamWriter.h"

namespace Platform::Raster {

namespace {

std::string Unescape(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i];
        }
    }
    return out;
}

// Every attribute value of the markup, split into the words a reference can
// be: a FontUri, an ImageSource ("{ColorConvertedBitmap /a.tif /b.icc}"), a
// colour's profile ("ContextColor /c.icc 1,0,0,0"), a dictionary's Source.
// References are parted by blanks and braces only: a part name may hold
// commas (the watermark pictures are named after the moment,
// "2024,5,3-14,7,9-..."); a list of numbers is a word that names no part.
// The visit is given the attribute's name and the word.
template <class Visit> void ForEachReferenceWord(std::string_view markup, Visit&& visit)
{
    std::size_t position = 0;
    while ((position = markup.find('=', position)) != std::string_view::npos) {
        // The attribute's name: the word just before the "=".
        std::size_t nameEnd = position;
        while (nameEnd > 0 && std::string_view(" \t\r\n").find(markup[nameEnd - 1]) != std::string_view::npos) {
            --nameEnd;
        }
        std::size_t nameStart = nameEnd;
        while (nameStart > 0 && std::string_view(" \t\r\n<\"'").find(markup[nameStart - 1]) == std::string_view::npos) {
            --nameStart;
        }
        const std::string_view attribute = markup.substr(nameStart, nameEnd - nameStart);
        std::size_t open = markup.find_first_not_of(" \t\r\n", position + 1);
        position += 1;
        if (open == std::string_view::npos || (markup[open] != '"' && markup[open] != '\'')) {
            continue;
        }
        const std::size_t close = markup.find(markup[open], open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        const std::string value = Unescape(markup.substr(open + 1, close - open - 1));
        position = close + 1;
        std::size_t start = 0;
        while ((start = value.find_first_not_of(" \t\r\n{}", start)) != std::string::npos) {
            const std::size_t end = value.find_first_of(" \t\r\n{}", start);
            const std::string_view word = std::string_view(value).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            start = end;
            if (word.find_first_of("/.") != std::string_view::npos) {
                visit(attribute, word);
            }
            if (end == std::string::npos) {
                break;
            }
        }
    }
}

// Markup in UTF-16 (after its byte-order mark) as UTF-8, which is what the
// search for references reads, and what libgxps reads too; other markup as
// it is.
Xps::Bytes AsUtf8(Xps::Bytes bytes)
{
    const auto* data = reinterpret_cast<const char*>(bytes->data());
    const std::size_t size = bytes->size();
    if (size < 2 || !((data[0] == '\xFF' && data[1] == '\xFE') || (data[0] == '\xFE' && data[1] == '\xFF'))) {
        return bytes;
    }
    gsize written = 0;
    gchar* converted =
        g_convert(data, static_cast<gssize>(size), "UTF-8", "UTF-16", nullptr, &written, nullptr);
    if (converted == nullptr) {
        return bytes;
    }
    Xps::Bytes text = Xps::MakeBytes(converted, written);
    g_free(converted);
    return text;
}

// XML text for an attribute value.
std::string Escape(std::string_view text)
{
    std::string out;
    Xps::Markup::AppendEscaped(out, text);
    return out;
}

// The GUID of a font's part name as libgxps reads it (the bytes of the key
// at fixed places of the last segment), or nothing.
std::optional<std::array<unsigned char, 16>> GxpsFontKey(std::string_view name)
{
    static constexpr int kPlaces[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    const std::string_view base = name.substr(name.rfind('/') + 1);
    if (base.size() <= 35) {
        return std::nullopt;
    }
    auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    auto value = [](char c) { return c <= '9' ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10); };
    std::array<unsigned char, 16> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char high = base[static_cast<std::size_t>(kPlaces[i])];
        const char low = base[static_cast<std::size_t>(kPlaces[i]) + 1];
        if (!digit(high) || !digit(low)) {
            return std::nullopt;
        }
        key[i] = static_cast<unsigned char>(value(high) * 16 + value(low));
    }
    return key;
}

} // namespace

struct GxpsPagePackages::Fonts
{
    // The fonts of the pages shown, as they went into their views, within
    // kBound bytes (all are let go when one more would pass it).
    static constexpr std::size_t kBound = 8u << 20;
    std::unordered_map<std::string, Xps::Bytes> kept;
    std::size_t keptBytes = 0;
    void Keep(const std::string& key, const Xps::Bytes& bytes)
    {
        if (keptBytes + bytes->size() > kBound) {
            kept.clear();
            keptBytes = 0;
        }
        if (bytes->size() <= kBound && kept.emplace(key, bytes).second) {
            keptBytes += bytes->size();
        }
    }

    FT_Library library = nullptr;
    ~Fonts()
    {
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
    bool Loads(const Xps::Bytes& bytes)
    {
        if (library == nullptr && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return false;
        }
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                               static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
            return false;
        }
        FT_Done_Face(face);
        return true;
    }
    // The font as libgxps makes it of the part's bytes: as they are when
    // FreeType reads them, else their first 32 bytes turned with the key of
    // the part's name (an obfuscated font). When that reads neither, the bytes
    // as they are, for libgxps to refuse.
    Xps::Bytes AsGxpsLoadsIt(const Xps::PartUri& name, const Xps::Bytes& bytes)
    {
        if (bytes->size() < 32 || Loads(bytes)) {
            return bytes;
        }
        const auto key = GxpsFontKey(name.Str());
        if (!key) {
            return bytes;
        }
        static constexpr int kOrder[16] = {15, 14, 13, 12, 11, 10, 9, 8, 6, 7, 4, 5, 0, 1, 2, 3};
        std::vector<std::byte> plain(*bytes);
        for (std::size_t i = 0; i < 16; ++i) {
            plain[i] ^= static_cast<std::byte>((*key)[static_cast<std::size_t>(kOrder[i])]);
            plain[i + 16] ^= static_cast<std::byte>((*key)[static_cast<std::size_t>(kOrder[i])]);
        }
        Xps::Bytes turned = Xps::MakeBytes(std::move(plain));
        return Loads(turned) ? turned : bytes;
    }
};

GxpsPagePackages::GxpsPagePackages(std::shared_ptr<MemFile> package, GxpsTarget target)
    : m_package(std::move(package)), m_target(target),
      m_reader(std::make_shared<Xps::Detail::ZipReader>(m_package, Xps::ReadLimits{})), m_pages(*m_reader),
      m_view(std::make_shared<MemFile>(m_package->Name())), m_fonts(std::make_unique<Fonts>())
{
}

GxpsPagePackages::~GxpsPagePackages() = default;

void GxpsPagePackages::CheckIndex(std::size_t index) const
{
    if (index >= m_pages.Count()) {
        Xps::Fail(Xps::Codes::E_BOUNDS_, "package " + m_package->Name() + ": no page " + std::to_string(index + 1) +
                                             " (it has " + std::to_string(m_pages.Count()) + ")");
    }
}

std::optional<Xps::Size> GxpsPagePackages::PageSize(std::size_t index) const
{
    CheckIndex(index);
    return m_pages.GivenSize(index);
}

void GxpsPagePackages::KeepSize(std::size_t index, Xps::Size size) const
{
    CheckIndex(index);
    m_pages.SetSize(index, size);
}

void GxpsPagePackages::ShowPage(std::size_t index) const
{
    CheckIndex(index);
    const Xps::PartUri page = Xps::PartUri::Parse(m_pages.Name(index));
    m_view->Clear();
    Xps::Detail::ZipStreamWriter writer(*m_view);
    auto writeText = [&](const Xps::PartUri& name, std::string_view text) {
        writer.WriteStoredItem(name.Str().substr(1), std::as_bytes(std::span<const char>(text.data(), text.size())));
    };

    // The page, then every part its markup names, and what named markup names
    // in turn; each part once.
    std::unordered_set<std::string> written{page.Key()};
    std::unordered_set<std::string> fonts;
    std::vector<Xps::PartUri> pending{page};
    std::unordered_map<std::string, Xps::Bytes> used;
    while (!pending.empty()) {
        const Xps::PartUri name = std::move(pending.back());
        pending.pop_back();
        if (MayNeedPreparation(name)) {
            const Xps::Bytes bytes = AsUtf8(m_reader->Read(name));
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            ForEachReferenceWord(text, [&](std::string_view attribute, std::string_view word) {
                Xps::PartUri named;
                try {
                    named = name.Resolve(word.substr(0, word.find('#')));
                } catch (const Xps::XpsError&) {
                    return;
                }
                if (named.Empty() || !m_reader->Has(named)) {
                    return;
                }
                if (attribute == "FontUri") {
                    fonts.insert(named.Key());
                }
                if (written.insert(named.Key()).second) {
                    pending.push_back(named);
                }
            });
            if (const auto prepared = PreparePart(name, text, m_target)) {
                writeText(name, *prepared);
            } else {
                writer.WriteStoredItem(name.Str().substr(1), *bytes);
            }
            continue;
        }
        // Pictures are mostly those of the page before, fonts those of the
        // pages before: they are kept rather than read (and a font turned)
        // again.
        Xps::Bytes bytes;
        if (const auto kept = m_kept.find(name.Key()); kept != m_kept.end()) {
            bytes = kept->second;
        } else if (const auto font = m_fonts->kept.find(name.Key()); font != m_fonts->kept.end()) {
            bytes = font->second;
        } else {
            bytes = m_reader->Read(name);
            if (fonts.contains(name.Key())) {
                bytes = m_fonts->AsGxpsLoadsIt(name, bytes);
                m_fonts->Keep(name.Key(), bytes);
            }
        }
        used.emplace(name.Key(), bytes);
        writer.WriteStoredItem(name.Str().substr(1), *bytes);
    }

    // The structure of a package of this one page, under names that no part
    // of the page has.
    auto freeName = [&](std::string_view stem, std::string_view extension) {
        for (int n = 0;; ++n) {
            const Xps::PartUri name = Xps::PartUri::Parse(std::string(stem) + (n == 0 ? "" : std::to_string(n)) +
                                                          "." + std::string(extension));
            if (!written.contains(name.Key())) {
                return name;
            }
        }
    };
    const Xps::PartUri sequence = freeName("/FixedDocumentSequence", "fdseq");
    const Xps::PartUri document = freeName("/FixedDocument", "fdoc");
    std::string content = "<PageContent Source=\"" + Escape(page.Str()) + "\"";
    if (const auto size = m_pages.GivenSize(index)) {
        content += " Width=\"" + Xps::Markup::FormatFloat(size->width) + "\" Height=\"" + Xps::Markup::FormatFloat(size->height) + "\"";
    }
    content += "/>";
    writeText(Xps::PartUri::Parse("/[Content_Types].xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Override PartName=\"" + Escape(sequence.Str()) +
                  "\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
              "<Override PartName=\"" + Escape(document.Str()) +
                  "\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
              "<Override PartName=\"" + Escape(page.Str()) +
                  "\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
              "</Types>");
    writeText(Xps::PartUri::Parse("/_rels/.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"" +
                  Escape(sequence.Str()) + "\"/></Relationships>");
    writeText(sequence, "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
                        "<DocumentReference Source=\"" + Escape(document.Str()) + "\"/></FixedDocumentSequence>");
    writeText(document,
              "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">" + content + "</FixedDocument>");
    writer.Finish();
    m_kept = std::move(used);
}

} // namespace Platform::Raster

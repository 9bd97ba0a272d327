#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlSafety.h"

namespace Platform::Xml {

namespace {

// The text as code units of the width and byte order that libxml2 detects from
// its first four bytes. Markup characters are ASCII in every one of them, so the
// scan compares units with ASCII characters and never decodes the content.
class CodeUnits
{
public:
    explicit CodeUnits(std::string_view text) : m_text(text)
    {
        auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
        using namespace std::string_view_literals;
        if (starts("\x00\x00\x00\x3C"sv))
            Use(4, true, 0);
        else if (starts("\x3C\x00\x00\x00"sv))
            Use(4, false, 0);
        else if (starts("\xFE\xFF"sv))
            Use(2, true, 2);
        else if (starts("\xFF\xFE"sv))
            Use(2, false, 2);
        else if (starts("\x00\x3C\x00\x3F"sv))
            Use(2, true, 0);
        else if (starts("\x3C\x00\x3F\x00"sv))
            Use(2, false, 0);
        else
            Use(1, false, starts("\xEF\xBB\xBF"sv) ? 3 : 0);
    }

    std::size_t Size() const { return m_size; }
    bool SingleBytes() const { return m_width == 1; }
    std::size_t ByteOffset(std::size_t index) const { return m_skip + index * m_width; }

    char32_t operator[](std::size_t index) const
    {
        const char* unit = m_text.data() + ByteOffset(index);
        if (m_width == 1)
            return static_cast<unsigned char>(*unit);
        char32_t value = 0;
        for (std::size_t k = 0; k < m_width; ++k)
        {
            std::size_t byte = m_bigEndian ? k : m_width - 1 - k;
            value = (value << 8) | static_cast<unsigned char>(unit[byte]);
        }
        return value;
    }

    // The index of the first occurrence of the ASCII pattern at or after from,
    // or Size().
    std::size_t Find(std::string_view pattern, std::size_t from) const
    {
        if (m_width == 1)
        {
            std::size_t at = m_text.find(pattern, m_skip + from);
            return at == std::string_view::npos ? Size() : at - m_skip;
        }
        for (std::size_t i = from; i + pattern.size() <= Size(); ++i)
            if (StartsWith(i, pattern))
                return i;
        return Size();
    }

    bool StartsWith(std::size_t index, std::string_view pattern) const
    {
        if (index + pattern.size() > Size())
            return false;
        for (std::size_t k = 0; k < pattern.size(); ++k)
            if ((*this)[index + k] != static_cast<unsigned char>(pattern[k]))
                return false;
        return true;
    }

    // The units [begin, end) as UTF-8 for a message: bytes as they are for a
    // one-byte encoding, code points encoded otherwise.
    std::string Text(std::size_t begin, std::size_t end) const
    {
        if (m_width == 1)
            return std::string(m_text.substr(ByteOffset(begin), end - begin));
        std::string result;
        for (std::size_t i = begin; i < end; ++i)
        {
            char32_t c = (*this)[i];
            if (m_width == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < end)
            {
                char32_t low = (*this)[i + 1];
                if (low >= 0xDC00 && low < 0xE000)
                {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            AppendUtf8(result, c);
        }
        return result;
    }

private:
    void Use(std::size_t width, bool bigEndian, std::size_t skip)
    {
        m_width = width;
        m_bigEndian = bigEndian;
        m_skip = skip;
        m_size = (m_text.size() - skip) / width;
    }

    static void AppendUtf8(std::string& out, char32_t c)
    {
        if (c >= 0x110000 || (c >= 0xD800 && c < 0xE000))
            c = 0xFFFD;
        if (c < 0x80)
        {
            out += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::string_view m_text;
    std::size_t m_width = 1;
    bool m_bigEndian = false;
    std::size_t m_skip = 0;
    std::size_t m_size = 0;
};

bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One pass over the markup. Every construct is skipped up to its terminator, so
// each unit is looked at a bounded number of times. A malformed text may be
// read differently here than by libxml2, but libxml2 stops at its first error,
// and up to there both read the same start tags.
class MarkupScanner
{
public:
    explicit MarkupScanner(std::string_view text) : m_units(text) {}

    std::optional<std::string> Run()
    {
        const std::size_t n = m_units.Size();
        std::size_t i = 0;
        while ((i = m_units.Find("<", i)) < n)
        {
            if (m_units.StartsWith(i, "<!--"))
                i = After(i + 4, "-->");
            else if (m_units.StartsWith(i, "<![CDATA["))
                i = After(i + 9, "]]>");
            else if (m_units.StartsWith(i, "<?"))
                i = After(i + 2, "?>");
            else if (m_units.StartsWith(i, "<!"))
                i = SkipDeclaration(i + 2);
            else if (m_units.StartsWith(i, "</"))
                i = After(i + 2, ">");
            else if (auto violation = ScanStartTag(i))
                return violation;
        }
        return std::nullopt;
    }

private:
    // The index just past the next terminator at or after from (Size() if none).
    std::size_t After(std::size_t from, std::string_view terminator) const
    {
        std::size_t at = m_units.Find(terminator, from);
        return at < m_units.Size() ? at + terminator.size() : at;
    }

    // A declaration ("<!DOCTYPE ...>"): up to its closing '>' outside quotes
    // and outside the internal subset in brackets, whose comments and
    // processing instructions may hold quotes or brackets of their own.
    std::size_t SkipDeclaration(std::size_t i) const
    {
        const std::size_t n = m_units.Size();
        int depth = 0;
        while (i < n)
        {
            char32_t c = m_units[i];
            if (c == '"' || c == '\'')
                i = After(i + 1, c == '"' ? "\"" : "'");
            else if (m_units.StartsWith(i, "<!--"))
                i = After(i + 4, "-->");
            else if (m_units.StartsWith(i, "<?"))
                i = After(i + 2, "?>");
            else if (c == '>' && depth <= 0)
                return i + 1;
            else
            {
                depth += (c == '[') - (c == ']');
                ++i;
            }
        }
        return n;
    }

    // The start tag at i (its '<'); on return i is past its end.
    std::optional<std::string> ScanStartTag(std::size_t& i)
    {
        const std::size_t n = m_units.Size();
        const std::size_t tagStart = i++;
        const std::size_t nameStart = i;
        while (i < n && !IsSpace(m_units[i]) && m_units[i] != '>' && m_units[i] != '/')
            ++i;
        const std::size_t nameEnd = i;
        std::size_t count = 0;
        while (i < n)
        {
            char32_t c = m_units[i];
            if (IsSpace(c) || c == '/')
            {
                ++i;
                continue;
            }
            if (c == '>')
            {
                ++i;
                return std::nullopt;
            }
            if (c != '=')
            {
                while (i < n && !IsSpace(m_units[i]) && m_units[i] != '=' && m_units[i] != '>' && m_units[i] != '/')
                    ++i;
                ++count;
                ++m_total;
                if (count > MaxAttributesPerElement)
                    return Describe(tagStart, nameStart, nameEnd) + " has more than " +
                           std::to_string(MaxAttributesPerElement) + " attributes";
                if (m_total > MaxAttributesPerDocument)
                    return "the document has more than " + std::to_string(MaxAttributesPerDocument) + " attributes (" +
                           Describe(tagStart, nameStart, nameEnd) + " passes the bound)";
                while (i < n && IsSpace(m_units[i]))
                    ++i;
                if (i >= n || m_units[i] != '=')
                    continue;
            }
            // The value: quoted (may hold '>', '=', '<' or the other quote),
            // or unquoted in a malformed text.
            ++i;
            while (i < n && IsSpace(m_units[i]))
                ++i;
            if (i < n && (m_units[i] == '"' || m_units[i] == '\''))
                i = After(i + 1, m_units[i] == '"' ? "\"" : "'");
            else
                while (i < n && !IsSpace(m_units[i]) && m_units[i] != '>')
                    ++i;
        }
        return std::nullopt;
    }

    std::string Describe(std::size_t tagStart, std::size_t nameStart, std::size_t nameEnd) const
    {
        constexpr std::size_t MaxShownName = 80;
        std::string name = m_units.Text(nameStart, std::min(nameEnd, nameStart + MaxShownName));
        if (nameEnd - nameStart > MaxShownName)
            name += "...";
        return "element '" + name + "' at byte " + std::to_string(m_units.ByteOffset(tagStart));
    }

    CodeUnits m_units;
    std::size_t m_total = 0;
};

std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// The encoding named by the XML declaration at the start of text, or empty.
std::string DeclaredEncoding(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml")
        return {};
    std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return {};
    std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(open + 1, close - open - 1));
}

// Encodings in which every byte below 0x80 is the ASCII character: markup
// bytes in them are markup characters.
bool IsAsciiBased(const std::string& encoding)
{
    std::string name = Upper(encoding);
    auto starts = [&](std::string_view prefix) { return name.compare(0, prefix.size(), prefix) == 0; };
    return name.empty() || name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII" ||
           starts("ISO-8859-") || starts("ISO8859-") || starts("ISO-LATIN-") || starts("LATIN") ||
           starts("WINDOWS-125") || starts("CP125");
}

using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, decltype(&iconv_close)>;

// text converted from encoding to UTF-8 with iconv (as libxml2 converts it),
// up to the first byte that does not convert; nullopt when iconv does not know
// the encoding (libxml2 then refuses the text before reading any markup).
std::optional<std::string> ToUtf8(std::string_view text, const std::string& encoding)
{
    iconv_t raw = iconv_open("UTF-8", encoding.c_str());
    if (raw == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    IconvHandle converter(raw, &iconv_close);
    std::string result(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::size_t written = 0;
    while (inLeft > 0)
    {
        char* out = result.data() + written;
        std::size_t outLeft = result.size() - written;
        std::size_t done = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        written = result.size() - outLeft;
        if (done != static_cast<std::size_t>(-1))
            break;
        if (errno != E2BIG)
            break;
        result.resize(result.size() * 2);
    }
    result.resize(written);
    return result;
}

}  // namespace

std::optional<std::string> FindMarkupBoundViolation(std::string_view text)
{
    // A text that libxml2 reads as bytes but converts from an encoding in
    // which markup is not written as ASCII bytes (UTF-7, EBCDIC, ...) is
    // scanned after the same conversion, or its start tags would go unseen.
    std::string encoding;
    if (text.substr(0, 4) == std::string_view("\x4C\x6F\xA7\x94", 4))
    {
        // EBCDIC: the declaration is read in the common EBCDIC code page.
        std::optional<std::string> head = ToUtf8(text.substr(0, 256), "IBM037");
        encoding = head ? DeclaredEncoding(*head) : std::string();
        if (encoding.empty())
            encoding = "IBM037";
    }
    else if (CodeUnits(text).SingleBytes())
    {
        encoding = DeclaredEncoding(text);
    }
    if (IsAsciiBased(encoding))
        return MarkupScanner(text).Run();
    std::optional<std::string> converted = ToUtf8(text, encoding);
    if (!converted)
        return std::nullopt;
    std::optional<std::string> violation = MarkupScanner(*converted).Run();
    if (violation)
        *violation += " (byte offset in the text converted from " + encoding + " to UTF-8)";
    return violation;
}

}  // namespace Platform::Xml

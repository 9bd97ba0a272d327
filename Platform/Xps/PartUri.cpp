/*
 * Checks and normalizes the names of parts in an OPC package and converts between absolute names
 * and relative references. Parse is the gate: the other ways of building a name here assemble a
 * string and hand it over, so the same rules hold for them. Each name is kept twice, as spelled
 * and in lower case; the lower-case key serves comparison and the spelled form serves output.
 */
#include "Platform/Xps/PartUri.h"

#include <vector>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps {

namespace {

// These are the characters that RFC 3986 allows unescaped in a path segment. The percent sign is
// missing because AppendSegment deals with escapes before it asks here.
bool IsPlainCharacter(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
    case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'':
    case '(': case ')': case '*': case '+': case ',': case ';': case '=': case ':': case '@':
        return true;
    default:
        return false;
    }
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Appends a segment to out, percent-encoding what OPC does not allow in it;
// existing escapes stay.
void AppendSegment(std::string& out, std::string_view segment, std::string_view whole)
{
    // Bytes outside the plain set become upper-case escapes: a space turns into %20, and the UTF-8
    // byte 0xC3 into %C3. The byte is handled as unsigned so that the shift gives a valid index.
    static const char* hex = "0123456789ABCDEF";
    for (std::size_t i = 0; i < segment.size(); ++i) {
        auto c = static_cast<unsigned char>(segment[i]);
        if (c == '%') {
            if (i + 2 < segment.size() && IsHex(segment[i + 1]) && IsHex(segment[i + 2])) {
                std::string escape(segment.substr(i, 3));
                // An encoded separator would change the meaning of the name.
                if (escape == "%2F" || escape == "%2f" || escape == "%5C" || escape == "%5c") {
                    Fail(Codes::OPC_E_NONCONFORMING_URI, "part name \"" + std::string(whole) + "\": encoded separator");
                }
                out += escape;
                // Skips the two hex digits; the loop itself steps over the percent sign.
                i += 2;
                continue;
            }
            Fail(Codes::OPC_E_NONCONFORMING_URI, "part name \"" + std::string(whole) + "\": bad percent escape");
        }
        if (c == '\\' || c == '?' || c == '#' || c < 0x20 || c == 0x7F) {
            Fail(Codes::OPC_E_NONCONFORMING_URI, "part name \"" + std::string(whole) + "\": character not allowed");
        }
        if (IsPlainCharacter(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// Keeps empty pieces, so a/ gives a and an empty string, and an empty path gives one empty piece.
// The result thus has at least one element, which the callers' pop_back needs. The views point
// into the caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(path.substr(start));
            break;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Changes ASCII letters only, independent of the locale. That is enough for Parse, which has
// percent-encoded everything else by then.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

PartUri PartUri::Parse(std::string_view name)
{
    if (name.empty() || name.front() != '/') {
        Fail(Codes::OPC_E_NONCONFORMING_URI, "part name \"" + std::string(name) + "\": not absolute");
    }
    std::string out;
    out.reserve(name.size());
    std::string_view rest = name.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // A doubled or trailing slash shows up as an empty segment and is refused here, as is a
        // segment that ends in a dot.
        if (segment.empty() || segment == "." || segment == ".." || segment.back() == '.') {
            Fail(Codes::OPC_E_NONCONFORMING_URI, "part name \"" + std::string(name) + "\": empty, \".\" or \"..\" segment");
        }
        out += '/';
        AppendSegment(out, segment, name);
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    PartUri uri;
    // The key has to be made before the name is moved away. Hex digits of escapes are lowered too,
    // so %C3 and %c3 give the same key.
    uri.m_key = Lower(out);
    uri.m_name = std::move(out);
    return uri;
}

// Drops any folders and makes the last piece a part at the package root: images/50%.png becomes
// /50%25.png. A tail that ends in a slash leaves no name, and Parse refuses it.
PartUri PartUri::FromFileName(std::string_view tail)
{
    std::size_t slash = tail.find_last_of('/');
    if (slash != std::string_view::npos) {
        tail = tail.substr(slash + 1);
    }
    // A file name is plain text: a "%" in it is a character of the name, not
    // the start of an escape.
    std::string name = "/";
    for (char c : tail) {
        if (c == '%') {
            name += "%25";
        } else {
            name += c;
        }
    }
    return Parse(name);
}

// Resolves a reference against this part's folder. From /Documents/1/Pages/1.fpage,
// ../Fonts/a.odttf leads to /Documents/1/Fonts/a.odttf. The fragment is cut first, so a font face
// number plays no part in the result.
PartUri PartUri::Resolve(std::string_view reference) const
{
    std::size_t hash = reference.find('#');
    if (hash != std::string_view::npos) {
        reference = reference.substr(0, hash);
    }
    if (reference.empty() || reference.find("://") != std::string_view::npos || reference.find('?') != std::string_view::npos) {
        Fail(Codes::OPC_E_NONCONFORMING_URI, "reference \"" + std::string(reference) + "\" from " + m_name + ": not a part of the package");
    }
    std::vector<std::string_view> stack;
    std::string_view path = reference;
    if (reference.front() != '/') {
        auto base = SplitPath(std::string_view(m_name).substr(1));
        base.pop_back();  // the part's own name
        stack.assign(base.begin(), base.end());
    } else {
        path = reference.substr(1);
    }
    auto segments = SplitPath(path);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        auto segment = segments[i];
        if (segment == ".") {
            continue;
        }
        if (segment == "..") {
            // Climbing above the root is an error, not ignored as general URI resolution would do.
            if (stack.empty()) {
                Fail(Codes::OPC_E_NONCONFORMING_URI,
                     "reference \"" + std::string(reference) + "\" from " + m_name + ": leads outside the package");
            }
            stack.pop_back();
            continue;
        }
        stack.push_back(segment);
    }
    std::string joined;
    for (auto segment : stack) {
        joined += '/';
        joined += segment;
    }
    // Empty segments were kept on the stack, and Parse refuses them here together with bad
    // characters and escapes.
    return Parse(joined);
}

// Finds the shared folders by key, so case does not matter, but writes the target as spelled. From
// /Documents/1/1.fpage to /documents/Fonts/a.ttf one folder is shared, which gives ../Fonts/a.ttf.
std::string PartUri::RelativeFrom(const PartUri& base) const
{
    auto from = SplitPath(std::string_view(base.m_key).substr(1));
    from.pop_back();
    auto to = SplitPath(std::string_view(m_key).substr(1));
    auto toOriginal = SplitPath(std::string_view(m_name).substr(1));
    std::size_t common = 0;
    // The + 1 keeps the target's file name out of the comparison, so at least that name is left to
    // write even when a folder has the same name.
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) {
        ++common;
    }
    std::string out;
    for (std::size_t i = common; i < from.size(); ++i) {
        out += "../";
    }
    for (std::size_t i = common; i < toOriginal.size(); ++i) {
        if (i > common) {
            out += '/';
        }
        out += toOriginal[i];
    }
    // Without any slash, find returns npos, the largest value, so a lone file name with a colon is
    // covered as well: a:b.png becomes ./a:b.png.
    if (out.find(':') != std::string::npos && out.find(':') < out.find('/')) {
        out = "./" + out;  // a colon in the first segment would read as a scheme
    }
    return out;
}

std::string PartUri::Extension() const
{
    // Works on the key, so Image.PNG gives png without the dot. A dot before the last slash
    // belongs to a folder and does not count.
    std::size_t slash = m_key.find_last_of('/');
    std::size_t dot = m_key.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return m_key.substr(dot + 1);
}

PartUri PartUri::RelationshipsPart() const
{
    // For /Pages/1.fpage this gives /Pages/_rels/1.fpage.rels. For a part at the root the folder
    // is empty and the result starts with /_rels/.
    std::size_t slash = m_name.find_last_of('/');
    return Parse(m_name.substr(0, slash) + "/_rels/" + m_name.substr(slash + 1) + ".rels");
}

}  // namespace Platform::Xps

#include "Tasks/Shared/YamlSerialization.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <yaml-cpp/eventhandler.h>

#include "Platform/Text/TextEncoding.h"

namespace Tasks::Shared::YamlDetail {
namespace {

// Stops the parser at the first anchor or alias. Nothing else of the text is
// kept: the scan only reads the events, it builds no nodes.
class AnchorRefuser : public YAML::EventHandler
{
  public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Refuse(mark, "an alias"); }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override
    {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {}
    void OnMapEnd() override {}
    void OnAnchor(const YAML::Mark& mark, const std::string& name) override
    {
        Refuse(mark, "the anchor '" + name + "'");
    }

  private:
    [[noreturn]] static void Refuse(const YAML::Mark& mark, const std::string& what)
    {
        throw YAML::ParserException(mark,
                                    "anchors and aliases are not allowed in a settings file, found " + what);
    }
};

// YAML readers accept an implicit key ("key: value") of at most 1024
// characters up to its ":", quotes and escapes included; a longer key must
// use the explicit form ("? key" and ": value" on the next line). The bound
// leaves room for the indicator.
constexpr std::size_t kLongestImplicitKey = 1000;

// An escape writes at most four characters for a byte ("\xNN" for a control
// byte, "\UNNNNNNNN" for a four-byte character): a shorter key cannot reach
// the bound and is not emitted a second time to measure it.
constexpr std::size_t kLongestKeyWithoutProbe = (kLongestImplicitKey - 2) / 4;

bool NeedsExplicitKey(const std::string& key)
{
    if (key.size() <= kLongestKeyWithoutProbe) {
        return false;
    }
    YAML::Emitter probe;
    probe << key;
    return probe.size() > kLongestImplicitKey;
}

// The length of the noncharacter that starts at `pos` of well-formed UTF-8
// text, or 0: U+FDD0..U+FDEF (EF B7 90..AF), U+FFFE and U+FFFF (EF BF BE/BF),
// and U+nFFFE and U+nFFFF of the other planes (F0..F4, xF, BF, BE/BF).
std::size_t NoncharacterAt(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    if (left >= 3 && byte(0) == 0xEF) {
        if ((byte(1) == 0xB7 && byte(2) >= 0x90 && byte(2) <= 0xAF) ||
            (byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF))) {
            return 3;
        }
    }
    if (left >= 4 && byte(0) >= 0xF0 && byte(0) <= 0xF4 && (byte(1) & 0x0F) == 0x0F && byte(2) == 0xBF &&
        (byte(3) == 0xBE || byte(3) == 0xBF)) {
        return 4;
    }
    return 0;
}

bool HasNoncharacter(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (NoncharacterAt(text, pos) != 0) {
            return true;
        }
    }
    return false;
}

// A YAML file holds Unicode text; bytes that are not UTF-8, and noncharacters,
// would be replaced on the way out (two keys could then become one), so they
// are refused.
void CheckUtf8(const std::string& text, std::string_view typeName, const std::string& where, const char* what)
{
    if (!Platform::Text::IsWellFormedUtf8(text) || HasNoncharacter(text)) {
        throw std::invalid_argument("cannot write " + std::string(typeName) + ": " + what + " at '" + where +
                                    "' is not valid UTF-8 text for a YAML file");
    }
}

std::string Child(const std::string& where, const std::string& name)
{
    return where.empty() ? name : where + "/" + name;
}

void Emit(YAML::Emitter& out, const YAML::Node& node, std::string_view typeName, const std::string& where)
{
    switch (node.Type()) {
    case YAML::NodeType::Map:
        out << YAML::BeginMap;
        for (const auto& entry : node) {
            const std::string& key = entry.first.Scalar();
            CheckUtf8(key, typeName, where, "a key");
            if (NeedsExplicitKey(key)) {
                out << YAML::LongKey;
            }
            out << YAML::Key << key << YAML::Value;
            Emit(out, entry.second, typeName, Child(where, key));
        }
        out << YAML::EndMap;
        break;
    case YAML::NodeType::Sequence:
        out << YAML::BeginSeq;
        for (std::size_t i = 0; i < node.size(); ++i) {
            Emit(out, node[i], typeName, Child(where, std::to_string(i)));
        }
        out << YAML::EndSeq;
        break;
    case YAML::NodeType::Scalar:
        CheckUtf8(node.Scalar(), typeName, where, "the text");
        // The emitter writes a carriage return as it is in a plain text, where a
        // reader takes it for a line break (a lone "\r" reads back as null):
        // such a text is written double-quoted, with the return escaped.
        if (node.Scalar().find('\r') != std::string::npos) {
            out << YAML::DoubleQuoted;
        }
        out << node.Scalar();
        break;
    default:
        out << YAML::Null;
        break;
    }
}

}  // namespace

std::string EmitDocument(const YAML::Node& root, std::string_view typeName)
{
    YAML::Emitter emitter;
    Emit(emitter, root, typeName, "");
    if (!emitter.good()) {
        throw YAML::EmitterException(emitter.GetLastError());
    }
    return std::string(emitter.c_str(), emitter.size()) + "\n";
}

namespace {

// The length of the UTF-8 sequence that `lead` starts, 1 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// yaml-cpp reads the escapes "\N" and "\_" of a double-quoted text as the
// single bytes 0x85 and 0xA0 instead of the UTF-8 of U+0085 and U+00A0; any
// other byte that starts no well-formed sequence becomes U+FFFD.
std::string WellFormedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = std::min(SequenceLength(lead), text.size() - pos);
        if (Platform::Text::IsWellFormedUtf8(text.substr(pos, length))) {
            out.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        if (lead == 0x85 || lead == 0xA0) {
            out += '\xC2';
            out += static_cast<char>(lead);
        } else {
            out += "\xEF\xBF\xBD";
        }
        ++pos;
    }
    return out;
}

}  // namespace

std::string WritableText(std::string text)
{
    if (!Platform::Text::IsWellFormedUtf8(text)) {
        text = WellFormedText(text);
    }
    if (!HasNoncharacter(text)) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const std::size_t length = NoncharacterAt(text, pos)) {
            out += "\xEF\xBF\xBD";
            pos += length;
        } else {
            out += text[pos++];
        }
    }
    return out;
}

void RefuseAnchorsAndAliases(const std::string& text)
{
    std::istringstream in(text);
    YAML::Parser parser(in);
    AnchorRefuser refuser;
    parser.HandleNextDocument(refuser);
}

}  // namespace Tasks::Shared::YamlDetail

/*
 * Turns a map of IPP attributes into indented XML text and writes it to a file. SerializeList
 * makes one record per attribute and asks ValueTexts for the value's strings; ValueTexts in turn
 * calls SerializeRecord for structured values and SerializeList again for collections, so nesting
 * follows the data. Each nested piece is built as its own document, inserted as plain text, and
 * turned back into markup by Unescape at the next level up. No state is kept between calls, and
 * exceptions pass through to the caller.
 */
#include "Tasks/Ipp/IppAttributeSerializer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Platform/Xml/XmlDocument.h"

namespace Tasks {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Platform::Ipp::IppAttributeValueKind;
using Platform::Xml::XmlDocument;
using Platform::Xml::XmlNode;

namespace {

// The dump's own namespaces: one for the records, one for the string lists.
constexpr const char* kRecordNamespace = "urn:lumetra:tasks:ipp-attribute-dump";
constexpr const char* kStringListNamespace = "urn:lumetra:tasks:string-list";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

constexpr const char* kListElement = "ArrayOfIppAttributeSerializer.SerializableAttributeValue";
constexpr const char* kRecordElement = "IppAttributeSerializer.SerializableAttributeValue";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// One child element of a structured record. Name is only a pointer, so it must outlive the call;
// the callers here pass string literals.
struct Field
{
    const char* Name;
    std::string Text;
};

// The search resumes behind the inserted text, so a replacement is never scanned again:
// "&amp;amp;" becomes "&amp;" and not "&". The from text must not be empty, because an empty
// string matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The serializer's last step: markup that the outer document escaped (the
// nested records) is turned back into markup.
std::string Unescape(std::string text)
{
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    // Ampersands come last so that one level of escaping is undone: "&amp;lt;" ends as "&lt;",
    // whereas replacing "&amp;" first would carry it on to "<".
    ReplaceAll(text, "&amp;", "&");
    return text;
}

std::string Indented(const XmlDocument& document)
{
    std::string text = document.GetXml(Platform::Xml::XmlSaveFormat::Indented);
    // Trailing line breaks are dropped so that a nested piece ends directly before the closing tag
    // of the element it is put into.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// One structured value as its own small document: the record element with one
// child per field.
std::string SerializeRecord(const std::string& recordName, const std::vector<Field>& fields)
{
    XmlDocument document;
    XmlNode record = document.AppendChild(
        document.CreateElementNS(kRecordNamespace, std::string(kRecordElement) + "." + recordName));
    // Children appear in the order of the list, so the caller decides the layout.
    for (const auto& field : fields) {
        XmlNode element = record.AppendChild(document.CreateElementNS(kRecordNamespace, field.Name));
        element.SetInnerText(field.Text);
    }
    return Unescape(Indented(document));
}

std::string SerializeList(const IppAttributeMap& attributes)
{
    XmlDocument document;
    XmlNode list = document.AppendChild(document.CreateElementNS(kRecordNamespace, kListElement));
    // Binds the prefix that i:nil uses below; nested lists are documents of their own and declare
    // it again.
    list.SetAttribute("xmlns:i", kSchemaInstanceNamespace);
    for (const auto& [name, value] : attributes) {
        XmlNode record = list.AppendChild(document.CreateElementNS(kRecordNamespace, kRecordElement));
        record.AppendChild(document.CreateElementNS(kRecordNamespace, "_key")).SetInnerText(name);
        XmlNode values = record.AppendChild(document.CreateElementNS(kRecordNamespace, "_value"));
        const auto texts = IppAttributeSerializer::ValueTexts(value);
        if (!texts) {
            // A value without texts is marked nil, which keeps it distinct from an empty array,
            // whose _value element has neither the mark nor children.
            values.SetAttributeNS(kSchemaInstanceNamespace, "i:nil", "true");
            continue;
        }
        for (const auto& text : *texts) {
            values.AppendChild(document.CreateElementNS(kStringListNamespace, "s:string")).SetInnerText(text);
        }
    }
    return Unescape(Indented(document));
}

// Pads to at least two digits: 7 gives "07", and longer numbers are not cut. The buffer holds any
// 32-bit int with its sign.
std::string Two(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    return buffer;
}

// The instant at its own offset, "MM/dd/yyyy HH:mm:ss +hh:mm".
std::string DateTimeText(const Platform::Ipp::IppDateTime& value)
{
    using namespace std::chrono;
    // Rounds down, not towards zero, so -1 ms falls in the second before 1970. The offset is then
    // added, making this the local clock reading although its type is a system time. With 0 ms and
    // an offset of -210 minutes the result is "12/31/1969 20:30:00 -03:30".
    const sys_seconds local = floor<seconds>(sys_time<milliseconds>(milliseconds(value.UtcMilliseconds))) +
                              minutes(value.OffsetMinutes);
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<seconds> time(local - day);
    // The sign is printed separately, since dividing -210 directly would give -3 and -30 and put a
    // minus into both parts.
    const int offset = value.OffsetMinutes < 0 ? -value.OffsetMinutes : value.OffsetMinutes;
    return Two(static_cast<int>(static_cast<unsigned>(date.month()))) + "/" +
           Two(static_cast<int>(static_cast<unsigned>(date.day()))) + "/" + std::to_string(int(date.year())) + " " +
           Two(static_cast<int>(time.hours().count())) + ":" + Two(static_cast<int>(time.minutes().count())) + ":" +
           Two(static_cast<int>(time.seconds().count())) + " " + (value.OffsetMinutes < 0 ? "-" : "+") +
           Two(offset / 60) + ":" + Two(offset % 60);
}

}  // namespace

std::optional<std::vector<std::string>> IppAttributeSerializer::ValueTexts(const IppAttributeValue& value)
{
    using K = IppAttributeValueKind;
    std::vector<std::string> texts;
    switch (value.Kind()) {
    case K::Unsupported:
    case K::Unknown:
    case K::NoValue: return std::nullopt;
    case K::Integer:
        for (const auto number : value.GetIntegerArray()) {
            texts.push_back(std::to_string(number));
        }
        break;
    case K::Enum:
        for (const auto number : value.GetEnumArray()) {
            texts.push_back(std::to_string(number));
        }
        break;
    case K::Boolean:
        for (const bool flag : value.GetBooleanArray()) {
            texts.emplace_back(flag ? "True" : "False");
        }
        break;
    case K::OctetString:
        // The bytes stay out of the dump; each value shows as its type.
        texts.assign(value.GetOctetStringArray().size(), "Platform.Ipp.IppOctetString");
        break;
    case K::DateTime:
        for (const auto& date : value.GetDateTimeArray()) {
            texts.push_back(DateTimeText(date));
        }
        break;
    case K::Resolution:
        for (const auto& resolution : value.GetResolutionArray()) {
            texts.push_back(SerializeRecord("SerializableResolution",
                                            {{"_height", std::to_string(resolution.Height)},
                                             {"_unit", std::string(Platform::Ipp::ToString(resolution.Unit))},
                                             {"_width", std::to_string(resolution.Width)}}));
        }
        break;
    case K::RangeOfInteger:
        for (const auto& range : value.GetRangeOfIntegerArray()) {
            texts.push_back(SerializeRecord("SerializableIntegerRange", {{"_end", std::to_string(range.End)},
                                                                         {"_start", std::to_string(range.Start)}}));
        }
        break;
    case K::Collection:
        for (const auto& members : value.GetCollectionArray()) {
            // Recursion: each collection becomes a single text that holds the markup of a complete
            // list.
            texts.push_back(SerializeList(members));
        }
        break;
    case K::TextWithLanguage:
    case K::NameWithLanguage: {
        const auto& values =
            value.Kind() == K::TextWithLanguage ? value.GetTextWithLanguageArray() : value.GetNameWithLanguageArray();
        for (const auto& text : values) {
            texts.push_back(
                SerializeRecord("SerializableTextWithLanguage", {{"_language", text.Language}, {"_value", text.Value}}));
        }
        break;
    }
    // The kinds not named above are taken as plain strings. URIs come through here and so appear
    // in the dump, although DevCapsUtil::GetAttributeValue gives an empty list for them.
    default: texts = value.GetStringArray(); break;
    }
    return texts;
}

std::string IppAttributeSerializer::Serialize(const IppAttributeMap& attributes)
{
    // The declaration is added here and not in SerializeList, because that also builds nested
    // lists and XML allows a declaration only at the very start.
    return kDeclaration + SerializeList(attributes);
}

void IppAttributeSerializer::XmlSerialize(const std::string& path, const IppAttributeMap& attributes)
{
    // The whole dump is built before the file is opened.
    const std::string text = Serialize(attributes);
    // Binary mode keeps the line ends as they were built. Opening empties an earlier file, so a
    // later write failure does not bring its content back.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write the attribute dump " + path + ": " + std::strerror(errno));
    }
    out << "\xEF\xBB\xBF" << text;
    // Closing flushes the buffer, so the check below also catches errors that appear only then;
    // the destructor would not report them.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the attribute dump " + path);
    }
}

}  // namespace Tasks

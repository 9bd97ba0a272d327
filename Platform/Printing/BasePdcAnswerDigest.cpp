// The digest of the part of a printer's answer that the base documents are
// generated from: the generator is pure, so two answers with the same digest
// give the same base PDC and PDR, and a stored pair can stand in for a new one.

#include "Platform/Printing/BasePdcGenerator.h"

#include <string>

#include "Platform/Printing/BasePdcTables.h"
#include "Platform/Text/TextEncoding.h"

#ifndef LUMETRA_PACKAGE_VERSION
#error "LUMETRA_PACKAGE_VERSION must name the app's version (major.minor.build)"
#endif

namespace Platform::Printing {
namespace {

using Ipp::IppAttributeMap;
using Ipp::IppAttributeValue;
using Ipp::IppAttributeValueKind;

// Every field is written with its length or as a number ended by a separator,
// so no two different answers write the same bytes.
void AddNumber(std::string& out, long long number)
{
    out += std::to_string(number);
    out.push_back(';');
}

void AddText(std::string& out, std::string_view text)
{
    AddNumber(out, static_cast<long long>(text.size()));
    out.append(text);
}

void AddMap(std::string& out, const IppAttributeMap& map);

void AddValue(std::string& out, const IppAttributeValue& value)
{
    AddNumber(out, static_cast<long long>(value.Kind()));
    AddNumber(out, static_cast<long long>(value.Count()));
    switch (value.Kind()) {
    case IppAttributeValueKind::Unsupported:
    case IppAttributeValueKind::Unknown:
    case IppAttributeValueKind::NoValue:
        break;
    case IppAttributeValueKind::Integer:
        for (const auto number : value.GetIntegerArray()) {
            AddNumber(out, number);
        }
        break;
    case IppAttributeValueKind::Enum:
        for (const auto number : value.GetEnumArray()) {
            AddNumber(out, number);
        }
        break;
    case IppAttributeValueKind::Boolean:
        for (const bool flag : value.GetBooleanArray()) {
            AddNumber(out, flag ? 1 : 0);
        }
        break;
    case IppAttributeValueKind::OctetString:
        for (const auto& octets : value.GetOctetStringArray()) {
            AddText(out, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
        }
        break;
    case IppAttributeValueKind::DateTime:
        for (const auto& date : value.GetDateTimeArray()) {
            AddNumber(out, date.UtcMilliseconds);
            AddNumber(out, date.OffsetMinutes);
        }
        break;
    case IppAttributeValueKind::Resolution:
        for (const auto& resolution : value.GetResolutionArray()) {
            AddNumber(out, resolution.Width);
            AddNumber(out, resolution.Height);
            AddNumber(out, static_cast<long long>(resolution.Unit));
        }
        break;
    case IppAttributeValueKind::RangeOfInteger:
        for (const auto& range : value.GetRangeOfIntegerArray()) {
            AddNumber(out, range.Start);
            AddNumber(out, range.End);
        }
        break;
    case IppAttributeValueKind::Collection:
        for (const auto& member : value.GetCollectionArray()) {
            AddMap(out, member);
        }
        break;
    case IppAttributeValueKind::TextWithLanguage:
    case IppAttributeValueKind::NameWithLanguage:
        for (const auto& text : value.Kind() == IppAttributeValueKind::TextWithLanguage
                                    ? value.GetTextWithLanguageArray()
                                    : value.GetNameWithLanguageArray()) {
            AddText(out, text.Language);
            AddText(out, text.Value);
        }
        break;
    default:
        for (const auto& text : value.GetStringArray()) {
            AddText(out, text);
        }
        break;
    }
}

void AddMap(std::string& out, const IppAttributeMap& map)
{
    AddNumber(out, static_cast<long long>(map.size()));
    for (const auto& [name, value] : map) {
        AddText(out, name);
        AddValue(out, value);
    }
}

} // namespace

std::string BasePdcGenerator::AnswerDigest(const Ipp::IppAttributeMap& printerAttributes,
                                           const BasePdcOptions& options)
{
    // The app's version stands for the generator's: another version may
    // generate other documents from the same answer.
    std::string bytes = "lumetra base documents " LUMETRA_PACKAGE_VERSION "\n";
    AddText(bytes, options.resourceLanguage);
    // The generator reads its attributes by name, and the order of the
    // printer's values within each; the other attributes of the answer do not
    // count.
    for (const std::string_view name : BasePdcTables::RequestedAttributes()) {
        AddText(bytes, name);
        const IppAttributeValue* value = printerAttributes.find(name);
        AddNumber(bytes, value != nullptr ? 1 : 0);
        if (value != nullptr) {
            AddValue(bytes, *value);
        }
    }
    return Text::Sha256Hex({bytes});
}

} // namespace Platform::Printing

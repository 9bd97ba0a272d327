/*
 * Offers PIN-held printing in the device capabilities and turns the PIN of a print ticket into IPP
 * job attributes. The two halves share no object state: the constructor and Update work from the
 * item list, while the static IsSecurePrint and GetCustomJobAttribute work from the ticket. A
 * caller passes the answer of the first as isSecurePrint to the second, which reads the PIN again
 * and also checks it against the printer's maximum. A PIN that fails a check ends in an exception,
 * so no attribute list without the password is returned for such a job.
 */
#include "Tasks/Features/SecurePrintList.h"

#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/FeatureName.h"
#include "Tasks/Ipp/IppAttributeName.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"
#include "Tasks/Ipp/UseIppAttributes.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/Shared/DebugUtil.h"


#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Tasks {

using Platform::Ipp::IppAttributeValue;
using Platform::Xml::XmlNode;

namespace {

// Used by the constructor and by GetCustomJobAttribute alike, so the length offered and the length
// enforced agree when the printer's attribute yields no value.
constexpr std::int32_t kDefaultPinLength = 4;
// Serves both as the keyword looked for in the printer's list and as the keyword sent back with
// the job.
const std::string kSha256 = "sha2-256";
const std::string kNoEncryption = "none";

// The feature and its PIN parameter are looked up, removed and created under this one namespace;
// the options Off and On use the Print Schema keywords namespace instead.
OptionNamespace PasscodeNamespace()
{
    return {PrintSchema::PRINT_TICKET_SCHEMA_V1, SchemaPrefix::PSK_V1};
}

void Log(Shared::LogName category, std::string_view function, std::string_view reason)
{
    Shared::DebugUtil::GetInstance().WriteTextLogs(category, function, reason);
}

// The ticket's PIN; none when the ticket has no PIN parameter or it has no value.
std::optional<std::string> TicketPin(Shared::IWorkflowPrintTicket& printTicket)
{
    // Two steps can each come back null, the initializer and its value. Both are folded into "no
    // PIN", which CheckPin turns into an error.
    const auto initializer = printTicket.GetParameterInitializer(FeatureName::JOBPASSCODESTRING,
                                                                 PrintSchema::PRINT_TICKET_SCHEMA_V1);
    if (initializer == nullptr) {
        return std::nullopt;
    }
    const auto value = initializer->Value();
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->GetValueAsString();
}

// True for an empty text as well, so CheckPin has to test for emptiness first. The comparison with
// '0' and '9' does not depend on the locale and rejects signs, spaces and non-ASCII digits: "12 4"
// and "+123" both fail.
bool AllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Platform::Ipp::IppOctetString Sha256(const std::string& text)
{
    // The digest is taken over the bytes of the PIN text as typed, so leading zeros count: "0012"
    // and "12" give different digests.
    const auto digest = Platform::Text::Sha256({text});
    return Platform::Ipp::IppOctetString(digest.begin(), digest.end());
}

} // namespace

SecurePrintList::SecurePrintList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType)
{
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::JobPasswordSupported)) {
        Log(logType, "SecurePrintList.Instance", "NotContainsAttributes");
        return;
    }
    const std::int32_t length = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::JobPasswordSupported),
        kDefaultPinLength);
    // A maximum password length of 0 says that the printer takes no job
    // password: a PIN of no digits would hold the job with no way to release it.
    if (length <= 0) {
        Log(logType, "SecurePrintList.Instance", "NoPasswordLength");
        return;
    }
    // Both items are added together or not at all, so the list holds either no items or two. Off
    // comes first and is the default; a printer that reports 6 gives {None, 0} and {SecurePrint,
    // 6}.
    _securePrintItemList.emplace_back(SecurePrintType::None, 0);
    _securePrintItemList.emplace_back(SecurePrintType::SecurePrint, length);
    Log(logType, "SecurePrintList.Instance",
        "SecurePrintList:" + std::to_string(_securePrintItemList.size()));
}

void SecurePrintList::Update(Platform::Xml::XmlDocument& printDeviceCapabilities)
{
    const OptionNamespace psk11 = PasscodeNamespace();
    // With the constructor's all-or-nothing list this means an empty list. Both elements go, since
    // a PIN parameter without its feature, or the reverse, would offer half of secure print.
    if (_securePrintItemList.size() < 2) {
        FeatureElements::RemoveElements(printDeviceCapabilities, psk11, FeatureName::JOBPASSCODESTRING);
        FeatureElements::RemoveElements(printDeviceCapabilities, psk11, FeatureName::JOBPASSCODE);
        return;
    }
    const XmlNode root = DevCapsUtil::GetFeatureParentNode(printDeviceCapabilities);
    // An element already in the document is emptied and refilled in place. Otherwise the node is
    // null and the document element is passed instead; the flag tells the callee whether it got
    // the element itself or the parent to create it under.
    const XmlNode stringNode =
        FeatureElements::EmptiedElement(printDeviceCapabilities, psk11, FeatureName::JOBPASSCODESTRING);
    SetPasscodeStringOptionElements(stringNode ? stringNode : root, static_cast<bool>(stringNode));
    const XmlNode featureNode =
        FeatureElements::EmptiedElement(printDeviceCapabilities, psk11, FeatureName::JOBPASSCODE);
    SetOptionElements(featureNode ? featureNode : root, static_cast<bool>(featureNode));
}

void SecurePrintList::SetPasscodeStringOptionElements(XmlNode defaultFeatureNode,
                                                      bool isDefaultNodeExist) const
{
    // Update returns before this point when the list has no secure print item, so the exception
    // marks a call made without that check.
    const auto securePrint =
        std::find_if(_securePrintItemList.begin(), _securePrintItemList.end(),
                     [](const SecurePrintItem& item) { return item.Type == SecurePrintType::SecurePrint; });
    if (securePrint == _securePrintItemList.end()) {
        throw std::logic_error("SecurePrintList: no PIN length to write: the printer offers no secure print");
    }
    // The same number goes into MaxLength and MinLength, which fixes the length of the entry: for
    // a printer that reports 4, both are "4".
    const std::string length = std::to_string(securePrint->PinNum);
    const std::string xsd = SchemaPrefix::XSD;
    const std::vector<FeatureElements::PropertyRow> properties{
        {"DataType", xsd + "QName", xsd + "string"},
        {"UnitType", xsd + "string", "numeric"},
        {"MaxLength", xsd + "integer", length},
        {"MinLength", xsd + "integer", length},
        {"DefaultValue", xsd + "string", GetDefaultValue()},
        {"Mandatory", xsd + "QName", SchemaPrefix::PSK + "Conditional"},
    };
    if (isDefaultNodeExist) {
        FeatureElements::AppendProperties(defaultFeatureNode, properties);
        return;
    }
    FeatureElements::AppendParameterDefinition(defaultFeatureNode, PasscodeNamespace(),
                                               FeatureName::JOBPASSCODESTRING, properties);
}

void SecurePrintList::SetOptionElements(XmlNode defaultFeatureNode, bool isDefaultNodeExist) const
{
    const XmlNode feature = isDefaultNodeExist
                                ? defaultFeatureNode
                                : FeatureElements::AppendFeature(defaultFeatureNode, PasscodeNamespace(),
                                                                 FeatureName::JOBPASSCODE);
    // Options are written in list order, Off before On, and the item's own flag marks Off as the
    // default.
    for (const SecurePrintItem& item : _securePrintItemList) {
        const std::string name = item.Type == SecurePrintType::None ? "Off" : "On";
        FeatureElements::AppendOption(feature,
                                      {name, PrintSchemaKeywordsNamespace(), item.IsDefault, std::nullopt});
    }
}

// False means the ticket does not select On; a selection of On with an unusable PIN throws rather
// than returning false. The length is not checked here because the printer's attributes are not at
// hand; GetCustomJobAttribute does that.
bool SecurePrintList::IsSecurePrint(Shared::IWorkflowPrintTicket& printTicket)
{
    const auto feature =
        printTicket.GetFeature(FeatureName::JOBPASSCODE, PrintSchema::PRINT_TICKET_SCHEMA_V1);
    if (feature == nullptr) {
        return false;
    }
    const auto selected = feature->GetSelectedOption();
    if (selected == nullptr || selected->Name() != "On") {
        return false;
    }
    // Called for its exception only; the returned PIN is dropped.
    CheckPin(TicketPin(printTicket), std::nullopt);
    return true;
}

std::vector<JobAttribute>
SecurePrintList::GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                       const Platform::Ipp::IppAttributeMap& attributes, bool isSecurePrint)
{
    constexpr std::string_view function = "SecurePrintList.GetCustomJobAttribute";
    Log(Shared::LogName::PRINTING, function, "start");
    std::vector<JobAttribute> result;
    // Comes before any look at the printer or the ticket, so an ordinary job cannot fail over
    // password attributes it does not need.
    if (!isSecurePrint) {
        return result;
    }
    // An empty result would look the same as that of an ordinary job, so a printer without the
    // attribute leads to an exception here.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::JobPasswordSupported)) {
        Log(Shared::LogName::PRINTING, function, "NoPasswordLength");
        throw std::runtime_error("Secure print: the printer does not report " +
                                 IppAttributeName::JobPasswordSupported +
                                 ", so the job cannot be held for its PIN; it is not printed");
    }
    const std::int32_t maxLength = DevCapsUtil::FirstOr(
        DevCapsUtil::GetAttributeValue<std::int32_t>(attributes, IppAttributeName::JobPasswordSupported),
        kDefaultPinLength);
    const std::string pin = CheckPin(TicketPin(printTicket), maxLength);
    // Without the list of methods it is unknown which form of the PIN the printer can check, so
    // nothing is sent, not even in plain octets.
    if (!DevCapsUtil::ContainsAttributes(attributes, IppAttributeName::JobPasswordEncryptionSupported)) {
        throw std::runtime_error("SecurePrintList: no job password: the printer does not report " +
                                 IppAttributeName::JobPasswordEncryptionSupported);
    }
    const auto methods = DevCapsUtil::GetAttributeValue<std::string>(
        attributes, IppAttributeName::JobPasswordEncryptionSupported);
    // The digest is taken whenever the printer can check it, wherever it
    // lists it: the PIN goes out in the clear only to a printer without it.
    const bool digest = std::find(methods.begin(), methods.end(), kSha256) != methods.end();
    // The keyword and the octets both depend on the same flag and have to stay in step: a digest
    // announced as "none" would be compared as if it were the PIN itself.
    result.emplace_back(IppAttributeName::JobPasseordEncryption,
                        IppAttributeValue::CreateKeyword(digest ? kSha256 : kNoEncryption));
    result.emplace_back(IppAttributeName::JobPassword,
                        IppAttributeValue::CreateOctetString(
                            digest ? Sha256(pin) : Platform::Ipp::IppOctetString(pin.begin(), pin.end())));
    Log(Shared::LogName::PRINTING, function, "end");
    return result;
}

std::string SecurePrintList::CheckPin(const std::optional<std::string>& pin,
                                      std::optional<std::int32_t> maxLength)
{
    // The reasons name the fault, never the PIN or its length.
    const auto fail = [](std::string_view reason, const std::string& message) {
        Log(Shared::LogName::PRINTING, "SecurePrintList.CheckPin", reason);
        throw std::runtime_error("Secure print: " + message + "; the job is not printed without it");
    };
    if (!pin.has_value()) {
        fail("NoPin", "the job has no PIN");
    }
    if (pin->empty()) {
        fail("EmptyPin", "the PIN is empty");
    }
    if (!AllDigits(*pin)) {
        fail("NotPinAll", "the PIN may hold only the digits 0 to 9");
    }
    // The size is unsigned and the maximum signed, so std::cmp_greater compares them by value. A
    // negative maximum counts as 0, which no PIN that got this far can meet. With a maximum of 4,
    // "1234" passes and "12345" throws.
    if (maxLength.has_value() && std::cmp_greater(pin->size(), std::max<std::int32_t>(*maxLength, 0))) {
        fail("PinTooLong",
             "the PIN is longer than the " + std::to_string(*maxLength) + " digits the printer takes");
    }
    return *pin;
}

std::vector<std::string>& SecurePrintList::GetUseIppAttributes(std::vector<std::string>& list)
{
    return AppendUseIppAttributes(list, {IppAttributeName::JobPasswordSupported,
                                         IppAttributeName::JobPasswordEncryptionSupported,
                                         IppAttributeName::JobPasswordRepartoireSupported});
}

} // namespace Tasks

/*
 * Holds the live print ticket of one settings session and funnels reads and writes to it.
 * SetPrintTicket must run first: it fills the session, ticket, capabilities and namespace map,
 * then takes printer defaults from the device file, or asks the printer when that file gives no
 * text. Lookups catch exceptions, log them and return an empty result, so callers test the result
 * instead of catching. A merge validates a serialized copy on the pool and swaps the result in;
 * writes made meanwhile go to the old ticket and to m_replay, which is run again on the new one.
 * Changes reach the session only through its UpdatePrintTicket.
 */
#include "Lumetra/Models/PrintTicket.h"

#include <fstream>
#include <iterator>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterDefinition.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Text/NumberFormat.h"
#include "Platform/Text/TextEncoding.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Capabilities/DeviceCapabilities.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/DuplexBookletValidateUtil.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/UnitUtil.h"

namespace Lumetra::Models {

using Platform::Printing::WorkflowPrintTicket;

namespace {

// Shared by the log masking in SetParameterInitializer and the empty-PIN handling in the merge, so
// both act on the same parameter.
constexpr std::string_view kPasscode = "JobPasscodeString";

// The name must match exactly, including case. A null feature counts as not offering the option,
// which lets callers pass the result of GetFeature straight in.
bool HasOption(const std::shared_ptr<Platform::Printing::PrintTicketFeature>& feature, std::string_view name)
{
    if (!feature) {
        return false;
    }
    for (const auto& option : feature->Options()) {
        if (option->Name() == name) {
            return true;
        }
    }
    return false;
}

// Ticket dumps go to the PRINTTICKET category when it is on; the dump masks the PIN.
void DumpTicket(const std::string& name, const std::string& xml)
{
    auto& debug = Tasks::Shared::DebugUtil::GetInstance();
    if (!debug.IsOutputLogFile(Tasks::Shared::LogName::PRINTTICKET)) {
        return;
    }
    // A dump is only diagnostic, so a failure to write it is logged and swallowed instead of
    // breaking the ticket operation that asked for it.
    try {
        debug.WriteXmlLogs(Tasks::Shared::LogName::PRINTTICKET, name, xml);
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.Dump", name + " exception:" + error.what());
    }
}

// Reduces a default to text, so 2 becomes "2". When the value holds neither a text nor a 32-bit
// integer the result is empty, which GetDefaultOption and GetDefaultParamText take as the sign to
// try the next source or give up.
std::optional<std::string> DefaultAsText(const Tasks::DeviceCapabilities::DefaultOption& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*number);
    }
    return std::nullopt;
}

} // namespace

PrintTicket& PrintTicket::GetInstance()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // race to get here.
    static PrintTicket instance;
    return instance;
}

PrintTicket::PrintTicket() = default;
PrintTicket::~PrintTicket() = default;

// The two "already read" flags are cleared together with the values they guard. Left set, they
// would make the next session keep an empty result instead of reading its own attributes and
// window-only settings.
void PrintTicket::Reset()
{
    _session.reset();
    _printTicket.reset();
    _capabilities.reset();
    _namespaceList.clear();
    m_printDeviceCapabilities.reset();
    m_attributes.reset();
    m_attributesFetched = false;
    _onlyUISettingYamlFile.reset();
    m_onlyUISettingRead = false;
    m_merging = false;
    m_replay.clear();
    IsSettingsLaunched = false;
    IsProfileMerge = false;
}

// The session and its ticket must not be null, as both are used without a check; the capabilities
// may be null. The order matters: reading the device file needs the session for the printer name,
// and the corrections at the end need the ticket in place because they go through
// SetSelectedOption.
void PrintTicket::SetPrintTicket(std::shared_ptr<ISettingsSession> session)
{
    Base::LogUi("PrintTicket.SetPrintTicket", "start");
    _session = std::move(session);
    _printTicket = _session->SessionPrintTicket();
    _capabilities = _printTicket->GetCapabilities();
    IsSettingsLaunched = _session->IsUserDefaultPrintTicket();

    // Each namespace declaration of the ticket's root: URI -> prefix.
    const auto root = _printTicket->XmlNode().LastChild();
    // The local name of a declaration such as xmlns:abc is "abc", the prefix that
    // GetParameterDefinitionNode later puts before a parameter name. When two prefixes share one
    // URI, the later one wins.
    for (const auto& attribute : root.Attributes()) {
        _namespaceList[attribute.NodeValue()] = attribute.LocalName();
    }

    // DumpTicket tests the category too, but by then its text argument has been built. Testing
    // here first saves serializing both documents when the category is off.
    if (Tasks::Shared::DebugUtil::GetInstance().IsOutputLogFile(Tasks::Shared::LogName::PRINTTICKET)) {
        DumpTicket("PrintTicket_Raw", Platform::Printing::SerializeTicket(*_printTicket));
        if (_capabilities) {
            DumpTicket("PrintCapabilities_Raw", _capabilities->XmlNode().GetXml());
        }
    }
    ReadMappedFile();
    // The printer is asked only when the device file gave no text, so m_attributes stays null in
    // the usual case where the file was read.
    if (!m_printDeviceCapabilities) {
        GetAttribute();
    }

    for (const auto& change : Tasks::Shared::DuplexBookletValidateUtil::ValidateDuplexBooklet(_printTicket)) {
        // Entries without a changed option need no write and are skipped.
        if (change.ChangedOption) {
            SetSelectedOption(change.FeatureNodeName, change.XmlNamespace, change.ChangedOption->Name());
        }
    }
    Base::LogUi("PrintTicket.SetPrintTicket", "end");
}

std::optional<std::string> PrintTicket::ReadDeviceFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // At least the four count bytes must be present; this also keeps the subtraction in the length
    // check below from wrapping around.
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    // Each byte is made unsigned before shifting, since a plain char of 0x80 or more may be
    // negative and would spill ones into the higher bits. The top byte is widened to 32 bits first
    // so that its shift cannot reach a sign bit. Example: the bytes 10 27 00 00 (hex) give 0x2710,
    // a count of 10000.
    const std::uint32_t count = static_cast<std::uint8_t>(bytes[0]) |
                                (static_cast<std::uint8_t>(bytes[1]) << 8) |
                                (static_cast<std::uint8_t>(bytes[2]) << 16) |
                                (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[3])) << 24);
    // A count larger than the remaining bytes means a truncated file, which is rejected whole.
    // Bytes after the counted text are allowed and ignored.
    if (count > bytes.size() - 4) {
        return std::nullopt;
    }
    std::string text = bytes.substr(4, count);
    try {
        (void)Platform::Xml::XmlDocument::Parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return text;
}

void PrintTicket::ReadMappedFile()
{
    Base::LogUi("PrintTicket.ReadMappedFile", "start");
    const auto path = Tasks::Shared::MappedFileUtil::GetMappedFileName(
        _session->PrinterName(), Tasks::Shared::MappedFileNameReturnType::FullPath);
    // The member is assigned only on success, so a null m_printDeviceCapabilities is what tells
    // SetPrintTicket to fall back to the printer.
    if (auto text = ReadDeviceFileText(path)) {
        m_printDeviceCapabilities = std::move(text);
    }
    Base::LogUi("PrintTicket.ReadMappedFile", "end");
}

const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& PrintTicket::GetAttribute()
{
    Base::LogUi("PrintTicket.GetAttribute", "start");
    if (!m_attributesFetched) {
        // Set before asking, so a printer that is absent or does not answer is not asked again
        // until Reset.
        m_attributesFetched = true;
        const auto printer = _session ? _session->Printer() : nullptr;
        if (printer) {
            const Tasks::CachedAttributes cache(*printer, Tasks::Shared::LogName::USERINTERFACE);
            m_attributes = cache.GetCachedAttributes();
        }
    }
    Base::LogUi("PrintTicket.GetAttribute", "end");
    return m_attributes;
}

// Tries the capabilities text first and moves on when it holds no usable default. Attributes that
// were not fetched are replaced by an empty map, so the second lookup still runs and can answer
// from what it knows without them.
std::optional<std::string> PrintTicket::GetDefaultOption(const std::string& featureName)
{
    try {
        if (m_printDeviceCapabilities) {
            const auto fromPdc = Tasks::DeviceCapabilities::GetDefaultOptionFromPdcString(
                *m_printDeviceCapabilities, featureName);
            if (auto text = DefaultAsText(fromPdc.second)) {
                return text;
            }
        }
        const Platform::Ipp::IppAttributeMap none;
        const auto fromAttributes = Tasks::DeviceCapabilities::GetDefaultOptionWithKeyValue(
            m_attributes ? *m_attributes : none, featureName);
        return DefaultAsText(fromAttributes.second);
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetDefaultOption",
                    "featureName: " + featureName + ", exception:" + error.what());
        return std::nullopt;
    }
}

// Same two steps as GetDefaultOption, but the absence of a default and a failed lookup both come
// back as an empty text.
std::string PrintTicket::GetDefaultParamText(const std::string& paramName)
{
    try {
        if (m_printDeviceCapabilities) {
            if (auto text = DefaultAsText(Tasks::DeviceCapabilities::GetDefaultParamFromPdcString(
                    *m_printDeviceCapabilities, paramName))) {
                return *text;
            }
        }
        const Platform::Ipp::IppAttributeMap none;
        return DefaultAsText(Tasks::DeviceCapabilities::GetDefaultOptionWithKeyValue(
                                 m_attributes ? *m_attributes : none, paramName)
                                 .second)
            .value_or(std::string());
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetDefaultParam", "paramName: " + paramName + ", exception:" + error.what());
        return {};
    }
}

std::int32_t PrintTicket::GetDefaultParam(const std::string& paramName)
{
    // Text that is not a 32-bit integer also gives 0, so a caller cannot tell a real default of 0
    // from a missing one; GetDefaultParamText keeps that difference.
    return Platform::Text::ParseInt32(GetDefaultParamText(paramName)).value_or(0);
}

bool PrintTicket::GetUnitIsInch()
{
    return Tasks::Shared::UnitUtil::IsUnitInch(_printTicket);
}

std::shared_ptr<Platform::Printing::PrintTicketParameterDefinition>
PrintTicket::GetParamDefinition(const std::string& name, const std::string& ns)
{
    try {
        return _capabilities ? _capabilities->GetParameterDefinition(name, ns) : nullptr;
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetParamDefinition", "paramName: " + name + ", exception:" + error.what());
        return nullptr;
    }
}

std::shared_ptr<Platform::Printing::PrintTicketFeature> PrintTicket::GetFeature(const std::string& name,
                                                                                const std::string& ns)
{
    try {
        return _printTicket ? _printTicket->GetFeature(name, ns) : nullptr;
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetFeature", "featureName: " + name + ", exception:" + error.what());
        return nullptr;
    }
}

// Returns the feature on success and null on failure, so the result can serve as a success test,
// as UpdatePageImportSettingsParameter does.
std::shared_ptr<Platform::Printing::PrintTicketFeature>
PrintTicket::SetSelectedOption(const std::string& name, const std::string& ns, const std::string& optionName)
{
    try {
        auto feature = _printTicket ? _printTicket->GetFeature(name, ns) : nullptr;
        if (!feature) {
            // Thrown only to reach the handler below, which gives every failure the same log line
            // and null result; it does not leave the method.
            throw std::runtime_error("the ticket has no feature " + name);
        }
        std::shared_ptr<Platform::Printing::PrintTicketOption> option;
        for (const auto& candidate : feature->Options()) {
            if (candidate->Name() == optionName) {
                option = candidate;
                break;
            }
        }
        if (!option) {
            throw std::runtime_error("the feature offers no option " + optionName);
        }
        feature->SetSelectedOption(option);
        // Recorded only after the write succeeded. The names are captured by value because the
        // caller's strings may be gone by the time of the replay, and the option is looked up
        // again by name because the merged ticket has its own feature and option objects.
        if (m_merging) {
            m_replay.push_back(
                [name, ns, optionName](PrintTicket& self) { self.SetSelectedOption(name, ns, optionName); });
        }
        return feature;
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.SetSelectedOption",
                    "name:" + name + ", option:" + optionName + ", exception:" + error.what());
        return nullptr;
    }
}

std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>
PrintTicket::GetParamInitializer(const std::string& name, const std::string& ns)
{
    try {
        return _printTicket ? _printTicket->GetParameterInitializer(name, ns) : nullptr;
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetParamInitializer", "paramName: " + name + ", exception:" + error.what());
        return nullptr;
    }
}

std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>
PrintTicket::SetParameterInitializer(const std::string& name, const std::string& ns,
                                     const ParameterValue& value)
{
    // Declared outside the try block so that the handler can log the value that was being written.
    std::string shown;
    try {
        if (!_printTicket) {
            return nullptr;
        }
        std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer> written;
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            shown = std::to_string(*number);
            written = _printTicket->SetParameterInitializerAsInteger(name, ns, *number);
        } else if (const auto* wide = std::get_if<std::int64_t>(&value)) {
            shown = std::to_string(*wide);
            written =
                _printTicket->SetParameterInitializerAsInteger(name, ns, static_cast<std::int32_t>(*wide));
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // The PIN never reaches the log.
            shown = name == kPasscode ? std::string("****") : *text;
            written = _printTicket->SetParameterInitializerAsString(name, ns, *text);
        } else {
            // An empty variant or a double ends here, before anything is written or recorded for
            // replay.
            return nullptr;
        }
        if (m_merging) {
            m_replay.push_back(
                [name, ns, value](PrintTicket& self) { self.SetParameterInitializer(name, ns, value); });
        }
        return written;
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.SetParameterInitializer",
                    "name: " + name + ", param:" + shown + ", exception:" + error.what());
        return nullptr;
    }
}

std::pair<std::int32_t, std::int32_t> PrintTicket::GetParamRanges(const std::string& name,
                                                                  const std::string& ns)
{
    try {
        const auto definition = _capabilities ? _capabilities->GetParameterDefinition(name, ns) : nullptr;
        if (!definition) {
            return {0, 0};
        }
        return {definition->RangeMin(), definition->RangeMax()};
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetParamRanges", "paramName: " + name + ", exception:" + error.what());
        return {0, 0};
    }
}

std::optional<Platform::Xml::XmlNode> PrintTicket::GetParameterDefinitionNode(const std::string& name,
                                                                              const std::string& ns)
{
    try {
        // The capabilities document names its definitions with a prefix, so the URI is first
        // turned into the prefix the ticket declared. Example: for prefix "abc" and name "PageX"
        // the search is for the attribute value "abc:PageX".
        const auto prefix = _namespaceList.find(ns);
        if (prefix == _namespaceList.end() || !_capabilities) {
            return std::nullopt;
        }
        const std::string wanted = prefix->second + ":" + name;
        for (const auto& child : _capabilities->XmlNode().DocumentElement().ChildNodes()) {
            for (const auto& attribute : child.Attributes()) {
                if (attribute.NamespaceUri() == "http://www.w3.org/2000/xmlns/") {
                    continue; // declarations come first; the first real attribute decides
                }
                if (attribute.NodeValue() == wanted) {
                    return child;
                }
                // Leaves the attribute loop after the first attribute that is not a namespace
                // declaration, so a match in a later attribute does not count and the search moves
                // on to the next child.
                break;
            }
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrintTicket.GetParameterDefinitionNode",
                    "paramName: " + name + ", exception:" + error.what());
    }
    return std::nullopt;
}

const std::optional<Tasks::Shared::OnlyUISettingYamlFile>& PrintTicket::GetOnlyUISettingYamlFile()
{
    // A separate flag is needed because an empty optional can also mean that the file was read
    // without result; testing the optional alone would read the file again on every call.
    if (!m_onlyUISettingRead) {
        m_onlyUISettingRead = true;
        _onlyUISettingYamlFile = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::OnlyUISettingYamlFile>(
            YamlFileUiUtil::GetYamlPath("OnlyUISettings"));
    }
    return _onlyUISettingYamlFile;
}

void PrintTicket::UpdatePageImportSettingsParameter()
{
    const auto& maker = Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA;
    // The conditions run left to right: the option is checked first so that a ticket without it
    // causes no failure log, and the commit follows only when the selection took effect and a
    // session exists.
    if (HasOption(GetFeature("PageImportSettings", maker), "On") &&
        SetSelectedOption("PageImportSettings", maker, "On") && _session) {
        _session->UpdatePrintTicket(_printTicket);
    }
}

bool PrintTicket::IsInkModel()
{
    // The mere presence of the feature decides; its options and current selection are not looked
    // at.
    return GetFeature("PageBorderless", Tasks::PrintSchema::PRINT_TICKET_SCHEMA) != nullptr;
}

bool PrintTicket::IsColorModel()
{
    return HasOption(GetFeature("PageOutputColor", Tasks::PrintSchema::PRINT_TICKET_SCHEMA), "Color");
}

bool PrintTicket::IsJapanModel()
{
    // Decided by whether the paper list offers this envelope size, not by the system's region or
    // language.
    return HasOption(GetFeature("PageMediaSize", Tasks::PrintSchema::PRINT_TICKET_SCHEMA),
                     "JapanChou4Envelope");
}

bool PrintTicket::SupportDuplex()
{
    return HasOption(GetFeature("JobDuplexBooklet", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA), "Duplex");
}

namespace {

// The merged ticket names the watermarks of the first and the other pages as
// their models hold them: Base64 of the chosen title (empty for no choice).
template <class M> void WriteWatermarkChoice(WorkflowPrintTicket& ticket, const char* constantName)
{
    // A missing model or an unsupported feature leaves the merged ticket as it is. Without a
    // chosen option an empty text is written, which replaces whatever value the merge carried
    // over.
    auto* model = ServiceLocator::Instance().GetService<M>();
    if (model == nullptr || !model->SupportFeature) {
        return;
    }
    // The write goes directly to the ticket and not through SetParameterInitializer, because
    // m_merging is still set at this point and the write would be queued for replay. A failure is
    // logged, and the rest of the merge completion goes on.
    try {
        ticket.SetParameterInitializerAsString(
            model->Featurename, Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA,
            PrintTicket::EncodeText(model->SelectedOption ? model->SelectedOption->Name() : std::string()));
    } catch (const std::exception& error) {
        Base::LogUi("MergePrintTicketAsync", std::string("SetParameterInitializerAsString FeatureName.") +
                                                 constantName + " exception:" + error.what());
    }
}

} // namespace

Base::Task<> PrintTicket::MergePrintTicketAsync(Base::IScheduler& scheduler)
{
    // The dropped request completes at once without waiting for the running merge, so a caller
    // that awaited it cannot assume the ticket has been validated.
    if (m_merging) {
        Base::LogUi("MergePrintTicketAsync", "Skipped: Already running");
        co_return;
    }
    if (!_printTicket) {
        co_return;
    }
    // From here until the flag is cleared, successful writes are also queued in m_replay. The
    // queue is emptied first so that it holds only writes newer than the snapshot.
    m_merging = true;
    m_replay.clear();
    Base::LogUi("MergePrintTicketAsync", "Task start");
    // The ticket is used by one thread at a time: the pool validates a copy.
    const std::string snapshot = Platform::Printing::SerializeTicket(*_printTicket);
    const auto model = _printTicket->Model();
    std::shared_ptr<WorkflowPrintTicket> merged;
    // Captured by reference in the pool work. It lives in this coroutine's frame, which stays
    // alive while suspended at the await, and it is read only after the work has ended.
    bool passcodeFilled = false;
    try {
        auto validate = Base::RunOnPoolAsync(scheduler, [snapshot, model, &passcodeFilled] {
            auto copy = Platform::Printing::ParseTicket(model, snapshot);
            const auto& v1 = Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1;
            if (auto passcode = copy->GetParameterInitializer(kPasscode, v1)) {
                const auto current = passcode->Value();
                if (current && current->GetValueAsString().empty()) {
                    // An empty PIN would not validate; it is put back afterwards.
                    copy->SetParameterInitializerAsString(kPasscode, v1, "9");
                    passcodeFilled = true;
                }
            }
            DumpTicket("PrintTicket_Raw_UnMerge", Platform::Printing::SerializeTicket(*copy));
            // The first pass runs without a second ticket; its result, if there is one, is handed
            // to a second pass over the same copy. No result from either pass leaves the current
            // ticket in place.
            auto result = copy->MergeAndValidateTicket(nullptr);
            if (result) {
                result = copy->MergeAndValidateTicket(result);
            }
            return result;
        });
        merged = co_await std::move(validate);
    } catch (const std::exception& error) {
        // A failed validation is logged only. merged stays null, so the current ticket, with the
        // writes made meanwhile, remains in use.
        Base::LogUi("MergePrintTicketAsync", std::string("exception:") + error.what());
    }
    if (merged) {
        // Takes the placeholder out again before the result becomes the live ticket. This must
        // come before the replay: a PIN entered while the merge ran is queued there and then
        // overwrites the empty text.
        if (passcodeFilled) {
            merged->SetParameterInitializerAsString(kPasscode, Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1,
                                                    "");
        }
        // The live ticket is now a different object. Features and initializers fetched earlier
        // belong to the old one and have to be fetched again.
        _printTicket = merged;
        DumpTicket("PrintTicket_Raw_Merged", Platform::Printing::SerializeTicket(*_printTicket));
        WriteWatermarkChoice<CustomWatermarkSettingsFirst>(*_printTicket, "PAGECUSTOMWATERMARKSETTINGSFIRST");
        WriteWatermarkChoice<CustomWatermarkSettingsOther>(*_printTicket, "PAGECUSTOMWATERMARKSETTINGSOTHER");
    }
    // Cleared before the replay; otherwise each replayed write would queue itself again.
    m_merging = false;
    auto replay = std::move(m_replay);
    m_replay.clear();
    // After a failed merge the queue is simply dropped, because its writes are already in the
    // ticket that stays. After a successful one they run in their original order, so the last
    // write to a setting wins. They are applied on top of the validated result and are themselves
    // checked only by the next merge.
    if (merged) {
        for (const auto& write : replay) {
            write(*this);
        }
        // Runs after the replay, so the values from the models are the last ones written. The flag
        // is cleared only here, so a profile merge that failed leaves it set for the next merge
        // that succeeds.
        if (IsProfileMerge) {
            WriteProfileParameters();
            IsProfileMerge = false;
        }
    }
    Base::LogUi("MergePrintTicketAsync", "Task end");
}

// Needs a session set by SetPrintTicket. It hands over the ticket as it stands and does not wait
// for a running merge, whose result would need another commit.
void PrintTicket::ApplyOptionToSession()
{
    Base::LogUi("PrintTicket.ApplyOptionToSession", "start");
    _session->UpdatePrintTicket(_printTicket);
    Base::LogUi("PrintTicket.ApplyOptionToSession", "end");
}

std::string PrintTicket::EncodeText(std::string_view utf8)
{
    // Example: "A" is the bytes 41 00 in UTF-16 little-endian, which gives "QQA=".
    return Platform::Text::EncodeUtf16LeBase64(utf8);
}

std::string PrintTicket::EncodeColor(const std::optional<std::string>& optionName, std::int32_t color)
{
    if (!optionName) {
        // The colour number is ignored without an option; the lone comma encodes to "LAA=".
        return EncodeText(",");
    }
    // Example: option "Red" with colour 255 encodes the text "Red,255".
    return EncodeText(*optionName + "," + std::to_string(color));
}

} // namespace Lumetra::Models

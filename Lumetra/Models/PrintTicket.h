#pragma once

// The settings window's one access point to the print ticket of its session: the
// session's ticket and capabilities, the printer's capabilities text from its
// device file, option and parameter access for the feature models, validation
// (merge) on the pool, and the commit into the session. Qt-free; one per process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Platform/Ipp/IppAttributeMap.h"
#include "Platform/Xml/XmlNode.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Platform::Printing {
class WorkflowPrintTicket;
class PrintTicketCapabilities;
class PrintTicketFeature;
class PrintTicketParameterInitializer;
class PrintTicketParameterDefinition;
} // namespace Platform::Printing

namespace Platform::Xml {
class XmlNode;
}

namespace Platform::Ipp {
class IppPrintDevice;
}

namespace Lumetra::Models {

// The settings session the window edits: the session's ticket, whether it is the
// printer's user-default ticket, the printer, and the commit.
class ISettingsSession
{
  public:
    virtual ~ISettingsSession() = default;
    virtual std::shared_ptr<Platform::Printing::WorkflowPrintTicket> SessionPrintTicket() = 0;
    virtual bool IsUserDefaultPrintTicket() const = 0;
    virtual std::string PrinterName() const = 0;
    virtual void
    UpdatePrintTicket(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket) = 0;
    // The session's printer, asked for its attributes when its device file gives
    // no capabilities text; none when the session has no printer to ask.
    virtual std::shared_ptr<Platform::Ipp::IppPrintDevice> Printer() const { return nullptr; }
};

class PrintTicket
{
  public:
    using ParameterValue = std::variant<std::monostate, std::int32_t, std::int64_t, std::string, double>;

    static PrintTicket& GetInstance();
    PrintTicket();
    ~PrintTicket();

    // Takes over the session: its ticket and capabilities, the namespaces the
    // ticket declares, the capabilities text of the printer's device file, and the
    // duplex-and-booklet corrections.
    void SetPrintTicket(std::shared_ptr<ISettingsSession> session);
    const std::shared_ptr<ISettingsSession>& GetSession() const { return _session; }
    const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& Ticket() const { return _printTicket; }

    std::shared_ptr<Platform::Printing::PrintTicketFeature> GetFeature(const std::string& name,
                                                                       const std::string& ns);
    // Selects the option of that name in the feature; nothing (logged) when the
    // feature or the option is missing.
    std::shared_ptr<Platform::Printing::PrintTicketFeature>
    SetSelectedOption(const std::string& name, const std::string& ns, const std::string& optionName);
    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>
    GetParamInitializer(const std::string& name, const std::string& ns);
    // Integers are written as 32-bit integers, texts as texts; other values (and
    // none) write nothing and give nothing.
    std::shared_ptr<Platform::Printing::PrintTicketParameterInitializer>
    SetParameterInitializer(const std::string& name, const std::string& ns, const ParameterValue& value);
    std::shared_ptr<Platform::Printing::PrintTicketParameterDefinition>
    GetParamDefinition(const std::string& name, const std::string& ns);
    // (RangeMin, RangeMax) of a parameter's definition; (0, 0) when there is none.
    std::pair<std::int32_t, std::int32_t> GetParamRanges(const std::string& name, const std::string& ns);

    // A parameter definition of the capabilities document that the capabilities
    // object does not give: the first child of the document's root whose first
    // attribute is "<prefix>:<name>", the prefix being the one the ticket declares
    // for the namespace. Nothing for an undeclared namespace.
    std::optional<Platform::Xml::XmlNode> GetParameterDefinitionNode(const std::string& name,
                                                                     const std::string& ns);

    // The window-only settings of the window's printer, read once and kept.
    const std::optional<Tasks::Shared::OnlyUISettingYamlFile>& GetOnlyUISettingYamlFile();

    // Marks imported settings in the ticket ("PageImportSettings" "On") and
    // commits the ticket at once; nothing when the ticket lacks that option.
    void UpdatePageImportSettingsParameter();

    // The printer's default option of a feature (bare names): from the device
    // file's capabilities text when it marks one, else from the printer's
    // attributes by the default table. The text is parsed on every call.
    std::optional<std::string> GetDefaultOption(const std::string& featureName);
    // The printer's default of a parameter in the same order; 0 when none is
    // known. The text form gives the default text ("" when none), the integer
    // form as text.
    std::int32_t GetDefaultParam(const std::string& paramName);
    std::string GetDefaultParamText(const std::string& paramName);

    // The printer's attributes, asked for once when the device file gave no
    // capabilities text; null before that, and when the printer did not answer.
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& Attributes() const { return m_attributes; }
    // The custom-size unit the ticket selects is inch.
    bool GetUnitIsInch();

    bool IsInkModel();
    bool IsColorModel();
    bool IsJapanModel();
    bool SupportDuplex();

    // Validates the ticket on the pool. A merge asked for while one runs is
    // dropped. The ticket is validated as a snapshot; options and parameters
    // written while the merge runs are written again onto its result, so none is
    // lost.
    Base::Task<> MergePrintTicketAsync(Base::IScheduler& scheduler);
    bool IsMerging() const { return m_merging; }

    // Commits the current ticket into the session.
    void ApplyOptionToSession();

    // The capabilities text of the device file, or nothing.
    const std::optional<std::string>& PrintDeviceCapabilities() const { return m_printDeviceCapabilities; }
    bool IsSettingsLaunched = false;
    bool IsProfileMerge = false;
    const std::map<std::string, std::string>& NamespaceList() const { return _namespaceList; }

    // A text as the ticket's encoded text parameters carry it: Base64 of its UTF-16
    // little-endian bytes, without a byte-order mark.
    static std::string EncodeText(std::string_view utf8);
    // A colour parameter's text: the option name, a comma and the colour number,
    // encoded; a lone comma without an option.
    static std::string EncodeColor(const std::optional<std::string>& optionName, std::int32_t color);
    // The capabilities text of a device file: a little-endian 32-bit byte count,
    // then that many bytes of UTF-8 XML. Nothing when the file is missing, shorter
    // than its count says, or not well-formed XML.
    static std::optional<std::string> ReadDeviceFileText(const std::filesystem::path& path);

    // Drops the session and everything taken from it (tests).
    void Reset();

  private:
    void ReadMappedFile();
    // After a merge that applied a print profile: the parameters the merge does
    // not carry over from the models (fonts and colours of the header and footer,
    // the custom name, the darkness), written again from the models.
    void WriteProfileParameters();
    const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& GetAttribute();

    std::shared_ptr<ISettingsSession> _session;
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> _printTicket;
    std::shared_ptr<Platform::Printing::PrintTicketCapabilities> _capabilities;
    std::map<std::string, std::string> _namespaceList;
    std::optional<std::string> m_printDeviceCapabilities;
    std::shared_ptr<const Platform::Ipp::IppAttributeMap> m_attributes;
    bool m_attributesFetched = false;
    std::optional<Tasks::Shared::OnlyUISettingYamlFile> _onlyUISettingYamlFile;
    bool m_onlyUISettingRead = false;
    bool m_merging = false;
    // Writes made while a merge runs, to be made again on its result.
    std::vector<std::function<void(PrintTicket&)>> m_replay;
};

} // namespace Lumetra::Models

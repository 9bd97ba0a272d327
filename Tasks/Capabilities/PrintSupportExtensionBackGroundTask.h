#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Hosts/PrintSupportExtension.h"
#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/Informations.h"
#include "Tasks/Shared/LogName.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Tasks {

// The background task of the printer's print support extension. It answers
// each device-capabilities-changed event of its session: it decides whether
// the printer's PDC must be rebuilt from its IPP attributes or the copy cached
// in the capabilities device file can be reused, hands the PDC and resources
// back to the platform, keeps the two device files of the printer current
// ("data/<printer>printDeviceCapabilities.data" and
// "...printDeviceInformations.data"), takes over settings the user interface
// left in the folder "Import", and at last checks the printer forms of the
// user-defined sizes. Logged under CHANGEPRINTERQUEUE when that log is on.
//
// The handler never lets a failure escape: a failure of a guarded step is
// logged and the event goes on; any other failure is logged ("Exception:"),
// makes the next event rebuild, and the event's deferral is completed all the
// same, exactly once.
class PrintSupportExtensionBackGroundTask : public Platform::Hosts::IBackgroundTask
{
  public:
    PrintSupportExtensionBackGroundTask();

    void Run(Platform::Hosts::BackgroundTaskInstance& taskInstance) override;
    void OnTaskInstanceCanceled(Platform::Hosts::BackgroundTaskInstance& sender);
    void OnSessionPrintDeviceCapabilitiesChanged(
        Platform::Hosts::PrintSupportExtensionSession& sender,
        Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args);

    // Copies each sample settings file of the package that the folder "yaml"
    // lacks; an existing file is never overwritten. A sample that cannot be
    // copied is logged and skipped.
    void CopySampleYamlFileToLocalFolder() const;
    // Sets all five picture qualities to Png.
    static void
    SetImageQualityForPrint(Platform::Hosts::PrintSupportMxdcImageQualityConfiguration& configuration);
    static bool IsSupportPrintDeviceResources();
    // The cached PDC from the bytes of the printer's capabilities device file
    // (the file as mapped). Throws std::runtime_error when they are empty,
    // shorter than their length field says, or not well-formed XML.
    static Platform::Xml::XmlDocument GetXmlDocumentFromMappedFile(std::string_view mapped);
    // The cached PDC with the current PDC's capabilities-change identifier.
    static Platform::Xml::XmlDocument ChangePdcID(const Platform::Xml::XmlDocument& currentPdc,
                                                  Platform::Xml::XmlDocument cachedPdc);

    // The printer-information record's fields from the printer's attributes.
    static std::string GetCurrentAppVersion();
    static Shared::Informations& SetModelName(const Platform::Ipp::IppAttributeMap& attributes,
                                              Shared::Informations& informations);
    static Shared::Informations& SetFwVersion(const Platform::Ipp::IppAttributeMap& attributes,
                                              Shared::Informations& informations);
    static Shared::Informations& SetPrinterDivision(const Platform::Ipp::IppAttributeMap& attributes,
                                                    Shared::Informations& informations);
    static Shared::Informations& SetIsCustomSupported(const Platform::Ipp::IppAttributeMap& attributes,
                                                      const Platform::Ipp::IppAttributeMap* cachedAttributes,
                                                      Shared::Informations& informations);

    // The device-file writers: the file's whole content is replaced in one
    // step (readers see the old or the new file) while the file's lock is
    // held. Failures are logged under the writer's name, never thrown.
    void WritePrintDeviceCapabilitiesFile(const std::string& printerName,
                                          const Platform::Xml::XmlDocument& pdc) const;
    void WritePrintDeviceInformationsFile(const std::string& printerName,
                                          const Shared::Informations& informations) const;
    // Both device files, their flushes made together (one commit of the
    // disk's journal rather than two); the capabilities file is put in place
    // first, as the two writers above are called. When that fails, each file
    // is written by its writer on its own.
    void WriteDeviceFiles(const std::string& printerName, const Platform::Xml::XmlDocument& pdc,
                          const Shared::Informations& informations) const;

    void CheckOsFormsUpdate(const std::string& validPrinterName) const;

    // The valid printer name of the most recent event.
    static std::string PrinterName();

    // Every attribute name an event may ask the printer for: the app's fixed
    // list and the names of the printer-information record. A host that asks
    // the printer once for the event gives the task an answer holding these.
    static std::vector<std::string> RequestedIppAttributes();

    const std::vector<std::string>& sampleYamlList() const { return _sampleYamlList; }
    Shared::LogName OutputLogType() const { return _outputLogType; }

  private:
    // The working state of one event.
    struct EventState
    {
        bool changePdc = false;
        bool changePdi = false;
        std::string validPrinterName;
        Shared::Informations latestInformations;
        std::shared_ptr<const Platform::Ipp::IppAttributeMap> attributes;
        // The app's attributes of the printer (CachedAttributes), read once.
        std::shared_ptr<const Platform::Ipp::IppAttributeMap> cachedAttributes;
        std::optional<Platform::Xml::XmlDocument> currentOsPdc;
        std::optional<Platform::Xml::XmlDocument> mappedFilePdc;
        std::optional<Platform::Xml::XmlDocument> pdc;
        bool importFlag = false;
    };

    void HandleEvent(Platform::Hosts::PrintSupportExtensionSession& session,
                     Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args,
                     EventState& state);
    void ReadInformationRecord(const Platform::Ipp::IppPrintDevice& printer,
                               const std::shared_ptr<const Platform::Ipp::IppAttributeMap>& cachedAttributes,
                               std::vector<std::string>& attributeNames, EventState& state);
    void ReadCachedPdc(EventState& state);
    void HandOverPdc(Platform::Hosts::PrintSupportExtensionSession& session,
                     Platform::Hosts::PrintSupportPrintDeviceCapabilitiesChangedEventArgs& args,
                     EventState& state);
    // Takes over the settings the user interface left in the folder "Import".
    void TakeOverImportedSettings(EventState& state);

    void Log(const std::string& functionName, const std::string& reason) const;
    void Log(const std::string& reason) const;

    std::shared_ptr<Platform::Hosts::Deferral> TaskInstanceDeferral;
    std::vector<std::string> _sampleYamlList;
    Shared::LogName _outputLogType;
    Shared::LogName _printDeviceCapabilityLogType;

    static std::mutex s_printerNameMutex;
    static std::string s_printerName;
};

} // namespace Tasks

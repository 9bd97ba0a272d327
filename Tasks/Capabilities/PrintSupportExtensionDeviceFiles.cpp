// The extension task's side of the device files: reading the cached PDC,
// stamping it with the current identifier, the printer-information record's
// fields, and the two writers.

#include "Tasks/Capabilities/PrintSupportExtensionBackGroundTask.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Tasks/Capabilities/DeviceFiles.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Ipp/DevCapsUtil.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/CacheInformation.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/MappedFileUtil.h"

#ifndef LUMETRA_PACKAGE_VERSION
#error "LUMETRA_PACKAGE_VERSION must name the app's version (major.minor.build)"
#endif

namespace Tasks {
namespace {

using Platform::Ipp::IppAttributeMap;
using Shared::MappedFileNameReturnType;
using Shared::MappedFileUtil;

// Both writers and the joint WriteDeviceFiles log under these names, so each file's start and end
// records read the same whichever way it was written.
constexpr const char* kCapabilitiesWriterName =
    "PrintSupportExtensionBackGroundTask.OnSessionPrintDeviceCapabilitiesChanged.Await";
constexpr const char* kInformationsWriterName =
    "PrintSupportExtensionBackGroundTask.OnSessionPrintDeviceCapabilitiesChanged.Await2";

// Compares whole elements: a list holding only "process-color" does not contain "color". An empty
// list gives false.
template <typename T> bool Contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::vector<std::string> Texts(const IppAttributeMap& attributes, std::string_view name)
{
    return DevCapsUtil::GetAttributeValue<std::string>(attributes, name);
}

// True when 0 is one of the listed margins, not only when it is the sole one: {0, 300} gives true,
// {300} and an empty list give false. SetPrinterDivision and SetIsCustomSupported share this test,
// so a printer classed as "Ink" also takes the early branch of the custom-size decision.
bool HasZeroTopMargin(const IppAttributeMap& attributes)
{
    return Contains(DevCapsUtil::GetAttributeValue<int32_t>(attributes, "media-top-margin-supported"), 0);
}

// The records of the task's static operations, in the category the task
// writes in when it is switched on.
void StaticLog(const char* functionName, const std::string& reason)
{
    // Static methods have no task object and so no _outputLogType to consult; the category is
    // therefore fixed here and its switch is asked on every call.
    auto& logger = Shared::DebugUtil::GetInstance();
    if (logger.IsOutputLogFile(Shared::LogName::CHANGEPRINTERQUEUE)) {
        logger.WriteTextLogs(Shared::LogName::CHANGEPRINTERQUEUE, functionName, reason);
    }
}

} // namespace

Platform::Xml::XmlDocument
PrintSupportExtensionBackGroundTask::GetXmlDocumentFromMappedFile(std::string_view mapped)
{
    constexpr const char* kFunction = "PrintSupportExtensionBackGroundTask.GetXmlDocumentFromMappedFile";
    StaticLog(kFunction, "start");
    // Exceptions from decoding or parsing pass straight to the caller, so a "start" record without
    // its "end" marks a cached file that could not be used.
    Platform::Xml::XmlDocument pdc = Platform::Xml::XmlDocument::Parse(DecodeCapabilitiesFile(mapped));
    StaticLog(kFunction, "end");
    return pdc;
}

Platform::Xml::XmlDocument
PrintSupportExtensionBackGroundTask::ChangePdcID(const Platform::Xml::XmlDocument& currentPdc,
                                                 Platform::Xml::XmlDocument cachedPdc)
{
    constexpr const char* kFunction = "PrintSupportExtensionBackGroundTask.ChangePdcID";
    StaticLog(kFunction, "start");
    // The query finds elements by namespace URI. The prefix psf2 is bound for the query alone, so
    // a PDC that declares another prefix for the same URI still matches.
    const std::string namespaces = "xmlns:psf2='" + PrintSchema::PRINT_SCHEMA_FLAMEWORK_V2 + "' xmlns:xsi='" +
                                   PrintSchema::XMLSCHEMA_INSTANCE + "'";
    const auto current = currentPdc.SelectSingleNodeNS("//psf2:CapabilitiesChangeID", namespaces);
    auto cached = cachedPdc.SelectSingleNodeNS("//psf2:CapabilitiesChangeID", namespaces);
    // Both documents need the element, since there is otherwise nothing to copy or nowhere to put
    // it. The current PDC is tested first: when both lack it, the message names "current".
    if (current.IsNull() || cached.IsNull()) {
        throw std::runtime_error(std::string("no psf2:CapabilitiesChangeID in the ") +
                                 (current.IsNull() ? "current" : "cached") + " PDC");
    }
    // Only the identifier's text is replaced, and only when it differs; the rest of the cached PDC
    // goes back as it came in.
    if (current.InnerText() != cached.InnerText()) {
        cached.SetInnerText(current.InnerText());
    }
    StaticLog(kFunction, "end");
    return cachedPdc;
}

std::string PrintSupportExtensionBackGroundTask::GetCurrentAppVersion()
{
    return LUMETRA_PACKAGE_VERSION;
}

Shared::Informations& PrintSupportExtensionBackGroundTask::SetModelName(const IppAttributeMap& attributes,
                                                                        Shared::Informations& informations)
{
    const auto values = Texts(attributes, "printer-make-and-model");
    // Only the first value counts. A printer that reports none is passed on as nullopt, which
    // leaves the choice of name to GetCanonicalModelName.
    informations.ModelName = Shared::Informations::GetCanonicalModelName(
        values.empty() ? std::nullopt : std::optional<std::string>(values.front()));
    return informations;
}

Shared::Informations& PrintSupportExtensionBackGroundTask::SetFwVersion(const IppAttributeMap& attributes,
                                                                        Shared::Informations& informations)
{
    const auto values = Texts(attributes, "printer-firmware-string-version");
    // "0:0" stands in only when no value was reported; a first value that is itself an empty
    // string is kept.
    informations.FWVersion = values.empty() ? std::string("0:0") : values.front();
    return informations;
}

Shared::Informations&
PrintSupportExtensionBackGroundTask::SetPrinterDivision(const IppAttributeMap& attributes,
                                                        Shared::Informations& informations)
{
    // The margin test must come before the colour test: margins {0, 300} with "color" give "Ink",
    // while {300} with "color" gives "ColorLaser". Without a zero margin and without "color" the
    // result is "MonoLaser", which is also what missing attributes lead to.
    if (HasZeroTopMargin(attributes)) {
        informations.PrinterDivision = "Ink";
    } else if (Contains(Texts(attributes, "print-color-mode-supported"), std::string("color"))) {
        informations.PrinterDivision = "ColorLaser";
    } else {
        informations.PrinterDivision = "MonoLaser";
    }
    return informations;
}

Shared::Informations&
PrintSupportExtensionBackGroundTask::SetIsCustomSupported(const IppAttributeMap& attributes,
                                                          const IppAttributeMap* cachedAttributes,
                                                          Shared::Informations& informations)
{
    // A6 is required on both paths below: no printer without this media name gets
    // IsCustomSupported.
    const bool a6 = Contains(Texts(attributes, "media-supported"), std::string("iso_a6_105x148mm"));
    // A zero top margin or PDF support makes A6 alone decide; cachedAttributes is not looked at on
    // this path.
    if (HasZeroTopMargin(attributes) ||
        Contains(Texts(attributes, "document-format-supported"), std::string("application/pdf"))) {
        informations.IsCustomSupported = a6;
        return informations;
    }
    bool makerCustomSize = false;
    // Other printers must also have at least one requested attribute whose name holds both
    // "smi7316" and "supported". The name is tested first, so the printer's attributes are
    // searched only for names that qualify, and the first hit ends the loop.
    for (const std::string& name : CachedAttributes::GetRequestedIppAttributes()) {
        if (name.find("smi7316") != std::string::npos && name.find("supported") != std::string::npos &&
            DevCapsUtil::ContainsAttributes(cachedAttributes, name)) {
            makerCustomSize = true;
            break;
        }
    }
    informations.IsCustomSupported = makerCustomSize && a6;
    return informations;
}

void PrintSupportExtensionBackGroundTask::WritePrintDeviceCapabilitiesFile(
    const std::string& printerName, const Platform::Xml::XmlDocument& pdc) const
{
    Log(kCapabilitiesWriterName, "start");
    // Building the path and encoding the XML sit inside the try as well, so their failures are
    // logged just like a failed write, and "end" appears only after the write returned.
    try {
        WriteDeviceFile(MappedFileUtil::GetMappedFileName(printerName, MappedFileNameReturnType::FullPath),
                        EncodeCapabilitiesFile(pdc.GetXml()));
        Log(kCapabilitiesWriterName, "end");
    } catch (const std::exception& error) {
        Log(kCapabilitiesWriterName, error.what());
    }
}

void PrintSupportExtensionBackGroundTask::WritePrintDeviceInformationsFile(
    const std::string& printerName, const Shared::Informations& informations) const
{
    Log(kInformationsWriterName, "start");
    try {
        WriteDeviceFile(
            MappedFileUtil::GetInformationMappedFileName(printerName, MappedFileNameReturnType::FullPath),
            Shared::CacheInformation::CreateInformationString(informations));
        Log(kInformationsWriterName, "end");
    } catch (const std::exception& error) {
        Log(kInformationsWriterName, error.what());
    }
}

void PrintSupportExtensionBackGroundTask::WriteDeviceFiles(const std::string& printerName,
                                                          const Platform::Xml::XmlDocument& pdc,
                                                          const Shared::Informations& informations) const
{
    Log(kCapabilitiesWriterName, "start");
    Log(kInformationsWriterName, "start");
    try {
        // Both contents are built before either file is touched; an exception while encoding
        // leaves the two files as they were when the fallback starts.
        const std::string capabilities = EncodeCapabilitiesFile(pdc.GetXml());
        const std::string record = Shared::CacheInformation::CreateInformationString(informations);
        const Shared::FileContent files[] = {
            {MappedFileUtil::GetMappedFileName(printerName, MappedFileNameReturnType::FullPath), capabilities},
            {MappedFileUtil::GetInformationMappedFileName(printerName, MappedFileNameReturnType::FullPath),
             record}};
        // The qualifier is needed: inside the class, the plain name would find this member
        // function and hide the namespace function that takes the array.
        Tasks::WriteDeviceFiles(files);
        Log(kCapabilitiesWriterName, "end");
        Log(kInformationsWriterName, "end");
        // Leaves before the fallback, which would otherwise write both files a second time.
        return;
    } catch (const std::exception& error) {
        Log(kCapabilitiesWriterName, std::string("the two files are written one by one: ") + error.what());
    }
    // Each writer encodes its content anew and catches its own failure, so a PDC that cannot be
    // encoded does not keep the information record from being written. Both log "start" again, so
    // a fallback shows two "start" records per file.
    WritePrintDeviceCapabilitiesFile(printerName, pdc);
    WritePrintDeviceInformationsFile(printerName, informations);
}

} // namespace Tasks

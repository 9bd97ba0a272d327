#pragma once

// The print-support extension session as the app's extension task sees it: the
// objects the platform hands to a background task when a printer's device
// capabilities change. The extension host (ExtensionHost.h) makes them, raises
// the event and keeps what the task hands back.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Events/Event.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Hosts {

using Platform::Event;

// The promise of a task that it will tell the platform when its work is done.
// The first Complete counts; later ones change nothing and are counted, so that
// the host can tell a task that completes twice.
class Deferral
{
  public:
    void Complete();
    bool IsCompleted() const;
    int CompletionCount() const;
    // Waits at most `timeout` for the first Complete; true when it came.
    bool WaitForCompletion(std::chrono::milliseconds timeout) const;

  private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_completed;
    int m_completions = 0;
};

// How the platform's XPS printing path stores pictures.
enum class XpsImageQuality : int32_t
{
    JpegHighCompression = 0,
    JpegMediumCompression = 1,
    JpegLowCompression = 2,
    Png = 3,
};

// The picture quality per output quality of the platform's XPS printing path.
struct PrintSupportMxdcImageQualityConfiguration
{
    XpsImageQuality DraftOutputQuality = XpsImageQuality::JpegMediumCompression;
    XpsImageQuality FaxOutputQuality = XpsImageQuality::JpegHighCompression;
    XpsImageQuality HighQualityOutputQuality = XpsImageQuality::JpegLowCompression;
    XpsImageQuality NormalOutputQuality = XpsImageQuality::JpegMediumCompression;
    XpsImageQuality PhotographicOutputQuality = XpsImageQuality::JpegLowCompression;
};

// The event of a printer whose device capabilities changed: the current PDC and
// PDR (copies; the task patches its own), the deferral, and what the task hands
// back. Safe to use from any thread.
class PrintSupportPrintDeviceCapabilitiesChangedEventArgs
{
  public:
    static constexpr std::string_view TypeName =
        "Windows.Graphics.Printing.PrintSupport.PrintSupportPrintDeviceCapabilitiesChangedEventArgs";

    PrintSupportPrintDeviceCapabilitiesChangedEventArgs(Xml::XmlDocument currentPdc,
                                                        Xml::XmlDocument currentPdr);

    // The event's one deferral (the same object on every call).
    std::shared_ptr<Deferral> GetDeferral();
    bool IsDeferralTaken() const;

    Xml::XmlDocument GetCurrentPrintDeviceCapabilities() const;
    // The document handed back is kept as the task's own document is, not
    // copied (the platform's documents are references): a task hands back a
    // document it is done with, and the host reads it only once the event is
    // complete. A later call hands back another.
    void UpdatePrintDeviceCapabilities(const Xml::XmlDocument& pdc);
    Xml::XmlDocument GetCurrentPrintDeviceResources() const;
    void UpdatePrintDeviceResources(const Xml::XmlDocument& pdr);
    PrintSupportMxdcImageQualityConfiguration& MxdcImageQualityConfiguration();

    // What the task handed back, taken out of the event (a second call gives
    // none); none when it handed nothing.
    std::optional<Xml::XmlDocument> TakeUpdatedPrintDeviceCapabilities();
    std::optional<Xml::XmlDocument> TakeUpdatedPrintDeviceResources();
    PrintSupportMxdcImageQualityConfiguration ImageQualities() const;

  private:
    mutable std::mutex m_mutex;
    Xml::XmlDocument m_currentPdc;
    Xml::XmlDocument m_currentPdr;
    std::optional<Xml::XmlDocument> m_updatedPdc;
    std::optional<Xml::XmlDocument> m_updatedPdr;
    PrintSupportMxdcImageQualityConfiguration m_imageQualities;
    std::shared_ptr<Deferral> m_deferral;
};

class PrintSupportExtensionSession;
using PrintDeviceCapabilitiesChangedEvent =
    Event<PrintSupportExtensionSession&, PrintSupportPrintDeviceCapabilitiesChangedEventArgs&>;

// The session of one printer's extension: its printer and its events. Events
// raised before Start are not delivered.
class PrintSupportExtensionSession
{
  public:
    explicit PrintSupportExtensionSession(Ipp::IppPrintDevice printer);

    const Ipp::IppPrintDevice& Printer() const { return m_printer; }
    PrintDeviceCapabilitiesChangedEvent& PrintDeviceCapabilitiesChanged() { return m_capabilitiesChanged; }
    void Start();
    bool IsStarted() const;

  private:
    Ipp::IppPrintDevice m_printer;
    PrintDeviceCapabilitiesChangedEvent m_capabilitiesChanged;
    mutable std::mutex m_mutex;
    bool m_started = false;
};

// What activated a background task. Only the extension's trigger exists here;
// a task that gets other details subscribes to nothing.
class IBackgroundTriggerDetails
{
  public:
    virtual ~IBackgroundTriggerDetails() = default;
};

class PrintSupportExtensionTriggerDetails : public IBackgroundTriggerDetails
{
  public:
    explicit PrintSupportExtensionTriggerDetails(std::shared_ptr<PrintSupportExtensionSession> session)
        : m_session(std::move(session))
    {}
    PrintSupportExtensionSession& Session() const { return *m_session; }

  private:
    std::shared_ptr<PrintSupportExtensionSession> m_session;
};

// One activation of a background task: its trigger, its deferral and its
// cancellation, which the host raises when it gives the task up.
class BackgroundTaskInstance
{
  public:
    explicit BackgroundTaskInstance(std::shared_ptr<IBackgroundTriggerDetails> triggerDetails)
        : m_triggerDetails(std::move(triggerDetails))
    {}
    IBackgroundTriggerDetails* TriggerDetails() const { return m_triggerDetails.get(); }
    std::shared_ptr<Deferral> GetDeferral();
    Event<BackgroundTaskInstance&>& Canceled() { return m_canceled; }
    void Cancel() { m_canceled.Raise(*this); }

  private:
    std::shared_ptr<IBackgroundTriggerDetails> m_triggerDetails;
    std::mutex m_mutex;
    std::shared_ptr<Deferral> m_deferral;
    Event<BackgroundTaskInstance&> m_canceled;
};

// A background task the platform activates.
class IBackgroundTask
{
  public:
    virtual ~IBackgroundTask() = default;
    virtual void Run(BackgroundTaskInstance& taskInstance) = 0;
};

// Whether a member is present on a platform type (the platform of this build
// offers every member its types declare here).
class ApiInformation
{
  public:
    static bool IsPropertyPresent(std::string_view typeName, std::string_view propertyName);
    static bool IsMethodPresent(std::string_view typeName, std::string_view methodName);
};

} // namespace Platform::Hosts

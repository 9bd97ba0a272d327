/*
 * Passes one capabilities-changed event between the host and a background task, and answers which
 * event members a task can look up by name. The event gives out copies of the current documents
 * and holds what the task hands back until the host takes it. The task's Complete on the deferral
 * wakes a host blocked in WaitForCompletion. Deferral, event, session and task instance each have
 * a mutex of their own.
 */
#include "Platform/Hosts/PrintSupportExtension.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Platform::Hosts {

void Deferral::Complete()
{
    {
        // Counting under the mutex keeps a waiter from missing the change between its test and its
        // sleep. The notify follows the unlock, so a woken thread need not block on the mutex
        // again.
        std::lock_guard lock(m_mutex);
        ++m_completions;
    }
    m_completed.notify_all();
}

bool Deferral::IsCompleted() const
{
    std::lock_guard lock(m_mutex);
    return m_completions > 0;
}

int Deferral::CompletionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_completions;
}

bool Deferral::WaitForCompletion(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The count is tested before any sleep, so an earlier Complete returns true at once, and a
    // spurious wakeup goes back to waiting.
    return m_completed.wait_for(lock, timeout, [this] { return m_completions > 0; });
}

PrintSupportPrintDeviceCapabilitiesChangedEventArgs::PrintSupportPrintDeviceCapabilitiesChangedEventArgs(
    Xml::XmlDocument currentPdc, Xml::XmlDocument currentPdr)
    : m_currentPdc(std::move(currentPdc)), m_currentPdr(std::move(currentPdr))
{}

std::shared_ptr<Deferral> PrintSupportPrintDeviceCapabilitiesChangedEventArgs::GetDeferral()
{
    std::lock_guard lock(m_mutex);
    // Made on the first request and not in the constructor, because IsDeferralTaken reads a
    // non-null pointer as the sign that one was asked for.
    if (!m_deferral) {
        m_deferral = std::make_shared<Deferral>();
    }
    return m_deferral;
}

bool PrintSupportPrintDeviceCapabilitiesChangedEventArgs::IsDeferralTaken() const
{
    std::lock_guard lock(m_mutex);
    return m_deferral != nullptr;
}

Xml::XmlDocument
PrintSupportPrintDeviceCapabilitiesChangedEventArgs::GetCurrentPrintDeviceCapabilities() const
{
    std::lock_guard lock(m_mutex);
    return m_currentPdc.Clone();
}

void PrintSupportPrintDeviceCapabilitiesChangedEventArgs::UpdatePrintDeviceCapabilities(
    const Xml::XmlDocument& pdc)
{
    std::lock_guard lock(m_mutex);
    m_updatedPdc = pdc;
}

Xml::XmlDocument PrintSupportPrintDeviceCapabilitiesChangedEventArgs::GetCurrentPrintDeviceResources() const
{
    std::lock_guard lock(m_mutex);
    return m_currentPdr.Clone();
}

void PrintSupportPrintDeviceCapabilitiesChangedEventArgs::UpdatePrintDeviceResources(
    const Xml::XmlDocument& pdr)
{
    std::lock_guard lock(m_mutex);
    m_updatedPdr = pdr;
}

PrintSupportMxdcImageQualityConfiguration&
PrintSupportPrintDeviceCapabilitiesChangedEventArgs::MxdcImageQualityConfiguration()
{
    return m_imageQualities;
}

std::optional<Xml::XmlDocument>
PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TakeUpdatedPrintDeviceCapabilities()
{
    std::lock_guard lock(m_mutex);
    // The exchange leaves the member empty. A plain move would leave the optional engaged with a
    // moved-from document, which a second call would then return.
    return std::exchange(m_updatedPdc, std::nullopt);
}

std::optional<Xml::XmlDocument>
PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TakeUpdatedPrintDeviceResources()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_updatedPdr, std::nullopt);
}

PrintSupportMxdcImageQualityConfiguration
PrintSupportPrintDeviceCapabilitiesChangedEventArgs::ImageQualities() const
{
    std::lock_guard lock(m_mutex);
    return m_imageQualities;
}

PrintSupportExtensionSession::PrintSupportExtensionSession(Ipp::IppPrintDevice printer)
    : m_printer(std::move(printer))
{}

void PrintSupportExtensionSession::Start()
{
    std::lock_guard lock(m_mutex);
    // There is no way back to false. PrintDeviceCapabilitiesChanged returns the event whatever
    // this flag says, so a raiser has to ask IsStarted itself.
    m_started = true;
}

bool PrintSupportExtensionSession::IsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

std::shared_ptr<Deferral> BackgroundTaskInstance::GetDeferral()
{
    std::lock_guard lock(m_mutex);
    if (!m_deferral) {
        m_deferral = std::make_shared<Deferral>();
    }
    return m_deferral;
}

namespace {

struct TypeMember
{
    std::string_view TypeName;
    std::string_view MemberName;
};

constexpr TypeMember kProperties[] = {
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "MxdcImageQualityConfiguration"},
};

// Kept by hand beside the class: a method missing from this table is reported as absent even if
// the class declares it. Properties have their own table, so asking IsMethodPresent for
// "MxdcImageQualityConfiguration" gives false.
constexpr TypeMember kMethods[] = {
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "GetDeferral"},
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "GetCurrentPrintDeviceCapabilities"},
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "UpdatePrintDeviceCapabilities"},
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "GetCurrentPrintDeviceResources"},
    {PrintSupportPrintDeviceCapabilitiesChangedEventArgs::TypeName, "UpdatePrintDeviceResources"},
};

template <std::size_t N>
bool Contains(const TypeMember (&table)[N], std::string_view typeName, std::string_view memberName)
{
    return std::any_of(std::begin(table), std::end(table), [&](const TypeMember& row) {
        // Both names must match exactly, including case and the full namespace in the type name.
        return row.TypeName == typeName && row.MemberName == memberName;
    });
}

} // namespace

bool ApiInformation::IsPropertyPresent(std::string_view typeName, std::string_view propertyName)
{
    return Contains(kProperties, typeName, propertyName);
}

bool ApiInformation::IsMethodPresent(std::string_view typeName, std::string_view methodName)
{
    return Contains(kMethods, typeName, methodName);
}

} // namespace Platform::Hosts

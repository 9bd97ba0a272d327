/*
 * Asks the support server about one printer model and reduces the answer to yes or no. IsSupported
 * makes the query, repeats it once when the failure might pass, and hands a readable answer to
 * IsNuvaPassServiceSupported. That method looks up the subscription's entry, fetches its two icons
 * in turn through GetIconData and then tests the remaining fields. A missing piece at any of these
 * steps ends in false.
 */
#include "Lumetra/Models/WebServices/NuvapassJudgeService.h"

#include <algorithm>
#include <iostream>

#include "Lumetra/Models/WebServices/HttpService.h"
#include "Lumetra/Models/WebServices/Region.h"

namespace Lumetra {

namespace {

// Folds ASCII letters only, independent of the locale: "us" equals "US", while other bytes must
// match exactly. The size test comes first because std::equal would read past the end of a shorter
// b.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

// A missing or broken cloud configuration does not mend itself in 2 s.
bool IsConfigurationFailure(const std::exception_ptr& exception)
{
    // std::rethrow_exception needs a non-null pointer, and rethrowing is how the stored type can
    // be told.
    if (!exception) {
        return false;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const CloudConfigurationException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool HasMembers(const std::optional<TextMap>& map)
{
    return map && !map->empty();
}

bool IsFilled(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

// The value of the first member of the map under the key; empty when there is none.
std::string AddressIn(const std::optional<TextMap>& map, std::string_view key)
{
    if (!map) {
        return {};
    }
    const auto found = map->find(std::string(key));
    return found == map->end() ? std::string() : found->second;
}

void Report(std::string_view line)
{
    std::clog << line << '\n';
}

} // namespace

// The scheduler is kept by reference and must outlive this object.
NuvapassJudgeService::NuvapassJudgeService(Config config, std::string modelName, std::string country,
                                           std::string language, Base::IScheduler& scheduler)
    : VnyConfig(config), ModelName(std::move(modelName)), Country(std::move(country)),
      Language(std::move(language)),
      europeanRegions(Region::EuropeanArea.begin(), Region::EuropeanArea.end()), m_scheduler(scheduler)
{}

bool NuvapassJudgeService::IsUnitedStates() const
{
    return EqualsIgnoringCase(Country, Region::US);
}

bool NuvapassJudgeService::IsEuropeanArea() const
{
    return !Country.empty() &&
           std::any_of(europeanRegions.begin(), europeanRegions.end(),
                       [&](const std::string& code) { return EqualsIgnoringCase(Country, code); });
}

Base::Task<bool> NuvapassJudgeService::IsSupported()
{
    CorvathSupportServerService service(VnyConfig, m_scheduler);
    // Escaped once, since a second pass would turn "%20" into "%2520". Country and language are
    // passed on unescaped at this point.
    const std::string model = EscapeDataString(ModelName);
    auto query = GetServiceCapabilityResponse(service, model, Country, Language);
    ServiceResult<ServiceCapabilityResponse> result = co_await std::move(query);
    // NotSupported means that the server did answer, so that query is not repeated.
    if (result.ResultCode == ResultCode::ConnectionFailed && !IsConfigurationFailure(result.Exception)) {
        co_await Base::Delay(m_scheduler, RetryDelay);
        // The first call received copies of model, Country and Language, so they are still whole
        // here. The second result replaces the first, whatever it is.
        auto repeat = GetServiceCapabilityResponse(service, model, Country, Language);
        result = co_await std::move(repeat);
    }
    switch (result.ResultCode) {
    case ResultCode::Supported: {
        Report("ResultCode Supported");
        auto judge = IsNuvaPassServiceSupported(m_scheduler, std::move(result));
        co_return co_await std::move(judge);
    }
    case ResultCode::NotSupported:
        Report("ResultCode NotSupported");
        co_return false;
    default:
        Report("ResultCode ConnectionFailed");
        co_return false;
    }
}

Base::Task<ServiceResult<ServiceCapabilityResponse>>
NuvapassJudgeService::GetServiceCapabilityResponse(CorvathSupportServerService& service, std::string model,
                                                   std::string country, std::string language)
{
    auto query =
        service.GetServiceCapabilityResponseAsync(std::move(model), std::move(country), std::move(language));
    co_return co_await std::move(query);
}

Base::Task<bool>
NuvapassJudgeService::IsNuvaPassServiceSupported(Base::IScheduler& scheduler,
                                                 ServiceResult<ServiceCapabilityResponse> result)
{
    // The tests run left to right, so each level is known to be present before the next one is
    // read through it.
    if (result.ResultCode != ResultCode::Supported || !result.Value || !result.Value->Capabilities ||
        !result.Value->Capabilities->ServiceCapabilities) {
        co_return false;
    }
    // Refers into result, a by-value parameter kept in the coroutine frame, so list, entry and
    // parameters stay valid across both downloads below.
    const auto& list = *result.Value->Capabilities->ServiceCapabilities;
    const auto entry = std::find_if(list.begin(), list.end(), [](const Capability& capability) {
        // The ID must match exactly, case included; with duplicates the first entry counts.
        return capability.ID == NuvaPassService;
    });
    if (entry == list.end() || !entry->Parameters) {
        co_return false;
    }
    const Parameters& parameters = *entry->Parameters;
    // The downloads run one after the other, each with its own limit of 3000 ms, so together they
    // can take about 6 s. Both are tried before the texts are tested; an absent address costs no
    // request.
    auto iconDownload = GetIconData(scheduler, AddressIn(parameters.Icons, ApiName));
    const std::optional<std::vector<std::uint8_t>> icon = co_await std::move(iconDownload);
    auto enrollDownload = GetIconData(scheduler, AddressIn(parameters.Icons_Enroll, ApiName));
    const std::optional<std::vector<std::uint8_t>> enrollIcon = co_await std::move(enrollDownload);
    co_return IsFilled(parameters.DefaultLanguage) && IsFilled(parameters.BenefitPage) &&
        IsFilled(parameters.EnrollPage) && IsFilled(parameters.RedirectPage) && icon && !icon->empty() &&
        enrollIcon && !enrollIcon->empty() && HasMembers(parameters.Captions) &&
        HasMembers(parameters.CaptionsEnroll) && HasMembers(parameters.ServiceDescriptions) &&
        HasMembers(parameters.ServiceDescriptionsEnroll);
}

Base::Task<std::optional<std::vector<std::uint8_t>>>
NuvapassJudgeService::GetIconData(Base::IScheduler& scheduler, std::string address)
{
    if (address.empty()) {
        co_return std::nullopt;
    }
    // A proxy without a credential selects the process's shared proxy handler, so a different
    // proxy given earlier in the process is the one used.
    WebProxy proxy = WebProxy::GetSystemWebProxy();
    proxy.UseDefaultCredentials = true;
    HttpService service(scheduler, GetIconAccessTimeout, proxy, std::nullopt);
    auto download = service.GetStream(std::move(address));
    HttpResult<std::vector<std::uint8_t>> result = co_await std::move(download);
    // Status and exception are dropped here: a 404 and a time-out look the same to the caller.
    co_return std::move(result.Value);
}

// Works on bytes, so one UTF-8 character can give several escapes: "A é" becomes "A%20%C3%A9".
std::string NuvapassJudgeService::EscapeDataString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        // Unsigned, since a negative char would shift to an index outside Hex. 0xC3 splits into 12
        // and 3, written as "C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(Hex[byte >> 4]);
            escaped.push_back(Hex[byte & 0x0F]);
        }
    }
    return escaped;
}

} // namespace Lumetra

/*
 * Runs the capability query as a coroutine in three steps: build the address and fetch the key,
 * await the HTTP exchange, then read the reply on the pool. Each step turns its own failure into a
 * result and logs it, so a caller looks at the result code and the stored exception.
 */
#include "Lumetra/Models/WebServices/CorvathSupportServerService.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/WebServices/HttpService.h"

namespace Lumetra {

namespace {

constexpr std::string_view LogPoint = "CorvathSupportServerService.GetServiceCapabilityResponseAsync";

} // namespace

CorvathSupportServerService::CorvathSupportServerService(Config config, Base::IScheduler& scheduler)
    : _config(config), m_scheduler(scheduler)
{}

// The strings are taken by value so that the coroutine owns them while it is suspended.
// m_scheduler is used again after the exchange, so this object must outlive the task.
Base::Task<ServiceResult<ServiceCapabilityResponse>>
CorvathSupportServerService::GetServiceCapabilityResponseAsync(std::string model, std::string country,
                                                               std::string language)
{
    using Result = ServiceResult<ServiceCapabilityResponse>;
    std::string url;
    std::string clientKey;
    try {
        url = ServiceConfiguration::GetClientUrl(_config) + "/capabilities/v1?model=" + model +
              "&country_spec=" + country + "&language=" + language;
        clientKey = ServiceConfiguration::GetClientKey(_config);
    } catch (const std::exception& error) {
        Base::LogUi(LogPoint, std::string("exception:") + error.what());
        co_return Result(std::nullopt, ResultCode::ConnectionFailed, std::current_exception());
    }

    WebProxy proxy = WebProxy::GetSystemWebProxy();
    proxy.UseDefaultCredentials = true;
    HttpService service(m_scheduler, QueryTimeout, proxy, std::nullopt);
    auto exchange = service.GetResponseContent(url, std::string(ServiceConfiguration::ClientName), clientKey);
    HttpResult<std::string> reply = co_await std::move(exchange);
    // The steps below no longer need the key, so the local copy is zeroed on success and failure
    // alike.
    std::fill(clientKey.begin(), clientKey.end(), '\0');
    if (!reply.Value) {
        // With an exception the exchange itself failed; without one the status code is the reason,
        // and the result carries a null exception.
        if (reply.Exception) {
            Base::LogUi(LogPoint, "exception:" + ExceptionText(reply.Exception));
        } else {
            Base::LogUi(LogPoint, "status " + std::to_string(reply.StatusCode));
        }
        co_return Result(std::nullopt, ResultCode::ConnectionFailed, reply.Exception);
    }

    // The lambda takes over the reply's text and catches reading errors itself, so they come back
    // as a Result.
    auto reading = Base::RunOnPoolAsync(m_scheduler, [text = std::move(*reply.Value)]() -> Result {
        try {
            auto record = ServiceCapabilityResponse::Read(
                text, [](const std::string& path) { Base::LogUi(LogPoint, "ignored: " + path); });
            return Result(std::move(record), ResultCode::Supported, nullptr);
        } catch (const std::exception& error) {
            Base::LogUi(LogPoint, std::string("exception:") + error.what());
            return Result(std::nullopt, ResultCode::NotSupported, std::current_exception());
        }
    });
    co_return co_await std::move(reading);
}

} // namespace Lumetra

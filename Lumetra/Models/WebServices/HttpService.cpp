/*
 * Turns each request into one blocking exchange on the scheduler's pool and hands the outcome back
 * as a record. CreateHttpClient picks a handler from process-wide state under a lock and copies it
 * into a new client, so the exchange itself runs without that lock. A 2xx status then gives a
 * value, another status gives neither value nor exception, and a thrown failure gives 503 with the
 * exception. The user-name overload just adds a header and passes the request on.
 */
#include "Lumetra/Models/WebServices/HttpService.h"

#include <openssl/evp.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "Lumetra/Models/WebServices/HttpClient.h"
#include "Platform/Text/TextEncoding.h"

namespace Lumetra {

namespace {

// The handlers every service object of the process shares. The platform's
// handlers are made once and never released; here they are settings that each
// new client copies. One lock guards them, since requests may start on any thread.
struct SharedHandlers
{
    std::mutex mutex;
    HttpClientHandler handlerWithProxy;
    HttpClientHandler handlerWithoutProxy;
    bool isHandlerWithProxyUsed = false;
    // One handler per account. The key keeps user name, password and domain
    // apart, so that "ab" + "c" and "a" + "bc" are two accounts.
    std::map<std::tuple<std::string, std::string, std::string>, HttpClientHandler> handlerDic;
};

SharedHandlers& Shared()
{
    static SharedHandlers shared;
    return shared;
}

bool IsSuccess(int32_t status)
{
    return status >= 200 && status <= 299;
}

} // namespace

HttpService::HttpService(Base::IScheduler& scheduler, double timeout, std::optional<WebProxy> proxy,
                         std::optional<NetworkCredential> credential)
    : m_scheduler(scheduler), timeout(timeout), proxy(std::move(proxy)), credential(std::move(credential))
{}

HttpClient HttpService::CreateHttpClient()
{
    SharedHandlers& shared = Shared();
    HttpClientHandler chosen;
    {
        std::lock_guard lock(shared.mutex);
        if (proxy && !shared.isHandlerWithProxyUsed) {
            // The first proxy given in the process stays on the shared handler.
            shared.handlerWithProxy.Proxy = *proxy;
            shared.isHandlerWithProxyUsed = true;
        }
        // With proxy A given first and proxy B later in the same process, the second service also
        // gets A here.
        chosen = proxy ? shared.handlerWithProxy : shared.handlerWithoutProxy;
        // An account takes precedence over the choice above: its handler is built without a Proxy
        // setting, even when this object has a proxy.
        if (credential) {
            const auto key = std::make_tuple(credential->UserName, credential->Password, credential->Domain);
            auto found = shared.handlerDic.find(key);
            if (found == shared.handlerDic.end()) {
                found = shared.handlerDic.emplace(key, HttpClientHandler{std::nullopt, *credential}).first;
            }
            chosen = found->second;
        }
    }
    // A timeout of 3000 becomes 3000 ms; 0 or -1 becomes 100000 ms. The handler is this call's own
    // copy by now, so it can be moved after the lock is released.
    const double limit = timeout > 0 ? timeout : DefaultTimeout;
    return HttpClient(std::move(chosen), std::chrono::milliseconds(static_cast<long long>(limit)));
}

Base::Task<HttpResult<std::vector<std::uint8_t>>> HttpService::GetStream(std::string url)
{
    using Result = HttpResult<std::vector<std::uint8_t>>;
    // The client is made before the work goes to the pool, and the lambda owns both it and the
    // request, so the exchange does not touch this object.
    auto exchange = Base::RunOnPoolAsync(
        m_scheduler,
        [client = CreateHttpClient(), request = HttpRequestMessage{"GET", std::move(url)}]() -> Result {
            try {
                HttpResponse response = client.Send(request);
                if (!IsSuccess(response.StatusCode)) {
                    // The null exception tells a server's own 503 from the 503 set below for a
                    // request that failed.
                    return Result(std::nullopt, response.StatusCode, nullptr);
                }
                std::vector<std::uint8_t> bytes(response.Body.begin(), response.Body.end());
                return Result(std::move(bytes), response.StatusCode, nullptr);
            } catch (...) {
                return Result(std::nullopt, 503, std::current_exception());
            }
        });
    co_return co_await std::move(exchange);
}

Base::Task<HttpResult<std::string>> HttpService::GetResponseContent(std::string url, std::string userName,
                                                                    std::string password)
{
    HttpRequestMessage request{"GET", std::move(url)};
    if (!userName.empty() && !password.empty()) {
        request.Headers.emplace_back("Authorization", "Basic " + BasicParameter(userName, password));
    }
    auto exchange = GetResponseContent(std::move(request));
    co_return co_await std::move(exchange);
}

Base::Task<HttpResult<std::string>> HttpService::GetResponseContent(HttpRequestMessage request)
{
    using Result = HttpResult<std::string>;
    auto exchange = Base::RunOnPoolAsync(
        m_scheduler, [client = CreateHttpClient(), request = std::move(request)]() -> Result {
            try {
                HttpResponse response = client.Send(request);
                if (!IsSuccess(response.StatusCode)) {
                    return Result(std::nullopt, response.StatusCode, nullptr);
                }
                // Decoding throws for a character set it does not know; the catch below then
                // reports 503 although the server answered with, say, 200.
                return Result(DecodeResponseText(response), response.StatusCode, nullptr);
            } catch (...) {
                return Result(std::nullopt, 503, std::current_exception());
            }
        });
    co_return co_await std::move(exchange);
}

std::string HttpService::BasicParameter(const std::string& userName, const std::string& password)
{
    // ASCII bytes: every UTF-16 unit outside ASCII becomes "?".
    std::string ascii;
    // Units are replaced, not characters: "é" gives one "?", a character beyond U+FFFF gives two.
    for (const char16_t unit : Platform::Text::Utf8ToUtf16(userName + ":" + password)) {
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    // Four output characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes. "ab:cd" has 5 bytes: 4 * ((5 + 2) / 3) + 1 = 9, and the call returns
    // 8, which the resize below uses to cut the NUL off.
    std::string encoded(4 * ((ascii.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(ascii.data()), static_cast<int>(ascii.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

void HttpService::ResetSharedHandlers()
{
    SharedHandlers& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.handlerWithProxy = {};
    shared.handlerWithoutProxy = {};
    // Must be cleared together with the handler: left true, the next proxy would not be stored and
    // its client would get none.
    shared.isHandlerWithProxyUsed = false;
    shared.handlerDic.clear();
}

} // namespace Lumetra

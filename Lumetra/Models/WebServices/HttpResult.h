#pragma once

// The result records of the web-service layer. No request and no service call
// throws to its caller: what went wrong travels in the record.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Lumetra {

// The outcome of a service call as every caller sees it.
enum class ResultCode : int32_t
{
    Supported = 0,        // the server answered and the answer was read
    NotSupported = 1,     // the server answered, but the answer is unreadable or lacks what was asked
    ConnectionFailed = 2, // no usable answer: network failure, time-out or a non-success status
};

// A request that ended without a usable response: invalid address, refused
// scheme or header, network or TLS failure, an answer over the size bound.
// The text names the address (without any user information) and the reason.
class HttpRequestException : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The request's time limit passed before the answer was complete.
class HttpTimeoutException : public HttpRequestException
{
  public:
    using HttpRequestException::HttpRequestException;
};

// One HTTP request's result: the status (503 when no response came), the body
// for a success status, the failure that ended the request.
template <class T> struct HttpResult
{
    HttpResult(std::optional<T> value, int32_t statusCode, std::exception_ptr exception)
        : StatusCode(statusCode), Value(std::move(value)), Exception(std::move(exception))
    {}

    int32_t StatusCode = 0;
    std::optional<T> Value;
    std::exception_ptr Exception;
};

// One service call's result.
template <class T> struct ServiceResult
{
    ServiceResult(std::optional<T> value, Lumetra::ResultCode resultCode, std::exception_ptr exception)
        : ResultCode(resultCode), Value(std::move(value)), Exception(std::move(exception))
    {}

    Lumetra::ResultCode ResultCode = Lumetra::ResultCode::ConnectionFailed;
    std::optional<T> Value;
    std::exception_ptr Exception;
};

// The text of a stored exception, for logs and tests; empty for none.
inline std::string ExceptionText(const std::exception_ptr& exception)
{
    if (!exception) {
        return {};
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace Lumetra

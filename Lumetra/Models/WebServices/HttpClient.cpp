/*
 * Sends HTTP requests through libcurl and turns the answers into text. Send checks the request,
 * then runs one Exchange per address and decides between them whether a redirect is followed,
 * whether the method changes and whether credentials still go along; one deadline spans the whole
 * chain. Each exchange has its own libcurl handle, so nothing but Send's local variables passes
 * from one to the next. Refused requests and failed transfers are thrown, while an HTTP error
 * status is an ordinary response. Messages show addresses through RedactedUri.
 */
#include "Lumetra/Models/WebServices/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Text/TextEncoding.h"

namespace Lumetra {

namespace {

using Clock = std::chrono::steady_clock;

// .NET's handler follows this many redirects before it hands back the last one.
constexpr int MaxRedirects = 50;

struct EasyCleanup
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct UrlCleanup
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListCleanup
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl's global set-up must not run in several threads at once; call_once lets the first caller
// do it while the others wait. RedactedUri calls this too, as it can be used before any Send.
void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Where a request goes: its address and the origin (scheme, host, port) that
// decides whether credentials may travel with it.
struct Target
{
    std::string Uri;
    std::string Scheme;
    std::string Host;
    std::string Port;

    bool SameOrigin(const Target& other) const
    {
        return Scheme == other.Scheme && Host == other.Host && Port == other.Port;
    }
};

// A missing part and a failed query both give an empty string. libcurl allocates the value, so it
// is copied and then released with curl_free.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return {};
    }
    std::string text = value;
    curl_free(value);
    return text;
}

// The address as a target; none when it is not an absolute http or https
// address without blanks and control characters.
std::optional<Target> ParseTarget(const std::string& uri, std::string& why)
{
    // The bytes are compared as unsigned; as signed values, those from 0x80 up would be negative
    // and count as control characters.
    if (std::any_of(uri.begin(), uri.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; })) {
        why = "the address holds a blank or a control character";
        return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
    // Without flags libcurl does not guess a scheme, so "host/path" is refused here.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, uri.c_str(), 0) != CURLUE_OK) {
        why = "not a valid absolute address";
        return std::nullopt;
    }
    Target target;
    target.Uri = uri;
    target.Scheme = Lower(UrlPart(url.get(), CURLUPART_SCHEME));
    target.Host = Lower(UrlPart(url.get(), CURLUPART_HOST));
    target.Port = UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (target.Scheme != "http" && target.Scheme != "https") {
        why = "only http and https addresses are taken";
        return std::nullopt;
    }
    if (target.Host.empty()) {
        why = "the address names no host";
        return std::nullopt;
    }
    return target;
}

// A token is a non-empty run of letters, digits and the marks below; a blank or a colon in a
// method or header name is refused.
bool IsToken(std::string_view text)
{
    static constexpr std::string_view Specials = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || Specials.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

[[noreturn]] void Fail(const std::string& method, const std::string& uri, const std::string& reason)
{
    throw HttpRequestException(method + " " + RedactedUri(uri) + ": " + reason);
}

void CheckRequest(const HttpRequestMessage& request)
{
    if (!IsToken(request.Method)) {
        Fail("request", request.RequestUri, "the method is not an HTTP token");
    }
    for (const auto& [name, value] : request.Headers) {
        if (!IsToken(name)) {
            Fail(request.Method, request.RequestUri, "a header name is not an HTTP token");
        }
        // The explicit length 3 brings the NUL into the search set, where a plain literal would
        // end before it. A line break in a value would start a further header line in the request.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            Fail(request.Method, request.RequestUri,
                 "the value of header \"" + name + "\" holds a line break or a NUL");
        }
    }
}

// 304, 305 and 306 are left out, so they reach the caller as ordinary answers.
bool IsRedirect(long status)
{
    return (status >= 300 && status <= 303) || status == 307 || status == 308;
}

// The flag keeps the reason for an aborted transfer, which libcurl itself reports only as a write
// error.
struct Body
{
    std::string Bytes;
    bool TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* context)
{
    auto* body = static_cast<Body*>(context);
    const size_t length = size * count;
    // Checked before appending, so Bytes never grows past the limit; a body of exactly
    // MaxResponseBytes is accepted.
    if (body->Bytes.size() + length > HttpService::MaxResponseBytes) {
        body->TooLarge = true;
        return 0; // ends the transfer
    }
    body->Bytes.append(data, length);
    return length;
}

// RedirectUri stays empty unless the status is a redirect and libcurl knows its destination; Send
// takes empty as the end of the chain.
struct Hop
{
    HttpResponse Response;
    std::string RedirectUri;
};

// One exchange with one address, no redirect followed.
Hop Exchange(const HttpClientHandler& handler, const std::string& method, const std::string& uri,
             const std::vector<std::pair<std::string, std::string>>& headers,
             const std::optional<std::string>& content, bool withCredentials, Clock::time_point deadline,
             std::chrono::milliseconds timeout)
{
    // Each hop gets what is left, not the full timeout: of 6000 ms with 2500 ms spent, the next
    // exchange has 3500 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const std::string timeLimit = "no complete answer within " + std::to_string(timeout.count()) + " ms";
    // Needed before the options below, because libcurl reads a timeout of 0 as no limit. A
    // remainder under one millisecond is cut to 0 and also ends here.
    if (left.count() <= 0) {
        throw HttpTimeoutException(method + " " + RedactedUri(uri) + ": " + timeLimit);
    }
    std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        Fail(method, uri, "cannot create a transfer");
    }
    CURL* easy = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    Body body;
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Send follows redirects itself, since it must apply its own rules on credentials at each hop.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // This sets the lowest version; newer TLS versions can still be negotiated.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; VERIFYPEER alone checks only the
    // chain.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left.count()));
    // This stops answers whose size is announced up front. WriteBody catches those that turn out
    // too long on the way.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpService::MaxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);

    if (handler.Proxy) {
        // An empty address leaves libcurl to the environment's proxy settings.
        if (!handler.Proxy->Address.empty()) {
            curl_easy_setopt(easy, CURLOPT_PROXY, handler.Proxy->Address.c_str());
        }
        if (handler.Proxy->UseDefaultCredentials) {
            // A lone colon means empty name and password, with which a libcurl built on Windows
            // SSPI logs on to the proxy as the current user.
            curl_easy_setopt(easy, CURLOPT_PROXYUSERPWD, ":");
            curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        }
    } else {
        // The empty string turns proxies off. Leaving the option unset would let libcurl take one
        // from the environment variables.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    std::string userName;
    if (withCredentials && handler.Credentials) {
        const NetworkCredential& account = *handler.Credentials;
        userName = account.Domain.empty() ? account.UserName : account.Domain + "\\" + account.UserName;
        curl_easy_setopt(easy, CURLOPT_USERNAME, userName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, account.Password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }

    std::unique_ptr<curl_slist, ListCleanup> list;
    auto append = [&list](const std::string& line) {
        // On failure the old list is unchanged and still owned by the unique_ptr, so it is freed
        // when bad_alloc leaves the function.
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        // An append to a non-empty list returns the same head. Without the release, reset would
        // free the very list it is about to hold.
        list.release();
        list.reset(grown);
    };
    for (const auto& [name, value] : headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (content) {
        // An empty "Expect:" removes the header libcurl may add by itself for larger bodies, and
        // with it the wait for a 100 answer.
        append("Expect:");
    }
    // libcurl keeps only the pointer, so the list has to live until the transfer is over.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.get());

    // HEAD comes first and ignores any content. It needs NOBODY, because with only the method name
    // changed libcurl would wait for a body that does not come.
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (content) {
        // The explicit size lets content with NUL bytes go out whole. POSTFIELDS is not copied by
        // libcurl, so the caller's content must stay unchanged until the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, content->data());
        if (method != "POST") {
            // Only the method's name is replaced: a PUT travels the way a POST does, with the same
            // body handling.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    } else if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    const CURLcode result = curl_easy_perform(easy);
    // Comes before the general check, as the write that WriteBody ended also gives an error code
    // and would be reported without its real reason.
    if (body.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Fail(method, uri,
             "the answer is larger than " + std::to_string(HttpService::MaxResponseBytes) + " bytes");
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        throw HttpTimeoutException(method + " " + RedactedUri(uri) + ": " + timeLimit);
    }
    if (result != CURLE_OK) {
        // The error buffer can stay empty, and then the general text for the code is used.
        Fail(method, uri, error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result)));
    }
    Hop hop;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    hop.Response.StatusCode = static_cast<int32_t>(status);
    hop.Response.Body = std::move(body.Bytes);
    char* contentType = nullptr;
    // The string belongs to the handle and goes away with it, so it is copied into the response;
    // the same holds for the redirect address below.
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
        hop.Response.ContentType = contentType;
    }
    char* location = nullptr;
    if (IsRedirect(status) && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
        hop.RedirectUri = location;
    }
    return hop;
}

bool IsAuthorization(const std::pair<std::string, std::string>& header)
{
    return Lower(header.first) == "authorization";
}

// The character set a Content-Type declares, in lower case; empty for none.
std::string DeclaredCharset(std::string_view contentType)
{
    // For 'text/html; charset="UTF-8"' the search stops after the semicolon, skips the blank,
    // takes what follows "charset=" and strips the quotes, which leaves "utf-8".
    const std::string lower = Lower(contentType);
    std::size_t at = 0;
    while ((at = lower.find(';', at)) != std::string::npos) {
        ++at;
        std::size_t start = lower.find_first_not_of(" \t", at);
        if (start == std::string::npos) {
            break;
        }
        if (lower.compare(start, 8, "charset=") == 0) {
            std::string value = lower.substr(start + 8);
            value = value.substr(0, value.find(';'));
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
                value.pop_back();
            }
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The bytes 41 00 give the unit 0x0041, "A", in little-endian order and 0x4100 in big-endian
// order.
std::string Utf16Text(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    // An odd last byte is half a unit and becomes the replacement character: three bytes give one
    // unit from the loop and U+FFFD.
    if (bytes.size() % 2 != 0) {
        units.push_back(u'\uFFFD');
    }
    return Platform::Text::Utf16ToUtf8(units);
}

} // namespace

HttpClient::HttpClient(HttpClientHandler handler, std::chrono::milliseconds timeout)
    : m_handler(std::move(handler)), m_timeout(timeout)
{}

HttpResponse HttpClient::Send(const HttpRequestMessage& request) const
{
    InitialiseCurl();
    CheckRequest(request);
    // Set once, ahead of the loop, so a long chain of redirects cannot stretch the timeout.
    const auto deadline = Clock::now() + m_timeout;
    std::string why;
    std::optional<Target> target = ParseTarget(request.RequestUri, why);
    if (!target) {
        Fail(request.Method, request.RequestUri, why);
    }
    // The first address is kept for the whole chain; later hops are compared with it and not with
    // the hop before.
    const Target origin = *target;
    std::string method = request.Method;
    std::optional<std::string> content = request.Content;
    std::vector<std::pair<std::string, std::string>> headers = request.Headers;
    bool atOrigin = true;
    for (int redirects = 0;; ++redirects) {
        Hop hop = Exchange(m_handler, method, target->Uri, headers, content, atOrigin, deadline, m_timeout);
        // The count starts at 0, so there are at most 51 exchanges: the first one and 50
        // redirects.
        if (hop.RedirectUri.empty() || redirects == MaxRedirects) {
            return std::move(hop.Response);
        }
        std::optional<Target> next = ParseTarget(hop.RedirectUri, why);
        // A redirect to another scheme, or from https down to http, is handed
        // back as it is.
        if (!next || (target->Scheme == "https" && next->Scheme == "http")) {
            return std::move(hop.Response);
        }
        const int32_t status = hop.Response.StatusCode;
        // A POST answered with 302 goes on as a GET without its content, while 307 and 308 keep
        // both. A PUT changes only on 303, and HEAD stays HEAD.
        if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
            method = "GET";
            content.reset();
        }
        if (atOrigin && !next->SameOrigin(origin)) {
            // Leaving the origin: no account and no Authorization header goes
            // to another server, not even when a later redirect comes back.
            atOrigin = false;
            headers.erase(std::remove_if(headers.begin(), headers.end(), IsAuthorization), headers.end());
        }
        target = std::move(next);
    }
}

std::string DecodeResponseText(const HttpResponse& response)
{
    const std::string_view bytes = response.Body;
    // A byte order mark outranks the declared character set, so it is looked for first.
    if (StartsWith(bytes, "\xEF\xBB\xBF") || StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        return Platform::Text::DecodeTextFile(bytes);
    }
    const std::string charset = DeclaredCharset(response.ContentType);
    if (charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" ||
        charset == "ascii") {
        return Platform::Text::DecodeTextFile(bytes);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1") {
        std::u16string units(bytes.size(), u'\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A Latin-1 byte is its own code point: 0xE9 becomes U+00E9. Without the unsigned step
            // a signed char would widen to 0xFFE9.
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
        }
        return Platform::Text::Utf16ToUtf8(units);
    }
    if (charset == "utf-16" || charset == "utf-16le") {
        return Utf16Text(bytes, false);
    }
    if (charset == "utf-16be") {
        return Utf16Text(bytes, true);
    }
    // An unknown character set is an error, not a guess, so the caller must expect a throw even
    // after a successful exchange.
    throw HttpRequestException("the answer's character set \"" + charset + "\" is not known");
}

std::string RedactedUri(const std::string& uri)
{
    InitialiseCurl();
    std::string redacted;
    std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
    if (url && curl_url_set(url.get(), CURLUPART_URL, uri.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
        curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
        redacted = UrlPart(url.get(), CURLUPART_URL);
    } else if (uri.find('@') == std::string::npos) {
        redacted = uri;
    } else {
        redacted = "(an address with user information)";
    }
    // A message is one line: control characters of a hostile address become "?".
    std::replace_if(
        redacted.begin(), redacted.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '?');
    return redacted;
}

} // namespace Lumetra

/*
 * Runs HTTP calls against servers on the loopback address and compares both the result the caller
 * gets and the requests the server recorded. A test sets up a server whose handler picks the reply
 * by the request's target, builds a service on the fixture's scheduler, and lets Text() or Bytes()
 * start a call and bring it to its end. An answer from the server keeps its own status, while a
 * call that fails gives status 503, no value and a stored exception. The TLS tests use an openssl
 * child process in place of the in-process server.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/WebServices/HttpClient.h"
#include "Lumetra/Models/WebServices/HttpService.h"
#include "Lumetra/Models/WebServices/LoopbackHttpServer.h"
#include "Lumetra/Models/WebServices/WebServiceTestSupport.h"
#include "common/TestEnvironment.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that openssl runs
// with the environment of the test.
extern char** environ;

namespace Lumetra {
namespace {

using namespace std::chrono_literals;
using Testing::CloudSettingsTest;
using Testing::Finish;
using Testing::LoopbackHttpServer;
using Testing::Reply;
using Testing::SeenRequest;

// An exception_ptr can only be examined by throwing it again. Classes derived from E match too.
// The pointer must not be null, since rethrowing a null one is undefined.
template <class E> bool Holds(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The services and Finish() use the same scheduler, so a call started here moves on when Finish()
// drives it.
class HttpServiceTest : public CloudSettingsTest
{
  protected:
    HttpResult<std::string> Text(HttpService& service, const std::string& url, const std::string& user = {},
                                 const std::string& password = {})
    {
        auto task = service.GetResponseContent(url, user, password);
        return Finish(scheduler, task);
    }
    // Takes the request by value and moves it on, so a caller with a const request passes a copy
    // and can go on using its own.
    HttpResult<std::string> Text(HttpService& service, HttpRequestMessage request)
    {
        auto task = service.GetResponseContent(std::move(request));
        return Finish(scheduler, task);
    }
    // Gives the body as raw bytes, for content that must not pass through the decoding of text.
    HttpResult<std::vector<std::uint8_t>> Bytes(HttpService& service, const std::string& url)
    {
        auto task = service.GetStream(url);
        return Finish(scheduler, task);
    }
    // A service without proxy and without account. The time limit is in milliseconds, and five
    // seconds are ample for a loopback server.
    HttpService Plain(double timeout = 5000)
    {
        return HttpService(scheduler, timeout, std::nullopt, std::nullopt);
    }
};

TEST_F(HttpServiceTest, BasicAuthorizationIsSentOnlyWithBothUserNameAndPassword)
{
    struct Case
    {
        const char* user;
        const char* password;
        const char* header; // empty: no Authorization header
    };
    // The expected value is the Base64 form of user name, colon and password. For "user" and
    // "pa:ss" that is "user:pa:ss", in which the first colon is the one that separates the two.
    const Case cases[] = {
        {"tavico", "k3y", "Basic dGF2aWNvOmszeQ=="},
        {"user", "pa:ss", "Basic dXNlcjpwYTpzcw=="}, // the colon of the password travels unchanged
        {"us\xC3\xA9r", "pw", "Basic dXM/cjpwdw=="}, // ASCII bytes: "é" becomes "?"
        {"", "pw", ""},
        {"user", "", ""},
    };
    LoopbackHttpServer server([](const SeenRequest&) { return Reply{200, {}, "ok"}; });
    HttpService service = Plain();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + ":" + c.password);
        const auto result = Text(service, server.Url("/q"), c.user, c.password);
        EXPECT_EQ(result.StatusCode, 200);
        const SeenRequest seen = server.Requests().back();
        // Header() gives an empty text for a header that is missing, so only HasHeader() proves
        // that none was sent.
        EXPECT_EQ(seen.HasHeader("Authorization"), *c.header != '\0');
        EXPECT_EQ(seen.Header("Authorization"), c.header);
    }
}

// Three outcomes are told apart: a value with status 200, an answered 404 with neither value nor
// exception, and a failed connection with status 503 and an exception.
TEST_F(HttpServiceTest, StatusesValuesAndFailuresBecomeResults)
{
    LoopbackHttpServer server([](const SeenRequest& request) {
        if (request.Target == "/missing") {
            return Reply{404, {}, "no such page"};
        }
        // The length 6 is given because the body contains a NUL; without it the string would end
        // after four bytes.
        return Reply{200, {{"Content-Type", "application/octet-stream"}}, std::string("\x89PNG\0\x01", 6)};
    });
    HttpService service = Plain();

    const auto ok = Bytes(service, server.Url("/icon.png"));
    EXPECT_EQ(ok.StatusCode, 200);
    ASSERT_TRUE(ok.Value);
    EXPECT_EQ(*ok.Value, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_FALSE(ok.Exception);

    const auto missing = Text(service, server.Url("/missing"));
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_FALSE(missing.Value);
    EXPECT_FALSE(missing.Exception);

    // The server lives only inside the block. Once it is gone nothing listens on its port, so the
    // next call is refused at once and needs no time limit to end.
    int closedPort = 0;
    {
        LoopbackHttpServer gone([](const SeenRequest&) { return Reply{}; });
        closedPort = gone.Port();
    }
    const auto refused = Bytes(service, "http://127.0.0.1:" + std::to_string(closedPort) + "/icon.png");
    EXPECT_EQ(refused.StatusCode, 503);
    EXPECT_FALSE(refused.Value);
    ASSERT_TRUE(refused.Exception);
    EXPECT_TRUE(Holds<HttpRequestException>(refused.Exception));
    // The message must name the host that could not be reached.
    EXPECT_NE(ExceptionText(refused.Exception).find("127.0.0.1"), std::string::npos);
}

TEST_F(HttpServiceTest, RequestsOutsideHttpOrWithInjectedLinesAreNotSent)
{
    LoopbackHttpServer server([](const SeenRequest&) { return Reply{200, {}, "ok"}; });
    struct Case
    {
        const char* name;
        HttpRequestMessage request;
    };
    // Each case breaks one rule: the scheme, the characters of the address, of a header name or
    // value, or of the method, or the need for an absolute address. The value with a NUL is built
    // with its length, or it would be cut to a harmless "M1".
    const std::vector<Case> cases = {
        {"file scheme", {"GET", "file:///etc/passwd"}},
        {"ftp scheme", {"GET", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/"}},
        {"blank in the address", {"GET", server.Url("/a b")}},
        {"line break in the address", {"GET", server.Url("/a\r\nX-Injected: 1")}},
        {"line break in a value", {"GET", server.Url("/"), {{"X-Model", "M1\r\nX-Injected: 1"}}}},
        {"NUL in a value", {"GET", server.Url("/"), {{"X-Model", std::string("M1\0X", 4)}}}},
        {"blank in a header name", {"GET", server.Url("/"), {{"X Model", "M1"}}}},
        {"method with a blank", {"GET /x HTTP/1.1\r\nX:", server.Url("/")}},
        {"relative address", {"GET", "/capabilities/v1"}},
    };
    HttpService service = Plain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Text(service, c.request);
        EXPECT_EQ(result.StatusCode, 503);
        EXPECT_FALSE(result.Value);
        EXPECT_TRUE(Holds<HttpRequestException>(result.Exception));
    }
    // Status 503 alone would not show that nothing went out, so the server's own record has to be
    // empty.
    EXPECT_TRUE(server.Requests().empty());
}

// The bound is inclusive: a body of exactly 16777216 bytes is delivered, and one byte more makes
// the call fail without a partial value.
TEST_F(HttpServiceTest, AnswersLargerThanTheBoundFail)
{
    const std::string largest(HttpService::MaxResponseBytes, 'a');
    const std::string tooLarge(HttpService::MaxResponseBytes + 1, 'a');
    LoopbackHttpServer server([&](const SeenRequest& request) {
        Reply reply{200, {}, request.Target == "/largest" ? largest : tooLarge};
        // With a declared length the excess can be known before the body is read; without one it
        // shows only while reading. Both ways must end in the same error.
        reply.NoContentLength = request.Target == "/undeclared";
        return reply;
    });
    // Bodies of 16 MiB get a longer limit than usual, so that a slow machine does not turn the
    // size error into a time-out.
    HttpService service = Plain(30000);
    for (const char* path : {"/declared", "/undeclared"}) {
        SCOPED_TRACE(path);
        const auto result = Bytes(service, server.Url(path));
        EXPECT_EQ(result.StatusCode, 503);
        EXPECT_FALSE(result.Value);
        EXPECT_NE(ExceptionText(result.Exception).find("larger than 16777216 bytes"), std::string::npos)
            << ExceptionText(result.Exception);
    }
    const auto largestResult = Bytes(service, server.Url("/largest"));
    ASSERT_TRUE(largestResult.Value);
    EXPECT_EQ(largestResult.Value->size(), HttpService::MaxResponseBytes);
}

TEST_F(HttpServiceTest, TheTimeOutEndsSlowAndDribblingServers)
{
    LoopbackHttpServer server([](const SeenRequest& request) {
        Reply reply{200, {}, "late"};
        // The pauses of 50 ms stay below the limit of 300 ms, so a limit on silence alone would
        // never end the trickling answer; the limit has to cover the whole call. The other target
        // stays silent for ten seconds.
        reply.Delay = request.Target == "/trickle" ? 50ms : 10s;
        reply.Trickle = request.Target == "/trickle";
        return reply;
    });
    HttpService service = Plain(300);
    for (const char* path : {"/silent", "/trickle"}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        const auto result = Text(service, server.Url(path));
        // Five seconds is half the delay of the silent server, which proves that the call did not
        // wait for its reply, and still leaves room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(result.StatusCode, 503);
        EXPECT_FALSE(result.Value);
        // A refused connection gives 503 as well, so the type of the exception is what shows a
        // time-out.
        EXPECT_TRUE(Holds<HttpTimeoutException>(result.Exception)) << ExceptionText(result.Exception);
    }
}

// Zero means neither "no limit" nor "at once": the client keeps its 100 seconds. Only a positive
// number replaces them.
TEST_F(HttpServiceTest, ATimeOutOfZeroOrLessKeepsTheDefault)
{
    EXPECT_EQ(Plain(0).CreateHttpClient().Timeout(), 100000ms);
    EXPECT_EQ(Plain(-5).CreateHttpClient().Timeout(), 100000ms);
    EXPECT_EQ(Plain(6000).CreateHttpClient().Timeout(), 6000ms);
}

TEST_F(HttpServiceTest, CredentialsAndAuthorizationStayWithTheOriginOfTheRequest)
{
    LoopbackHttpServer other([](const SeenRequest& request) {
        if (request.Target == "/challenge") {
            return Reply{401, {{"WWW-Authenticate", "Basic realm=\"other\""}}, "who?"};
        }
        return Reply{200, {}, "other server"};
    });
    // The handler refers to the other server, which is declared first and therefore outlives this
    // one.
    LoopbackHttpServer origin([&](const SeenRequest& request) {
        if (request.Target == "/same") {
            return Reply{302, {{"Location", "/final"}}};
        }
        if (request.Target == "/away") {
            return Reply{302, {{"Location", other.Url("/landing")}}};
        }
        // The first request comes without credentials and is challenged. The repeated one carries
        // them and is sent on to the other server, which makes a challenge of its own.
        if (request.Target == "/account-away") {
            if (!request.HasHeader("Authorization")) {
                return Reply{401, {{"WWW-Authenticate", "Basic realm=\"origin\""}}};
            }
            return Reply{307, {{"Location", other.Url("/challenge")}}};
        }
        return Reply{200, {}, "origin server"};
    });
    HttpService plain = Plain();

    // The relative location stays on the same origin, so the header is sent again with the second
    // request.
    const auto same = Text(plain, origin.Url("/same"), "tavico", "k3y");
    EXPECT_EQ(same.Value, "origin server");
    EXPECT_EQ(origin.Requests().back().Target, "/final");
    EXPECT_EQ(origin.Requests().back().Header("Authorization"), "Basic dGF2aWNvOmszeQ==");

    const auto away = Text(plain, origin.Url("/away"), "tavico", "k3y");
    EXPECT_EQ(away.Value, "other server");
    // Exactly one request has arrived so far, the redirected one, so index 0 below is the right
    // one to look at.
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_FALSE(other.Requests()[0].HasHeader("Authorization"));

    HttpService withAccount(scheduler, 5000, std::nullopt, NetworkCredential{"user", "secret", ""});
    // The other server's challenge must stay unanswered, so its 401 is the final result, although
    // the account did answer the challenge of the origin.
    const auto challenged = Text(withAccount, origin.Url("/account-away"));
    EXPECT_EQ(challenged.StatusCode, 401);
    EXPECT_EQ(origin.Requests().back().Header("Authorization"),
              "Basic " + HttpService::BasicParameter("user", "secret"));
    const auto seenElsewhere = other.Requests();
    // One request is left from the redirect before and at least one is the challenge. The count is
    // open upwards because only the missing header matters, not how often the client asks.
    ASSERT_GE(seenElsewhere.size(), 2u);
    for (const SeenRequest& request : seenElsewhere) {
        EXPECT_FALSE(request.HasHeader("Authorization")) << request.Target;
    }
}

TEST_F(HttpServiceTest, EachAccountAnswersTheChallengeWithItsOwnCredentials)
{
    LoopbackHttpServer server([](const SeenRequest& request) {
        if (!request.HasHeader("Authorization")) {
            return Reply{401, {{"WWW-Authenticate", "Basic realm=\"accounts\""}}};
        }
        // The header is echoed as the body, so the result itself shows which credentials were
        // used.
        return Reply{200, {}, request.Header("Authorization")};
    });
    struct Case
    {
        NetworkCredential account;
        const char* header;
    };
    // Pairs whose parts run together into the same text must stay apart.
    const Case cases[] = {
        {{"ab", "c", ""}, "Basic YWI6Yw=="},  {{"a", "bc", ""}, "Basic YTpiYw=="},
        {{"u", "p", "D1"}, "Basic RDFcdTpw"}, {{"u", "p", "D2"}, "Basic RDJcdTpw"},
        {{"ab", "c", ""}, "Basic YWI6Yw=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Each case has its own service, so accounts could only be mixed up through something the
        // services share.
        HttpService service(scheduler, 5000, std::nullopt, c.account);
        const auto result = Text(service, server.Url("/me"));
        EXPECT_EQ(result.Value, c.header);
    }
}

// The second service is given a different proxy, yet its request goes through the first one. A
// change of proxy therefore does not take effect within a running process.
TEST_F(HttpServiceTest, TheFirstProxyGivenInTheProcessStaysOnTheSharedHandler)
{
    LoopbackHttpServer first([](const SeenRequest&) { return Reply{200, {}, "through the first"}; });
    LoopbackHttpServer second([](const SeenRequest&) { return Reply{200, {}, "through the second"}; });
    HttpService one(scheduler, 5000, WebProxy{first.Base(), false}, std::nullopt);
    HttpService two(scheduler, 5000, WebProxy{second.Base(), false}, std::nullopt);

    // No server of the test has this host name, so the answer can only come from a proxy.
    EXPECT_EQ(Text(one, "http://capabilities.example.test/v1").Value, "through the first");
    EXPECT_EQ(Text(two, "http://capabilities.example.test/v1").Value, "through the first");
    ASSERT_EQ(first.Requests().size(), 2u);
    // A proxy receives the full address as the target and not just the path, because it has to
    // know where to send the request.
    EXPECT_EQ(first.Requests()[1].Target, "http://capabilities.example.test/v1");
    EXPECT_TRUE(second.Requests().empty());
}

TEST_F(HttpServiceTest, TextIsDecodedByTheDeclaredCharacterSet)
{
    struct Case
    {
        const char* contentType;
        std::string body;
        std::optional<std::string> text; // none: the reading fails
    };
    // A byte order mark is dropped from the text. An unknown character set makes the call fail
    // with 503 even though the server answered 200.
    const std::vector<Case> cases = {
        {"application/json", "{\"a\":\"\xC3\xA9\"}", "{\"a\":\"\xC3\xA9\"}"},
        {"application/json; charset=utf-8", "\xEF\xBB\xBF{}", "{}"},
        {"text/plain; charset=\"ISO-8859-1\"", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"text/plain; charset=utf-16le", std::string("h\0i\0", 4), "hi"},
        {"text/plain; charset=x-unknown", "abc", std::nullopt},
    };
    // The handler deals out the cases in turn, so the loop must cause exactly one request for each
    // case, in the same order.
    std::size_t next = 0;
    LoopbackHttpServer server([&](const SeenRequest&) {
        const Case& c = cases[next++];
        return Reply{200, {{"Content-Type", c.contentType}}, c.body};
    });
    HttpService service = Plain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        const auto result = Text(service, server.Url("/text"));
        // Both sides are optional, so a case without text matches only a result without a value.
        EXPECT_EQ(result.Value, c.text);
        EXPECT_EQ(result.StatusCode, c.text ? 200 : 503);
    }
}

// openssl s_server with a self-signed certificate on a free loopback port.
class SelfSignedTlsServer
{
  public:
    // `options` are added to the server's command line (such as the TLS versions it speaks).
    explicit SelfSignedTlsServer(const std::filesystem::path& folder, std::vector<const char*> options = {})
    {
        // The argument lists hold plain pointers into these two strings, which must therefore live
        // until both runs have started.
        const std::string key = (folder / "key.pem").string();
        const std::string cert = (folder / "cert.pem").string();
        // The certificate names the address the tests connect to, so it can be refused for its
        // unknown issuer but not for a wrong name.
        Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key.c_str(), "-out",
             cert.c_str(), "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
            false);
        // Port 0 lets the system choose a free port, which Run() then reads from the server's
        // output.
        std::vector<const char*> server = {"openssl",    "s_server", "-accept",   "127.0.0.1:0", "-cert",
                                           cert.c_str(), "-key",     key.c_str(), "-www"};
        server.insert(server.end(), options.begin(), options.end());
        Run(server, true);
    }
    ~SelfSignedTlsServer()
    {
        // The process ID is still -1 if the server never started, and kill() with -1 would signal
        // every process it may reach. Waiting after the signal leaves no zombie behind.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output != nullptr) {
            std::fclose(m_output);
        }
    }
    int Port() const { return m_port; }

  private:
    // Starts a program with its output on a pipe. Without `keep` it waits for the program to
    // succeed; with it, it leaves the program running and reads the output until the port appears.
    // A failed ASSERT leaves only this function and not the constructor, so tests check Port()
    // before they connect.
    void Run(std::vector<const char*> arguments, bool keep)
    {
        // The argument array of a spawned program must end with a null pointer.
        arguments.push_back(nullptr);
        int pipeEnds[2];
        // Both pipe ends close by themselves in the child; only the copy made as its standard
        // output stays open.
        ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int error = ::posix_spawnp(&pid, arguments[0], &actions, nullptr,
                                         const_cast<char* const*>(arguments.data()), environ);
        // The parent then gives up its writing end as well. While it held that end, the reading
        // loop would never see the end of the output if openssl quit early.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        ASSERT_EQ(error, 0) << "cannot start openssl";
        // Nobody reads this output, and with the reading end closed a full pipe cannot block the
        // wait.
        if (!keep) {
            ::close(pipeEnds[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "openssl req failed";
            return;
        }
        // Stored before the port is known, so that the destructor ends the process even if no port
        // is ever reported.
        m_pid = pid;
        m_output = ::fdopen(pipeEnds[0], "r");
        char line[256];
        while (std::fgets(line, sizeof(line), m_output) != nullptr) {
            const std::string text = line;
            if (text.rfind("ACCEPT ", 0) == 0) {
                m_port = std::stoi(text.substr(text.rfind(':') + 1));
                return;
            }
        }
        FAIL() << "openssl s_server did not report its port";
    }

    pid_t m_pid = -1;
    std::FILE* m_output = nullptr;
    // Stays 0 until the server has reported its port.
    int m_port = 0;
};

TEST_F(HttpServiceTest, AServerWhoseCertificateIsNotTrustedGetsNoRequest)
{
    Testing::TemporaryFolder folder("lumetra-tls");
    SelfSignedTlsServer server(folder.Path());
    ASSERT_GT(server.Port(), 0);
    HttpService service = Plain();
    // Credentials are passed on purpose: the call has to fail during the handshake, before any
    // header could carry them.
    const auto result =
        Text(service, "https://127.0.0.1:" + std::to_string(server.Port()) + "/", "tavico", "k3y");
    EXPECT_EQ(result.StatusCode, 503);
    EXPECT_FALSE(result.Value);
    // The text tells this failure from the others that also give 503.
    EXPECT_NE(ExceptionText(result.Exception).find("certificate"), std::string::npos)
        << ExceptionText(result.Exception);
}

// A server that speaks only TLS 1.1 is refused in the handshake, before any
// certificate is looked at.
TEST_F(HttpServiceTest, AServerBelowTls12GetsNoRequest)
{
    Testing::TemporaryFolder folder("lumetra-tls11");
    // The first option confines the server to TLS 1.1. The lowered security level is needed
    // because OpenSSL at its usual level may refuse to speak that version itself, and the server
    // must be willing for the client to be the one that refuses.
    SelfSignedTlsServer server(folder.Path(), {"-tls1_1", "-cipher", "DEFAULT:@SECLEVEL=0"});
    ASSERT_GT(server.Port(), 0);
    HttpService service = Plain();
    const auto result =
        Text(service, "https://127.0.0.1:" + std::to_string(server.Port()) + "/", "tavico", "k3y");
    EXPECT_EQ(result.StatusCode, 503);
    EXPECT_FALSE(result.Value);
    const std::string reason = ExceptionText(result.Exception);
    EXPECT_NE(reason.find("protocol version"), std::string::npos) << reason;
    // This certificate is self-signed too, so without this check the test could pass for the wrong
    // reason.
    EXPECT_EQ(reason.find("certificate"), std::string::npos) << reason;
}

} // namespace
} // namespace Lumetra

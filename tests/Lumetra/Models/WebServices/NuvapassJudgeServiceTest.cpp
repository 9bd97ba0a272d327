#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Lumetra/Models/WebServices/CorvathSupportServerService.h"
#include "Lumetra/Models/WebServices/LoopbackHttpServer.h"
#include "Lumetra/Models/WebServices/NuvapassJudgeService.h"
#include "Lumetra/Models/WebServices/WebServiceTestSupport.h"

namespace Lumetra {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using Testing::CloudSettingsTest;
using Testing::Finish;
using Testing::LoopbackHttpServer;
using Testing::Reply;
using Testing::SeenRequest;

constexpr const char* ProdAuthorization = "Basic dGF2aWNvOnByb2Qtc2VjcmV0LTE="; // tavico:prod-secret-1
constexpr const char* DevAuthorization = "Basic dGF2aWNvOmRldi1zZWNyZXQtMg==";  // tavico:dev-secret-2

// A support server on the loopback interface: the capability query answers
// with what Answer() set, the icons below /icons/ with fixed bytes (404 for
// "missing").
class NuvapassJudgeServiceTest : public CloudSettingsTest
{
  protected:
    void SetUp() override
    {
        CloudSettingsTest::SetUp();
        WriteGoodSettings(server.Base());
    }

    // The subscription entry with everything the judge needs, its icons on this server.
    Json GoodEntry() const
    {
        return {{"id", "NuvapassService"},
                {"parameters",
                 {{"default_language", "en"},
                  {"benefit_page", "https://nuvapass.test/benefit"},
                  {"enroll_page", "https://nuvapass.test/enroll"},
                  {"redirect_page", "https://nuvapass.test/redirect"},
                  {"icons", {{"pellora", server.Url("/icons/pellora.png")}, {"other", "x"}}},
                  {"icons_enroll", {{"pellora", server.Url("/icons/enroll.png")}}},
                  {"captions", {{"en", "Print more"}}},
                  {"captions_enroll", {{"en", "Join"}}},
                  {"service_descriptions", {{"en", "Ink by mail"}}},
                  {"service_descriptions_enroll", {{"en", "Enrol now"}}}}}};
    }
    Json GoodReply() const
    {
        return {{"model", "PX-9000"},
                {"capabilities",
                 {{"api_capabilities", Json::array({{{"id", "PrintApi"}}})},
                  {"service_capabilities", Json::array({{{"id", "ScanToCloud"}}, GoodEntry()})}}}};
    }

    bool Judge(const std::string& model = "PX-9000", const std::string& country = "US",
               const std::string& language = "en-US", Config config = Config::Prod)
    {
        NuvapassJudgeService judge(config, model, country, language, scheduler);
        auto task = judge.IsSupported();
        return Finish(scheduler, task);
    }

    std::vector<SeenRequest> Queries() const
    {
        std::vector<SeenRequest> queries;
        for (const SeenRequest& request : server.Requests()) {
            if (request.Target.rfind("/capabilities/v1", 0) == 0) {
                queries.push_back(request);
            }
        }
        return queries;
    }

    // What the capability query gets; set by the test, called on the server's thread.
    void Answer(std::function<Reply(const SeenRequest&)> handler)
    {
        std::lock_guard lock(m_answerMutex);
        m_answer = std::move(handler);
    }

    std::mutex m_answerMutex;
    std::function<Reply(const SeenRequest&)> m_answer = [this](const SeenRequest&) {
        return Reply{200, {{"Content-Type", "application/json; charset=utf-8"}}, GoodReply().dump()};
    };
    LoopbackHttpServer server{[this](const SeenRequest& request) {
        if (request.Target == "/icons/pellora.png") {
            return Reply{200, {{"Content-Type", "image/png"}}, "\x89PNG-pellora"};
        }
        if (request.Target == "/icons/enroll.png") {
            return Reply{200, {{"Content-Type", "image/png"}}, "\x89PNG-enroll"};
        }
        if (request.Target.rfind("/icons/", 0) == 0) {
            return Reply{404, {}, "not here"};
        }
        std::lock_guard lock(m_answerMutex);
        return m_answer(request);
    }};
};

TEST_F(NuvapassJudgeServiceTest, TheQueryNamesModelCountryAndLanguageAndAuthenticatesTheClient)
{
    EXPECT_TRUE(Judge("PX-9000 series/\xC3\xA9", "us", "en-US"));
    const auto queries = Queries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].Method, "GET");
    EXPECT_EQ(queries[0].Target,
              "/capabilities/v1?model=PX-9000%20series%2F%C3%A9&country_spec=us&language=en-US");
    EXPECT_EQ(queries[0].Header("Authorization"), ProdAuthorization);

    // The icons follow, one after the other, without the client's key.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].Target, "/icons/pellora.png");
    EXPECT_EQ(requests[2].Target, "/icons/enroll.png");
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
    EXPECT_FALSE(requests[2].HasHeader("Authorization"));
}

TEST_F(NuvapassJudgeServiceTest, EachEnvironmentUsesItsHostAndKey)
{
    LoopbackHttpServer development([](const SeenRequest&) { return Reply{200, {}, "null"}; });
    WriteGoodSettings(server.Base(), development.Base(), development.Base());
    EXPECT_FALSE(Judge("PX-9000", "US", "en-US", Config::Dev));
    EXPECT_FALSE(Judge("PX-9000", "US", "en-US", Config::Qas));
    const auto requests = development.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Authorization"), DevAuthorization);
    EXPECT_EQ(requests[1].Header("Authorization"), DevAuthorization);
    EXPECT_TRUE(Queries().empty());
}

TEST_F(NuvapassJudgeServiceTest, AQueryWithoutUsableAnswerIsRepeatedOnceAfterTwoSeconds)
{
    struct Case
    {
        const char* name;
        std::vector<Reply> replies;
        bool supported;
        const char* line;
    };
    const std::string good = GoodReply().dump();
    const std::vector<Case> cases = {
        {"wrong client key twice",
         {Reply{401, {}, "no"}, Reply{401, {}, "no"}},
         false,
         "ResultCode ConnectionFailed"},
        {"server error, then the answer",
         {Reply{500, {}, "oops"}, Reply{200, {}, good}},
         true,
         "ResultCode Supported"},
        {"not found, then unreadable",
         {Reply{404, {}, ""}, Reply{200, {}, "<html>"}},
         false,
         "ResultCode NotSupported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        Answer([&](const SeenRequest&) { return c.replies.at(next++); });
        const std::size_t before = Queries().size();

        NuvapassJudgeService judge(Config::Prod, "PX-9000", "US", "en-US", scheduler);
        testing::internal::CaptureStderr();
        auto task = judge.IsSupported();
        scheduler.RunAll();
        EXPECT_EQ(Queries().size(), before + 1);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_EQ(scheduler.PendingTimers(), 1u);
        scheduler.Advance(1999ms);
        EXPECT_EQ(Queries().size(), before + 1);
        scheduler.Advance(1ms);
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Queries().size(), before + 2);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Get(), c.supported);
        EXPECT_EQ(scheduler.PendingTimers(), 0u);
        EXPECT_NE(diagnostics.find(c.line), std::string::npos) << diagnostics;
    }
}

TEST_F(NuvapassJudgeServiceTest, WithoutCloudSettingsNoQueryIsMadeAndNothingIsRepeated)
{
    std::filesystem::remove(SettingsFile());
    NuvapassJudgeService judge(Config::Prod, "PX-9000", "US", "en-US", scheduler);
    auto task = judge.IsSupported();
    scheduler.RunAll();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Get());
    EXPECT_EQ(scheduler.PendingTimers(), 0u);
    EXPECT_TRUE(server.Requests().empty());

    CorvathSupportServerService service(Config::Prod, scheduler);
    auto query = service.GetServiceCapabilityResponseAsync("PX-9000", "US", "en-US");
    const auto result = Finish(scheduler, query);
    EXPECT_EQ(result.ResultCode, ResultCode::ConnectionFailed);
    EXPECT_NE(ExceptionText(result.Exception).find("cloud.conf: cannot be read"), std::string::npos);
}

TEST_F(NuvapassJudgeServiceTest, TheSubscriptionEntryMustHoldEveryNeededMemberAndBothIcons)
{
    using Edit = std::function<void(Json & reply)>;
    const auto parameters = [](Json& reply) -> Json& {
        return reply["capabilities"]["service_capabilities"][1]["parameters"];
    };
    struct Case
    {
        const char* name;
        Edit edit;
        bool supported;
    };
    const std::vector<Case> cases = {
        {"complete", [](Json&) {}, true},
        {"unknown and wrongly typed members elsewhere",
         [&](Json& r) {
             r["model"] = 5;
             r["extra"] = {{"x", {1, 2}}};
             parameters(r)["titles"] = "not a map";
             parameters(r)["captions"]["de"] = 3;
         },
         true},
        {"no enroll_page", [&](Json& r) { parameters(r).erase("enroll_page"); }, false},
        {"empty benefit_page", [&](Json& r) { parameters(r)["benefit_page"] = ""; }, false},
        {"redirect_page null", [&](Json& r) { parameters(r)["redirect_page"] = nullptr; }, false},
        {"default_language a number", [&](Json& r) { parameters(r)["default_language"] = 1; }, false},
        {"empty captions", [&](Json& r) { parameters(r)["captions"] = Json::object(); }, false},
        {"captions_enroll with no text member",
         [&](Json& r) {
             parameters(r)["captions_enroll"] = {{"en", 1}};
         },
         false},
        {"service_descriptions an array", [&](Json& r) { parameters(r)["service_descriptions"] = {"a"}; },
         false},
        {"no service_descriptions_enroll",
         [&](Json& r) { parameters(r).erase("service_descriptions_enroll"); }, false},
        {"icon cannot be downloaded",
         [&](Json& r) { parameters(r)["icons"]["pellora"] = server.Url("/icons/missing.png"); }, false},
        {"enrolment icon empty", [&](Json& r) { parameters(r)["icons_enroll"]["pellora"] = ""; }, false},
        {"icon without the companion's key", [&](Json& r) { parameters(r)["icons"].erase("pellora"); },
         false},
        {"icon from a local file",
         [&](Json& r) { parameters(r)["icons"]["pellora"] = "file:///etc/hostname"; }, false},
        {"icon address with a line break",
         [&](Json& r) {
             parameters(r)["icons"]["pellora"] = server.Url("/icons/pellora.png\r\nX-Injected: 1");
         },
         false},
        {"name in other case",
         [](Json& r) { r["capabilities"]["service_capabilities"][1]["id"] = "nuvapassservice"; }, false},
        {"parameters missing",
         [](Json& r) { r["capabilities"]["service_capabilities"][1].erase("parameters"); }, false},
        {"only among the interfaces",
         [](Json& r) {
             r["capabilities"]["api_capabilities"].push_back(r["capabilities"]["service_capabilities"][1]);
             r["capabilities"]["service_capabilities"].erase(1);
         },
         false},
        {"the first entry decides",
         [&](Json& r) {
             Json incomplete = r["capabilities"]["service_capabilities"][1];
             incomplete["parameters"].erase("enroll_page");
             r["capabilities"]["service_capabilities"].insert(
                 r["capabilities"]["service_capabilities"].begin(), incomplete);
         },
         false},
        {"services not a list",
         [](Json& r) {
             r["capabilities"]["service_capabilities"] = {{"id", "x"}};
         },
         false},
        {"literal null", [](Json& r) { r = nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = GoodReply();
        c.edit(reply);
        const std::string body = reply.dump();
        Answer([body](const SeenRequest&) {
            return Reply{200, {{"Content-Type", "application/json"}}, body};
        });
        EXPECT_EQ(Judge(), c.supported);
        EXPECT_EQ(scheduler.PendingTimers(), 0u);
    }
    for (const SeenRequest& request : server.Requests()) {
        EXPECT_FALSE(request.HasHeader("X-Injected"));
    }
}

TEST_F(NuvapassJudgeServiceTest, TheQueryResultTellsAnsweredUnreadableAndFailedApart)
{
    struct Case
    {
        const char* name;
        Reply reply;
        ResultCode code;
        bool hasRecord;
        bool hasException;
    };
    const std::vector<Case> cases = {
        {"answer", Reply{200, {}, GoodReply().dump()}, ResultCode::Supported, true, false},
        {"literal null", Reply{200, {}, "null"}, ResultCode::Supported, false, false},
        {"not JSON", Reply{200, {}, "<html>oops</html>"}, ResultCode::NotSupported, false, true},
        {"array", Reply{200, {}, "[]"}, ResultCode::NotSupported, false, true},
        {"unauthorised", Reply{401, {}, "{}"}, ResultCode::ConnectionFailed, false, false},
        {"server error", Reply{500, {}, "{}"}, ResultCode::ConnectionFailed, false, false},
    };
    CorvathSupportServerService service(Config::Prod, scheduler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer([&](const SeenRequest&) { return c.reply; });
        auto query = service.GetServiceCapabilityResponseAsync("PX-9000", "US", "en");
        const auto result = Finish(scheduler, query);
        EXPECT_EQ(result.ResultCode, c.code);
        EXPECT_EQ(result.Value.has_value(), c.hasRecord);
        EXPECT_EQ(static_cast<bool>(result.Exception), c.hasException);
    }
}

TEST(NuvapassJudgeRegionTest, CountriesAreComparedIgnoringCase)
{
    Testing::ManualScheduler scheduler;
    struct Case
    {
        const char* country;
        bool unitedStates;
        bool european;
    };
    const Case cases[] = {
        {"US", true, false},   {"us", true, false},  {"gb", false, true},  {"CH", false, true},
        {"at", false, true},   {"VA", false, true},  {"JP", false, false}, {"CA", false, false},
        {"CN", false, false},  {"TW", false, false}, {"KR", false, false}, {"", false, false},
        {"USA", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const NuvapassJudgeService judge(Config::Prod, "PX-9000", c.country, "en", scheduler);
        EXPECT_EQ(judge.IsUnitedStates(), c.unitedStates);
        EXPECT_EQ(judge.IsEuropeanArea(), c.european);
    }
    const NuvapassJudgeService judge(Config::Prod, "PX-9000", "US", "en", scheduler);
    ASSERT_EQ(judge.europeanRegions.size(), 50u);
    EXPECT_EQ(judge.europeanRegions.front(), "AT");
    EXPECT_EQ(judge.europeanRegions.back(), "VA");
}

TEST(NuvapassJudgeEscapeTest, EverythingOutsideTheUnreservedSetIsPercentEncoded)
{
    EXPECT_EQ(NuvapassJudgeService::EscapeDataString("PX-9000 series"), "PX-9000%20series");
    EXPECT_EQ(NuvapassJudgeService::EscapeDataString("a._~Z09"), "a._~Z09");
    EXPECT_EQ(NuvapassJudgeService::EscapeDataString("A/B&c=d?#+%"), "A%2FB%26c%3Dd%3F%23%2B%25");
    EXPECT_EQ(NuvapassJudgeService::EscapeDataString("\xC3\xA9\r\n"), "%C3%A9%0D%0A");
}

} // namespace
} // namespace Lumetra

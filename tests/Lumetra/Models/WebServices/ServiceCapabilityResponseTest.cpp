#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Models/WebServices/ServiceCapabilityResponse.h"

namespace Lumetra {
namespace {

std::optional<ServiceCapabilityResponse> ReadReply(const std::string& json,
                                                   std::vector<std::string>* ignored = nullptr)
{
    return ServiceCapabilityResponse::Read(json, [ignored](const std::string& path) {
        if (ignored != nullptr) {
            ignored->push_back(path);
        }
    });
}

TEST(ServiceCapabilityResponseTest, MapsTheMembersOfAWholeReply)
{
    const auto reply = ReadReply(R"({
        "model": "PX-9000", "country_spec": "US", "sales_company": "QUS", "capabilities_version": "3",
        "unknown_member": {"deep": [1, 2, 3]},
        "capabilities": {
            "api_capabilities": [{"id": "PrintApi", "parameters": {"version": "2", "base_url": "https://api.test"}}],
            "service_capabilities": [{"id": "NuvapassService", "parameters": {
                "default_language": "en", "benefit_page": "b", "enroll_page": "e", "redirect_page": "r",
                "login_url": "l", "account_url": "a", "icon": "i", "caption": "c", "link_to": "t",
                "square_icon": "s", "rectangle_icon": "ri", "service_introduction_illustration": "sii",
                "icons": {"pellora": "https://cdn.test/p.png", "other": "x"}, "icons_enroll": {"pellora": "e.png"},
                "captions": {"en": "Cap"}, "captions_enroll": {"en": "CapE"}, "images": {"a": "b"},
                "titles": {"en": "T"}, "descriptions": {"en": "D"}, "service_titles": {"en": "ST"},
                "service_descriptions": {"en": "SD"}, "service_descriptions_enroll": {"en": "SDE"},
                "service_introduction_illustrations": {"1": "x"}, "service_introduction_titles": {"1": "y"},
                "service_introduction_descriptions": {"1": "z"}, "service_banner": {"en": "banner.png"},
                "requirements": {"os": "any"}}}]}})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Model, "PX-9000");
    EXPECT_EQ(reply->CountrySpec, "US");
    EXPECT_EQ(reply->SalesCompany, "QUS");
    EXPECT_EQ(reply->CapabilitiesVersion, "3");
    ASSERT_TRUE(reply->Capabilities && reply->Capabilities->ApiCapabilities &&
                reply->Capabilities->ServiceCapabilities);
    const Capability& api = reply->Capabilities->ApiCapabilities->at(0);
    EXPECT_EQ(api.ID, "PrintApi");
    EXPECT_EQ(api.Parameters->BaseUrl, "https://api.test");
    EXPECT_EQ(api.Parameters->Version, "2");
    const Parameters& p = *reply->Capabilities->ServiceCapabilities->at(0).Parameters;
    EXPECT_EQ(p.DefaultLanguage, "en");
    EXPECT_EQ(p.BenefitPage, "b");
    EXPECT_EQ(p.EnrollPage, "e");
    EXPECT_EQ(p.RedirectPage, "r");
    EXPECT_EQ(p.LoginUrl, "l");
    EXPECT_EQ(p.AccountUrl, "a");
    EXPECT_EQ(p.Icon, "i");
    EXPECT_EQ(p.Caption, "c");
    EXPECT_EQ(p.LinkTo, "t");
    EXPECT_EQ(p.SquareIcon, "s");
    EXPECT_EQ(p.RectangleIcon, "ri");
    EXPECT_EQ(p.ServiceIntroductionIllustration, "sii");
    EXPECT_EQ(p.Icons, (TextMap{{"other", "x"}, {"pellora", "https://cdn.test/p.png"}}));
    EXPECT_EQ(p.Icons_Enroll, (TextMap{{"pellora", "e.png"}}));
    EXPECT_EQ(p.Captions, (TextMap{{"en", "Cap"}}));
    EXPECT_EQ(p.CaptionsEnroll, (TextMap{{"en", "CapE"}}));
    EXPECT_EQ(p.Images, (TextMap{{"a", "b"}}));
    EXPECT_EQ(p.Titles, (TextMap{{"en", "T"}}));
    EXPECT_EQ(p.Descriptions, (TextMap{{"en", "D"}}));
    EXPECT_EQ(p.ServiceTitles, (TextMap{{"en", "ST"}}));
    EXPECT_EQ(p.ServiceDescriptions, (TextMap{{"en", "SD"}}));
    EXPECT_EQ(p.ServiceDescriptionsEnroll, (TextMap{{"en", "SDE"}}));
    EXPECT_EQ(p.ServiceIntroductionIllustrations, (TextMap{{"1", "x"}}));
    EXPECT_EQ(p.ServiceIntroductionTitles, (TextMap{{"1", "y"}}));
    EXPECT_EQ(p.ServiceIntroductionDescriptions, (TextMap{{"1", "z"}}));
    EXPECT_EQ(p.ServiceBannerImage, (TextMap{{"en", "banner.png"}}));
    EXPECT_EQ(p.Requirements, (TextMap{{"os", "any"}}));
}

TEST(ServiceCapabilityResponseTest, MissingNullAndWronglyTypedMembersStayUnset)
{
    struct Case
    {
        const char* name;
        const char* json;
        std::vector<std::string> ignored;
    };
    const Case cases[] = {
        {"empty object", "{}", {}},
        {"nulls",
         R"({"model": null, "capabilities": {"service_capabilities": [{"id": null, "parameters": null}]}})",
         {}},
        {"wrong root members",
         R"({"model": 5, "country_spec": ["US"], "capabilities": "all"})",
         {"model is not a text", "country_spec is not a text", "capabilities is not an object"}},
        {"wrong list and entries",
         R"({"capabilities": {"api_capabilities": {"id": "x"}, "service_capabilities": [7, "s", {"id": 1, "parameters": []}]}})",
         {"capabilities.api_capabilities is not an array",
          "capabilities.service_capabilities[0] is not an object",
          "capabilities.service_capabilities[1] is not an object",
          "capabilities.service_capabilities[2].id is not a text",
          "capabilities.service_capabilities[2].parameters is not an object"}},
        {"wrong parameter members",
         R"({"capabilities": {"service_capabilities": [{"id": "NuvapassService", "parameters": {
             "enroll_page": true, "icons": ["pellora"], "captions": {"en": 3, "fr": "Cap"}}}]}})",
         {"capabilities.service_capabilities[0].parameters.enroll_page is not a text",
          "capabilities.service_capabilities[0].parameters.icons is not an object",
          "a member of capabilities.service_capabilities[0].parameters.captions is not a text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ignored;
        const auto reply = ReadReply(c.json, &ignored);
        ASSERT_TRUE(reply);
        EXPECT_EQ(ignored, c.ignored);
        EXPECT_FALSE(reply->Model);
        EXPECT_FALSE(reply->CountrySpec);
        if (reply->Capabilities && reply->Capabilities->ServiceCapabilities &&
            !reply->Capabilities->ServiceCapabilities->empty()) {
            const Capability& entry = reply->Capabilities->ServiceCapabilities->back();
            if (entry.Parameters) {
                EXPECT_FALSE(entry.Parameters->EnrollPage);
                EXPECT_FALSE(entry.Parameters->Icons);
                EXPECT_EQ(entry.Parameters->Captions, (TextMap{{"fr", "Cap"}}));
            }
        }
    }
}

TEST(ServiceCapabilityResponseTest, TheLiteralNullIsNoRecordAndUnreadableRepliesFailWithoutQuotingThem)
{
    EXPECT_FALSE(ReadReply("null"));
    EXPECT_FALSE(ReadReply("  null \n"));
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = [] {
        std::string text;
        for (int i = 0; i < 70; ++i) {
            text += "{\"a\":";
        }
        return text + "1" + std::string(70, '}');
    }();
    const std::string hostile[] = {
        "",
        "<html>secret-body</html>",
        "{\"model\": \"secret-body\"",
        "[1, 2]",
        "\"text\"",
        "42",
        "{\"model\": \"\xff\xfe\"}",
        deep,
        deepObject,
        "{\"model\": \"a\"} trailing-secret-body",
    };
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 40));
        try {
            (void)ReadReply(text);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).find("secret-body"), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace Lumetra

#pragma once

// The support server's reply to the capability query: which interfaces and
// services a printer model offers in a country. Every member is optional: a
// member the reply lacks, gives as null or gives with the wrong kind of value
// stays unset (the wrongly typed ones are logged by name); members the record
// does not know are ignored. Maps are JSON objects of texts. Qt-free.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumetra {

using TextMap = std::map<std::string, std::string>;

struct Parameters
{
    std::optional<std::string> Version;
    std::optional<std::string> BaseUrl;
    std::optional<std::string> LoginUrl;
    std::optional<std::string> AccountUrl;
    std::optional<std::string> DefaultLanguage;
    std::optional<std::string> Icon;
    std::optional<TextMap> Icons;
    std::optional<TextMap> Icons_Enroll;
    std::optional<std::string> Caption;
    std::optional<TextMap> Captions;
    std::optional<TextMap> CaptionsEnroll;
    std::optional<TextMap> Images;
    std::optional<std::string> RedirectPage;
    std::optional<std::string> BenefitPage;
    std::optional<std::string> EnrollPage;
    std::optional<std::string> LinkTo;
    std::optional<TextMap> Titles;
    std::optional<TextMap> Descriptions;
    std::optional<std::string> SquareIcon;
    std::optional<std::string> RectangleIcon;
    std::optional<TextMap> ServiceTitles;
    std::optional<TextMap> ServiceDescriptions;
    std::optional<TextMap> ServiceDescriptionsEnroll;
    std::optional<std::string> ServiceIntroductionIllustration;
    std::optional<TextMap> ServiceIntroductionIllustrations;
    std::optional<TextMap> ServiceIntroductionTitles;
    std::optional<TextMap> ServiceIntroductionDescriptions;
    std::optional<TextMap> ServiceBannerImage;
    std::optional<TextMap> Requirements;
};

struct Capability
{
    std::optional<std::string> ID;
    std::optional<Lumetra::Parameters> Parameters;
};

struct Capabilities
{
    std::optional<std::vector<Capability>> ApiCapabilities;
    std::optional<std::vector<Capability>> ServiceCapabilities;
};

struct ServiceCapabilityResponse
{
    std::optional<std::string> Model;
    std::optional<std::string> CountrySpec;
    std::optional<std::string> SalesCompany;
    std::optional<std::string> CapabilitiesVersion;
    std::optional<Lumetra::Capabilities> Capabilities;

    // The record of the reply's JSON text; none for the literal null. Throws
    // std::runtime_error, whose text quotes nothing of the reply, when it is not
    // JSON, nests deeper than 64 levels, or its root is neither an object
    // nor null. Each ignored member is reported to `ignored` by its path
    // ("capabilities.service_capabilities[0].parameters.icons"), never its value.
    static std::optional<ServiceCapabilityResponse>
    Read(std::string_view json, const std::function<void(const std::string& path)>& ignored = {});
};

} // namespace Lumetra

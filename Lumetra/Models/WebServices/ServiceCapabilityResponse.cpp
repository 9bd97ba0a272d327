/*
 * Turns the JSON text of a reply into a record whose members are filled one by one. Read parses
 * the text under a depth limit, checks the root and hands it to a Reader, which descends from the
 * root to the capability lists, their entries and the entries' parameters. Each step down passes
 * the path so far, so a value of the wrong kind is reported by its place and left unset while its
 * neighbours are still read. Text that is not JSON, nests too deeply or has an unsuitable root
 * ends the whole read with an exception instead.
 */
#include "Lumetra/Models/WebServices/ServiceCapabilityResponse.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

namespace Lumetra {

namespace {

using Json = nlohmann::json;
using Ignored = std::function<void(const std::string& path)>;

// Deeper replies are refused while they are parsed: the record itself goes
// seven levels deep.
constexpr int MaxDepth = 64;

// Pairs a JSON name with a pointer to the member of Parameters it fills, so that one loop can
// serve all the text members.
struct TextMember
{
    std::string_view Name;
    std::optional<std::string> Parameters::*Field;
};

struct MapMember
{
    std::string_view Name;
    std::optional<TextMap> Parameters::*Field;
};

// A text member of Parameters without a row here stays unset, and nothing reports it. The array
// size is written out and must change with the rows: a spare element would hold a null member
// pointer, which ReadParameters would then write through.
constexpr std::array<TextMember, 14> ParameterTexts = {{
    {"version", &Parameters::Version},
    {"base_url", &Parameters::BaseUrl},
    {"login_url", &Parameters::LoginUrl},
    {"account_url", &Parameters::AccountUrl},
    {"default_language", &Parameters::DefaultLanguage},
    {"icon", &Parameters::Icon},
    {"caption", &Parameters::Caption},
    {"redirect_page", &Parameters::RedirectPage},
    {"benefit_page", &Parameters::BenefitPage},
    {"enroll_page", &Parameters::EnrollPage},
    {"link_to", &Parameters::LinkTo},
    {"square_icon", &Parameters::SquareIcon},
    {"rectangle_icon", &Parameters::RectangleIcon},
    {"service_introduction_illustration", &Parameters::ServiceIntroductionIllustration},
}};

// The JSON name need not follow the member's name: "service_banner" fills ServiceBannerImage. The
// array size is tied to the rows here as well.
constexpr std::array<MapMember, 15> ParameterMaps = {{
    {"icons", &Parameters::Icons},
    {"icons_enroll", &Parameters::Icons_Enroll},
    {"captions", &Parameters::Captions},
    {"captions_enroll", &Parameters::CaptionsEnroll},
    {"images", &Parameters::Images},
    {"titles", &Parameters::Titles},
    {"descriptions", &Parameters::Descriptions},
    {"service_titles", &Parameters::ServiceTitles},
    {"service_descriptions", &Parameters::ServiceDescriptions},
    {"service_descriptions_enroll", &Parameters::ServiceDescriptionsEnroll},
    {"service_introduction_illustrations", &Parameters::ServiceIntroductionIllustrations},
    {"service_introduction_titles", &Parameters::ServiceIntroductionTitles},
    {"service_introduction_descriptions", &Parameters::ServiceIntroductionDescriptions},
    {"service_banner", &Parameters::ServiceBannerImage},
    {"requirements", &Parameters::Requirements},
}};

// The reading methods share one rule: an absent or null member gives nullopt silently, one of the
// wrong kind gives nullopt and a report. Neither case throws, so the caller carries on with the
// next member.
class Reader
{
  public:
    explicit Reader(const Ignored& ignored) : m_ignored(ignored) {}

    // The member of the object, when it is there and not null.
    const Json* Member(const Json& object, std::string_view name) const
    {
        const auto found = object.find(name);
        if (found == object.end() || found->is_null()) {
            return nullptr;
        }
        // Points into the parsed tree, so it is valid only while the root held by Read lives; the
        // callers copy what they need.
        return &*found;
    }

    std::optional<std::string> Text(const Json& object, std::string_view name, const std::string& path) const
    {
        const Json* value = Member(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            Ignore(Join(path, name) + " is not a text");
            return std::nullopt;
        }
        return value->get<std::string>();
    }

    // An empty object gives an empty map, which differs from the unset result of a missing one.
    // Entries that are not texts are dropped one at a time and the others stay.
    std::optional<TextMap> Map(const Json& object, std::string_view name, const std::string& path) const
    {
        const Json* value = Member(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        const std::string here = Join(path, name);
        if (!value->is_object()) {
            Ignore(here + " is not an object");
            return std::nullopt;
        }
        TextMap map;
        for (const auto& [key, entry] : value->items()) {
            if (entry.is_string()) {
                map.emplace(key, entry.get<std::string>());
            } else {
                // The key is text from the reply, so the report leaves it out; the paths are built
                // from names fixed in this code and list indexes.
                Ignore("a member of " + here + " is not a text");
            }
        }
        return map;
    }

    std::optional<Lumetra::Parameters> ReadParameters(const Json& object, std::string_view name,
                                                      const std::string& path) const
    {
        const Json* value = Member(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        const std::string here = Join(path, name);
        if (!value->is_object()) {
            Ignore(here + " is not an object");
            return std::nullopt;
        }
        // Once the object is there the result is set, even when none of its members could be read.
        Lumetra::Parameters parameters;
        for (const TextMember& member : ParameterTexts) {
            parameters.*(member.Field) = Text(*value, member.Name, here);
        }
        for (const MapMember& member : ParameterMaps) {
            parameters.*(member.Field) = Map(*value, member.Name, here);
        }
        return parameters;
    }

    std::optional<std::vector<Capability>> CapabilityList(const Json& object, std::string_view name,
                                                          const std::string& path) const
    {
        const Json* value = Member(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        const std::string here = Join(path, name);
        if (!value->is_array()) {
            Ignore(here + " is not an array");
            return std::nullopt;
        }
        std::vector<Capability> list;
        for (std::size_t i = 0; i < value->size(); ++i) {
            const Json& entry = (*value)[i];
            // The index counts the reply's array, not the list being built. For [5, {"id": "x"}]
            // the report names "[0]" and the list holds one capability, the one from position 1.
            const std::string at = here + "[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                Ignore(at + " is not an object");
                continue;
            }
            Capability capability;
            // An entry is kept even when both its id and its parameters are unset.
            capability.ID = Text(entry, "id", at);
            capability.Parameters = ReadParameters(entry, "parameters", at);
            list.push_back(std::move(capability));
        }
        return list;
    }

    std::optional<Lumetra::Capabilities> ReadCapabilities(const Json& object, std::string_view name) const
    {
        const Json* value = Member(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_object()) {
            Ignore(std::string(name) + " is not an object");
            return std::nullopt;
        }
        Lumetra::Capabilities capabilities;
        capabilities.ApiCapabilities = CapabilityList(*value, "api_capabilities", std::string(name));
        capabilities.ServiceCapabilities = CapabilityList(*value, "service_capabilities", std::string(name));
        return capabilities;
    }

  private:
    // Join("", "model") gives "model"; Join("capabilities", "api_capabilities") gives
    // "capabilities.api_capabilities".
    static std::string Join(const std::string& path, std::string_view name)
    {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    void Ignore(const std::string& what) const
    {
        // Read's default argument is an empty function, and calling that would throw
        // std::bad_function_call.
        if (m_ignored) {
            m_ignored(what);
        }
    }

    // Held by reference: the function must outlive the Reader, as the parameter of Read does.
    const Ignored& m_ignored;
};

} // namespace

std::optional<ServiceCapabilityResponse> ServiceCapabilityResponse::Read(std::string_view json,
                                                                         const Ignored& ignored)
{
    // The root opens at depth 0, so 64 nested containers pass at depths 0 to 63 and the 65th is
    // refused. Returning true keeps each parsed value.
    const Json::parser_callback_t depthLimit = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxDepth) {
            // Not a parse_error, so it passes the catch below with its own text.
            throw std::runtime_error("the reply nests deeper than " + std::to_string(MaxDepth) + " levels");
        }
        return true;
    };
    Json root;
    try {
        root = Json::parse(json.begin(), json.end(), depthLimit);
    } catch (const Json::parse_error& error) {
        // The parser's own text quotes the reply; this one names only the place.
        throw std::runtime_error("the reply is not JSON (at byte " + std::to_string(error.byte) + ")");
    }
    if (root.is_null()) {
        return std::nullopt;
    }
    if (!root.is_object()) {
        throw std::runtime_error("the reply is not a JSON object");
    }
    const Reader reader(ignored);
    ServiceCapabilityResponse response;
    response.Model = reader.Text(root, "model", "");
    response.CountrySpec = reader.Text(root, "country_spec", "");
    response.SalesCompany = reader.Text(root, "sales_company", "");
    response.CapabilitiesVersion = reader.Text(root, "capabilities_version", "");
    response.Capabilities = reader.ReadCapabilities(root, "capabilities");
    return response;
}

} // namespace Lumetra

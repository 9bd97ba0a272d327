#pragma once

// Decides for one printer model, country and language whether the companion
// app's promotion may show the maker's subscription offer: the support server
// must list the subscription service ("NuvapassService") with its pages, texts
// and both icons, and the icons must download. A query that gets no usable
// answer is made once more after 2 s. Nothing throws to the caller; the only
// report is one diagnostic line with the query's result code.
//
// The work runs on the scheduler's pool; the caller awaits IsSupported (the
// settings window blocks input meanwhile). Qt-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/WebServices/CorvathSupportServerService.h"
#include "Lumetra/Models/WebServices/HttpResult.h"
#include "Lumetra/Models/WebServices/ServiceCapabilityResponse.h"
#include "Lumetra/Models/WebServices/ServiceConfiguration.h"

namespace Lumetra {

class NuvapassJudgeService
{
  public:
    static constexpr double GetIconAccessTimeout = 3000.0;
    static constexpr std::string_view ApiName = "pellora";
    static constexpr std::string_view NuvaPassService = "NuvapassService";
    // The wait before the one repeat of a query that got no usable answer.
    static constexpr std::chrono::milliseconds RetryDelay{2000};

    NuvapassJudgeService(Config config, std::string modelName, std::string country, std::string language,
                         Base::IScheduler& scheduler);

    // The country is the United States / one of the European area, ignoring case.
    bool IsUnitedStates() const;
    bool IsEuropeanArea() const;

    // Asks the support server (the model name escaped as URI data) and downloads
    // the subscription service's icons; true when the offer may be shown.
    Base::Task<bool> IsSupported();

    static Base::Task<ServiceResult<ServiceCapabilityResponse>>
    GetServiceCapabilityResponse(CorvathSupportServerService& service, std::string model, std::string country,
                                 std::string language);
    static Base::Task<bool> IsNuvaPassServiceSupported(Base::IScheduler& scheduler,
                                                       ServiceResult<ServiceCapabilityResponse> result);
    // The bytes at the address; none for an empty address, a failure or a
    // non-success status.
    static Base::Task<std::optional<std::vector<std::uint8_t>>> GetIconData(Base::IScheduler& scheduler,
                                                                            std::string address);

    // Every byte outside RFC 3986's unreserved set percent-encoded.
    static std::string EscapeDataString(std::string_view text);

    Config VnyConfig;
    std::string ModelName;
    std::string Country;
    std::string Language;
    std::vector<std::string> europeanRegions;

  private:
    Base::IScheduler& m_scheduler;
};

} // namespace Lumetra

#pragma once

// The client of the maker's support server: the capability query, which asks
// which interfaces and services a printer model offers in a country and
// language. The query authenticates with the client name and the environment's
// client key (HTTP Basic), goes through the system's proxy, ends after 6 s, and
// never throws: a failed exchange or a non-success status gives
// ConnectionFailed, an unreadable reply NotSupported. Qt-free.

#include <string>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/WebServices/HttpResult.h"
#include "Lumetra/Models/WebServices/ServiceCapabilityResponse.h"
#include "Lumetra/Models/WebServices/ServiceConfiguration.h"

namespace Lumetra {

class CorvathSupportServerService
{
  public:
    static constexpr double QueryTimeout = 6000.0;

    CorvathSupportServerService(Config config, Base::IScheduler& scheduler);

    // The values go into the address unchanged: the caller escapes what needs it.
    // The exchange and the reading of the reply run on the pool.
    Base::Task<ServiceResult<ServiceCapabilityResponse>>
    GetServiceCapabilityResponseAsync(std::string model, std::string country, std::string language);

  private:
    Config _config;
    Base::IScheduler& m_scheduler;
};

} // namespace Lumetra

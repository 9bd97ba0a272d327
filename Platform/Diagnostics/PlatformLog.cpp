#include "Platform/Diagnostics/PlatformLog.h"

#include <iostream>
#include <mutex>
#include <string>

namespace Platform {
namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

PlatformLogSink& Sink()
{
    static PlatformLogSink sink;
    return sink;
}

}  // namespace

void SetPlatformLogSink(PlatformLogSink sink)
{
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void PlatformLog(std::string_view function, std::string_view reason)
{
    PlatformLogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(function, reason);
        return;
    }
    if (&LumetraProcessLog != nullptr) {
        LumetraProcessLog(std::string(function).c_str(), std::string(reason).c_str());
        return;
    }
    std::cerr << "lumetra: " << function << ": " << reason << '\n';
}

}  // namespace Platform

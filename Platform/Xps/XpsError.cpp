#include "Platform/Xps/XpsError.h"

#include <cstdio>

namespace Platform::Xps {

XpsError::XpsError(HResult code, const std::string& what)
    : std::runtime_error(what + " (" + HResultText(code) + ")")
    , m_code(code)
{
}

void Fail(HResult code, const std::string& what)
{
    throw XpsError(code, what);
}

std::string HResultText(HResult code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

}  // namespace Platform::Xps

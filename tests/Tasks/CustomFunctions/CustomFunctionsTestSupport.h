#pragma once

// The custom functions' features written on a printer's base PDC in the PDC
// builder's order, tickets over it, and the environment a job reads (home
// region, profile folder), for the custom functions' tests.

#include <openssl/evp.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../Features/FeatureTestSupport.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/HeaderFooter.h"
#include "Tasks/CustomFunctions/UserDefinedTitles.h"
#include "Tasks/CustomFunctions/Watermark.h"

namespace Lumetra::Testing::CustomFunctions {

using namespace Lumetra::Testing::Features;
using Tasks::CustomFunctions::HeaderFooter;
using Tasks::CustomFunctions::LocalDateTime;
using Tasks::CustomFunctions::Watermark;

// Sets (or, with none, removes) an environment variable for one scope.
class ScopedEnvironment
{
  public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_previous = old;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(m_previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void Set(const std::optional<std::string>& value) const
    {
        if (value.has_value()) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }
    std::string m_name;
    std::optional<std::string> m_previous;
};

// The home region of the job for one scope.
class ScopedHomeRegion : public ScopedEnvironment
{
  public:
    explicit ScopedHomeRegion(const std::string& region) : ScopedEnvironment("LUMETRA_HOME_REGION", region) {}
};

// Friday 3 May 2024, 14:07:09 local time.
inline LocalDateTime FixedMoment()
{
    return {2024, 5, 3, 14, 7, 9};
}

// Base64 of the text's UTF-16LE bytes, as the settings window writes user texts.
inline std::string Utf16Base64(const std::string& text)
{
    std::string bytes;
    for (const char16_t unit : Platform::Text::Utf8ToUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

inline std::string StringParameter(const std::string& parameter, const std::string& value)
{
    return "<psf:ParameterInit name='" + parameter + "'><psf:Value xsi:type='xsd:string'>" + value +
           "</psf:Value></psf:ParameterInit>";
}

// The custom functions' features in the PDC builder's order: the watermark's
// 22, the header and footer's 15, then the user-defined colour and size titles.
inline void WriteCustomFunctions(XmlDocument& pdc, const std::string& region, const SavedSettings* saved)
{
    const XmlNode root = pdc.SelectSingleNodeNS("/*", Declarations());
    Watermark(region, FixedMoment).SetAll(root, saved);
    HeaderFooter(region, FixedMoment).SetAll(root, saved);
    Tasks::CustomFunctions::UserDefinedColor().SetUserDefinedColorTitle(root);
    Tasks::CustomFunctions::UserDefinedSize().SetUserDefinedSizeTitle(root);
}

// A4 printer with the given colour modes and the custom functions written.
inline PatchedPdc CustomPdc(const std::string& region, const SavedSettings* saved = nullptr,
                            const std::vector<std::string>& colorModes = {"monochrome"})
{
    PatchedPdc documents = BasePdc(
        A4Printer({{"print-color-mode-supported", IppAttributeValue::CreateKeywordArray(colorModes)}}));
    WriteCustomFunctions(documents.pdc, region, saved);
    return documents;
}

} // namespace Lumetra::Testing::CustomFunctions

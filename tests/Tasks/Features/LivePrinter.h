#pragma once

// A test printer of one profile, its attributes as the app caches them, and
// the base PDC made from what it answers: where every printer test of the
// feature catalogue starts.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "FeatureTestSupport.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing::Features {

class LivePrinter
{
  public:
    explicit LivePrinter(const std::filesystem::path& profile)
        : m_printer(profile), m_device(m_printer.Uri()), m_cache(m_device, Tasks::Shared::LogName::NOTOUTPUT)
    {
        if (m_cache.GetCachedAttributes() == nullptr) {
            throw std::runtime_error("the printer of " + profile.string() + " gave no attributes");
        }
    }

    const IppAttributeMap& Attributes() const { return *m_cache.GetCachedAttributes(); }
    const Platform::Ipp::IppPrintDevice& Device() const { return m_device; }
    const std::string& Uri() const { return m_printer.Uri(); }

    // A new base PDC and PDR from the printer's answer.
    PatchedPdc MakeBasePdc() const
    {
        return BasePdc(Platform::Printing::BasePdcGenerator::FetchPrinterAttributes(m_device));
    }

  private:
    TestPrinter m_printer;
    Platform::Ipp::IppPrintDevice m_device;
    Tasks::CachedAttributes m_cache;
};

} // namespace Lumetra::Testing::Features

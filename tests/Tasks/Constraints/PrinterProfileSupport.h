#pragma once

// The printer tests of this folder: finding the hand-read expectations of a
// profile, and the attributes the app fetches from the running printer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing {

// The expectation whose `profile` is "own/<stem>" for a profile of the
// project, "shared/<stem>" for a real printer set; null when there is none.
template <class Expectation>
const Expectation* FindExpectation(const std::vector<Expectation>& expectations,
                                   const std::filesystem::path& profile)
{
    const std::string key =
        std::string(profile.parent_path() == FixturesDir() / "printers" ? "own/" : "shared/") +
        profile.stem().string();
    const auto found = std::find_if(expectations.begin(), expectations.end(),
                                    [&](const Expectation& e) { return key == e.profile; });
    return found == expectations.end() ? nullptr : &*found;
}

// The printer's attributes as the app's request fetches them.
inline std::shared_ptr<const Platform::Ipp::IppAttributeMap> FetchAttributes(const TestPrinter& printer)
{
    const Platform::Ipp::IppPrintDevice device(printer.Uri());
    const Tasks::CachedAttributes cached(device, Tasks::Shared::LogName::NOTOUTPUT);
    return cached.GetCachedAttributes();
}

} // namespace Lumetra::Testing

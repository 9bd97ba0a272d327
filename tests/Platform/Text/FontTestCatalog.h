#pragma once

// A font catalogue that does not depend on the machine's fonts: the faces of
// fonts-dejavu-core and the CJK collection of fonts-wqy-microhei, copied into a
// folder of their own once per test process.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Platform/Text/FontCatalog.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing::Fonts {

inline const std::filesystem::path DejaVuDir = "/usr/share/fonts/truetype/dejavu";
inline const std::filesystem::path WqyCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The folder holding exactly the test fonts.
inline const std::filesystem::path& TestFontDir()
{
    static TemporaryFolder folder("lumetra-fonts");
    static bool filled = [] {
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                 "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}) {
            std::filesystem::copy_file(DejaVuDir / name, folder.Path() / name);
        }
        std::filesystem::copy_file(WqyCollection, folder.Path() / WqyCollection.filename());
        return true;
    }();
    (void)filled;
    return folder.Path();
}

inline std::shared_ptr<const Platform::Fonts::Catalog> TestCatalog()
{
    static TemporaryFolder cache("lumetra-font-cache");
    static auto catalog = Platform::Fonts::Catalog::FromDirectory(TestFontDir(), cache.Path());
    return catalog;
}

} // namespace Lumetra::Testing::Fonts

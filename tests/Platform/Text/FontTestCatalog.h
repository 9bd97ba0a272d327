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

inline const std::filesystem::path LiberationDir = "/usr/share/fonts/truetype/liberation";
// fontconfig's own rules of metric-compatible families, as the system has them.
inline const std::filesystem::path MetricAliasRules = "/etc/fonts/conf.d/30-metric-aliases.conf";

// The test fonts' DejaVu Sans and Serif with the regular faces of Liberation
// Sans, Serif and Mono (fonts-liberation, which scripts/setup.sh installs),
// under the system's metric-alias rules: what a machine with the default
// families' stand-ins sees.
inline std::shared_ptr<const Platform::Fonts::Catalog> LiberationCatalog()
{
    static TemporaryFolder folder("lumetra-fonts-liberation");
    static TemporaryFolder cache("lumetra-font-cache-liberation");
    static auto catalog = [] {
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) {
            std::filesystem::copy_file(DejaVuDir / name, folder.Path() / name);
        }
        for (const char* name :
             {"LiberationSans-Regular.ttf", "LiberationSerif-Regular.ttf", "LiberationMono-Regular.ttf"}) {
            std::filesystem::copy_file(LiberationDir / name, folder.Path() / name);
        }
        return Platform::Fonts::Catalog::FromDirectory(folder.Path(), cache.Path(), {MetricAliasRules});
    }();
    return catalog;
}

} // namespace Lumetra::Testing::Fonts

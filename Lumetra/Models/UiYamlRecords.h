#pragma once

// The settings window's own YAML records (files in the folder "yaml", named after
// the file-name-safe printer name). Keys are the property names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Tasks/Shared/YamlProperty.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

// The last N-up or poster choice while booklet printing forces its own layout.
struct MultiplePageYamlFile
{
    std::optional<Tasks::Shared::YamlStringMap> MultiplePage;             // "JobMultiplePage"
    std::optional<Tasks::Shared::YamlStringMap> NUpPresentationDirection; // "JobNUpPresentationDirection"
    std::optional<Tasks::Shared::YamlStringMap> BorderLine;               // "PageBorderLine"
    std::optional<Tasks::Shared::YamlStringMap> PrintCutoutLine;          // "PagePrintCutOutLine"

    static constexpr std::string_view YamlTypeName = "MultiplePageYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = MultiplePageYamlFile;
        return std::make_tuple(
            Tasks::Shared::MakeYamlProperty("MultiplePage", &R::MultiplePage),
            Tasks::Shared::MakeYamlProperty("NUpPresentationDirection", &R::NUpPresentationDirection),
            Tasks::Shared::MakeYamlProperty("BorderLine", &R::BorderLine),
            Tasks::Shared::MakeYamlProperty("PrintCutoutLine", &R::PrintCutoutLine));
    }
    friend bool operator==(const MultiplePageYamlFile&, const MultiplePageYamlFile&) = default;
};

// The last binding of two-sided and of booklet printing.
struct DuplexBookletYamlFile
{
    std::optional<Tasks::Shared::YamlIntegerMap> DuplexIndex; // "Duplex"
    std::optional<Tasks::Shared::YamlStringMap> Booklet;      // "Booklet"

    static constexpr std::string_view YamlTypeName = "DuplexBookletYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = DuplexBookletYamlFile;
        return std::make_tuple(Tasks::Shared::MakeYamlProperty("DuplexIndex", &R::DuplexIndex),
                               Tasks::Shared::MakeYamlProperty("Booklet", &R::Booklet));
    }
    friend bool operator==(const DuplexBookletYamlFile&, const DuplexBookletYamlFile&) = default;
};

// Licence notices shown by the app-information page: title -> text, in file order.
struct AppInformationYamlFile
{
    std::optional<Tasks::Shared::YamlStringMap> AppInformation;

    static constexpr std::string_view YamlTypeName = "AppInformationYamlFile";
    static constexpr auto YamlProperties()
    {
        using R = AppInformationYamlFile;
        return std::make_tuple(Tasks::Shared::MakeYamlProperty("AppInformation", &R::AppInformation));
    }
    friend bool operator==(const AppInformationYamlFile&, const AppInformationYamlFile&) = default;
};

// Whether a remembered poster choice may be restored from the multiple-page file.
enum class YamlIgnoreType : std::int32_t
{
    None = 0,
    Poster = 1,
};

} // namespace Lumetra::Models

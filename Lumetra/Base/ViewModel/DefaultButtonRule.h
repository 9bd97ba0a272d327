#pragma once

// The controls whose Default button does more or less than ChangeToDefault: the
// paper size, the header-and-footer font and background colours, the custom
// watermarks of the first and of the other pages, and the watermark preview
// text. Their option view models say which they are; the page's Default applies
// the rule of that kind (Qt-free).

#include <optional>
#include <string>

namespace Lumetra::Base::Model {
class BaseSelectionModel;
}

namespace Lumetra::Base::ViewModel {

enum class DefaultButtonKind
{
    MediaSize,
    HeaderFooterFontColor,
    HeaderFooterBackgroudColor,
    CustomWatermarkSettingsFirst,
    CustomWatermarkSettingsOther,
    WatermarkSettingPreviewText,
};

class IDefaultButtonRule
{
public:
    virtual ~IDefaultButtonRule() = default;
    virtual DefaultButtonKind GetDefaultButtonKind() const = 0;
    // The option model of the control (the colour and watermark kinds).
    virtual Model::BaseSelectionModel* GetDefaultButtonModel() { return nullptr; }
    // The background colour's white option name.
    virtual std::optional<std::string> GetWhiteName() { return std::nullopt; }
    // The paper size: writes the last basic paper size other than fit-to-paper.
    virtual void SetBasicMediaSizeOption() {}
};

}  // namespace Lumetra::Base::ViewModel

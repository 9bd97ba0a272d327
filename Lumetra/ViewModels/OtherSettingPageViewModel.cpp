/*
 * Builds the Other tab's menu from one table that ties a page name to the feature it needs and to
 * its text. The constructor creates an entry for each page, and the entry finds its row by name
 * and shows or hides itself. SupportAnyFeatures walks the same table without needing a page
 * object. A click carries the page name through the command to MoveSettingPage and on to the base
 * class.
 */
#include "Lumetra/ViewModels/OtherSettingPageViewModel.h"

#include <array>
#include <functional>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"

namespace Lumetra::ViewModels {

namespace {

// A detail page of the menu: the keyword of the feature it needs and its menu
// text.
struct MenuPage
{
    // Compared as text with the name given to a menu entry, so the spelling must match the
    // constructor below exactly.
    const char* PageName;
    const char* Keyword;
    // A function rather than a stored text: it is called when an entry is built, and only if the
    // feature is offered.
    std::string (*MenuText)();
};

// In the order in which the tab asks whether any feature is offered.
constexpr std::array<MenuPage, 7> kMenuPages{{
    {"AdvancedColorSettingsPage", "JobBiDirectional", &AdvancedColorSettingsPageViewModel::GetMenuText},
    {"ReduceUnevenLinesSettingPage", "PageReduceUnevenLinesStandardSize",
     &ReduceUnevenLinesSettingPageViewModel::GetMenuText},
    {"ReduceSmudgeSettingPage", "PageReduceSmudge", &ReduceSmudgeSettingPageViewModel::GetMenuText},
    {"ImprovePrintOutputSettingPage", "JobImprovePrintOutput",
     &ImprovePrintOutputSettingPageViewModel::GetMenuText},
    {"DensityAdjustmentSettingPage", "PageDensityAdjustment",
     &DensityAdjustmentSettingPageViewModel::GetMenuText},
    {"QuietModeSettingPage", "JobQuietMode", &QuietModeSettingPageViewModel::GetMenuText},
    {"DocumentPositionAdjustmentSettingPage", "PageDocumentPositionAdjustmentUnit",
     &DocumentPositionAdjustmentSettingPageViewModel::GetMenuText},
}};

// A keyword without a model counts as not offered, and the null test has to come before the model
// is asked.
bool IsOffered(const char* keyword)
{
    Base::Model::IModel* model = Models::ServiceLocator::GetControlInterfaceService(keyword);
    return model != nullptr && model->GetSupportFeature();
}

} // namespace

// A name that matches no row leaves the defaults in place, visible with an empty text, so a new
// entry needs its row in the table.
OtherSettingMenuItem::OtherSettingMenuItem(const std::string& pageName, QObject* parent)
    : BaseViewModel(parent)
{
    for (const MenuPage& page : kMenuPages) {
        if (pageName != page.PageName) {
            continue;
        }
        if (IsOffered(page.Keyword)) {
            SetMenuText(QString::fromStdString(page.MenuText()));
            SetIsSubTextVisible(false);
        } else {
            SetIsMenuVisible(false);
        }
        return;
    }
}

// Each entry gets the page as its Qt parent, which ties its lifetime to the page; the raw pointers
// need no delete.
OtherSettingPageViewModel::OtherSettingPageViewModel()
    : _advancedColor(new OtherSettingMenuItem("AdvancedColorSettingsPage", this)),
      _quietMode(new OtherSettingMenuItem("QuietModeSettingPage", this)),
      _reduceUnevenLines(new OtherSettingMenuItem("ReduceUnevenLinesSettingPage", this)),
      _reduceSmudge(new OtherSettingMenuItem("ReduceSmudgeSettingPage", this)),
      _improvePrintOutput(new OtherSettingMenuItem("ImprovePrintOutputSettingPage", this)),
      _densityAdjustment(new OtherSettingMenuItem("DensityAdjustmentSettingPage", this)),
      _documentPosition(new OtherSettingMenuItem("DocumentPositionAdjustmentSettingPage", this))
{}

OtherSettingPageViewModel::~OtherSettingPageViewModel() = default;

bool OtherSettingPageViewModel::SupportAnyFeatures()
{
    // Stops at the first offered feature. If only JobQuietMode is offered, the sixth row answers
    // and the seventh is not asked.
    for (const MenuPage& page : kMenuPages) {
        if (IsOffered(page.Keyword)) {
            return true;
        }
    }
    return false;
}

Base::DelegateCommandT<QString>* OtherSettingPageViewModel::SettingPageButtonClickCommand()
{
    // Created on first request and then kept, so the CONSTANT property hands out the same pointer
    // each time.
    if (_settingPageButtonClickCommand == nullptr) {
        _settingPageButtonClickCommand = new Base::DelegateCommandT<QString>(
            [this](const QString& pageName) { MoveSettingPage(pageName.toStdString()); },
            "OtherSettingPageViewModel");
        _settingPageButtonClickCommand->setParent(this);
    }
    return _settingPageButtonClickCommand;
}

void OtherSettingPageViewModel::MoveSettingPage(const std::string& pageName)
{
    MoveDetailSettingPage(pageName);
}

} // namespace Lumetra::ViewModels

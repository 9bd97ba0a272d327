/*
 * Supplies the behaviour that sets the header-and-footer options apart from ordinary ones:
 * composed help texts, the colour lists with their button to the colour page, the radio button
 * tables and the look of the preview text. Captions and help are loaded by key from the
 * localization maps. What the printer can do, asked of the shared print ticket, decides the
 * background help and whether the preview uses the chosen colours or black and grey.
 */
#include "Lumetra/ViewModels/HeaderFooterOptionViewModels.h"

#include <cmath>

#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

namespace {

std::string Text(std::string_view map, std::string_view key)
{
    return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
}

std::string HelpText(std::string_view key)
{
    return Text("Help", key);
}

}  // namespace

std::string IDPrintViewModel::HelpMessage()
{
    // The general help comes first, then a blank line, the user name option's own caption in bold
    // and the help for that option.
    return HelpText("PageIDPrint") + "\n\n<b>" + Text("PageIDPrint", "UserName") + "</b>\n" +
           HelpText("PageIDPrintUserName");
}

std::string HeaderFooterPositionXViewModel::HelpMessage()
{
    return HelpText("PagePosition1") + "\n" + HelpText("PagePosition2") + "\n" + HelpText("PagePosition3");
}

std::optional<std::string> HeaderFooterPositionXViewModel::HelpTitle()
{
    return HelpText("PagePosition0");
}

template <class M> void HeaderFooterColorEntry<M>::SetInitProperty()
{
    // The base runs first so that the two settings below have the last word. A supported list
    // without entries stays visible but disabled.
    OptionComboBoxViewModel::SetInitProperty();
    auto* model = this->Model();
    const bool supported = model != nullptr && model->SupportFeature;
    this->SetIsVisible(supported);
    this->SetIsEnable(supported && model->GetOptionsNum() >= 1);
}

template <class M> void HeaderFooterColorEntry<M>::NavigatedTo()
{
    if (this->m_model->SupportFeature) {
        // The feature's name selects the text map, so each of the two colour lists can carry its
        // own caption.
        this->SetDetailSettingPageButtonContent(
            QString::fromStdString(Text(this->m_model->GetFeatureName(), "RegistCustomColor")));
        this->SetDetailSettingPageButtonIsEnable(true);
    }
}

template <class M> void HeaderFooterColorEntry<M>::PrepareMoveDetailSettingPage()
{
    SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(true);
    // The colour page learns which list to update and that it returns to the
    // header-and-footer page, with this combo's colour selected in its list.
    UserDefinedColorSettingPageViewModel::OpenFromColorButton(ButtonName(), false, this->m_model);
}

// The template's members are defined in this file, so both uses are instantiated here. A further
// colour list needs its own line, or its members are not found at link time.
template class HeaderFooterColorEntry<Models::HeaderFooterFontColor>;
template class HeaderFooterColorEntry<Models::HeaderFooterBackgroudColor>;

void HeaderFooterBackgroudColorViewModel::SetInitProperty()
{
    HeaderFooterColorEntry::SetInitProperty();
    // The colour button waits for an opaque background.
    SetDetailSettingPageButtonIsEnable(false);
}

const std::vector<RadioButtonEntry>& HeaderFooterPositionYViewModel::Buttons() const
{
    // Built once and returned by reference, so the entries stay valid for the life of the program.
    static const std::vector<RadioButtonEntry> buttons = {{"Top", "TopRadioButtonContent", 0},
                                                          {"Bottom", "BottomRadioButtonContent", 1}};
    return buttons;
}

const std::vector<RadioButtonEntry>& HeaderFooterBackgroundViewModel::Buttons() const
{
    static const std::vector<RadioButtonEntry> buttons = {{"Transparent", "TransparentRadioButtonContent", 0},
                                                          {"Opaque", "OpaqueRadioButtonContent", 1}};
    return buttons;
}

std::string HeaderFooterBackgroundViewModel::HelpMessage()
{
    auto& ticket = Models::PrintTicket::GetInstance();
    // The monochrome wording needs both tests to fail: an ink model gets the general wording even
    // without colour.
    if (!ticket.IsInkModel() && !ticket.IsColorModel()) {
        return HelpText("PageBackgroundMono1") + "\n" + HelpText("PageBackgroundMono2");
    }
    return HelpText("PageBackground1") + "\n" + HelpText("PageBackground2");
}

void HeaderFooterPreviewTextViewModel::ChangeFontStyle(const std::optional<std::string>& styleName)
{
    // No style name leaves the preview as it is, and so does a name that matches none of the four
    // below.
    if (!styleName) {
        return;
    }
    if (*styleName == "Regular") {
        SetFontStyle(0), SetFontWeight(0);
    } else if (*styleName == "Italic") {
        SetFontStyle(1), SetFontWeight(0);
    } else if (*styleName == "Bold") {
        SetFontStyle(0), SetFontWeight(1);
    } else if (*styleName == "BoldItalic") {
        SetFontStyle(1), SetFontWeight(1);
    }
}

void HeaderFooterPreviewTextViewModel::ChangeFontColor(std::int32_t color)
{
    // Without colour the text is drawn black, 0, whatever colour is chosen.
    SetFontColor(Models::PrintTicket::GetInstance().IsColorModel() ? color : 0);
}

void HeaderFooterPreviewTextViewModel::ChangeFontBackgroundColor(std::int32_t color, std::int32_t darkness)
{
    const bool colour = Models::PrintTicket::GetInstance().IsColorModel();
    // Grey replaces the colour only on a printer without colour and with a darkness other than 0.
    // Darkness 0 keeps the given colour, as the grey scale starts at 1.
    SetFontBackgroundColor(!colour && darkness != 0 ? GetDarknessColorInt(darkness) : color);
}

std::int32_t HeaderFooterPreviewTextViewModel::GetDarknessColorInt(std::int32_t darkness)
{
    // A straight line from 253 at darkness 1 down to 0 at 100; abs turns the negative difference
    // into the level. Darkness 50 gives 253 / 99 * 49 - 253, about -127.8, so level 128 after
    // rounding.
    const double level = std::abs(253.0 / 99.0 * (darkness - 1) - 253.0);
    const auto grey = static_cast<std::int32_t>(std::nearbyint(level));
    // The same level fills the three colour bytes, so 128 becomes 0x808080.
    return (grey << 16) | (grey << 8) | grey;
}

}  // namespace Lumetra::ViewModels

/*
 * Turns the notices of a watermark preview model into values a preview can draw: image source and
 * box, font, angle, darkness and visibility. On navigation the view model hands itself to its
 * model, and the Change methods then convert what they are given and store it through property
 * setters. Font size is the one value that also depends on the print ticket, through the selected
 * paper's width. Two subclasses share this base and differ in the left margin of a landscape page;
 * the setting page's one also scales a picture and sets its opacity.
 */
#include "Lumetra/ViewModels/WatermarkPreviewViewModels.h"

#include <exception>

#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"

namespace Lumetra::ViewModels {

namespace {

QVariantList Doubles(std::initializer_list<double> values)
{
    QVariantList list;
    for (const double value : values) {
        list.append(value);
    }
    return list;
}

// The scored MediaSizeWidth of an option, in micrometres; 0 when it has none.
double MediaWidth(const Platform::Printing::PrintTicketOption& option)
{
    const auto value =
        option.GetScoredPropertyValue("MediaSizeWidth", Platform::Printing::PrintSchemaNamespaces::PskUri);
    return value ? value->GetValueAsInteger() : 0;
}

} // namespace

// The left offset is used only for a landscape page; the subclasses pass 20 and 10.
WatermarkPreviewTextViewModelBase::WatermarkPreviewTextViewModelBase(Models::WatermarkPreviewBase* model,
                                                                     int landscapeLeft)
    : m_model(model), m_landscapeLeft(landscapeLeft)
{}

// The model gets its view model before the initial properties are set.
void WatermarkPreviewTextViewModelBase::NoticeOnNavigatedTo()
{
    m_model->InitModel(this);
    SetInitProperty();
}

// The orientation is read from the path itself: the exact, case-sensitive spelling "Landspace"
// selects the 150 by 108 box, and any other path gets the portrait one. The clip repeats the box
// size, so the two must change together.
void WatermarkPreviewTextViewModelBase::ChangeItemSource(const std::string& path)
{
    SetItemSource(QString::fromStdString(path));
    if (path.find("Landspace") != std::string::npos) {
        SetItemSourceWidth(150);
        SetItemSourceHeight(108);
        SetItemSourceMargin(Doubles({static_cast<double>(m_landscapeLeft), 25, 0, 425}));
        SetItemSourceClip(Doubles({0, 0, 150, 108}));
    } else {
        SetItemSourceWidth(108);
        SetItemSourceHeight(150);
        SetItemSourceMargin(Doubles({40, 25, 0, 425}));
        SetItemSourceClip(Doubles({0, 0, 108, 150}));
    }
}

// Gives the factor from font size to preview size. The preview page stays the same size whatever
// the paper, so text shrinks as the paper widens: A4 gives 0.15, and a paper twice as wide gives
// 0.15 / 2 = 0.075.
double WatermarkPreviewTextViewModelBase::SizeProportion() const
{
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto sizes = ticket.GetFeature("PageMediaSize", Models::PskNamespace());
    if (!sizes) {
        return 0.15;
    }
    // Stays 0 when the ticket lists no ISOA4 option, which the check before the division catches.
    double a4 = 0;
    for (const auto& option : sizes->Options()) {
        if (option->Name() == "ISOA4") {
            a4 = MediaWidth(*option);
        }
    }
    double width = 0;
    if (const auto selected = sizes->GetSelectedOption()) {
        if (selected->Name() == "CustomMediaSize") {
            // A custom size keeps its width in a ticket parameter, not in the option; a missing
            // parameter or value counts as 0.
            const auto custom =
                ticket.GetParamInitializer("PageMediaSizeMediaSizeWidth", Models::PskNamespace());
            width = custom && custom->Value() ? custom->Value()->GetValueAsInteger() : 0;
        } else {
            width = MediaWidth(*selected);
        }
    }
    // A paper of unknown width is drawn at the A4 scale.
    if (a4 <= 0 || width <= 0) {
        return 0.15;
    }
    return 0.15 / (width / a4);
}

void WatermarkPreviewTextViewModelBase::ChangeFontSize(std::int32_t size)
{
    // The proportion is worked out anew on each call: size 48 on A4 becomes 48 * 0.15 = 7.2.
    SetFontSize(size * SizeProportion());
}

// A name outside these four leaves the current style and weight unchanged.
void WatermarkPreviewTextViewModelBase::ChangeFontStyle(const std::string& styleName)
{
    // FontStyleEnum: Normal 0, Italic 1; FontWeightEnum: Normal 0, Bold 1.
    if (styleName == "Regular") {
        SetFontStyle(0);
        SetFontWeight(0);
    } else if (styleName == "Italic") {
        SetFontStyle(1);
        SetFontWeight(0);
    } else if (styleName == "Bold") {
        SetFontStyle(0);
        SetFontWeight(1);
    } else if (styleName == "BoldItalic") {
        SetFontStyle(1);
        SetFontWeight(1);
    }
}

void WatermarkPreviewTextViewModelBase::ChangeAngle(std::int32_t angle)
{
    // Reverses the turning direction: 45 becomes 315, and 0 becomes 360, the same orientation.
    SetAngle(360 - angle);
}

void WatermarkPreviewTextViewModelBase::ChangeBackgroundDarkness(std::int32_t darkness)
{
    // Percent to fraction: 40 becomes 0.4.
    SetBackgroundDarknesss(darkness * 0.01);
}

void WatermarkPreviewTextViewModelBase::ChangePreviewValue(const std::string& text)
{
    SetValue(QString::fromStdString(text));
}

void WatermarkPreviewTextViewModelBase::ChangePreviewVisible(bool isVisible)
{
    SetIsVisible(isVisible);
    // The error text follows the visibility again.
    SetIsErrorValueOrLength(IsErrorValueOrLength());
}

void WatermarkPreviewTextViewModelBase::ChangeFontFamily(const std::string& family)
{
    SetFontFamily(QString::fromStdString(family));
}

void WatermarkPreviewTextViewModelBase::ChangeFontColor(std::int32_t color)
{
    SetFontColor(color);
}

void WatermarkPreviewTextViewModelBase::ChangeFontThickness(const std::vector<double>& thickness)
{
    QVariantList list;
    for (const double value : thickness) {
        list.append(value);
    }
    // A new list each time, announced each time.
    SetPropetyEverytime(m_FontThickness, list, "FontThickness");
}

WatermarkPreviewTextViewModel::WatermarkPreviewTextViewModel(Models::WatermarkPreviewText* model)
    : WatermarkPreviewTextViewModelBase(model, 20)
{}

WatermarkSettingPreviewTextViewModel::WatermarkSettingPreviewTextViewModel(
    Models::WatermarkSettingPreviewText* model)
    : WatermarkPreviewTextViewModelBase(model, 10)
{}

void WatermarkSettingPreviewTextViewModel::ChangeScaling(std::int32_t scaling, double widthFactor,
                                                         double heightFactor)
{
    // At 100 percent a factor of 1 gives 50 units; factor 1.5 at 200 percent gives 1.5 * 50 * 2 =
    // 150.
    SetWidthScaling(widthFactor * 50 * scaling * 0.01);
    SetHeightScaling(heightFactor * 50 * scaling * 0.01);
}

void WatermarkSettingPreviewTextViewModel::ChangeOpacity(std::int32_t lightness)
{
    // Lightness runs against opacity: 30 gives 0.7.
    SetOpacity(1.0 - lightness * 0.01);
}

} // namespace Lumetra::ViewModels

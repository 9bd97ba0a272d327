/*
 * Composes the sample of the header-and-footer line and pushes its look to the view model. The
 * other header-and-footer models call in after a change; SetPropertyByDependFeature then rebuilds
 * the text and passes on font, size, style and colours, read mostly from the selections of those
 * models. It keeps no copy of their state, so they must hold their new choice before they call.
 * The sample is made of placeholders such as "[Date]", not of real values.
 */
#include "Lumetra/Models/HeaderFooterPreviewText.h"

#include <stdexcept>

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0;

// Stands in when a colour list has no selection: the first user-defined colour, or black if none
// is defined.
std::int32_t FirstWorkingColor()
{
    const auto& save = UserDefinedColor::SaveUserDefinedColor();
    return save.empty() ? kBlack : save.begin()->second.ColorInt;
}

// The none option of the date and time lists is recognised by its place, not by its name: with 5
// options, index 4 counts as none. The order of these lists therefore matters. A missing or
// unsupported model gives false, so its placeholder stays in the sample.
bool IsLastIndex(Base::Model::BaseComboBoxModel* model)
{
    return model != nullptr && model->SupportFeature && model->SelectedIndex() == model->GetOptionsNum() - 1;
}

} // namespace

// Gives null both when no view model is set and when the one set does not show a preview, so
// callers have to check.
IHeaderFooterPreviewTextViewModel* HeaderFooterPreviewText::PreviewViewModel() const
{
    return dynamic_cast<IHeaderFooterPreviewTextViewModel*>(ViewModelIns);
}

void HeaderFooterPreviewText::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    // A ticket with PageIDPrint but no sample text is given a starting one. Unlike the custom
    // name, this text is read as it stands, without Base64.
    if (!Feature && ticket.GetFeature("PageIDPrint", XmlNamespace)) {
        Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string("[Date] [Time]"));
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    Value = Base::Model::Detail::TextOf(Feature);
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        Paramname, Paramname, ticket.IsInkModel());
    _initValue = Value;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

bool HeaderFooterPreviewText::IsNullDependModels() const
{
    return !_outputColorModel || !_dateFormatModel || !_timeFormatModel || !_iDPrintModel ||
           !_headerFooterBackgroundModel || !_headerFooterDarknessModel || !_headerFooterFontNameModel ||
           !_headerFooterFontStyleModel || !_headerFooterFontSizeModel || !_headerFooterFontColorModel ||
           !_headerFooterBackgroudColorModel;
}

// As long as one model is missing, all of them are looked up again; once the set is complete, the
// calls return at once.
void HeaderFooterPreviewText::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _outputColorModel = GetFeatureModel<OutputColor>();
    _dateFormatModel = GetFeatureModel<DateFormat>();
    _timeFormatModel = GetFeatureModel<TimeFormat>();
    _iDPrintModel = GetFeatureModel<IDPrint>();
    _headerFooterBackgroundModel = GetFeatureModel<HeaderFooterBackground>();
    _headerFooterDarknessModel = GetFeatureModel<HeaderFooterDarkness>();
    _headerFooterFontNameModel = GetFeatureModel<HeaderFooterFontName>();
    _headerFooterFontStyleModel = GetFeatureModel<HeaderFooterFontStyle>();
    _headerFooterFontSizeModel = GetFeatureModel<HeaderFooterFontSize>();
    _headerFooterFontColorModel = GetFeatureModel<HeaderFooterFontColor>();
    _headerFooterBackgroudColorModel = GetFeatureModel<HeaderFooterBackgroudColor>();
}

// Joins the placeholders of the parts in use with single spaces: no date, a time and a custom
// identification give "[Time] [ID]", and three none options give the empty text. The result is
// shown and returned but not stored in Value or the ticket.
std::string HeaderFooterPreviewText::ChangePreviewText()
{
    if (!SupportFeature) {
        return {};
    }
    SetDependFunc();
    const bool dateNone = IsLastIndex(_dateFormatModel);
    const bool timeNone = IsLastIndex(_timeFormatModel);
    const bool idNone =
        _iDPrintModel && _iDPrintModel->SelectedOption && _iDPrintModel->SelectedOption->Name() == "None";
    std::string text;
    const auto append = [&text](const char* part) {
        text += text.empty() ? std::string(part) : std::string(" ") + part;
    };
    if (!dateNone) {
        append("[Date]");
    }
    if (!timeNone) {
        append("[Time]");
    }
    if (!idNone) {
        append("[ID]");
    }
    if (auto* preview = PreviewViewModel()) {
        preview->ShowText(text);
    }
    return text;
}

void HeaderFooterPreviewText::SetPropertyByDependFeature()
{
    SetDependFunc();
    if (!SupportFeature) {
        return;
    }
    ChangePreviewText();
    auto* preview = PreviewViewModel();
    if (preview == nullptr) {
        return;
    }
    if (_headerFooterFontNameModel && _headerFooterFontNameModel->SelectedOption) {
        preview->ShowFontFamily(_headerFooterFontNameModel->SelectedOption->DisplayName());
    }
    const auto& style = _headerFooterFontStyleModel
                            ? _headerFooterFontStyleModel->SelectedOption
                            : std::optional<Base::Model::LocalizedPrintTicketOption>();
    preview->ChangeFontStyle(style ? std::optional<std::string>(style->Name()) : std::nullopt);

    // 11 points stand in when no size is selected or the option carries none. The view model
    // receives the size times 0.8, so 10 points are shown as 8.
    std::int32_t size = 11;
    if (_headerFooterFontSizeModel && _headerFooterFontSizeModel->SelectedOption) {
        size = HeaderFooterFontSize::PointSizeOf(*_headerFooterFontSizeModel->SelectedOption).value_or(11);
    }
    preview->ShowFontSize(size * 0.8);

    // Black is used when the colour cannot be chosen at all, the first user-defined colour when
    // there is a list but no selection.
    auto* fontColor = _headerFooterFontColorModel;
    if (!fontColor || !fontColor->SupportFeature || fontColor->GetOptionsNum() == 0) {
        preview->ChangeFontColor(kBlack);
    } else if (!fontColor->SelectedOption) {
        preview->ChangeFontColor(FirstWorkingColor());
    } else {
        preview->ChangeFontColor(fontColor->SelectedOption->FontColor);
    }

    const auto& background = _headerFooterBackgroundModel
                                 ? _headerFooterBackgroundModel->SelectedOption
                                 : std::optional<Base::Model::LocalizedPrintTicketOption>();
    // A transparent background ends the work here, so neither darkness nor background colour can
    // show through from an earlier choice.
    if (background && background->Name() == "Transparent") {
        preview->ChangeFontBackgroundColor(kWhite, 0);
        return;
    }
    // On a monochrome printer the background is black at the darkness set in the ticket: 40 gives
    // black with 40. 0 is passed as white, and the background colour model is not consulted.
    if (_outputColorModel && _outputColorModel->GetOptionsNum() == 1) {
        const auto darkness = PrintTicket::GetInstance().GetParamInitializer("PageDarkness", XmlNamespace);
        const std::int32_t value = darkness ? Base::Model::Detail::IntegerOf(darkness) : 0;
        if (value != 0) {
            preview->ChangeFontBackgroundColor(kBlack, value);
        } else {
            preview->ChangeFontBackgroundColor(kWhite, 0);
        }
        return;
    }
    // White remains only when there is no background colour to choose from; a list without a
    // selection gives the first user-defined colour. This is the one path that ends by setting the
    // darkness to 100.
    auto* backgroundColor = _headerFooterBackgroudColorModel;
    std::int32_t color = kWhite;
    if (backgroundColor && backgroundColor->GetOptionsNum() > 0) {
        color = backgroundColor->SelectedOption ? backgroundColor->SelectedOption->FontColor
                                                : FirstWorkingColor();
    }
    preview->ChangeFontBackgroundColor(color, 0);
    preview->ChangeBackgroundDarkness(100);
}

// The sample is put together by ChangePreviewText and has no typed input to check, so a call is a
// programming error and throws.
bool HeaderFooterPreviewText::IsInvalidInput(const std::string& /*text*/)
{
    throw std::logic_error("the header and footer sample is not typed");
}

// Throws for the same reason: without typing there are no texts to keep from being saved.
std::vector<std::string> HeaderFooterPreviewText::GetNotSaveTexts()
{
    throw std::logic_error("the header and footer sample is not typed");
}

} // namespace Lumetra::Models

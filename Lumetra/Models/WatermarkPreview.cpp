/*
 * Draws the watermark previews of the edit page and the setting page through one view model
 * interface. The edit page's preview combines numbers from the ticket with the selections of the
 * edit models; the setting page's preview reads the watermark file and draws the record whose
 * title matches the first-page choice. Both keep their text as a ticket parameter that is plain in
 * Value and encoded in the ticket. Dependent models are looked up when first needed, and a refresh
 * runs once they are fetched. The single-colour test decides in both previews whether the font
 * colour or the darkness is fixed.
 */
#include "Lumetra/Models/WatermarkPreview.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/CustomFunctions/TicketText.h"

namespace Lumetra::Models {

namespace {

// Gives nothing when the parameter is absent, has no value or holds something that cannot be read
// as an integer. The callers supply their own fallback: the model's default for the font size, 100
// for the darkness and 0 for the angle.
std::optional<std::int32_t> TicketInteger(const std::string& paramName)
{
    const auto initializer = PrintTicket::GetInstance().GetParamInitializer(paramName, QvpskNamespace());
    if (!initializer || !initializer->Value()) {
        return std::nullopt;
    }
    try {
        return initializer->Value()->GetValueAsInteger();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing colour and text that is no integer both become 0.
std::int32_t ColorNumber(const std::optional<std::string>& text)
{
    return Platform::Text::ParseInt32(text.value_or("")).value_or(0);
}

} // namespace

// ---- both previews

void WatermarkPreviewBase::SetOption(const std::any& value)
{
    // Only a std::string is accepted; an option of another type, even a string literal, changes
    // nothing. Value keeps the plain text while the ticket gets the encoded form, and
    // InitParameter decodes it again.
    if (const auto* text = std::any_cast<std::string>(&value)) {
        Value = *text;
        Feature = PrintTicket::GetInstance().SetParameterInitializer(Paramname, XmlNamespace,
                                                                     PrintTicket::EncodeText(Value));
        Base::Model::Detail::TellViewModel(ViewModelIns);
    }
}

// Returns true only when the parameter was found or created and fully read, so the callers set
// their defaults only then. The parameter is created empty when the ticket has the PageWatermark
// feature but not the parameter.
bool WatermarkPreviewBase::InitParameter(Base::ViewModel::IViewModel* viewModel, const char* logPoint)
{
    ViewModelIns = viewModel;
    try {
        auto& ticket = PrintTicket::GetInstance();
        Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
        if (!Feature && ticket.GetFeature("PageWatermark", PskNamespace())) {
            Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
        }
        if (!Feature) {
            SupportFeature = false;
            return false;
        }
        SupportFeature = true;
        const std::string raw = Base::Model::Detail::TextOf(Feature);
        // Text that does not decode is kept as it stands, so a plain value in the ticket is still
        // shown.
        Value = Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(raw).value_or(raw);
        LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
        return true;
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("exception:") + error.what());
        return false;
    }
}

// Null when no view model is attached or when it is of another kind, so callers test the result
// before drawing.
IWatermarkPreviewViewModel* WatermarkPreviewBase::Preview() const
{
    return dynamic_cast<IWatermarkPreviewViewModel*>(ViewModelIns);
}

// Only a selected option named "Portrait" gives the portrait page. A missing orientation model, no
// selection or another name falls back to landscape.
void WatermarkPreviewBase::ShowPagePicture(Orientation* orientation)
{
    if (auto* preview = Preview()) {
        const bool portrait =
            orientation && orientation->SelectedOption && orientation->SelectedOption->Name() == "Portrait";
        preview->ChangeItemSource(portrait ? WatermarkPortraitPicture : WatermarkLandscapePicture);
    }
}

// ---- the edit page's preview

void WatermarkPreviewText::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    if (InitParameter(viewModel, "WatermarkPreviewText.InitModel")) {
        DefaultParam = PrintTicket::GetInstance().GetDefaultParamText(Paramname);
    }
}

// Does nothing once the models are known, so repeated calls are cheap. The final call draws the
// preview with the pointers just fetched.
void WatermarkPreviewText::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _orientationModel = GetFeatureModel<Orientation>();
    _outputColorModel = GetFeatureModel<OutputColor>();
    _selectedWatermarkModel = GetFeatureModel<SelectedWatermark>();
    _watermarkStyleModel = GetFeatureModel<WatermarkStyle>();
    _watermarkAngleModel = GetFeatureModel<WatermarkAngle>();
    _watermarkPostionXModel = GetFeatureModel<WatermarkPostionX>();
    _watermarkPostionYModel = GetFeatureModel<WatermarkPostionY>();
    _watermarkTextModel = GetFeatureModel<WatermarkText>();
    _watermarkFontNameModel = GetFeatureModel<WatermarkFontName>();
    _watermarkFontSizeModel = GetFeatureModel<WatermarkFontSize>();
    _watermarkFontStyleModel = GetFeatureModel<WatermarkFontStyle>();
    _watermarkFontColorModel = GetFeatureModel<WatermarkFontColor>();
    _watermarkDarknessModel = GetFeatureModel<WatermarkDarkness>();
    SetPropertyByDependFeature();
}

// _selectedWatermarkModel is left out of this test, so code that uses it must check it for null
// itself, as the colour fallback in SetPropertyByDependFeature does.
bool WatermarkPreviewText::IsNullDependModels() const
{
    return !_orientationModel || !_outputColorModel || !_watermarkStyleModel || !_watermarkAngleModel ||
           !_watermarkPostionXModel || !_watermarkPostionYModel || !_watermarkTextModel ||
           !_watermarkFontNameModel || !_watermarkFontSizeModel || !_watermarkFontStyleModel ||
           !_watermarkFontColorModel || !_watermarkDarknessModel;
}

void WatermarkPreviewText::SetPreviewFontColor(std::int32_t color)
{
    if (auto* preview = Preview()) {
        preview->ChangeFontColor(color);
    }
}

// Redraws the whole preview from the current state. SetDependFunc ends by calling this method,
// which is why the first branch returns instead of drawing a second time.
void WatermarkPreviewText::SetPropertyByDependFeature()
{
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    if (!SupportFeature) {
        return;
    }
    ShowPagePicture(_orientationModel);
    auto* preview = Preview();
    if (preview == nullptr) {
        return;
    }
    preview->ChangePreviewVisible(_watermarkStyleModel->IsUseTextSelected());
    const auto text = PrintTicket::GetInstance().GetParamInitializer("PageWatermarkText", XmlNamespace);
    const std::string raw = Base::Model::Detail::TextOf(text);
    // The ticket's text is decoded only as a test: when it is valid, the text model's plain Value
    // is drawn. Otherwise the raw ticket text is shown and logged.
    if (Tasks::CustomFunctions::TicketText::DecodeUtf16Base64(raw)) {
        preview->ChangePreviewValue(_watermarkTextModel->Value);
    } else {
        preview->ChangePreviewValue(raw);
        Base::LogUi("WatermarkPreviewText.SetPropertyByDependFeature",
                    "base64String: " + raw + ", exception:the text is not Base64 of UTF-16LE text");
    }
    if (_watermarkFontNameModel->SelectedOption) {
        auto font = *_watermarkFontNameModel->SelectedOption;
        preview->ChangeFontFamily(font.DisplayName());
    }
    preview->ChangeFontStyle(_watermarkFontStyleModel->SelectedOption
                                 ? _watermarkFontStyleModel->SelectedOption->Name()
                                 : std::string());
    // Without a size in the ticket the font size model's default is drawn.
    preview->ChangeFontSize(
        TicketInteger("PageWatermarkFontSize")
            .value_or(Platform::Text::ParseInt32(_watermarkFontSizeModel->DefaultParam).value_or(8)));
    // With one output colour the font colour is fixed at 0 and the shade comes from the ticket's
    // darkness; otherwise the colour varies and the darkness is fixed at 100. A ticket darkness of
    // 40 therefore shows as 40 in the first case and as 100 in the second.
    if (HasSingleOutputColor()) {
        preview->ChangeFontColor(0);
        preview->ChangeBackgroundDarkness(TicketInteger("PageWatermarkDarkness").value_or(100));
    } else {
        // The colour has three sources. Without a selection it is the record's ChooseColor, or 0
        // if there is no record. A selection without a source option carries its own FontColor.
        // One with a source option is looked up by name in the ticket's feature, and if no option
        // or no FontColor property is found, the colour drawn before stays.
        const auto& chosen = _watermarkFontColorModel->SelectedOption;
        if (!chosen) {
            std::int32_t color = 0;
            if (!SelectedWatermark::SaveWatermark().empty() && _selectedWatermarkModel) {
                if (const auto* record = _selectedWatermarkModel->SelectedRecord()) {
                    color = ColorNumber(record->ChooseColor);
                }
            }
            preview->ChangeFontColor(color);
        } else if (!chosen->SrcOption()) {
            preview->ChangeFontColor(chosen->FontColor);
        } else if (const auto feature =
                       PrintTicket::GetInstance().GetFeature("PageWatermarkFontColor", XmlNamespace)) {
            for (const auto& option : feature->Options()) {
                if (option->Name() == chosen->Name()) {
                    if (const auto value = option->GetScoredPropertyValue(
                            "FontColor", Platform::Printing::PrintSchemaNamespaces::PsfUri)) {
                        preview->ChangeFontColor(value->GetValueAsInteger());
                    }
                    break;
                }
            }
        }
        preview->ChangeBackgroundDarkness(100);
    }
    preview->ChangeAngle(TicketInteger("PageWatermarkAngle").value_or(0));
}

// ---- the setting page's preview

void WatermarkSettingPreviewText::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    // After a failed start neither the default nor the start value is touched.
    if (!InitParameter(viewModel, "WatermarkSettingPreviewText.InitModel")) {
        return;
    }
    // The default text is that of the file's first record; an unreadable or empty file gives an
    // empty default.
    const auto file = ReadWatermarkYamlFile();
    DefaultParam = file && file->Watermark && !file->Watermark->empty()
                       ? file->Watermark->front().Text.value_or("")
                       : std::string();
    // Kept so that SetOptionToInitOption can put the start value back after later changes.
    _initValue = Value;
}

void WatermarkSettingPreviewText::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _outputColorModel = GetFeatureModel<OutputColor>();
    _customWatermarkSettingsFirstModel = GetFeatureModel<CustomWatermarkSettingsFirst>();
    _orientationModel = GetFeatureModel<Orientation>();
    _watermarkFontNameModel = GetFeatureModel<WatermarkFontName>();
    SetPropertyByDependFeature();
}

bool WatermarkSettingPreviewText::IsNullDependModels() const
{
    return !_outputColorModel || !_customWatermarkSettingsFirstModel || !_orientationModel;
}

// Overrides one of the values that RenderRecord has just set. For a record with darkness 40, a
// single output colour turns the font colour to 0 and keeps 40, while more colours keep the
// record's font colour and raise the darkness to 100.
void WatermarkSettingPreviewText::ApplyColorRule()
{
    if (auto* preview = Preview()) {
        if (HasSingleOutputColor()) {
            preview->ChangeFontColor(0);
        } else {
            preview->ChangeBackgroundDarkness(100);
        }
    }
}

// Reads the file on each call, so it shows stored records and not unsaved edits. The caller must
// have made sure that the first-page model is set, since it is dereferenced here without a test.
void WatermarkSettingPreviewText::RenderFirstPageChoice()
{
    const auto file = ReadWatermarkYamlFile();
    if (file && file->Watermark && _customWatermarkSettingsFirstModel->SelectedOption) {
        auto choice = *_customWatermarkSettingsFirstModel->SelectedOption;
        const std::string title = choice.DisplayName();
        for (const auto& record : *file->Watermark) {
            // The choice is matched by its display name against the record's title, and the first
            // match wins. Without a match nothing new is rendered.
            if (record.Title.value_or("") == title) {
                RenderRecord(record);
                break;
            }
        }
    }
    // Must come after RenderRecord, which would otherwise overwrite the fixed colour or darkness
    // with the record's values.
    ApplyColorRule();
}

// Each branch sets both visibility flags and empties the content of the other kind, so switching
// from a picture to a text record leaves nothing of the earlier one behind.
void WatermarkSettingPreviewText::RenderRecord(const WatermarkYamlItem& record)
{
    auto* preview = Preview();
    if (preview == nullptr) {
        return;
    }
    // A style whose name contains "Text" anywhere is drawn as text; any other name, and a missing
    // style, is drawn as a picture.
    if (record.WatermarkStyle.value_or("").find("Text") != std::string::npos) {
        preview->ChangePreviewVisible(true);
        preview->ChangePreviewImageIsVisible(false);
        preview->ChangePreviewValue(record.Text.value_or(""));
        preview->ChangeFontFamily(record.Font.value_or(""));
        preview->ChangeFontStyle(record.Style.value_or(""));
        preview->ChangeFontSize(record.Size);
        preview->ChangeFontColor(ColorNumber(record.ChooseColor));
        preview->ChangeBackgroundDarkness(record.Drakness);
        preview->ChangeAngle(record.Angle);
        preview->ChangeImageFileSource("");
        return;
    }
    preview->ChangePreviewVisible(false);
    preview->ChangePreviewImageIsVisible(true);
    preview->ChangePreviewValue("");
    // The stored picture of the record; a name of another form shows none.
    const auto picture = WatermarkImageFolder::PicturePath(WatermarkImageFolder::watermarkImageSaveFolder(),
                                                           record.GuidFileName.value_or(""),
                                                           "WatermarkSettingPreviewText.RenderRecord");
    preview->ChangeImageFileSource(picture ? picture->string() : std::string());
    // The scaling is passed on before the width and height are read below, so the position is
    // worked out from the size that applies after it.
    preview->ChangeScaling(record.Scaling, 1.0, 1.0);
    preview->ChangeOpacity(record.Transparency);
    const bool portrait = _orientationModel && _orientationModel->SelectedOptionIsPortrait();
    const double width = preview->PreviewWidthScaling();
    const double height = preview->PreviewHeightScaling();
    // Centres the picture, then shifts it. In portrait 54 and 75 are the middle of the page, so
    // PointX 100 moves the picture's centre by 54 to 108; landscape swaps the two numbers. With
    // PointX 0 and width 40 the left margin is 54 - 20 = 34.
    const double left =
        portrait ? 54 - width / 2 + record.PointX * 0.54 : 75 - width / 2 + record.PointX * 0.75;
    // PointY is subtracted because margins grow downwards: in portrait, PointY 50 with height 30
    // gives 75 - 15 - 37.5 = 22.5.
    const double top =
        portrait ? 75 - height / 2 - record.PointY * 0.75 : 54 - height / 2 - record.PointY * 0.54;
    preview->ChangeFontThickness({left, top, 0, 0});
}

// Picks the page picture first, so the empty page appears even when no watermark is chosen. The
// models are tested again after the look-up because everything below dereferences them.
void WatermarkSettingPreviewText::SetPropertyByDependFeature()
{
    if (IsNullDependModels()) {
        SetDependFunc();
        if (IsNullDependModels()) {
            return;
        }
    }
    ShowPagePicture(_orientationModel);
    auto* preview = Preview();
    const auto& choice = _customWatermarkSettingsFirstModel->SelectedOption;
    // No selection and the "None" entry are treated alike: text and picture are both hidden.
    if (!choice || choice->Name() == "None") {
        if (preview) {
            preview->ChangePreviewVisible(false);
            preview->ChangePreviewImageIsVisible(false);
        }
        return;
    }
    // The text is switched on first as a starting state; RenderRecord turns it off again when the
    // chosen record is a picture.
    if (preview) {
        preview->ChangePreviewVisible(true);
    }
    RenderFirstPageChoice();
}

// Writes the value kept by InitModel back to the ticket, which works even while models are
// missing. The drawing is then refreshed from the file and the current first-page choice, and only
// with all tested models present, as RenderFirstPageChoice requires.
void WatermarkSettingPreviewText::SetOptionToInitOption()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    SetOption(_initValue);
    if (!IsNullDependModels()) {
        RenderFirstPageChoice();
    }
}

} // namespace Lumetra::Models

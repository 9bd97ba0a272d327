// Where and how a watermark lies on the page (angle, darkness, position,
// centring, picture scaling and lightness) and the picture file box.

#include <exception>
#include <filesystem>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkList.h"
#include "Lumetra/Models/WatermarkPreview.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Models {

// True only when the ticket has the PageOutputColor feature and it offers exactly one option. A
// ticket without the feature counts as having more colours, so callers take their colour branch.
// The darkness box and both previews share this test, so a change here alters all three together.
bool HasSingleOutputColor()
{
    const auto feature = PrintTicket::GetInstance().GetFeature("PageOutputColor", PskNamespace());
    return feature && feature->Options().size() == 1;
}

// ---- WatermarkAngle

WatermarkAngle::WatermarkAngle()
    : WatermarkNumberModel("PageWatermarkAngle", "PageWatermark", PskNamespace(), 0, 359,
                           WartermarkSetting::Angle, WartermarkSetting::AngleText)
{}

// The order of the tests matters: the look-up fills in the dependent models first, and a model
// that is still missing ends the method before _watermarkStyleModel is dereferenced. The enabled
// state is set after the record is shown and needs both an editable record and the text style.
void WatermarkAngle::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    ShowSelectedRecord();
    // A picture is placed without turning: its angle shows disabled.
    SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable() &&
                                          _watermarkStyleModel->IsUseTextSelected());
}

// ---- WatermarkDarkness

WatermarkDarkness::WatermarkDarkness()
    : WatermarkNumberModel("PageWatermarkDarkness", "PageWatermarkStyle", QvpskNamespace(), 0, 100,
                           WartermarkSetting::Drakness, WartermarkSetting::DarknessText)
{}

// The range check of the base class applies only while darkness is supported and the printer is
// not a colour model. In the other cases no text counts as invalid, so a leftover darkness value
// cannot block the user.
bool WatermarkDarkness::IsInValidInput(const std::string& text)
{
    if (SupportFeature && !PrintTicket::GetInstance().IsColorModel()) {
        return WatermarkNumberModel::IsInValidInput(text);
    }
    return false;
}

void WatermarkDarkness::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _outputColorModel, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel);
}

bool WatermarkDarkness::IsNullDependModels() const
{
    return IsAnyDependModelNull(_outputColorModel, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel);
}

// Darkness is offered only for a text watermark when the ticket has a single output colour, which
// is also the case in which the edit page's preview draws with the ticket's darkness. The selected
// record is shown even when the box ends up hidden.
void WatermarkDarkness::SetPropertyByDependFeature()
{
    if (!SupportFeature) {
        return;
    }
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    ShowSelectedRecord();
    const bool shown = HasSingleOutputColor() && _watermarkStyleModel->IsUseTextSelected();
    SetViewModelVisible(ViewModelIns, shown);
    // A hidden box keeps whatever enabled state it had; the state is set again the next time the
    // box is shown.
    if (shown) {
        SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable());
    }
}

// ---- WatermarkPostionX, WatermarkPostionY

WatermarkPostionX::WatermarkPostionX()
    : WatermarkPostionXY("PageWatermarkPostionX", "PageAutomaticallyCentered", QvpskNamespace(), -100, 100,
                         WartermarkSetting::PointX, WartermarkSetting::PointXText)
{}

// PointY grows upwards: the setting page's preview subtracts it from the top margin, so a positive
// value raises the picture. PointX is added to the left margin and moves the picture to the right.
WatermarkPostionY::WatermarkPostionY()
    : WatermarkPostionXY("PageWatermarkPostionY", "PageAutomaticallyCentered", QvpskNamespace(), -100, 100,
                         WartermarkSetting::PointY, WartermarkSetting::PointYText)
{}

void WatermarkPostionXY::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _automaticallyCenteredModel);
}

bool WatermarkPostionXY::IsNullDependModels() const
{
    return IsAnyDependModelNull(_selectedWatermarkModel, _watermarkPreviewTextModel,
                                _automaticallyCenteredModel);
}

// Shared by both axes. It first brings the selected record's position into the box and the ticket,
// then lets the centring choice decide whether the user may edit it. With no record the ticket is
// left alone, but the enabled state is still set.
void WatermarkPostionXY::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    if (!SupportFeature || !_automaticallyCenteredModel->SupportFeature) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        ShowSelectedRecord();
        // The ticket takes a number, so a Value that does not parse as an integer is written as 0,
        // the centre of the range -100 to 100.
        PrintTicket::GetInstance().SetParameterInitializer(Paramname, XmlNamespace,
                                                           Platform::Text::ParseInt32(Value).value_or(0));
    }
    if (_selectedWatermarkModel->IsSelectedEditable()) {
        const auto& centring = _automaticallyCenteredModel->SelectedOption;
        // While centring is on, the box is locked and shows 0. This agrees with the record,
        // because AutomaticallyCentered::SetOption writes 0 to both points when centring is
        // chosen. With no centring option selected the position stays editable.
        if (centring && AutomaticallyCentered::IsAutoCenteredSelected(centring->Name())) {
            SetViewModelEnabled(ViewModelIns, false);
            if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
                box->ChangeValue(0);
            }
        } else {
            SetViewModelEnabled(ViewModelIns, true);
        }
    } else {
        SetViewModelEnabled(ViewModelIns, false);
    }
}

// ---- WatermarkScaling

WatermarkScaling::WatermarkScaling()
    : WatermarkNumberModel("PageWatermarkScaling", "PageWatermarkStyle", QvpskNamespace(), 25, 999,
                           WartermarkSetting::Scaling, WartermarkSetting::ScalingText)
{}

// Only stores the size. It reaches the box with the next AfterRecordWritten or
// SetPropertyByDependFeature, so a caller that needs an immediate redraw must trigger one of them.
void WatermarkScaling::SetPicturePreviewSize(double width, double height)
{
    m_previewWidth = width;
    m_previewHeight = height;
}

// Passes the new percentage on with the preview size as factors of 400. A stored size of 200 by
// 100 gives 0.5 and 0.25. Text that is no integer is passed on as 0.
void WatermarkScaling::AfterRecordWritten()
{
    if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
        box->ChangeValue(Platform::Text::ParseInt32(Value).value_or(0), m_previewWidth / 400.0,
                         m_previewHeight / 400.0);
    }
}

void WatermarkScaling::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    ShowSelectedRecord();
    // Here the percentage comes from the record rather than from Value, so the box follows the
    // selected entry. The same 400-based factors as in AfterRecordWritten keep the picture's size
    // equal on both paths.
    if (const auto* record = _selectedWatermarkModel->SelectedRecord()) {
        if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
            box->ChangeValue(record->Scaling, m_previewWidth / 400.0, m_previewHeight / 400.0);
        }
    }
    ShowForWatermarkStyle(ViewModelIns, *_watermarkStyleModel, *_selectedWatermarkModel, false);
}

// ---- BmpLightness

BmpLightness::BmpLightness()
    : WatermarkNumberModel("PageBmpLightness", "PageWatermarkStyle", QvpskNamespace(), 0, 100,
                           WartermarkSetting::Transparency, WartermarkSetting::TransparencyText)
{}

// The value shown comes from the record's Transparency field, which the setting page's preview
// passes to ChangeOpacity. The look-up must succeed first because the style and list models are
// dereferenced in the last call.
void BmpLightness::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    if (!SupportFeature) {
        return;
    }
    ShowSelectedRecord();
    ShowForWatermarkStyle(ViewModelIns, *_watermarkStyleModel, *_selectedWatermarkModel, false);
}

// ---- AutomaticallyCentered

void AutomaticallyCentered::SetDependFunc()
{
    // This only fetches the pointers and does not refresh this model, unlike the models that use
    // LookUpDependModelsAndFollow. SetOption and SetPropertyByDependFeature do the work later.
    _selectedWatermarkModel = GetFeatureModel<SelectedWatermark>();
    _watermarkPostionXModel = GetFeatureModel<WatermarkPostionX>();
    _watermarkPostionYModel = GetFeatureModel<WatermarkPostionY>();
}

bool AutomaticallyCentered::IsNullDependModels() const
{
    return !_selectedWatermarkModel || !_watermarkPostionXModel || !_watermarkPostionYModel;
}

// Takes the user's choice in a fixed order: the base class updates SelectedOption, the working
// record gets the option's name and, when centred, zero points, and the position models follow
// last. They read the record, so they must run after it is written.
void AutomaticallyCentered::SetOption(const std::any& option)
{
    // The result is ignored on purpose of the flow below: the option is still selected when the
    // list model is missing, and only the record update is skipped by the null test.
    LookUpMissingDependModels(*this);
    BaseRadioButtonModel::SetOption(option);
    auto* list = _selectedWatermarkModel;
    if (list && SelectedOption && !SelectedWatermark::SaveWatermark().empty()) {
        // Both the selection and the working copy are checked, since a list entry may have an id
        // for which the working copy holds no record.
        if (const auto id = list->SelectedId(); id && SelectedWatermark::SaveWatermark().Contains(*id)) {
            const std::string name = SelectedOption->Name();
            list->SetWartermark(*id, WartermarkSetting::AutomaticallyCentered, name);
            // Choosing centring discards an earlier position: a record at 30 and -20 goes to 0 and
            // 0. Switching centring off again leaves 0 and 0, as the old numbers are not kept.
            if (IsAutoCenteredSelected(name)) {
                list->SetWartermark(*id, WartermarkSetting::PointX, 0);
                list->SetWartermark(*id, WartermarkSetting::PointY, 0);
            }
            list->UpdateWartermarkSettings(*id, WartermarkSetting::AutomaticallyCentered, name);
        }
    }
    LetModelsFollow(_watermarkPostionXModel, _watermarkPostionYModel);
}

// Selects the option named in the record; a record without the field passes an empty name. The
// enabled state is set even when there is no record, so an empty list leaves the buttons disabled.
void AutomaticallyCentered::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this)) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        SelectRecordOption(*this, record->AutomaticallyCentered.value_or(""),
                           "AutomaticallyCentered.SetPropertyByDependFeature");
    }
    SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable());
}

// ---- WatermarkFileName

void WatermarkFileName::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    // Support hangs on the ticket: the parameter itself is enough, and when only the
    // PageWatermarkStyle feature is there an empty parameter is created. With neither, the method
    // stops and leaves Value, MaxLength and DefaultParam as they were.
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    if (!Feature && ticket.GetFeature("PageWatermarkStyle", XmlNamespace)) {
        Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    Value = Base::Model::Detail::TextOf(Feature);
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, ticket.IsInkModel());
    // The definition's maximum length (its minimum is 0).
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    // Without a range in the definition, 259 UTF-16 units is the limit that IsInvalidInput
    // applies.
    MaxLength = range ? range->second : 259;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

// Judges the path by its extension only; whether the file exists is not looked at. Building a path
// or converting it to a string can throw, and such a name is logged and treated as unsupported.
bool WatermarkFileName::IsSupportFilePath(const std::string& path)
{
    try {
        return IsSupportedPictureExtension(std::filesystem::path(path).extension().string());
    } catch (const std::exception& error) {
        Base::LogUi("WatermarkFileName.IsSupportFilePath", std::string("exception:") + error.what());
        return false;
    }
}

// The tests run from the most general to the most specific and the first failure sets ErrorType,
// so blank text is reported as empty input and not as a wrong format. Valid text resets ErrorType,
// so an old error does not linger.
bool WatermarkFileName::IsInvalidInput(const std::string& text)
{
    if (IsWhiteSpaceOnly(text)) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    // Length is counted in UTF-16 units, not bytes: a character outside the basic plane counts as
    // 2 although it takes 4 bytes in UTF-8. Surrounding blanks count too, as the text is trimmed
    // only for the next test.
    if (Utf16Length(text) > static_cast<std::size_t>(MaxLength)) {
        ErrorType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    // Trimming matters here because a trailing blank would become part of the extension: "a.bmp "
    // would yield ".bmp " with the blank.
    if (!IsSupportFilePath(TrimWhiteSpace(text))) {
        ErrorType = Base::Model::ErrorType::NotSupportFileFormat;
        return true;
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

// Carries a typed or chosen path into the working record, then updates the picture and the
// preview. Without a list or entries only the base class sees the text.
void WatermarkFileName::ChangingText(const std::string& text)
{
    LookUpMissingDependModels(*this);
    // An empty box is stored as NoPictureFileAddress; SetPropertyByDependFeature turns that marker
    // back into empty text. Both places must use the same marker.
    const std::string recordValue = text.empty() ? std::string(NoPictureFileAddress) : text;
    BaseTextBoxModel::ChangingText(text);
    auto* list = _selectedWatermarkModel;
    if (list == nullptr || !list->HasOptions()) {
        return;
    }
    std::string previous;
    auto* record = list->SelectedRecord();
    if (record != nullptr) {
        // The old address has to be read before SetWartermark overwrites it, because the test for
        // a first picture further down compares against it. The calls after this rely on a
        // non-null record meaning that an id is selected.
        previous = record->FileAddress.value_or("");
        list->SetWartermark(*list->SelectedId(), WartermarkSetting::FileAddress, recordValue);
        list->UpdateWartermarkSettings(*list->SelectedId(), WartermarkSetting::FileAddress, recordValue);
    }
    auto* box = WatermarkViewModelOf(ViewModelIns);
    // Empty text, an unsupported extension or a missing record clears the image, so the box does
    // not keep the picture of an earlier path.
    if (text.empty() || !IsSupportFilePath(text) || record == nullptr) {
        if (box) {
            box->ChangeImageSource(std::nullopt);
        }
    } else {
        if (_watermarkScalingModel) {
            if (auto* scaling = WatermarkViewModelOf(_watermarkScalingModel->ViewModelIns)) {
                scaling->ChangeValue(record->Scaling, 0, 0);
            }
        }
        // The copy in the edit folder, by the record's name; a name of another
        // form (a damaged or imported file) shows no picture.
        const auto picture = WatermarkImageFolder::PicturePath(
            WatermarkImageFolder::watermarkImageEditFolder(), record->GuidFileName.value_or(""),
            "WatermarkFileName.ChangingText");
        if (box) {
            box->ChangeImageSource(picture ? std::optional<std::string>(picture->string()) : std::nullopt);
        }
        if (previous.empty() || previous == NoPictureFileAddress) {
            // The first picture of this watermark: the position is drawn anew.
            if (auto* x = GetFeatureModel<WatermarkPostionX>()) {
                if (auto* position = WatermarkViewModelOf(x->ViewModelIns)) {
                    // Two different values in a row make the box see a change even if it already
                    // shows PointX. For PointX 10 it gets 11 and then 10; the order matters
                    // because the last call must leave the record's own value.
                    position->ChangeValue(record->PointX + 1);
                    position->ChangeValue(record->PointX);
                }
            }
        }
    }
    LetModelsFollow(_watermarkPreviewTextModel);
}

void WatermarkFileName::SetDependFunc()
{
    LookUpDependModelsAndFollow(*this, _selectedWatermarkModel, _watermarkPreviewTextModel,
                                _watermarkStyleModel, _watermarkScalingModel);
}

bool WatermarkFileName::IsNullDependModels() const
{
    return IsAnyDependModelNull(_selectedWatermarkModel, _watermarkPreviewTextModel, _watermarkStyleModel,
                                _watermarkScalingModel);
}

// Brings the selected record's file into the text box, then decides what is visible. The record
// comes first because the visibility test below reads Value.
void WatermarkFileName::SetPropertyByDependFeature()
{
    if (LookUpMissingDependModels(*this) || !SupportFeature || !_watermarkStyleModel->SupportFeature) {
        return;
    }
    auto* record = _selectedWatermarkModel->SelectedRecord();
    if (!SelectedWatermark::SaveWatermark().empty() && record != nullptr) {
        std::string file = record->FileAddress.value_or("");
        if (file == NoPictureFileAddress) {
            file.clear();
        }
        ChangeText(file);
        if (auto* box = WatermarkViewModelOf(ViewModelIns)) {
            box->ChangeTextValue(file);
        }
    }
    auto* box = WatermarkViewModelOf(ViewModelIns);
    // A text watermark needs neither the path nor the browse button, so both are hidden and the
    // enabled state is left alone.
    if (_watermarkStyleModel->IsUseTextSelected()) {
        SetViewModelVisible(ViewModelIns, false);
        if (box) {
            box->ChangeBroweButtonVisible(false);
        }
        return;
    }
    // For a picture watermark without a file the path box stays hidden, while the browse button is
    // shown so that a picture can be picked.
    SetViewModelVisible(ViewModelIns, !Value.empty());
    if (box) {
        box->ChangeBroweButtonVisible(true);
    }
    SetViewModelEnabled(ViewModelIns, _selectedWatermarkModel->IsSelectedEditable());
}

} // namespace Lumetra::Models

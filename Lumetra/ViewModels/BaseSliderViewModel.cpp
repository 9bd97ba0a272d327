/*
 * Keeps a slider control and its model in step. SetInitProperty() loads the range, increment and
 * tick spacing; a move of the slider comes in through the command, goes to ValueChanged() and from
 * there to the model, and ChangeOptionNoticeFromModel() copies the model's value back. The text
 * variant adds the typed text and an error flag, and passes typing to the model instead of storing
 * it directly.
 */
#include "Lumetra/ViewModels/BaseSliderViewModel.h"

#include <QtCore/QVariantMap>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/NumberEntryText.h"

namespace Lumetra::Base::ViewModel {

BaseSliderViewModel::BaseSliderViewModel(QObject* parent) : WholeNumberRangeViewModel(parent) {}

BaseSliderViewModel::~BaseSliderViewModel() = default;

Model::WholeNumberEntryModel* BaseSliderViewModel::RangeModel() const
{
    // SliderModel() is a non-const virtual while this accessor is const, so the cast is needed to
    // reach it; only the pointer is fetched here.
    return const_cast<BaseSliderViewModel*>(this)->SliderModel();
}

DelegateCommandT<QVariantMap>* BaseSliderViewModel::SliderValueChangedCommand()
{
    // Built on the first read and then kept, so the CONSTANT property gives the same pointer each
    // time. The parent set below ties the command's lifetime to this object, which the lambda
    // captures.
    if (_sliderValueChangedCommand == nullptr) {
        _sliderValueChangedCommand = new DelegateCommandT<QVariantMap>([this](const QVariantMap& change) {
            // A key missing from the map reads as 0, because QVariantMap::value() then gives an
            // invalid QVariant.
            ValueChanged(change.value("NewValue").toDouble(), change.value("OldValue").toDouble());
        });
        _sliderValueChangedCommand->setParent(this);
    }
    return _sliderValueChangedCommand;
}

void BaseSliderViewModel::SetInitProperty()
{
    // The lines below use SliderModel() without a null check, so they rely on ShowModelRange()
    // returning false when there is no model.
    if (!ShowModelRange()) {
        return;
    }
    SetIncrement(SliderModel()->Increment);
    SetIsVisible(true);
    SetIsEnable(true);
    // A slider with a single tick has no spacing between ticks.
    const int ticks = GetTickNum();
    // The ticks include both ends, so n ticks leave n - 1 gaps: 0 to 100 with 11 ticks gives 100 /
    // 10 = 10. The integer division drops the remainder, so 4 ticks give 33.
    SetTickFrequency(ticks > 1 ? (static_cast<int>(_maximum) - static_cast<int>(_minimum)) / (ticks - 1) : 0);
}

void BaseSliderViewModel::ValueChanged(double newValue, double oldValue)
{
    auto* model = SliderModel();
    if (model == nullptr) {
        return;
    }
    const std::string log = std::string(LogClassName()) + ".ValueChanged";
    LogUi(log, "start");
    WhileDisabled([&] { model->ChangeValue(newValue, oldValue); });
    LogUi(log, "end");
}

// A plain slider has no text to pass on; its moves arrive through ValueChanged().
void BaseSliderViewModel::NoticeValueChangedFromUI(const std::any&, const std::string&) {}

void BaseSliderViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = SliderModel()) {
        SetValue(model->Value);
    }
}

void BaseSliderViewModel::ChangePrintProfileNoticeFromModel()
{
    SendPrintProfileUpdate();
}

void BaseSliderViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
}

BaseSliderTextViewModel::BaseSliderTextViewModel(QObject* parent) : BaseSliderViewModel(parent) {}

BaseSliderTextViewModel::~BaseSliderTextViewModel() = default;

Model::BaseSliderModel* BaseSliderTextViewModel::SliderModel()
{
    return Model();
}

void BaseSliderTextViewModel::SetInitProperty()
{
    BaseSliderViewModel::SetInitProperty();
    auto* model = Model();
    if (model != nullptr && model->SupportFeature) {
        SetValueText(QString::fromStdString(model->ValueText));
        // Sets the flag alone, without the ReportValidity() call that
        // ChangeComponentStyleProperty() makes.
        SetIsErrorValue(model->IsInvalidInput(model->ValueText));
    }
}

void BaseSliderTextViewModel::ValueChanged(double newValue, double oldValue)
{
    BaseSliderViewModel::ValueChanged(newValue, oldValue);
}

void BaseSliderTextViewModel::NoticeValueChangedFromUI(const std::any&, const std::string& text)
{
    if (auto* model = Model()) {
        model->ChangeText(text);
    }
}

void BaseSliderTextViewModel::ChangeOptionNoticeFromModel()
{
    if (auto* model = Model()) {
        SetValue(model->Value);
        SetValueText(QString::fromStdString(model->ValueText));
    }
}

void BaseSliderTextViewModel::ChangeEnableProperty(bool isEnable)
{
    SetIsEnable(isEnable);
    ReportValidity(_isErrorValue);
}

void BaseSliderTextViewModel::ChangeComponentStyleProperty(bool isError)
{
    SetIsErrorValue(isError);
    ReportValidity(isError);
}

void BaseSliderTextViewModel::NoticeTextBoxKeyDown(VirtualKey key)
{
    if (auto* model = Model(); model != nullptr && (key == VirtualKey::Up || key == VirtualKey::Down)) {
        // The argument is true for Up and false for Down; other keys never reach the model.
        model->NoticeUpDownKeyClicked(key == VirtualKey::Up);
    }
}

void BaseSliderTextViewModel::NoticeValueChangingFromUI(const std::string& text)
{
    if (auto* model = Model()) {
        model->ChangingText(text);
    }
}

}  // namespace Lumetra::Base::ViewModel

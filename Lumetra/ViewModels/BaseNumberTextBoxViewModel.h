#pragma once

// The view model of a whole number typed into a text box with spin buttons. QtCore.

#include "Lumetra/ViewModels/NumberTextEntryViewModel.h"

namespace Lumetra::Base::Model {
class BaseNumberTextBoxModel;
}

namespace Lumetra::Base::ViewModel {

class BaseNumberTextBoxViewModel : public NumberTextEntryViewModel
{
    Q_OBJECT

public:
    explicit BaseNumberTextBoxViewModel(QObject* parent = nullptr);
    ~BaseNumberTextBoxViewModel() override;

    virtual Model::BaseNumberTextBoxModel* Model() = 0;

    virtual void SetInitProperty();
    void TextChanged(const std::string& text) override;
    void ChangeToValidValue();

    // IViewModel and the value-entry contract.
    void ChangeToDefault() override;
    void ChangeOptionNoticeFromModel() override;
    void ChangeEnableProperty(bool isEnable) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void SetOutOfRangeMessage(bool isRangeMessage) override;
    void ChangeRegistedValue() override { ChangeToValidValue(); }

protected:
    const char* LogClassName() const override { return "BaseNumberTextBoxViewModel"; }
    Model::NumberTextEntryModel* TextEntryModel() const override;
};

}  // namespace Lumetra::Base::ViewModel

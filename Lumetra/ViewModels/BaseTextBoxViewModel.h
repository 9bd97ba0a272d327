/*
 * Presents a text box to the user interface: its value, its length limit and an error state with a
 * message. A derived class supplies the model and says whether the feature is listed in the
 * information area by default. SetInitProperty() loads the properties once the model is ready;
 * afterwards text flows to the model through the Notice...FromUI members and returns through the
 * Change... members.
 */
#pragma once

// The view model of a text box, with the preview attributes of a text drawn on
// the page preview. QtCore.

#include <map>

#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/ViewModels/BaseValueEntryViewModel.h"

namespace Lumetra::Base::ViewModel {

class BaseTextBoxViewModel : public BaseValueEntryViewModel, public ITextChangingTarget, public IHeaderApplicable
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE SetValue NOTIFY ValueChanged)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength NOTIFY MaxLengthChanged)
    Q_PROPERTY(bool IsErrorValueOrLength READ IsErrorValueOrLength WRITE SetIsErrorValueOrLength NOTIFY
                   IsErrorValueOrLengthChanged)
    Q_PROPERTY(
        bool IsErrorTextVisible READ IsErrorTextVisible WRITE SetIsErrorTextVisible NOTIFY IsErrorTextVisibleChanged)
    Q_PROPERTY(
        QString OutOfRangeMessege READ OutOfRangeMessege WRITE SetOutOfRangeMessege NOTIFY OutOfRangeMessegeChanged)

public:
    explicit BaseTextBoxViewModel(QObject* parent = nullptr);
    ~BaseTextBoxViewModel() override;

    // May return null; the members that use it check for that on each call, so the result is not
    // cached.
    virtual Model::BaseTextBoxModel* Model() = 0;
    // True keeps the item in the information area even when the value is empty or equals the
    // default, as long as the box is enabled and visible.
    virtual bool IsInformationAreaDefaultVisibleFeature() = 0;

    const QString& Value() const { return _value; }
    void SetValue(const QString& value) { SetPropetyEverytime(_value, value, "Value"); }
    int MaxLength() const { return _maxLength; }
    void SetMaxLength(const int& value) { SetProperty(_maxLength, value, "MaxLength"); }
    bool IsErrorValueOrLength() const { return _isErrorValueOrLength; }
    // Also recomputes IsErrorTextVisible and OutOfRangeMessege.
    void SetIsErrorValueOrLength(const bool& value);
    bool IsErrorTextVisible() const { return _isErrorTextVisible; }
    // A derived state: SetInitProperty() and SetIsErrorValueOrLength() overwrite it, so a value
    // set from elsewhere lasts only until their next call.
    void SetIsErrorTextVisible(const bool& value) { SetProperty(_isErrorTextVisible, value, "IsErrorTextVisible"); }
    const QString& OutOfRangeMessege() const { return _outOfRangeMessege; }
    void SetOutOfRangeMessege(const QString& value) { SetProperty(_outOfRangeMessege, value, "OutOfRangeMessege"); }

    // Must not run from this class's constructor, because Model() is still pure virtual at that
    // point.
    virtual void SetInitProperty();
    // Returns the box's value after the model has handled the text, so a caller can see whether
    // its input was taken over.
    virtual std::string TextChanged(const std::string& text);

    void ChangeToDefault() override;
    void NoticeValueChangedFromUI(const std::any& value, const std::string& text) override;
    void ChangeOptionNoticeFromModel() override;
    // A change sends nothing to the print profile from here; the item is still available through
    // GetPrintProfileFeatureOptionItem().
    void ChangePrintProfileNoticeFromModel() override {}
    void ChangeEnableProperty(bool isEnable) override;
    InformationFeatureOptionItem GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    PrintProfileFeatureOptionItem GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void ChangeComponentStyleProperty(bool isError) override;
    bool ErrorValueState() const override { return _isErrorValueOrLength; }
    bool IsApplicableViewModelFromHeader(const std::string& header) override;
    void NoticeValueChangingFromUI(const std::string& text) override;

Q_SIGNALS:
    void ValueChanged();
    void MaxLengthChanged();
    void IsErrorValueOrLengthChanged();
    void IsErrorTextVisibleChanged();
    void OutOfRangeMessegeChanged();

protected:
    const char* LogClassName() const override { return "BaseTextBoxViewModel"; }
    Model::ParameterEntryModel* EntryModel() const override;

    // Open to derived classes, which can replace or add texts. SetInitProperty() writes the
    // maximum length into the OutOfRange entry.
    std::map<Model::ErrorType, std::string> _errorValueMessages;

private:
    QString _value;
    int _maxLength = 0;
    // The last error state, reused by ChangeEnableProperty() when only the enabled state changes.
    bool _isErrorValueOrLength = false;
    bool _isErrorTextVisible = false;
    QString _outOfRangeMessege;
};

}  // namespace Lumetra::Base::ViewModel

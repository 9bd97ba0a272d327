#pragma once

// The option view models: one per setting control, a singleton of the container
// bound to the one feature model of its ticket feature. This header holds what
// every option view model shares beyond its control kind's base:
//
//   - the feature model (`Model()`), taken from the container and initialised
//     from the session's ticket by NoticeOnNavigatedTo, which runs under the log
//     point "<ShortClassName>.NoticeOnNavigatedTo" and logs and swallows an
//     exception there (the view model stays as far as it got);
//   - the help text (`HelpMessage`, built on every read) and help title;
//   - the detail-page button (content, enabled state, a command made on first
//     read, the event MoveDetailSettingPageFromViewModel with the target page);
//   - the plain event ChangePreviewImage;
//   - the constant row of the member (whether the information area always lists
//     it, whether its value box reports to a detail page's own OK, and the page
//     its detail button leads to).
//
// One kind class per control kind (OptionComboBoxViewModel, ...) implements the
// protocol over the kind's base; OptionViewModel<Kind, FeatureModel, Row> names
// the feature model and the row, and each member is a class of its own name
// derived from it (the container and the pages find members by type, and the log
// points use the short class name). QtCore.

#include <QtCore/QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/BaseCheckBoxModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseSliderModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"
#include "Lumetra/ViewModels/BaseRadioButtonViewModel.h"
#include "Lumetra/ViewModels/BaseSliderViewModel.h"
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"

namespace Lumetra::ViewModels {

// The constants of one option view model.
struct OptionRow
{
    // The information area lists the feature whatever its option (else only
    // while the option is not the model's default).
    bool IsInformationAreaDefaultVisibleFeature = false;
    // A value box reports a valid or invalid input to the detail page that shows
    // it (its own OK button) instead of the window's OK and Apply.
    bool IsDetailSettingPageFeature = false;
    // The page the detail button leads to; null without a button.
    const char* DetailSettingPageName = nullptr;
};

// The short name of a view model's class ("OutputQualityViewModel").
std::string ShortClassName(const QObject& viewModel);

// What every option view model offers besides its control kind's base.
class IOptionViewModel
{
  public:
    virtual ~IOptionViewModel() = default;

    virtual std::string ShortClassName() const = 0;
    virtual const OptionRow& Row() const = 0;

    // The help pop-up's text, composed anew on every read; "" for a member
    // without a help button.
    virtual std::string HelpMessage();
    // The help pop-up's title where it is not the control's header.
    virtual std::optional<std::string> HelpTitle();

    // The detail button's press: logs "<class>.MoveDetailSettingPage" with
    // "start", runs the member's own steps (PrepareMoveDetailSettingPage), raises
    // MoveDetailSettingPageFromViewModel with this view model and the row's page,
    // and logs "end".
    virtual void MoveDetailSettingPage();

    // (sender, page name): the page view model showing the button turns it into
    // a MovePageItem on the bus.
    Base::Event<QObject*, const std::string&> MoveDetailSettingPageFromViewModel;
    // The copies-and-collate picture of the Basic page needs redrawing.
    Base::Event<> ChangePreviewImage;

  protected:
    // The control's options as the help composition reads them (combo boxes).
    virtual std::vector<Base::Model::LocalizedPrintTicketOption> HelpOptions() { return {}; }
    // The member's steps before the navigation event (e.g. the window's merge
    // flag).
    virtual void PrepareMoveDetailSettingPage() {}
    virtual QObject* SenderObject() = 0;

    // Runs NoticeOnNavigatedTo's steps under its log point; an exception is
    // logged there with its text and swallowed.
    void RunNoticeOnNavigatedTo(const std::function<void()>& steps);
    // The command of the detail button, made on first use and owned by `owner`.
    Base::DelegateCommand* DetailButtonCommand(QObject* owner);

  private:
    Base::DelegateCommand* m_detailButtonCommand = nullptr;
};

// The bindable members every kind class adds, and the plumbing to the protocol.
#define LUMETRA_OPTION_VIEW_MODEL_MEMBERS                                                                    \
    Q_PROPERTY(QString HelpMessage READ HelpMessageText NOTIFY HelpMessageChanged)                           \
    Q_PROPERTY(QString HelpTitle READ HelpTitleText NOTIFY HelpMessageChanged)                               \
    Q_PROPERTY(QString DetailSettingPageButtonContent READ DetailSettingPageButtonContent WRITE              \
                   SetDetailSettingPageButtonContent NOTIFY DetailSettingPageButtonContentChanged)           \
    Q_PROPERTY(bool DetailSettingPageButtonIsEnable READ DetailSettingPageButtonIsEnable WRITE               \
                   SetDetailSettingPageButtonIsEnable NOTIFY DetailSettingPageButtonIsEnableChanged)         \
    Q_PROPERTY(                                                                                              \
        QObject* DetailSettingPageButtonClickCommand READ DetailSettingPageButtonClickCommand CONSTANT)      \
  public:                                                                                                    \
    QString HelpMessageText()                                                                                \
    {                                                                                                        \
        return QString::fromStdString(HelpMessage());                                                        \
    }                                                                                                        \
    QString HelpTitleText()                                                                                  \
    {                                                                                                        \
        return QString::fromStdString(HelpTitle().value_or(std::string()));                                  \
    }                                                                                                        \
    const QString& DetailSettingPageButtonContent() const                                                    \
    {                                                                                                        \
        return m_detailSettingPageButtonContent;                                                             \
    }                                                                                                        \
    void SetDetailSettingPageButtonContent(const QString& value)                                             \
    {                                                                                                        \
        SetProperty(m_detailSettingPageButtonContent, value, "DetailSettingPageButtonContent");              \
    }                                                                                                        \
    bool DetailSettingPageButtonIsEnable() const                                                             \
    {                                                                                                        \
        return m_detailSettingPageButtonIsEnable;                                                            \
    }                                                                                                        \
    void SetDetailSettingPageButtonIsEnable(const bool& value)                                               \
    {                                                                                                        \
        SetProperty(m_detailSettingPageButtonIsEnable, value, "DetailSettingPageButtonIsEnable");            \
    }                                                                                                        \
    Base::DelegateCommand* DetailSettingPageButtonClickCommand()                                             \
    {                                                                                                        \
        return DetailButtonCommand(this);                                                                    \
    }                                                                                                        \
    std::string ShortClassName() const override                                                              \
    {                                                                                                        \
        return ::Lumetra::ViewModels::ShortClassName(*this);                                                 \
    }                                                                                                        \
    Q_SIGNAL void HelpMessageChanged();                                                                      \
    Q_SIGNAL void DetailSettingPageButtonContentChanged();                                                   \
    Q_SIGNAL void DetailSettingPageButtonIsEnableChanged();                                                  \
                                                                                                             \
  protected:                                                                                                 \
    QObject* SenderObject() override                                                                         \
    {                                                                                                        \
        return this;                                                                                         \
    }                                                                                                        \
                                                                                                             \
  private:                                                                                                   \
    QString m_detailSettingPageButtonContent;                                                                \
    bool m_detailSettingPageButtonIsEnable = false;                                                          \
                                                                                                             \
  public:

// ---- the kind classes ----------------------------------------------------------

// What every kind shares below its Qt members: the feature model and the steps of
// NoticeOnNavigatedTo (the model from the container, its reading of the
// session's ticket for this view model, the fill of the control, the member's
// own steps) under the member's log point.
template <class BaseViewModel, class BaseModel>
class OptionKind : public BaseViewModel, public IOptionViewModel
{
  public:
    using ModelType = BaseModel;

    void NoticeOnNavigatedTo() override
    {
        RunNoticeOnNavigatedTo([this] {
            m_model = ResolveModel();
            if (m_model == nullptr) {
                throw std::logic_error("no feature model in the container");
            }
            m_model->InitModel(this);
            FillControl();
            NavigatedTo();
        });
    }

  protected:
    virtual ModelType* ResolveModel() = 0;
    // Fills the control from the model (the kind's SetInitProperty).
    virtual void FillControl() { this->SetInitProperty(); }
    // The member's steps after the fill.
    virtual void NavigatedTo() {}

    ModelType* m_model = nullptr;
};

class OptionComboBoxViewModel
    : public OptionKind<Base::ViewModel::BaseComboBoxViewModel, Base::Model::BaseComboBoxModel>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseComboBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    // The information area's heading: the control's header.
    std::string GetInformationHeader() override { return Header().toStdString(); }
    // A dependent feature hides or shows the control.
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }

  protected:
    std::vector<Base::Model::LocalizedPrintTicketOption> HelpOptions() override;
};

class OptionCheckBoxViewModel
    : public OptionKind<Base::ViewModel::BaseCheckBoxViewModel, Base::Model::BaseCheckBoxModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseCheckBoxModel* Model() override { return m_model; }
    // A dependent feature hides or shows the control.
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }
};

class OptionRadioButtonViewModel
    : public OptionKind<Base::ViewModel::BaseRadioButtonViewModel, Base::Model::BaseRadioButtonModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseRadioButtonModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
};

class OptionNumberTextBoxViewModel
    : public OptionKind<Base::ViewModel::BaseNumberTextBoxViewModel, Base::Model::BaseNumberTextBoxModel>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseNumberTextBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }
    std::string GetInformationHeader() override { return Header().toStdString(); }
    void ChangeVisibleProperty(bool isVisible) { SetIsVisible(isVisible); }
};

class OptionUnitConvertNumberTextBoxViewModel
    : public OptionKind<Base::ViewModel::BaseUnitConvertNumberTextBoxViewModel,
                        Base::Model::BaseUnitConvertNumberTextBoxModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseUnitConvertNumberTextBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }

  protected:
    // The length boxes are filled only while their feature is supported.
    void FillControl() override;
};

class OptionSliderViewModel
    : public OptionKind<Base::ViewModel::BaseSliderViewModel, Base::Model::BaseSliderModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseSliderModel* SliderModel() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }
};

class OptionSliderTextViewModel
    : public OptionKind<Base::ViewModel::BaseSliderTextViewModel, Base::Model::BaseSliderTextModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BaseSliderTextModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override
    {
        return Row().IsInformationAreaDefaultVisibleFeature;
    }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }
};

class OptionPasswordBoxViewModel
    : public OptionKind<Base::ViewModel::BasePasswordBoxViewModel, Base::Model::BasePasswordBoxModel>
{
    Q_OBJECT
    LUMETRA_OPTION_VIEW_MODEL_MEMBERS

  public:
    Base::Model::BasePasswordBoxModel* Model() override { return m_model; }
    bool IsDetailSettingPageFeature() override { return Row().IsDetailSettingPageFeature; }
};

// ---- one member: the kind, the feature model and the row -----------------------

template <class Kind, class M, const OptionRow& R> class OptionViewModel : public Kind
{
  public:
    const OptionRow& Row() const override { return R; }
    // The member's own feature model (null before NoticeOnNavigatedTo).
    M* FeatureModel() const { return static_cast<M*>(this->m_model); }

  protected:
    typename Kind::ModelType* ResolveModel() override
    {
        return Models::ServiceLocator::Instance().template GetService<M>();
    }
};

// A member shown on a detail page: the page's Cancel puts its option back to the
// one the page started with, Save and OK take the current one as that start.
template <class Kind, class M, const OptionRow& R>
class DetailOptionViewModel : public OptionViewModel<Kind, M, R>,
                              public Base::ViewModel::IDetailSettingViewModel
{
  public:
    void SetOptionToInitOption() override
    {
        if (auto* model = dynamic_cast<Base::Model::IDetailSettingModel*>(this->m_model)) {
            model->SetOptionToInitOption();
        }
    }
    void SetInitOptionToCurrentOption() override
    {
        if (auto* model = dynamic_cast<Base::Model::IDetailSettingModel*>(this->m_model)) {
            model->SetInitOptionToCurrentOption();
        }
    }
};

} // namespace Lumetra::ViewModels

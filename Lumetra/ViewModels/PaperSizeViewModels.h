#pragma once

// The paper size and scaling controls of the Basic and Layout tabs: the paper
// size combo (a fixed text takes its place while fit-to-paper scaling is used;
// its button opens the user-defined size page), the scaling combo, the custom
// scale box and the fit-to-paper size combo. QtCore.

#include <QtCore/QString>

#include <optional>
#include <string>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"

namespace Lumetra::Models {
class Scaling;
class ScalingScale;
class FitToPaperSzieScale;
class Messenger;
} // namespace Lumetra::Models

namespace Lumetra::ViewModels {

class MediaSizeViewModel final : public Base::ViewModel::BaseComboBoxViewModel,
                                 public Models::IMediaSizeViewModel,
                                 public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(
        bool IsFitModeVisible READ IsFitModeVisible WRITE SetIsFitModeVisible NOTIFY IsFitModeVisibleChanged)
    Q_PROPERTY(QString MediaSizeTextBoxContent READ MediaSizeTextBoxContent WRITE SetMediaSizeTextBoxContent
                   NOTIFY MediaSizeTextBoxContentChanged)
    Q_PROPERTY(QString ScalingMediaSizeHeader READ ScalingMediaSizeHeader WRITE SetScalingMediaSizeHeader
                   NOTIFY ScalingMediaSizeHeaderChanged)
    Q_PROPERTY(bool IsUserDefinedSizeButtonVisible READ IsUserDefinedSizeButtonVisible WRITE
                   SetIsUserDefinedSizeButtonVisible NOTIFY IsUserDefinedSizeButtonVisibleChanged)
    Q_PROPERTY(bool IsUserDefinedSizeButtonEnable READ IsUserDefinedSizeButtonEnable WRITE
                   SetIsUserDefinedSizeButtonEnable NOTIFY IsUserDefinedSizeButtonEnableChanged)
    Q_PROPERTY(QString DetailSettingPageButtonContent READ DetailSettingPageButtonContent WRITE
                   SetDetailSettingPageButtonContent NOTIFY DetailSettingPageButtonContentChanged)
    Q_PROPERTY(QObject* DetailSettingPageButtonClickCommand READ DetailSettingPageButtonClickCommand CONSTANT)

  public:
    static inline const std::string DetailPageName = "UserDefinedSizeSettingPage";

    MediaSizeViewModel();

    Base::Model::BaseComboBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return true; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    // The paper size is listed unless fit-to-paper scaling is used.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

    bool IsFitModeVisible() const { return _isFitModeVisible; }
    void SetIsFitModeVisible(bool value) override
    {
        SetProperty(_isFitModeVisible, value, "IsFitModeVisible");
    }
    const QString& MediaSizeTextBoxContent() const { return _mediaSizeTextBoxContent; }
    void SetMediaSizeTextBoxContent(const QString& value)
    {
        SetProperty(_mediaSizeTextBoxContent, value, "MediaSizeTextBoxContent");
    }
    const QString& ScalingMediaSizeHeader() const { return _scalingMediaSizeHeader; }
    void SetScalingMediaSizeHeader(const QString& value)
    {
        SetProperty(_scalingMediaSizeHeader, value, "ScalingMediaSizeHeader");
    }
    bool IsUserDefinedSizeButtonVisible() const { return _isUserDefinedSizeButtonVisible; }
    void SetIsUserDefinedSizeButtonVisible(const bool& value)
    {
        SetProperty(_isUserDefinedSizeButtonVisible, value, "IsUserDefinedSizeButtonVisible");
    }
    bool IsUserDefinedSizeButtonEnable() const { return _isUserDefinedSizeButtonEnable; }
    void SetIsUserDefinedSizeButtonEnable(const bool& value)
    {
        SetProperty(_isUserDefinedSizeButtonEnable, value, "IsUserDefinedSizeButtonEnable");
    }
    const QString& DetailSettingPageButtonContent() const { return _detailSettingPageButtonContent; }
    void SetDetailSettingPageButtonContent(const QString& value)
    {
        SetProperty(_detailSettingPageButtonContent, value, "DetailSettingPageButtonContent");
    }
    Base::DelegateCommand* DetailSettingPageButtonClickCommand();

    // The combo shows (true) or the fixed text takes its place (false).
    void ChangeVisible(bool isVisible);
    // Opens the user-defined size page with the size of the paper selected there
    // when the paper is a user-defined size, else the first selectable size.
    void MoveDetailSettingPage();

    Base::Event<Base::ViewModel::IViewModel*, const std::string&> MoveDetailSettingPageFromViewModel;

  Q_SIGNALS:
    void IsFitModeVisibleChanged();
    void MediaSizeTextBoxContentChanged();
    void ScalingMediaSizeHeaderChanged();
    void IsUserDefinedSizeButtonVisibleChanged();
    void IsUserDefinedSizeButtonEnableChanged();
    void DetailSettingPageButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "MediaSizeViewModel"; }

  private:
    bool IsFitToPaperScaling();

    Models::MediaSize* _model = nullptr;
    Models::Scaling* _scalingModel = nullptr;
    Base::DelegateCommand* _detailSettingPageButtonClickCommand = nullptr;
    bool _isFitModeVisible = false;
    QString _mediaSizeTextBoxContent;
    QString _scalingMediaSizeHeader;
    bool _isUserDefinedSizeButtonVisible = false;
    bool _isUserDefinedSizeButtonEnable = false;
    QString _detailSettingPageButtonContent;
};

class ScalingViewModel final : public Base::ViewModel::BaseComboBoxViewModel,
                               public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    ScalingViewModel();

    Base::Model::BaseComboBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    // Also sends the paper size's line (outside pool work), which hides or shows
    // with the scaling choice.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    const char* LogClassName() const override { return "ScalingViewModel"; }

  private:
    Base::Model::BaseComboBoxModel* _model = nullptr;
    MediaSizeViewModel* _mediaSizeViewModel = nullptr;
};

class ScalingScaleViewModel final : public Base::ViewModel::BaseNumberTextBoxViewModel,
                                    public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool IsOutofRangeMessageVisible READ IsOutofRangeMessageVisible WRITE
                   SetIsOutofRangeMessageVisible NOTIFY IsOutofRangeMessageVisibleChanged)
    Q_PROPERTY(QString HelpTitle READ HelpTitle CONSTANT)

  public:
    ScalingScaleViewModel();

    Base::Model::BaseNumberTextBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    QString HelpTitle() const;

    bool IsOutofRangeMessageVisible() const { return _isOutofRangeMessageVisible; }
    void SetIsOutofRangeMessageVisible(const bool& value)
    {
        SetProperty(_isOutofRangeMessageVisible, value, "IsOutofRangeMessageVisible");
    }

    // The scaling model shows the box only for the custom scale: the page's OK
    // state, the range message and the information area follow.
    void ChangeVisibleProperty(bool isVisible);
    void SetIsVisible(const bool& isVisible) override;
    // The percentage with "%", listed only with the custom scale.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void ChangeComponentStyleProperty(bool isError) override;

  Q_SIGNALS:
    void IsOutofRangeMessageVisibleChanged();

  protected:
    const char* LogClassName() const override { return "ScalingScaleViewModel"; }

  private:
    Models::Scaling* ScalingModel();

    Base::Model::BaseNumberTextBoxModel* _model = nullptr;
    Models::Scaling* _scalingModel = nullptr;
    bool _isOutofRangeMessageVisible = false;
    bool _isNavigated = false;
};

class FitToPaperSzieScaleViewModel final : public Base::ViewModel::BaseComboBoxViewModel,
                                           public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString HelpTitle READ HelpTitle CONSTANT)

  public:
    FitToPaperSzieScaleViewModel();

    Base::Model::BaseComboBoxModel* Model() override { return _model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override;
    // Re-sends its line whenever the paper size's line changes.
    void NoticeAllFeatureModelSet() override;
    std::string GetInformationHeader() override { return Header().toStdString(); }
    QString HelpTitle() const;

    // The scaling model shows the combo only for fit-to-paper; the information
    // area follows.
    void ChangeVisibleProperty(bool isVisible);
    void SetIsVisible(const bool& isVisible) override;
    // "<paper size>-><fit size>", listed only with fit-to-paper scaling.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    const char* LogClassName() const override { return "FitToPaperSzieScaleViewModel"; }

  private:
    void SendOwnLine();

    Models::FitToPaperSzieScale* _model = nullptr;
    Models::MediaSize* _mediaSizeModel = nullptr;
    Models::Scaling* _scalingModel = nullptr;
    bool _isNavigated = false;
};

} // namespace Lumetra::ViewModels

#pragma once

// The paper size and scaling controls of the Basic and Layout tabs: the paper
// size combo (a fixed text takes its place while fit-to-paper scaling is used;
// its button opens the user-defined size page), the scaling combo, the custom
// scale box and the fit-to-paper size combo. QtCore.

#include <QtCore/QString>

#include <optional>
#include <string>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kMediaSizeRow{true, false, "UserDefinedSizeSettingPage"};
inline constexpr OptionRow kScalingRow{false, false, nullptr};

class MediaSizeViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::MediaSize, kMediaSizeRow>,
      public Models::IMediaSizeViewModel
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

  public:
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

    // The combo shows (true) or the fixed text takes its place (false).
    void ChangeVisible(bool isVisible);

  Q_SIGNALS:
    void IsFitModeVisibleChanged();
    void MediaSizeTextBoxContentChanged();
    void ScalingMediaSizeHeaderChanged();
    void IsUserDefinedSizeButtonVisibleChanged();
    void IsUserDefinedSizeButtonEnableChanged();

  protected:
    const char* LogClassName() const override { return "MediaSizeViewModel"; }
    // The user-defined size button and the fixed text's texts.
    void NavigatedTo() override;
    // Before the user-defined size page opens: the window merges the ticket after
    // the move, and the page's list selects the size of the paper when the paper
    // is a user-defined size, else the first selectable size.
    void PrepareMoveDetailSettingPage() override;

  private:
    bool _isFitModeVisible = false;
    QString _mediaSizeTextBoxContent;
    QString _scalingMediaSizeHeader;
    bool _isUserDefinedSizeButtonVisible = false;
    bool _isUserDefinedSizeButtonEnable = false;
};

class ScalingViewModel final : public OptionViewModel<OptionComboBoxViewModel, Models::Scaling, kScalingRow>
{
    Q_OBJECT

  public:
    // Also sends the paper size's line (outside pool work), which hides or shows
    // with the scaling choice.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    const char* LogClassName() const override { return "ScalingViewModel"; }

  private:
    MediaSizeViewModel* _mediaSizeViewModel = nullptr;
};

class ScalingScaleViewModel final
    : public OptionViewModel<OptionNumberTextBoxViewModel, Models::ScalingScale, kScalingRow>
{
    Q_OBJECT
    Q_PROPERTY(bool IsOutofRangeMessageVisible READ IsOutofRangeMessageVisible WRITE
                   SetIsOutofRangeMessageVisible NOTIFY IsOutofRangeMessageVisibleChanged)

  public:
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
    // The header names the parameter; the range message shows for a visible error.
    void NavigatedTo() override;

  private:
    Models::Scaling* ScalingModel();

    Models::Scaling* _scalingModel = nullptr;
    bool _isOutofRangeMessageVisible = false;
    bool _isNavigated = false;
};

class FitToPaperSzieScaleViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::FitToPaperSzieScale, kScalingRow>
{
    Q_OBJECT

  public:
    // Re-sends its line whenever the paper size's line changes.
    void NoticeAllFeatureModelSet() override;

    // The scaling model shows the combo only for fit-to-paper; the information
    // area follows.
    void ChangeVisibleProperty(bool isVisible);
    void SetIsVisible(const bool& isVisible) override;
    // "<paper size>-><fit size>", listed only with fit-to-paper scaling.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    const char* LogClassName() const override { return "FitToPaperSzieScaleViewModel"; }
    // The controls that follow the fit size take it from the model again; the
    // header names the feature.
    void NavigatedTo() override;

  private:
    void SendOwnLine();

    Models::MediaSize* _mediaSizeModel = nullptr;
    Models::Scaling* _scalingModel = nullptr;
    bool _isNavigated = false;
};

} // namespace Lumetra::ViewModels

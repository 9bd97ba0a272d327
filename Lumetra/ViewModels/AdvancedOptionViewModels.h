#pragma once

// The option view models of the Advanced tab, the graphics page and the detail
// pages under the Other tab that belong to the family protocol: colour mode and
// the colour enhancements, toner save, bidirectional printing, smudge
// reduction, density adjustment, uneven-line reduction per paper-size group, the
// document position offsets, and the watermark and header-and-footer switches
// with their setting-page buttons. QtCore.

#include <optional>
#include <string>

#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/WatermarkSettings.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kWatermarkRow{false, false, "WatermarkSettingPage"};
inline constexpr OptionRow kHeaderFooterRow{false, false, "HeaderFooterSettingPage"};

class ColorModeViewModel final
    : public DetailOptionViewModel<OptionComboBoxViewModel, Models::ColorMode, kListedWhenChanged>
{
    Q_OBJECT
};

class ImproveGrayColorViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::ImproveGrayColor, kListedWhenChanged>
{
    Q_OBJECT
};

class EnhanceBlackPrintingViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::EnhanceBlackPrinting, kListedWhenChanged>
{
    Q_OBJECT
};

// Never listed in the information area.
class TonerSaveModeViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::TonerSaveMode, kListedWhenChanged>
{
    Q_OBJECT

  public:
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
};

class BiDirectionalViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::BiDirectional, kListedWhenChanged>,
      public Models::IBiDirectionalViewModel
{
    Q_OBJECT

  public:
    // While set, the model's changes are not passed on to the print-profile page.
    bool IsSkipProfileNotice = false;
    void SetIsSkipProfileNotice(bool isSkip) override { IsSkipProfileNotice = isSkip; }
    void ChangePrintProfileNoticeFromModel() override;
};

class ReduceSmudgeViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::ReduceSmudge, kListedWhenChanged>
{
    Q_OBJECT
};

// Listed while adjustment is off, under the density page's title.
class DensityAdjustmentViewModel final
    : public DetailOptionViewModel<OptionCheckBoxViewModel, Models::DensityAdjustment, kListedWhenChanged>
{
    Q_OBJECT

  public:
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
};

// What the three uneven-line members share: each is listed only while the paper
// size printed on belongs to its size group, and re-sends its line when that
// paper size changes.
template <class M, bool (*IsTargetMediaSizeOption)(const std::string&)>
class ReduceUnevenLinesOptionViewModel
    : public DetailOptionViewModel<OptionCheckBoxViewModel, M, kListedWhenChanged>
{
  public:
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    void NoticeAllFeatureModelSet() override;
    // The bus handler: re-sends the line when the message is about the paper
    // size printed on (also when called without a message).
    void InformationAreaFeatureOptionUpdateHandler(const Models::InformationAreaFeatureOptionUpdate* message);
};

class ReduceUnevenLinesStandardViewModel final
    : public ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesStandard,
                                              &Models::ReduceUnevenLinesStandard::IsTargetMediaSizeOption>
{
    Q_OBJECT
    Q_PROPERTY(QString FeatureGroupContent READ FeatureGroupContent NOTIFY FeatureGroupContentChanged)

  public:
    const QString& FeatureGroupContent() const { return m_featureGroupContent; }
    Q_SIGNAL void FeatureGroupContentChanged();

  protected:
    void NavigatedTo() override;

  private:
    QString m_featureGroupContent;
};

class ReduceUnevenLinesLargeViewModel final
    : public ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesLarge,
                                              &Models::ReduceUnevenLinesLarge::IsTargetMediaSizeOption>
{
    Q_OBJECT
};

class ReduceUnevenLinesOtherViewModel final
    : public ReduceUnevenLinesOptionViewModel<Models::ReduceUnevenLinesOther,
                                              &Models::ReduceUnevenLinesOther::IsTargetMediaSizeOption>
{
    Q_OBJECT
};

class DocumentPositionAdjustmentXViewModel final
    : public DetailOptionViewModel<OptionUnitConvertNumberTextBoxViewModel,
                                   Models::DocumentPositionAdjustmentX, kListedWhenChangedDetail>
{
    Q_OBJECT
};

class DocumentPositionAdjustmentYViewModel final
    : public DetailOptionViewModel<OptionUnitConvertNumberTextBoxViewModel,
                                   Models::DocumentPositionAdjustmentY, kListedWhenChangedDetail>
{
    Q_OBJECT
};

// The watermark switch of the Advanced tab; its button leads to the watermark
// setting page.
class WatermarkViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::WatermarkCommon, kWatermarkRow>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    // The information area lists the watermark under the check box's text
    // while the printer offers watermarks, else under no heading.
    std::string GetInformationHeader() override;
    // The information area names the first-page watermark, and the other
    // pages' one on a second line when they have a watermark of their own.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;
};

// The header-and-footer switch of the Advanced tab; its button leads to the
// header-and-footer setting page, and the information area and print profiles
// show its On or Off text.
class HeaderFooterViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::HeaderFooter, kHeaderFooterRow>,
      public Base::ViewModel::IInformationHeaderSourceViewModel
{
    Q_OBJECT

  public:
    // As the watermark's: the check box's text while the printer offers it.
    std::string GetInformationHeader() override;
    // Which colour control last opened the user-defined colour page
    // ("HeaderFooterFontColor", "HeaderFooterBackgroudColor" or
    // "WatermarkFontColor"); empty at start.
    static std::string buttonName();
    static void SetbuttonName(std::string name);

    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;
    Base::ViewModel::PrintProfileFeatureOptionItem
    GetPrintProfileFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;

  private:
    std::string m_onText;
    std::string m_offText;
};

} // namespace Lumetra::ViewModels

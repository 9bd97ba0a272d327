#pragma once

// The option view models of the header-and-footer setting page: date and time
// formats, the identification and its custom name, the horizontal and vertical
// position, the background with its colour and darkness, the font name, size,
// style and colour, and the preview text. Every member is on a detail page: the
// page's Cancel returns it to the option the page started with. QtCore.

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/WatermarkOptionViewModels.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kHeaderFooterControlRow{false, false, nullptr};
inline constexpr OptionRow kHeaderFooterEntryRow{false, true, nullptr};
inline constexpr OptionRow kHeaderFooterColorRow{false, false, "UserDefinedColorSettingPage"};

template <class M, const OptionRow& R = kHeaderFooterControlRow>
class HeaderFooterComboEntry : public DetailOptionViewModel<OptionComboBoxViewModel, M, R>
{
};

class DateFormatViewModel final : public HeaderFooterComboEntry<Models::DateFormat>
{
    Q_OBJECT
};

class TimeFormatViewModel final : public HeaderFooterComboEntry<Models::TimeFormat>
{
    Q_OBJECT
};

class IDPrintViewModel final : public HeaderFooterComboEntry<Models::IDPrint>
{
    Q_OBJECT

  public:
    std::string HelpMessage() override;
};

class HeaderFooterPositionXViewModel final : public HeaderFooterComboEntry<Models::HeaderFooterPositionX>
{
    Q_OBJECT

  public:
    std::string HelpMessage() override;
    std::optional<std::string> HelpTitle() override;
};

class HeaderFooterFontNameViewModel final : public HeaderFooterComboEntry<Models::HeaderFooterFontName>
{
    Q_OBJECT
};

class HeaderFooterFontSizeViewModel final : public HeaderFooterComboEntry<Models::HeaderFooterFontSize>
{
    Q_OBJECT
};

class HeaderFooterFontStyleViewModel final : public HeaderFooterComboEntry<Models::HeaderFooterFontStyle>
{
    Q_OBJECT
};

// The two colour lists: shown whenever the feature is offered, enabled while
// they hold an entry; their button opens the user-defined colour page.
template <class M>
class HeaderFooterColorEntry : public HeaderFooterComboEntry<M, kHeaderFooterColorRow>,
                               public Models::IColorPageButtonViewModel
{
  public:
    void SetInitProperty() override;
    void SetButtonIsEnable(bool isEnabled) override { this->SetDetailSettingPageButtonIsEnable(isEnabled); }

  protected:
    void NavigatedTo() override;
    // The colour page's caller mark.
    virtual const char* ButtonName() const = 0;
    void PrepareMoveDetailSettingPage() override;
};

class HeaderFooterFontColorViewModel final : public HeaderFooterColorEntry<Models::HeaderFooterFontColor>
{
    Q_OBJECT

  protected:
    const char* ButtonName() const override { return "HeaderFooterFontColor"; }
};

class HeaderFooterBackgroudColorViewModel final : public HeaderFooterColorEntry<Models::HeaderFooterBackgroudColor>
{
    Q_OBJECT

  public:
    void SetInitProperty() override;

  protected:
    const char* ButtonName() const override { return "HeaderFooterBackgroudColor"; }
};

class HeaderFooterPositionYViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::HeaderFooterPositionY, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString TopRadioButtonContent READ TopRadioButtonContent NOTIFY TopRadioButtonContentChanged)
    Q_PROPERTY(
        QString BottomRadioButtonContent READ BottomRadioButtonContent NOTIFY BottomRadioButtonContentChanged)

  public:
    QString TopRadioButtonContent() const { return ContentOf("Top"); }
    QString BottomRadioButtonContent() const { return ContentOf("Bottom"); }

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void TopRadioButtonContentChanged();
    void BottomRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "HeaderFooterPositionYViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class HeaderFooterBackgroundViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::HeaderFooterBackground, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString TransparentRadioButtonContent READ TransparentRadioButtonContent NOTIFY
                   TransparentRadioButtonContentChanged)
    Q_PROPERTY(
        QString OpaqueRadioButtonContent READ OpaqueRadioButtonContent NOTIFY OpaqueRadioButtonContentChanged)

  public:
    QString TransparentRadioButtonContent() const { return ContentOf("Transparent"); }
    QString OpaqueRadioButtonContent() const { return ContentOf("Opaque"); }
    std::string HelpMessage() override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void TransparentRadioButtonContentChanged();
    void OpaqueRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "HeaderFooterBackgroundViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class IDPrintCustomNameViewModel final
    : public DetailOptionViewModel<OptionTextBoxViewModel, Models::IDPrintCustomName, kHeaderFooterEntryRow>
{
    Q_OBJECT
};

class HeaderFooterDarknessViewModel final
    : public DetailOptionViewModel<OptionNumberTextBoxViewModel, Models::HeaderFooterDarkness, kHeaderFooterEntryRow>
{
    Q_OBJECT
};

// The sample text on the miniature page, drawn as the printer will: at 0.8 of
// the point size, black on a monochrome printer, on a grey background of the
// darkness where there is no colour.
class HeaderFooterPreviewTextViewModel final
    : public DetailOptionViewModel<OptionTextBoxViewModel, Models::HeaderFooterPreviewText, kHeaderFooterEntryRow>,
      public Models::IHeaderFooterPreviewTextViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, FontFamily)
    LUMETRA_PROPERTY(double, FontSize)
    LUMETRA_PROPERTY(int, FontStyle)
    LUMETRA_PROPERTY(int, FontWeight)
    LUMETRA_PROPERTY(int, FontColor)
    LUMETRA_PROPERTY(int, FontBackgroundColor)
    LUMETRA_PROPERTY(double, BackgroundDarknesss)

  public:
    void ShowText(const std::string& text) override { SetValue(QString::fromStdString(text)); }
    void ShowFontFamily(const std::string& family) override { SetFontFamily(QString::fromStdString(family)); }
    void ChangeFontStyle(const std::optional<std::string>& styleName) override;
    void ShowFontSize(double size) override { SetFontSize(size); }
    void ChangeFontSize(std::int32_t size) { SetFontSize(size * 0.8); }
    void ChangeFontColor(std::int32_t color) override;
    void ChangeFontBackgroundColor(std::int32_t color, std::int32_t darkness) override;
    void ChangeBackgroundDarkness(std::int32_t darkness) override { SetBackgroundDarknesss(darkness * 0.01); }
    // The grey of a darkness from 1 (253, near white) to 100 (black), as a
    // 24-bit colour.
    static std::int32_t GetDarknessColorInt(std::int32_t darkness);
};

}  // namespace Lumetra::ViewModels

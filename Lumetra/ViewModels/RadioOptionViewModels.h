#pragma once

// The option view models that show a feature as a group of radio buttons: paper
// orientation, quiet mode, improve print output and the two unit choices (the
// document position adjustment and the binding offset). Each group knows the
// option name of each of its buttons, labels a button with its option's display
// name and tells the page which button is checked as the group's enum. QtCore.

#include <QtCore/QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Platform::Printing {
class PrintTicketOption;
}

namespace Lumetra::ViewModels {

enum class OrientationOptionEnum : int
{
    PORTRAIT = 0,
    LANDSCAPE = 1,
};

enum class QuietModeEnum : int
{
    ON = 2,
    USEDEVICESETTINGS = 3,
};

enum class ImprovePrintOutputEnum : int
{
    Off = 0,
    ReducePaperCurl = 1,
    ImproveTonerFixing = 2,
    UseDeviceSettings = 3,
};

enum class DocumentPositionAdjustmentUnitOptionEnum : int
{
    MM = 0,
    INCH = 1,
};

enum class DuplexBookletOffsetUnitOptionEnum : int
{
    MM = 0,
    INCH = 1,
};

// A radio group's button: its option name, the property that carries its text
// and its enum value.
struct RadioButtonEntry
{
    const char* OptionName;
    const char* ContentProperty;
    int Value;
};

// The row of the radio groups: listed while not at the default, no value box.
inline constexpr OptionRow kRadioGroupRow{false, false, nullptr};

// What the radio groups share: the buttons, the checked button and the texts.
class RadioOptionGroupViewModel : public OptionRadioButtonViewModel
{
    Q_OBJECT

  public:
    ~RadioOptionGroupViewModel() override;

    // True for the text of one of the group's buttons, while the feature is offered.
    bool IsApplicableViewModelFromHeader(const std::string& header) override;

    void SetInitProperty() override;
    void ChangeOptionNoticeFromModel() override;

    // The text of the button of that option name; null while the printer does not
    // offer the option (and before the first reading of the ticket).
    QString ContentOf(const std::string& optionName) const;

  protected:
    RadioOptionGroupViewModel();

    // The group's buttons, in their order.
    virtual const std::vector<RadioButtonEntry>& Buttons() const = 0;
    // What the group does after the base's fill while the feature is offered: the
    // checked button from the selected option, then the buttons' texts.
    virtual void AfterInitProperty();

    int CheckedValue() const { return _checkedValue; }
    // The checked button before the first reading (no notification).
    void InitCheckedValue(int value) { _checkedValue = value; }
    void SetCheckedValue(int value);
    // The enum of the option: a table built from the buttons' option names; a name
    // outside it (or no option) throws std::out_of_range.
    int GetEnumToLocalizedOption(const std::optional<Base::Model::LocalizedPrintTicketOption>& option) const;
    // Each button's text: the display name of the model's option of its name, or
    // null when there is none.
    void FillContents();
    void SetContent(std::size_t button, const QString& content);

  private:
    std::vector<QString> _contents;
    int _checkedValue = 0;
};

class OrientationViewModel final
    : public OptionViewModel<RadioOptionGroupViewModel, Models::Orientation, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString PortraitRadioButtonContent READ PortraitRadioButtonContent NOTIFY
                   PortraitRadioButtonContentChanged)
    Q_PROPERTY(QString LandscapeRadioButtonContent READ LandscapeRadioButtonContent NOTIFY
                   LandscapeRadioButtonContentChanged)

  public:
    static inline const std::string Portrait = "Portrait";
    static inline const std::string Landscape = "Landscape";

    OrientationViewModel();

    OrientationOptionEnum CheckedOptionEnum() const
    {
        return static_cast<OrientationOptionEnum>(CheckedValue());
    }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString PortraitRadioButtonContent() const { return ContentOf(Portrait); }
    QString LandscapeRadioButtonContent() const { return ContentOf(Landscape); }

    // Orientation changes never reach the print profiles from the model side.
    void ChangePrintProfileNoticeFromModel() override {}

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void PortraitRadioButtonContentChanged();
    void LandscapeRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "OrientationViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class QuietModeViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::JobQuietMode, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString OnRadioButtonContent READ OnRadioButtonContent NOTIFY OnRadioButtonContentChanged)
    Q_PROPERTY(QString UseDeviceSettingsRadioButtonContent READ UseDeviceSettingsRadioButtonContent NOTIFY
                   UseDeviceSettingsRadioButtonContentChanged)

  public:
    QuietModeViewModel();

    QuietModeEnum CheckedOptionEnum() const { return static_cast<QuietModeEnum>(CheckedValue()); }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString OnRadioButtonContent() const { return ContentOf("On"); }
    QString UseDeviceSettingsRadioButtonContent() const { return ContentOf("Auto"); }

    // The line names the quiet-mode page instead of the option.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void OnRadioButtonContentChanged();
    void UseDeviceSettingsRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "QuietModeViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class ImprovePrintOutputViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::ImprovePrintOutputModel, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString OffRadioButtonContent READ OffRadioButtonContent NOTIFY OffRadioButtonContentChanged)
    Q_PROPERTY(QString ReducePaperCurlRadioButtonContent READ ReducePaperCurlRadioButtonContent NOTIFY
                   ReducePaperCurlRadioButtonContentChanged)
    Q_PROPERTY(QString ImproveTonerFixingRadioButtonContent READ ImproveTonerFixingRadioButtonContent NOTIFY
                   ImproveTonerFixingRadioButtonContentChanged)
    Q_PROPERTY(QString UseDeviceSettingsRadioButtonContent READ UseDeviceSettingsRadioButtonContent NOTIFY
                   UseDeviceSettingsRadioButtonContentChanged)
    Q_PROPERTY(
        bool IsOffRadioButtonVisible READ IsOffRadioButtonVisible NOTIFY IsOffRadioButtonVisibleChanged)
    Q_PROPERTY(bool IsReducePaperCurlRadioButtonVisible READ IsReducePaperCurlRadioButtonVisible NOTIFY
                   IsReducePaperCurlRadioButtonVisibleChanged)
    Q_PROPERTY(bool IsImproveTonerFixingRadioButtonVisible READ IsImproveTonerFixingRadioButtonVisible NOTIFY
                   IsImproveTonerFixingRadioButtonVisibleChanged)
    Q_PROPERTY(bool IsUseDeviceSettingsRadioButtonVisible READ IsUseDeviceSettingsRadioButtonVisible NOTIFY
                   IsUseDeviceSettingsRadioButtonVisibleChanged)

  public:
    ImprovePrintOutputViewModel();

    ImprovePrintOutputEnum CheckedOptionEnum() const
    {
        return static_cast<ImprovePrintOutputEnum>(CheckedValue());
    }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString OffRadioButtonContent() const { return ContentOf("Off"); }
    QString ReducePaperCurlRadioButtonContent() const { return ContentOf("ReducePaperCurl"); }
    QString ImproveTonerFixingRadioButtonContent() const { return ContentOf("ImproveTonerFixing"); }
    QString UseDeviceSettingsRadioButtonContent() const { return ContentOf("Auto"); }
    bool IsOffRadioButtonVisible() const { return _visible[0]; }
    bool IsReducePaperCurlRadioButtonVisible() const { return _visible[1]; }
    bool IsImproveTonerFixingRadioButtonVisible() const { return _visible[2]; }
    bool IsUseDeviceSettingsRadioButtonVisible() const { return _visible[3]; }

    // The pair the page binds for an option: (display name, true), or (null,
    // false) for none.
    static std::pair<QString, bool>
    GetBindingPropertyFromTicketOption(const std::optional<Base::Model::LocalizedPrintTicketOption>& option);

    // The line names the improve-print-output page instead of the option.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void OffRadioButtonContentChanged();
    void ReducePaperCurlRadioButtonContentChanged();
    void ImproveTonerFixingRadioButtonContentChanged();
    void UseDeviceSettingsRadioButtonContentChanged();
    void IsOffRadioButtonVisibleChanged();
    void IsReducePaperCurlRadioButtonVisibleChanged();
    void IsImproveTonerFixingRadioButtonVisibleChanged();
    void IsUseDeviceSettingsRadioButtonVisibleChanged();

  protected:
    const char* LogClassName() const override { return "ImprovePrintOutputViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
    void AfterInitProperty() override;

  private:
    // Checks the candidate's button when it shows, else the first shown button of
    // the order device settings, off, toner fixing, paper curl, else Off.
    void CheckVisibleItem(ImprovePrintOutputEnum candidate);
    void SetButtonVisible(std::size_t button, bool isVisible);

    // In the order Off, ReducePaperCurl, ImproveTonerFixing, UseDeviceSettings.
    bool _visible[4] = {false, false, false, false};
};

class DocumentPositionAdjustmentViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::DocumentPositionAdjustment,
                                   kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString MMRadioButtonContent READ MMRadioButtonContent NOTIFY MMRadioButtonContentChanged)
    Q_PROPERTY(
        QString INCHRadioButtonContent READ INCHRadioButtonContent NOTIFY INCHRadioButtonContentChanged)

  public:
    DocumentPositionAdjustmentViewModel();

    DocumentPositionAdjustmentUnitOptionEnum CheckedOptionEnum() const
    {
        return static_cast<DocumentPositionAdjustmentUnitOptionEnum>(CheckedValue());
    }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString MMRadioButtonContent() const { return ContentOf("UnitMm"); }
    QString INCHRadioButtonContent() const { return ContentOf("UnitInch"); }

    // The line names the document position page; it shows while either offset is
    // listed.
    Base::ViewModel::InformationFeatureOptionItem
    GetInformationFeatureOptionItem(std::optional<bool> isEnable = {}) override;

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void MMRadioButtonContentChanged();
    void INCHRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "DocumentPositionAdjustmentViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
};

class DuplexBookletOffsetUnitViewModel final
    : public DetailOptionViewModel<RadioOptionGroupViewModel, Models::DuplexBookletOffsetUnit, kRadioGroupRow>
{
    Q_OBJECT
    Q_PROPERTY(int CheckedOptionEnum READ CheckedOptionEnumValue NOTIFY CheckedOptionEnumChanged)
    Q_PROPERTY(QString MMRadioButtonContent READ MMRadioButtonContent NOTIFY MMRadioButtonContentChanged)
    Q_PROPERTY(
        QString INCHRadioButtonContent READ INCHRadioButtonContent NOTIFY INCHRadioButtonContentChanged)

  public:
    static inline const std::string Mm = "UnitMm";
    static inline const std::string Inch = "UnitInch";

    DuplexBookletOffsetUnitViewModel();

    DuplexBookletOffsetUnitOptionEnum CheckedOptionEnum() const
    {
        return static_cast<DuplexBookletOffsetUnitOptionEnum>(CheckedValue());
    }
    int CheckedOptionEnumValue() const { return CheckedValue(); }
    QString MMRadioButtonContent() const { return ContentOf(Mm); }
    QString INCHRadioButtonContent() const { return ContentOf(Inch); }

    // The unit's ticket option when the view model first read the ticket (kept for
    // the rest of the process; null until then).
    static std::shared_ptr<Platform::Printing::PrintTicketOption> DuplexBookletOffsetUnitOption();

  Q_SIGNALS:
    void CheckedOptionEnumChanged();
    void MMRadioButtonContentChanged();
    void INCHRadioButtonContentChanged();

  protected:
    const char* LogClassName() const override { return "DuplexBookletOffsetUnitViewModel"; }
    const std::vector<RadioButtonEntry>& Buttons() const override;
    void AfterInitProperty() override;
};

} // namespace Lumetra::ViewModels

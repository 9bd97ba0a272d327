#pragma once

// The header and footer: one line of text on every page of a job (the date, the
// time and an identification) at one of six places, optionally on a background.
// These models hold the switch, the date and time formats, the identification
// and the placement; the font and colour models and the preview are beside them.
// All keywords are the maker's. Qt-free; singletons of the service container.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Tasks/CustomFunctions/DateTimeFormat.h"

namespace Lumetra::Models {

class HeaderFooterPreviewText;
class HeaderFooterBackgroudColor;
class HeaderFooterDarkness;
class IDPrint;
class OutputColor;

// What the header-and-footer lists are shown for: the moment "now" (read once,
// when the date and time lists are made) and the display region of the window's
// texts (the none texts, the cultures, the font names and the default font). The
// system's clock and the window's region unless replaced (tests).
struct HeaderFooterDisplay
{
    static Tasks::CustomFunctions::LocalClock& Clock();
    static std::function<std::string()>& DisplayRegion();
};

// A combo or radio model of a detail page that keeps the option of the last
// commit and selects it again on Cancel.
template <class Control>
class HeaderFooterSelectionModel : public Control, public Base::Model::IDetailSettingModel
{
  public:
    explicit HeaderFooterSelectionModel(std::string featureName)
        : Featurename(std::move(featureName)), XmlNamespace(QvpskNamespace())
    {}
    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override
    {
        Control::InitModel(viewModel);
        if (this->SupportFeature) {
            _initOption = this->SelectedOption;
        }
    }
    void SetDependFunc() override {}
    void SetPropertyByDependFeature() override {}
    void SetInitOptionToCurrentOption() override { _initOption = this->SelectedOption; }
    void SetOptionToInitOption() override;

    const std::string Featurename;
    const std::string XmlNamespace;

  protected:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
};

using HeaderFooterComboModel = HeaderFooterSelectionModel<Base::Model::BaseComboBoxModel>;
using HeaderFooterRadioModel = HeaderFooterSelectionModel<Base::Model::BaseRadioButtonModel>;

// A list whose choice the preview shows.
class HeaderFooterPreviewedComboModel : public HeaderFooterComboModel
{
  public:
    using HeaderFooterComboModel::HeaderFooterComboModel;
    // Looks the preview up while it is unknown.
    void SetDependFunc() override;
    // Writes the choice, then refreshes the preview.
    void SetOption(const std::any& option) override;

  protected:
    void RefreshPreview();

    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
};

// "PageHeaderFooter": On or Off.
class HeaderFooter : public FeatureCheckBoxModel
{
  public:
    HeaderFooter() : FeatureCheckBoxModel("PageHeaderFooter", QvpskNamespace(), "On", "Off") {}
};

// The date or time format list: each option shows the moment of initialisation
// written in its format, the none option a word of the display region.
class DateTimeFormatModel : public HeaderFooterPreviewedComboModel
{
  public:
    DateTimeFormatModel(std::string featureName, bool isDate)
        : HeaderFooterPreviewedComboModel(std::move(featureName)), m_isDate(isDate)
    {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

    // The text an option of the list shows for the moment and display region.
    static std::string DisplayNameOf(bool isDate, const std::string& optionName, const std::string& format,
                                     const Tasks::CustomFunctions::LocalDateTime& now,
                                     const std::string& displayRegion);

  private:
    bool m_isDate;
};

// "PageDateFormatDateFormat".
class DateFormat : public DateTimeFormatModel
{
  public:
    DateFormat() : DateTimeFormatModel("PageDateFormatDateFormat", true) {}
};

// "PageTimeFormatTimeFormat".
class TimeFormat : public DateTimeFormatModel
{
  public:
    TimeFormat() : DateTimeFormatModel("PageTimeFormatTimeFormat", false) {}
};

// "PageIDPrint": UserName, Custom or None.
class IDPrint : public HeaderFooterComboModel
{
  public:
    IDPrint() : HeaderFooterComboModel("PageIDPrint") {}
    void SetDependFunc() override;
    // Writes the choice, then shows or hides the custom name and refreshes the
    // preview.
    void SetOption(const std::any& option) override;

  private:
    class IDPrintCustomName* _iDPrintCustomNameModel = nullptr;
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
};

// "PageIDPrintCustomName": the user's own identification, kept in the ticket as
// Base64 of its UTF-16LE text.
class IDPrintCustomName : public Base::Model::BaseTextBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Paramname = "PageIDPrintCustomName";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // A text, or an ImportTextInput (an imported text longer than MaxLength is
    // cut to MaxLength characters); writes the encoded text.
    void SetOption(const std::any& value) override;
    void ChangeText(const std::string& text) override { SetOption(text); }
    // Longer than MaxLength: OutOfRange.
    bool IsInvalidInput(const std::string& text) override;
    std::vector<std::string> GetNotSaveTexts() override { return {std::string()}; }
    // The name box is shown only while the identification is "Custom".
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override { _initValue = Value; }
    void SetOptionToInitOption() override { SetOption(_initValue); }

  private:
    std::string _initValue;
    IDPrint* _iDPrintModel = nullptr;
};

// "PagePositionX": Left, Center or Right.
class HeaderFooterPositionX : public HeaderFooterComboModel
{
  public:
    HeaderFooterPositionX() : HeaderFooterComboModel("PagePositionX") {}
};

// "PagePositionY": Top or Bottom.
class HeaderFooterPositionY : public HeaderFooterRadioModel
{
  public:
    HeaderFooterPositionY() : HeaderFooterRadioModel("PagePositionY") {}
};

// "PageBackground": Transparent or Opaque.
class HeaderFooterBackground : public HeaderFooterRadioModel
{
  public:
    HeaderFooterBackground() : HeaderFooterRadioModel("PageBackground") {}
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    // Writes the choice, then lets the background colour, the darkness and the
    // preview follow it.
    void SetOption(const std::any& option) override;

  private:
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
    HeaderFooterDarkness* _headerFooterDarknessModel = nullptr;
    HeaderFooterBackgroudColor* _headerFooterBackgroudColorModel = nullptr;
};

// "PageDarkness": the grey of the background on a monochrome printer, 0 to 100.
class HeaderFooterDarkness : public Base::Model::BaseNumberTextBoxModel,
                             public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName = "PageDarkness";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetOption(const std::any& value) override;
    // Shown only on a monochrome printer, and enabled only on an opaque background.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    OutputColor* _outputColorModel = nullptr;
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
    HeaderFooterBackground* _headerFooterBackgroundModel = nullptr;
    std::int32_t _initValue = 0;
};

} // namespace Lumetra::Models

#pragma once

// The basic page's orientation (radio buttons), output colour, print quality
// with the resolution that goes with it, and document type (combo boxes), and
// their parts of the information area's icon names. Qt-free; singletons of the
// service container.

#include <map>
#include <memory>
#include <string>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Platform::Printing {
class PrintTicketFeature;
}

namespace Lumetra::Models {

class ImproveGrayColor;
class EnhanceBlackPrinting;
class MultiplePage;
class NUpPresentationDirection;
class DuplexBooklet;
class DuplexBookletBindType;

// A combo box view model with a detail-page button that follows the model's
// selection (the document type's "Custom").
class IDetailSettingButtonViewModel
{
  public:
    virtual ~IDetailSettingButtonViewModel() = default;
    virtual void ChangeDetailSettingButtonEnableProperty() = 0;
};

class Orientation : public Base::Model::BaseRadioButtonModel
{
  public:
    static inline const std::string Featurename = "PageOrientation";
    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    // The user's choice; the orientation before it is kept while it is applied.
    Base::Task<> ChangeOption(const std::string& optionName) override;
    void SetOption(const std::any& option) override;

    bool SelectedOptionIsPortrait() const;
    // The display name of the option of that name; "" when none is offered.
    std::string GetLocalizedOptionName(const std::string& optionName) const;

    // The orientation of the settings; "Portrait" when absent.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);

  private:
    MultiplePage* _multiplePageModel = nullptr;
    NUpPresentationDirection* _nUpPresentationDirectionModel = nullptr;
    DuplexBooklet* _duplexBookletModel = nullptr;
    DuplexBookletBindType* _bindAllDocumentModel = nullptr;
    std::string _originalOptionName;
};

class OutputColor : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageOutputColor";
    // The information area's colour (true) and monochrome (false) pictures.
    static const std::map<bool, std::string> s_optionToImageSourceDic;

    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // The base initialisation; each option gets its colour or monochrome picture.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Writes the colour, then lets both colour enhancements follow it.
    void SetOption(const std::any& option) override;

    bool ContainColorOption() const;

    // "Color" for colour settings; "Mono" otherwise and when absent.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);

  private:
    ImproveGrayColor* _improveGrayColorModel = nullptr;
    EnhanceBlackPrinting* _enhanceBlackPrintingModel = nullptr;
};

class OutputQuality : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageOutputQuality";
    const std::string ResolutionFeatureName = "PageResolution";
    std::string XmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}
    // The base initialisation, then the resolution of the selected quality.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // Writes the quality and selects its resolution.
    void SetOption(const std::any& option) override;
    // Selects the resolution that the printer pairs with the selected quality (the
    // only one when the printer offers fewer than two).
    void SetResolutionFeature();

    // "eco" for draft quality on an inkjet printer; "" otherwise.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);

  private:
    std::shared_ptr<Platform::Printing::PrintTicketFeature> _resolutionFeature;
};

class DocumentType : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "JobDocumentType";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override {}
    // The user's choice; the detail button follows it ("Custom" only).
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;

    // "DocPhoto" for "DocumentPhoto", else the document type itself; "" when absent.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);
};

} // namespace Lumetra::Models

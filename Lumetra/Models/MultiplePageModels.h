#pragma once

// Pages per sheet and poster printing in one list, with the N-up page order, the
// N-up border line, the poster cut-out line and reverse page order. Booklet
// printing forces its own layout on them. Qt-free; singletons of the service
// container.

#include <any>
#include <optional>
#include <string>

#include "Lumetra/Models/BaseCheckBoxModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Platform::Printing {
class PrintTicketFeature;
}

namespace Lumetra::Models {

class DuplexBooklet;
class DuplexBookletBindType;
class NUpPresentationDirection;
class BorderLine;
class PrintCutoutLine;

class MultiplePage : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "JobNUpAllDocumentsContiguously";
    std::string XmlNamespace = PskNamespace();
    const std::string PosterFeatureName = "PagePoster";
    std::string PosterXmlNamespace = PskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    // A list option, an option name, or a profile value ("<digits>_profile").
    void SetOption(const std::any& option) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    bool IsNullDependModels() const;

    NUpPresentationDirection* GetNUpPresentationDirectionModel() const
    {
        return _nUpPresentationDirectionModel;
    }
    BorderLine* GetBorderLineModel() const { return _borderLineModel; }
    PrintCutoutLine* GetPrintCutoutLineModel() const { return _printCutoutLineModel; }

    // The list's name of an N-up option of that display name: "Normal" for "1",
    // else the number followed by "in1".
    static std::string NUpListName(const std::string& displayName);

    // The N-up parts of the information area's picture names for the settings'
    // N-up option, presentation direction and orientation and the binding part
    // (booklets always print two pages per sheet): the document layer's
    // ("1in1", "2in1L", "4in1T" ...) and the frame layer's ("2in1LR", "1in3x3"
    // for a poster ...). A poster option whose count is no whole number throws.
    static std::string GetPdcOptionToDocumentInformationAreaIcon(const std::string& binding,
                                                                 const InformationAreaSettings& settings);
    static std::string GetPdcOptionToFrameInformationAreaIcon(const std::string& binding,
                                                              const InformationAreaSettings& settings);

  private:
    // Selects the N-up or poster option of a list entry in its ticket feature and
    // the neutral option in the other one.
    void SelectInTicket(const Base::Model::LocalizedPrintTicketOption& option);
    bool IsBookletSelected() const;

    std::shared_ptr<Platform::Printing::PrintTicketFeature> _posterFeature;
    NUpPresentationDirection* _nUpPresentationDirectionModel = nullptr;
    BorderLine* _borderLineModel = nullptr;
    PrintCutoutLine* _printCutoutLineModel = nullptr;
    DuplexBooklet* _duplexBookletModel = nullptr;
    DuplexBookletBindType* _DuplexBookletBindTypeModel = nullptr;
    bool _isInit = true;
};

class NUpPresentationDirection : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "JobNUpPresentationDirection";
    // The IPP-derived keywords (prefix ns0000 in the capabilities).
    std::string XmlNamespace;
    std::string DirectionInitOption;
    bool IsPrintProfile = false;
    bool IsKeepOption = false;

    NUpPresentationDirection();
    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    bool IsNullDependModels() const;
    // Rebuilds the list for the ticket's N-up, orientation and poster and selects.
    void ChangeLocalizedOptions();
    void SetLocalizedOption(const std::optional<Base::Model::LocalizedPrintTicketOption>& option);

    // The information area's code of a direction: one letter for kind 1, else two.
    static std::string GetInformationAreaName(const std::string& direction, int kind);

  private:
    std::vector<Base::Model::LocalizedPrintTicketOption> BuildOptions();

    MultiplePage* _multiplePageModel = nullptr;
    DuplexBooklet* _duplexBookletModel = nullptr;
};

class BorderLine : public Base::Model::BaseComboBoxModel
{
  public:
    std::string Featurename = "PageBorderLine";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;

  private:
    MultiplePage* _multiplePageModel = nullptr;
    DuplexBooklet* _duplexBookletModel = nullptr;
};

class PrintCutoutLine : public FeatureCheckBoxModel
{
  public:
    PrintCutoutLine() : FeatureCheckBoxModel("PagePrintCutOutLine", QvpskNamespace(), "On", "Off") {}
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;

  private:
    MultiplePage* _multiplePageModel = nullptr;
};

class PageOrder : public FeatureCheckBoxModel
{
  public:
    PageOrder() : FeatureCheckBoxModel("JobPageOrder", PskNamespace(), "Reverse", "Standard") {}
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;

  private:
    DuplexBooklet* _duplexBookletModel = nullptr;
};

} // namespace Lumetra::Models

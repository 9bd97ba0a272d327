#pragma once

// Document position adjustment: the unit (millimetres or inches) and the two
// offsets that shift the printed image. The ticket keeps the offsets as signed
// integers in units of 1/300 inch; the user sees and types them in the unit, with
// one decimal (millimetres) or two (inches). Qt-free; singletons of the service
// container, each keeping the value its page started with for Cancel.

#include <optional>
#include <string>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class DocumentPositionAdjustmentX;
class DocumentPositionAdjustmentY;
class DocumentPositionAdjustmentOffset;

class DocumentPositionAdjustment : public Base::Model::BaseRadioButtonModel,
                                   public Base::Model::IDetailSettingModel
{
  public:
    std::string Featurename = "PageDocumentPositionAdjustmentUnit";
    std::string XmlNamespace = QvpskNamespace();
    const std::string UnitInch = "UnitInch";

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Writes the unit, converts both offsets' texts to it and writes them again.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    bool GetSelectedUnitIsInch() const;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;
    // The unit's view model refreshes the information area for a new offset.
    void NoticeChangeWidthHeightOption();

  private:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
    DocumentPositionAdjustmentX* _documentPositionAdjustmentXModel = nullptr;
    DocumentPositionAdjustmentY* _documentPositionAdjustmentYModel = nullptr;
};

// One offset; the ticket range is -500 to 500 where the ticket gives none.
class DocumentPositionAdjustmentOffset : public Base::Model::BaseUnitConvertNumberTextBoxModel,
                                         public Base::Model::IDetailSettingModel
{
  public:
    explicit DocumentPositionAdjustmentOffset(std::string parameterName)
        : ParameterName(std::move(parameterName))
    {}

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    bool GetUnitIsInch() override;
    // 1/300 inch to millimetres (not rounded) or to inches (cut to hundredths).
    double GetDispValueFromPrintTicketValue(const std::string& ticketValue) override;
    double GetDispValueFromPrintTicketValue(const std::string& ticketValue, bool isInch) override;
    // Millimetres rounded (half to even) or inches cut toward zero, to 1/300 inch.
    std::int32_t GetPrintTicketValueFromDispValue(const std::string& displayValue) override;
    // The text in the unit now selected, when it differs from the text's unit.
    void SetPropertyByDependFeature() override;
    void SetOption(const std::any& value) override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;
    // Listed in the information area only when it is not the default.
    bool IsShowInformationArea() const;

    const std::string ParameterName;
    std::string XmlNamespace = QvpskNamespace();

  private:
    std::string _initValue;
    DocumentPositionAdjustment* _documentPositionAdjustmentModel = nullptr;
};

class DocumentPositionAdjustmentX : public DocumentPositionAdjustmentOffset
{
  public:
    DocumentPositionAdjustmentX() : DocumentPositionAdjustmentOffset("PageDocumentPositionAdjustmentWidth") {}
};

class DocumentPositionAdjustmentY : public DocumentPositionAdjustmentOffset
{
  public:
    DocumentPositionAdjustmentY() : DocumentPositionAdjustmentOffset("PageDocumentPositionAdjustmentHeight")
    {}
};

} // namespace Lumetra::Models

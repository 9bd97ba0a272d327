#pragma once

// The width and height boxes and the millimetre/inch switch of a custom or
// user-defined paper size: the ticket parameters "PageMediaSizeMediaSizeWidth"
// and "PageMediaSizeMediaSizeHeight" in micrometres, shown in the size's unit,
// and the maker's feature "PageCustomUnitType". The boxes keep the chosen
// user-defined size's record in step. Qt-free; singletons of the container.

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Tasks/Constraints/PaperSizeTypes.h"

namespace Lumetra::Models {

class MediaSize;
class CustomPaperSizeUnit;
class SelectedUserDefinedSize;

class CustomPaperSizeNumber : public Base::Model::BaseUnitConvertNumberTextBoxModel
{
  public:
    std::string XmlNamespace = PskNamespace();
    MediaSize* _mediaSizeModel = nullptr;
    CustomPaperSizeUnit* _customPaperSizeUnitModel = nullptr;
    SelectedUserDefinedSize* _selectedUserDefinedSizeModel = nullptr;

    std::string GetXmlNamespace() override { return XmlNamespace; }
    // The unit switch's choice; false without one.
    bool GetUnitIsInch() override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // The committed text; the chosen user size's record keeps the text typed.
    void ChangeText(const std::string& text, const SetOptionHandler& handler = {}) override;
    // A double or an int32 (display values) or a display text: clamped to the
    // printer's range and written to the ticket and the chosen size's record.
    void SetOption(const std::any& value) override;
    void SetDependFunc() override;
    // Follows the paper size and the unit switch.
    void SetPropertyByDependFeature() override { SetPropertyByDependFeature(std::string()); }
    void SetPropertyByDependFeature(const std::string& featureName);
    void UpdateSelectedUserDefinedSizeSelectedOption();
    void RegistValueToSelectedUserDefinedSizeModel();
    std::int32_t GetPrintTicketValue();
    void UpdateParameterInitializer();
    bool IsNullDependModels() const;

    // The text against the box's range in the unit of the flag.
    bool IsInValidSize(const std::string& value, bool isInch);
    // The minimum width, maximum width, minimum height and maximum height texts of
    // the custom range of the selected input bin intersected with that of the
    // selected two-sided or booklet option; nothing when neither has a range.
    static std::optional<std::vector<std::string>>
    GetValidPaperSizeRange(const std::map<std::string, Tasks::CustomSizeRange>& ranges, bool isInch);
    // Micrometres as millimetres with one decimal or inches with two.
    static std::string FormatSize(double micrometres, bool isInch);

  protected:
    // The record fields of this box's dimension.
    virtual bool IsWidth() const = 0;
};

class CustomPaperSizeWidth final : public CustomPaperSizeNumber
{
  public:
    static inline const std::string ParameterName = "PageMediaSizeMediaSizeWidth";
    std::string GetParamName() override { return ParameterName; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

  protected:
    bool IsWidth() const override { return true; }
};

class CustomPaperSizeHeight final : public CustomPaperSizeNumber
{
  public:
    static inline const std::string ParameterName = "PageMediaSizeMediaSizeHeight";
    std::string GetParamName() override { return ParameterName; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

  protected:
    bool IsWidth() const override { return false; }
};

class CustomPaperSizeUnit : public Base::Model::BaseRadioButtonModel
{
  public:
    static inline const std::string Featurename = "PageCustomUnitType";
    static inline const std::string UnitInch = "UnitInch";
    static inline const std::string UnitMm = "UnitMm";

    std::string XmlNamespace = QvpskNamespace();
    MediaSize* _mediaSizeModel = nullptr;
    CustomPaperSizeNumber* _customPaperSizeWidthModel = nullptr;
    CustomPaperSizeNumber* _customPaperSizeHeightModel = nullptr;
    SelectedUserDefinedSize* _selectedUserDefinedSizeModel = nullptr;

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // The chosen entry (or its name): written, then the boxes convert their
    // values and the chosen user size records the unit.
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override;
    std::string GetLocalizedOptionName(const std::string& optionName);
    bool IsNullDependModels() const;
    // Nothing without a selection; else whether it is "UnitInch".
    std::optional<bool> GetSelectedUnitIsInch() const;

  protected:
    const char* LogClassName() const override { return "CustomPaperSizeUnit"; }
};

} // namespace Lumetra::Models

#pragma once

// One-sided, two-sided and booklet printing with its detail settings: the
// choice itself (kept in step with the ticket's standard two-sided feature), the
// binding edge, the booklet method and sheets per set, and the binding offset
// with its unit and value. Qt-free; singletons of the service container.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseCheckBoxModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseNumberTextBoxModel.h"
#include "Lumetra/Models/BaseRadioButtonModel.h"
#include "Lumetra/Models/BaseUnitConvertNumberTextBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

class Orientation;
class PageOrder;
class MultiplePage;
class DuplexBookletBindType;
class BookletPrintingMethod;
class DivideIntoSetsNumber;
class DuplexBookletOffset;
class DuplexBookletOffsetUnit;
class DuplexBookletOffsetNumber;

// The binding imported with the printer's settings (its position in the
// two-sided list, or a booklet kind).
enum class ImportBindType : std::int32_t
{
    BindLeft = 0,
    BindRight = 1,
    BindTop = 2,
    BindBottom = 3,
    Booklet = 4,
    BookletReverseFlip = 5,
    NotImported = 6,
};

// A combo box view model whose detail-page button follows the duplex choice, and
// whose option list the binding model replaces.
class IDuplexBookletDetailButtonViewModel
{
  public:
    virtual ~IDuplexBookletDetailButtonViewModel() = default;
    virtual void ChangeDetailSettingButtonEnableProperty() = 0;
};

// A selection model of the detail page that keeps the option of the last
// commit for Cancel.
template <class Control> class DetailSelectionModel : public Control, public Base::Model::IDetailSettingModel
{
  public:
    using Control::Control;
    void SetInitOptionToCurrentOption() override { _initOption = this->SelectedOption; }

  protected:
    std::optional<Base::Model::LocalizedPrintTicketOption> _initOption;
};

class DuplexBooklet : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "JobDuplexBooklet";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    // The ticket's choice; a ticket that the system set to two-sided shows as
    // "Duplex".
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    // Nothing (the default), an option, its name, or a profile value
    // ("<name>_profile").
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    // Selects the standard two-sided option that matches the choice, the binding,
    // the orientation and 2-up.
    void ChangeMSDuplex();
    bool IsNullDependModels() const;

    // The binding edge turned by 90 degrees (by the letter after "Bind").
    static std::string GetBindingType90DegreesRotated(bool flag, const std::string& bindingName);

    // The binding part of the information area's picture names: "" unless the
    // settings print two-sided or a booklet, else the name of the binding (the
    // default one for the mode when none is set) in the orientation, turned when
    // two pages go on a sheet.
    static std::string GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings);

    const std::vector<Base::Model::IDetailSettingModel*>& DetailSettingModels() const
    {
        return _duplexBookletDetailSettingModels;
    }

  private:
    Orientation* _orientationModel = nullptr;
    PageOrder* _pageOrderModel = nullptr;
    MultiplePage* _multiplePageModel = nullptr;
    std::vector<Base::Model::IDetailSettingModel*> _duplexBookletDetailSettingModels;
};

class DuplexBookletBindType : public Base::Model::BaseComboBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Featurename = "JobDuplexBookletBindType";
    std::string XmlNamespace = QvpskNamespace();

    // -1 until known: the position of the two-sided binding in the four-option list.
    std::int32_t DuplexInitIndex = -1;
    std::optional<std::string> BookletInitOption;
    std::string DuplexInitOption;
    bool IsUpdateDuplexInitIndex = false;
    bool IsToDefault = false;

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    void SetDefaultOption() override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;

    // Recomputes the visible bindings after the feature `sender` changed ("" when
    // none in particular) and selects the remembered, imported or default one.
    void SetPropertyByDependFeature(const std::string& sender);
    void SetPropertyByDependFeature() override { SetPropertyByDependFeature(std::string()); }
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

    // The bindings shown for the two-sided mode, orientation and 2-up.
    std::vector<Base::Model::LocalizedPrintTicketOption>
    ChangeLocalizedOptionVisible(const std::string& duplex, const std::string& orientation, bool is2in1);
    std::vector<Base::Model::LocalizedPrintTicketOption>
    ChangeLocalizedOptionOrder(const std::string& orientation,
                               std::vector<Base::Model::LocalizedPrintTicketOption> list, bool is2in1);
    ImportBindType GetImportBindType();
    static Base::Model::LocalizedPrintTicketOption
    SetImageSourceToOption(Base::Model::LocalizedPrintTicketOption option, const std::string& orientation);
    template <class T> static void Swap(std::vector<T>& list, std::size_t first, std::size_t second)
    {
        std::swap(list.at(first), list.at(second));
    }

    // The information area's name of a binding in that orientation; "" when the
    // table has none. swapEdges exchanges "LongEdge" and "ShortEdge".
    static std::string GetPdcOptionToInformationAreaName(const std::string& binding,
                                                         const std::string& orientation, bool swapEdges);

  private:
    std::string CurrentOrientation() const;
    bool CurrentIs2in1() const;

    DuplexBooklet* _duplexBookletModel = nullptr;
    Orientation* _orientationModel = nullptr;
    MultiplePage* _multiplePageModel = nullptr;
};

class BookletPrintingMethod : public DetailSelectionModel<Base::Model::BaseComboBoxModel>
{
  public:
    std::string Featurename = "JobBookletPrintingMethod";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetOption(const std::any& option) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;
    static Base::Model::LocalizedPrintTicketOption
    SetImageSourceToOption(Base::Model::LocalizedPrintTicketOption option);

  private:
    DuplexBooklet* _duplexBookletModel = nullptr;
    DivideIntoSetsNumber* _divideIntoSetsNumberModel = nullptr;
};

class DivideIntoSetsNumber : public Base::Model::BaseNumberTextBoxModel,
                             public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName = "JobBindBookletDivideSheets";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    // Nothing means the printer's default.
    void SetOption(const std::any& value) override;
    void SetInitOptionToCurrentOption() override;
    void SetOptionToInitOption() override;

  private:
    std::int32_t _initValue = 0;
    DuplexBooklet* _duplexBookletModel = nullptr;
    BookletPrintingMethod* _bookletPrintingMethodModel = nullptr;
};

class DuplexBookletOffset : public DetailSelectionModel<FeatureCheckBoxModel>
{
  public:
    DuplexBookletOffset()
        : DetailSelectionModel("JobDuplexBookletOffsetControl", QvpskNamespace(), "On", "Off")
    {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    void SetOption(const std::any& option) override;
    void SetOptionToInitOption() override;

  private:
    DuplexBooklet* _duplexBookletModel = nullptr;
    DuplexBookletOffsetUnit* _duplexBookletOffsetUnitModel = nullptr;
    DuplexBookletOffsetNumber* _duplexBookletOffsetNumberModel = nullptr;
};

class DuplexBookletOffsetUnit : public DetailSelectionModel<Base::Model::BaseRadioButtonModel>
{
  public:
    std::string Featurename = "JobDuplexBookletOffsetUnit";
    std::string XmlNamespace = QvpskNamespace();
    const std::string UnitInch = "UnitInch";

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    void SetOption(const std::any& option) override;
    std::string GetLocalizedOptionName(const std::string& optionName) const;
    bool GetSelectedUnitIsInch() const;
    void SetOptionToInitOption() override;

  private:
    DuplexBooklet* _duplexBookletModel = nullptr;
    DuplexBookletOffset* _duplexBookletOffsetModel = nullptr;
    DuplexBookletOffsetNumber* _duplexBookletOffsetNumberModel = nullptr;
};

class DuplexBookletOffsetNumber : public Base::Model::BaseUnitConvertNumberTextBoxModel,
                                  public Base::Model::IDetailSettingModel
{
  public:
    std::string ParameterName = "JobDuplexBookletOffset";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return ParameterName; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    bool GetUnitIsInch() override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  private:
    std::string _initValue;
    DuplexBooklet* _duplexBookletModel = nullptr;
    DuplexBookletOffset* _duplexBookletOffsetModel = nullptr;
    DuplexBookletOffsetUnit* _duplexBookletOffsetUnitModel = nullptr;
};

} // namespace Lumetra::Models

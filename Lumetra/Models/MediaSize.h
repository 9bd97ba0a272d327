#pragma once

// The paper size of the settings window ("PageMediaSize"): a combo box over the
// ticket's paper sizes, the user-defined sizes the capabilities already carry
// and those of "UserDefinedSizeYamlFile.yml". A user-defined size reaches the
// ticket as the option "CustomMediaSize" with its width and height in
// micrometres. Qt-free; a singleton of the service container.

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

using Tasks::Shared::LocalizedPrintTicketOption;

class CustomPaperSizeWidth;
class CustomPaperSizeHeight;
class CustomPaperSizeUnit;

// What the paper model tells its view model beyond IViewModel: in fit-to-paper
// mode the fit-to-paper size control takes the paper control's place.
class IMediaSizeViewModel
{
  public:
    virtual ~IMediaSizeViewModel() = default;
    virtual void SetIsFitModeVisible(bool isFitModeVisible) = 0;
};

// A model that follows the change of another feature, told by the feature's
// name (the paper size tells the bidirectional printing model).
class IFeatureDependantModel
{
  public:
    virtual ~IFeatureDependantModel() = default;
    virtual void SetPropertyByDependFeature(const std::string& featureName) = 0;
};

class MediaSize : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageMediaSize";
    // The option the ticket selects for a size given by width and height.
    static inline const std::string CustomMediaSizeName = "CustomMediaSize";

    MediaSize();

    std::string XmlNamespace = PskNamespace();
    // "UserDefinedSizeYamlFile.yml" in the YAML folder.
    std::string customPaperYamlFile;
    CustomPaperSizeWidth* _customPaperSizeWidthModel = nullptr;
    CustomPaperSizeHeight* _customPaperSizeHeightModel = nullptr;
    CustomPaperSizeUnit* _customPaperSizeUnitModel = nullptr;
    Base::Model::IModel* _biDirectionalModel = nullptr;
    Base::Model::IModel* _orientationModel = nullptr;
    // The paper last chosen on the basic page.
    std::optional<LocalizedPrintTicketOption> BasicMediaSizeOption;
    bool _isSupportCustomMediaSize = false;
    Base::Model::IModel* _scaling = nullptr;

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    // The entry at `index`; a user-defined size while the ticket already selects
    // "CustomMediaSize" writes its width and height at once. The detach flag is
    // not used.
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    // An entry, or an entry's name (which goes through ChangeOption and the
    // constraint checker).
    void SetOption(const std::any& option) override;
    // Shows the paper combo box, or in fit-to-paper mode the fit-to-paper control.
    void SetPropertyByDependFeature() override;
    bool IsNullDependModels() const;

    // The default option becomes the window-only settings' original default when
    // no entry bears it.
    void CheckAndUpdateDefaultOption(const std::optional<Tasks::Shared::OnlyUISettingYamlFile>& record);
    // Both ends inclusive; the millimetres are compared times 1000.0.
    static bool IsValidPaperSize(std::int32_t widthMin, std::int32_t widthMax, std::int32_t heightMin,
                                 std::int32_t heightMax, double widthMm, double heightMm);
    // The container's paper model's default option; "ISOA4" without the model.
    static std::string GetDefaultMediaSize();
    bool IsSupportCustomPaperSize() const { return _isSupportCustomMediaSize; }
    void SetCustomSizeOption();
    // Writes the width and height of the user-defined size of that title.
    void SetCustomWidthAndHeight(const std::string& title);
    void SetLastBasicMediaSize();

    // A user-defined size: its name contains "CustomDefinedPaperSize", or the
    // window made it (no ticket option).
    static bool IsUserDefinedEntry(const LocalizedPrintTicketOption& entry);

  protected:
    const char* LogClassName() const override { return "MediaSize"; }

  public:
    // SetOption's work, awaitable: a size that is not a standard paper size
    // waits for the ticket's validation.
    Base::Task<> SetOptionAsync(std::any option);
    // Ties the entry at `index` to a user-defined size of the size page.
    void SetEntryID(std::size_t index, std::int32_t id);

  private:
    void LetDependantsFollow();
};

} // namespace Lumetra::Models

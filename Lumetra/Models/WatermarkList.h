#pragma once

// The list of the user's watermarks on the watermark edit page and its title
// box. SelectedWatermark owns the stored and the working copy of the records,
// builds the list from the region's watermark file, lets every edit model
// change one field of the watermark being edited, marks what differs from the
// stored copy, validates the working copy before it is saved, pushes the
// selected record into the ticket and the edit models, and commits or drops
// the working copy for the edit page. WatermarkTitle keeps titles unique and
// renames the selected entry as the user types. Qt-free; singletons of the
// service container.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/WatermarkSupport.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

class OutputColor;
class WatermarkPreviewText;
class WatermarkTitle;
class WatermarkStyle;
class AutomaticallyCentered;
class WatermarkAngle;
class WatermarkPostionX;
class WatermarkPostionY;
class WatermarkText;
class WatermarkFontName;
class WatermarkFontSize;
class WatermarkFontStyle;
class WatermarkFontColor;
class WatermarkDarkness;
class WatermarkFileName;
class WatermarkScaling;
class BmpLightness;

class SelectedWatermark : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageSelectedWatermark";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }

    // Loads both copies and the list from the region's watermark file.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    // The list's selection changed; with no entries every edit model is reset
    // and disabled.
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void ChangeOption(int index);
    // Selects the entry; an entry the working copy does not know yet gets a
    // record made from the edit models.
    void SetOption(const std::any& option) override;
    // Writes the selected record into the ticket and the edit models.
    void SetPropertyByDependFeature() override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;

    void SetWartermark(std::int32_t id, WartermarkSetting field, std::int32_t value);
    void SetWartermark(std::int32_t id, WartermarkSetting field, const std::string& value);
    void UpdateWartermarkSettings(std::int32_t id, WartermarkSetting field, std::int32_t value);
    void UpdateWartermarkSettings(std::int32_t id, WartermarkSetting field, const std::string& value);
    static void AddDeleteWatermarkList(std::int32_t id, bool isAdd, KindWatermarkList kind,
                                       const WatermarkYamlItem& item);

    std::vector<std::string> GetNamesWithoutNowSelected();
    int SelectedIndex() override;
    void CheckItemsNoticeToWatermarkFeatures();
    void CheckUserDefinedTitleError();
    // Nothing while an edit model is missing; else whether the working copy may
    // be saved.
    std::optional<bool> CheckSaveWatermarkValid();

    // The stored copy and the working copy of the container's list model.
    static WatermarkSet& BaseWatermark();
    static WatermarkSet& SaveWatermark();
    // Whether the working copy differs from the stored one in a field the user
    // can edit.
    static bool IsModify(const WatermarkSet& save, const WatermarkSet& base);

    // The edit page's commit of the working copy: the region's file becomes the
    // no-watermark entry and every working record (a whole file, also after a
    // damaged one), the other region's file takes the working copy's
    // user-defined records, the stored copy becomes the working copy, and the
    // edit picture folder replaces the stored one.
    void CommitWorkingCopy();
    // The edit page's discard: the working copy and the list become the stored
    // copy again and the edit picture folder is removed.
    void DiscardWorkingCopy();

    // The working record of the selected entry; null when none.
    WatermarkYamlItem* SelectedRecord();
    std::optional<std::int32_t> SelectedId() const;
    bool HasOptions() const { return !m_options.empty(); }
    // The list has entries and the selected record may be edited (DeleteFlag).
    bool IsSelectedEditable();
    bool IsInkModel() const { return _isInkModel; }
    IWatermarkListViewModel* ListViewModel() const;
    // The list's entries as its add, delete and rename change them.
    void ReplaceOptionAt(int index, const LocalizedPrintTicketOption& option);
    void AppendOption(const LocalizedPrintTicketOption& option);
    void RemoveOptionAt(int index);

  protected:
    const char* LogClassName() const override { return "SelectedWatermark"; }

  private:
    void ResetEditModels();
    void NoticeSaveButtonWhenModified();

    OutputColor* _outputColorModel = nullptr;
    WatermarkPreviewText* _watermarkPreviewTextModel = nullptr;
    WatermarkTitle* _watermarkTitleModel = nullptr;
    WatermarkStyle* _watermarkStyleModel = nullptr;
    AutomaticallyCentered* _automaticallyCenteredModel = nullptr;
    WatermarkAngle* _watermarkAngleModel = nullptr;
    WatermarkPostionX* _watermarkPostionXModel = nullptr;
    WatermarkPostionY* _watermarkPostionYModel = nullptr;
    WatermarkText* _watermarkTextModel = nullptr;
    WatermarkFontName* _watermarkFontNameModel = nullptr;
    WatermarkFontSize* _watermarkFontSizeModel = nullptr;
    WatermarkFontStyle* _watermarkFontStyleModel = nullptr;
    WatermarkFontColor* _watermarkFontColorModel = nullptr;
    WatermarkDarkness* _watermarkDarknessModel = nullptr;
    WatermarkFileName* _watermarkFileNameModel = nullptr;
    WatermarkScaling* _watermarkScalingModel = nullptr;
    BmpLightness* _watermarkLightnessModel = nullptr;

    bool _isInkModel = false;
    WatermarkSet m_baseWatermark;
    WatermarkSet m_saveWatermark;
};

class WatermarkTitle : public Base::Model::BaseTextBoxModel
{
  public:
    std::string Paramname = "PageWatermarkTitle";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetOption(const std::any& value) override;
    void ChangingText(const std::string& text) override;
    void ChangeText(const std::string& text) override;
    bool IsInvalidInput(const std::string& text) override;
    bool IsInvalidInputExceptCustomName(const std::string& text);
    std::vector<std::string> GetNotSaveTexts() override;
    void SetDependFunc() override;
    void SetPropertyByDependFeature();

    void ChangeAddButtonClickFlag(bool isProcessing) { _addButtonProcessFlag = isProcessing; }
    void ChangeDeleteButtonClickFlag(bool isProcessing) { _deleteButtonProcessFlag = isProcessing; }
    const std::optional<std::pair<int, LocalizedPrintTicketOption>>& GetLocalizedOption() const
    {
        return _updateSelectedWatermarkOptions;
    }
    void ClearUpdateLocalizedOptions() { _updateSelectedWatermarkOptions.reset(); }

  private:
    SelectedWatermark* _selectedWatermarkModel = nullptr;
    std::optional<std::pair<int, LocalizedPrintTicketOption>> _updateSelectedWatermarkOptions;
    bool _addButtonProcessFlag = false;
    bool _deleteButtonProcessFlag = false;
};

} // namespace Lumetra::Models

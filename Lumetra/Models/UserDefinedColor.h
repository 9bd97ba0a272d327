#pragma once

// The user's named colours ("UserDefinedColorYamlFile.yml"), from which the
// header-and-footer text and background colours and the watermark font colour
// are chosen: the list as a combo box's options plus two class-wide copies, the
// committed list as the file holds it and the working list the colour page edits
// until Save or Cancel; and the name box of the selected colour with its checks.
// Sample colours (DeleteFlag 0, a LangKey) can be neither renamed nor deleted.
// Qt-free; singletons of the service container.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Base/SlotMap.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

class UserDefinedColorTitle;

// A field of a stored colour.
enum class CustomDefinedColorInfo : std::int32_t
{
    ColorName = 0,
    ColorInt = 1,
    IsChange = 2,
    DeleteFlag = 3,
};

// The committed or the working copy of the colours.
enum class KindCustomDefinedColorList : std::int32_t
{
    Base = 0,
    Save = 1,
};

// Per-run ID -> stored colour, in the order the file is written.
using CustomDefinedColorList = Base::SlotMap<std::int32_t, Tasks::Shared::CustomDefinedColorYamlItem>;

// The colour list's view model as the colour models reach it.
class IUserDefinedColorViewModel
{
  public:
    virtual ~IUserDefinedColorViewModel() = default;
    // Shows the 24-bit RGB value in the colour picker.
    virtual void ChangeColor(std::int32_t colorInt) = 0;
    // The colour now shown by the picker, as a 24-bit RGB value.
    virtual std::int32_t PickedColorInt() const = 0;
    // Re-validates the working list (enables or disables Save).
    virtual void NoticeChangeCustomDefinedColorItemsFromModel() = 0;
    virtual void SetDeleteButtonIsEnabled(bool isEnabled) = 0;
};

// The name box's view model: shows a text as its value, with change notification.
class IUserDefinedColorTitleViewModel
{
  public:
    virtual ~IUserDefinedColorTitleViewModel() = default;
    virtual void ShowValue(const std::string& text) = 0;
};

class UserDefinedColor : public Base::Model::BaseComboBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    // The committed copy (as saved) and the working copy (as the page edits it).
    static CustomDefinedColorList& BaseUserDefinedColor();
    static CustomDefinedColorList& SaveUserDefinedColor();
    static CustomDefinedColorList& UserDefinedColorList(KindCustomDefinedColorList kind);
    // The stored value of the colour selected last; undoes a picker change.
    static std::int32_t& CorrectColorInt();

    // Save of the colour page: writes the working copy to the colour file as a
    // whole (under the file's update lock), then makes it the committed copy.
    static void SaveUserDefinedColorFile();
    // True when the working copy differs from the committed one: another count,
    // an ID the committed copy lacks, or another name or value under one ID.
    static bool IsModify(const CustomDefinedColorList& save, const CustomDefinedColorList& base);

    // The list the page's add and delete commands change stays the list the
    // combo-box operations read.
    UserDefinedColor();

    std::string Featurename = "PageSelectedUserDefinedColor";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    // Names the samples, reads the file into both copies with fresh IDs and makes
    // one option per colour; the first is selected.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    void SetDependFunc() override;
    // An option or an option name; an option whose ID the working copy lacks is a
    // colour just added on the page and enters the working copy.
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    // Writes the selected colour's name as "PageUserDefinedColorTitle" and enables
    // Delete for the user's own colours only.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override {}
    void SetOptionToInitOption() override {}

    // A field of the colour of that ID in the chosen copy (an empty any when the
    // copy has no such colour): a std::string for the name, std::int32_t otherwise.
    std::any GetUserDefinedColorInfo(CustomDefinedColorInfo info, std::int32_t id,
                                     KindCustomDefinedColorList kind);
    // Sets a field of the working colour of that ID; the list view model
    // re-validates when the working copy then differs from the committed one.
    void ChangeUserDefinedColorInfo(CustomDefinedColorInfo info, std::int32_t id, const std::any& value);
    // Adds (or removes) the colour under its ID in the chosen copy; the list view
    // model re-validates afterwards.
    void AddDeleteUserDefinedColorList(std::int32_t id, bool isAdd, KindCustomDefinedColorList kind,
                                       const Tasks::Shared::CustomDefinedColorYamlItem& item);
    // The display names of every option but the selected one.
    std::vector<std::string> GetNamesWithoutNowSelected() const;
    // The index of the option with the selected option's ID, or -1.
    int SelectedIndex() override;
    // Whether the working list may be saved: the name box's text and every name
    // valid and the names distinct; nothing without the name box's model.
    std::optional<bool> CheckSaveCustomDefinedColorValid();
    // Re-runs the name box's checks on its current text.
    void CheckUserDefinedTitleError();

    // A fresh per-run ID: the first four bytes of a new GUID as a little-endian
    // signed 32-bit integer.
    static std::int32_t NewColorId();

  protected:
    const char* LogClassName() const override { return "UserDefinedColor"; }

  private:
    friend class UserDefinedColorTitle;
    IUserDefinedColorViewModel* ColorViewModel() const;

    UserDefinedColorTitle* _userDefinedColorTitleModel = nullptr;
};

class UserDefinedColorTitle : public Base::Model::BaseTextBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Paramname = "PageUserDefinedColorTitle";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Shows the selected colour's working name; the box is editable only for the
    // user's own colours.
    void SetPropertyByDependFeature() override;
    void SetInitOptionToCurrentOption() override {}
    void SetOptionToInitOption() override {}
    void ChangeText(const std::string& text) override;
    // The rename as the user types: the working copy stores the name without
    // surrounding white space while the box keeps the typed text.
    void ChangingText(const std::string& text) override;
    // Empty or blank: EmptyInput; longer than MaxLength: OutOfRange; or a name
    // another colour bears: AlreadyExist.
    bool IsInvalidInput(const std::string& text) override;
    bool IsInvalidInputExceptCustomNameCheck(const std::string& text);
    // The empty text and the names of all other colours.
    std::vector<std::string> GetNotSaveTexts() override;

  private:
    IUserDefinedColorTitleViewModel* TitleViewModel() const;

    UserDefinedColor* _userDefinedColorModel = nullptr;
};

} // namespace Lumetra::Models

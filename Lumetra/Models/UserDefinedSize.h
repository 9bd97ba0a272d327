#pragma once

// The user's own paper sizes on the user-defined size page: the list of stored
// sizes ("PageSelectedUserDefinedSize") with the working copy the page edits and
// the committed copy it started from, and the name box of the chosen size
// ("PageUserDefinedSizeTitle"). Qt-free; singletons of the service container.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/BaseTextBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Base/SlotMap.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

using Tasks::Shared::LocalizedPrintTicketOption;

class MediaSize;
class CustomPaperSizeWidth;
class CustomPaperSizeHeight;
class CustomPaperSizeUnit;
class UserDefinedSizeTitle;

// The fields of a user-defined size, addressed by number.
enum class UserDefinedPaperInfo : std::int32_t
{
    Title = 0,
    MmWidth = 1,
    InchWidth = 2,
    TextWidth = 3,
    MmHeight = 4,
    InchHeight = 5,
    TextHeight = 6,
    Unit = 7,
    IsChange = 8,
};

// Which copy of the sizes: as loaded (or last saved), or as edited.
enum class KindUserDefinedPaperList : std::int32_t
{
    Base = 0,
    Save = 1,
};

// Sizes by entry ID, in slot order (the order they are listed and written): a
// new size takes the place of the size removed last.
using UserDefinedPaperMap = Base::SlotMap<std::int32_t, Tasks::Shared::UserDefinedPaperYamlItem>;

// What the size list's view model does for its model beyond IViewModel.
class ISelectedUserDefinedSizeViewModel
{
  public:
    virtual ~ISelectedUserDefinedSizeViewModel() = default;
    // The working sizes changed: the page's Save button follows their validity.
    virtual void NoticeChangeUserDefinedSizeItemsFromModel() = 0;
    virtual void OptionSelectedChanged() = 0;
    virtual void SetSelectedIndex(int index) = 0;
};

// What the name box's view model does for its model beyond IViewModel.
class IUserDefinedSizeTitleViewModel
{
  public:
    virtual ~IUserDefinedSizeTitleViewModel() = default;
    // Shows the text and raises "Value".
    virtual void SetValue(const std::string& value) = 0;
    // Restyles the box after the validation.
    virtual void ChangeComponentStyle() {}
};

// The class-wide state of the user-defined size page, held by the service
// container so that a new container starts empty.
struct UserDefinedSizeState
{
    UserDefinedPaperMap SaveUserDefinedPaper;
    UserDefinedPaperMap BaseUserDefinedPaper;
    std::vector<LocalizedPrintTicketOption> RecordUserDefinedPaper;
    std::vector<std::int32_t> DeleteUserDefinedPaper;
    std::vector<std::string> RegisteredPaperSizeInWin;
};

class SelectedUserDefinedSize : public Base::Model::BaseComboBoxModel
{
  public:
    static inline const std::string Featurename = "PageSelectedUserDefinedSize";
    // The title the page's add command gives a new size.
    static inline const std::string NewSizeTitle = "User Defined Size";
    // The page keeps at most this many sizes.
    static constexpr int MaxUserDefinedSizeCount = 20;

    // Class-wide state of the page, held by the container (a reset container
    // starts empty).
    static UserDefinedPaperMap& SaveUserDefinedPaper();
    // The working set changed (a size added, removed, renamed or resized): the
    // list's view model refreshes the page's Save from the sizes' validity.
    void NoticeWorkingSetChanged();
    static UserDefinedPaperMap& BaseUserDefinedPaper();
    static std::vector<LocalizedPrintTicketOption>& RecordUserDefinedPaper();
    static std::vector<std::int32_t>& DeleteUserDefinedPaper();
    static std::vector<std::string>& RegisteredPaperSizeInWin();

    // The list the page's add and delete commands change stays the list the
    // combo-box operations read.
    SelectedUserDefinedSize();

    std::string XmlNamespace = QvpskNamespace();
    MediaSize* _mediaSizeModel = nullptr;
    CustomPaperSizeWidth* _customPaperSizeWidthModel = nullptr;
    CustomPaperSizeHeight* _customPaperSizeHeightModel = nullptr;
    CustomPaperSizeUnit* _customPaperSizeUnitModel = nullptr;
    UserDefinedSizeTitle* _userDefinedSizeTitleModel = nullptr;

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    // An entry, or an entry's name; a new entry (an ID the working copy does not
    // hold) records the sizes in the boxes as a new size.
    void SetOption(const std::any& option) override;
    int SelectedIndex() override;
    // Writes the chosen size into the ticket.
    void SetPropertyByDependFeature() override;
    void UpdateSelectedOption();
    // A size as shown (millimetres, or inches when the ticket's unit is inch) in
    // micrometres, truncated.
    std::int32_t GetPrintTicketValueFromDispValue(double value);
    void AddDeleteUserDefinedPaperList(std::int32_t id, bool isAdd, KindUserDefinedPaperList kind,
                                       const Tasks::Shared::UserDefinedPaperYamlItem& record);
    void CheckUserDefinedTitleError();
    bool IsNullDependModels() const;
    // True when at least one entry may be chosen.
    bool HasChoosableEntry() const;

    // A field of the size with that ID: numbers as double, IsChange as int32,
    // the others as std::string (empty any for an absent text or a field number
    // outside the enumeration). Throws std::out_of_range for an ID the map does
    // not hold.
    static std::any GetUserDefinedPaperInfo(UserDefinedPaperInfo info, std::int32_t id,
                                            KindUserDefinedPaperList kind);
    // Sets that field of the working copy's size, converted to the field's type.
    static void ChangUserDefinedPaperInfo(UserDefinedPaperInfo info, std::int32_t id, const std::any& value);
    static bool IsValueChanged(UserDefinedPaperInfo info, std::int32_t id);
    static bool IsUserDefinedPaperInfoChanged(std::int32_t id);
    std::vector<std::string> GetNamesWithoutNowSelected();
    std::vector<std::string> GetPaperSizeNameOfOsForms();
    // Nothing while a box model is missing.
    std::optional<bool> CheckSaveUserDefinedPaperValid();

    // The title of a size the page's add command makes: "User Defined Size" for
    // an empty list; with a choosable entry the selected entry's title followed
    // by " (m)", m the smallest number from 1 that no entry bears; with greyed
    // entries only "User Defined Size", or "User Defined Size (n)" when an entry
    // bears that. At most 99 numbers are tried.
    std::string GetNewSizeTitle();
    // The page's save of the sizes: the working sizes with their IsChange marks
    // replace the sizes of "UserDefinedSizeYamlFile.yml" (when the file exists),
    // in the working order; the window's printer is marked current (0), and every
    // listed printer, the window's own included, is marked for a refresh of its
    // forms (1) when a size carries IsChange 1 or the sizes were modified
    // (`isModify`; by default IsModify of the two copies). The working sizes then
    // become the committed ones (without the typed texts). The file is read and
    // written under its update lock.
    void SaveUserDefinedSizeYamlFile(std::optional<bool> isModify = std::nullopt);
    // True when the working sizes differ from the committed ones: another count,
    // an ID the committed copy lacks, or another title, unit, width or height in
    // millimetres (exact comparison).
    static bool IsModify(const UserDefinedPaperMap& save, const UserDefinedPaperMap& base);

    // A new ID: the first four bytes of a fresh random GUID as a little-endian
    // signed 32-bit integer.
    static std::int32_t NewID();

  protected:
    const char* LogClassName() const override { return "SelectedUserDefinedSize"; }

  private:
    void FillBoxesFromWorkingCopy();
    void EnterEmptyState();
};

class UserDefinedSizeTitle : public Base::Model::BaseTextBoxModel
{
  public:
    static inline const std::string Paramname = "PageUserDefinedSizeTitle";

    std::string XmlNamespace = QvpskNamespace();
    SelectedUserDefinedSize* _selectedUserDefinedSizeModel = nullptr;
    CustomPaperSizeWidth* _customPaperSizeWidthModel = nullptr;
    CustomPaperSizeHeight* _customPaperSizeHeightModel = nullptr;

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void SetDependFunc() override;
    std::vector<std::string> GetNotSaveTexts() override;
    bool IsInvalidInput(const std::string& text) override;
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void ChangeText(const std::string& text) override;
    void ChangingText(const std::string& text) override;
    void SetPropertyByDependFeature();
    bool IsNullDependModels() const;

    // The checks without the names of the other user sizes; sets ErrorType when
    // the text is invalid.
    bool IsInvalidInputExceptCustomNameCheck(const std::optional<std::string>& text);
    std::vector<std::string> GetNotSaveTextsOnlyDefined();
};

} // namespace Lumetra::Models

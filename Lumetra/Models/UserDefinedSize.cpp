/*
 * Keeps the user's own paper sizes as two maps under per-run random IDs, a committed copy matching
 * the size file and a working copy that the page edits, and writes the selected size into the
 * print ticket. InitModel fills both maps and the option list from the file; SetDependFunc then
 * fetches the neighbouring models before selection and ticket are brought into line. Picking a
 * size runs through SetOption, which stores it if new, writes the ticket and refills the name,
 * unit and length boxes. Typing a name goes the other way, from the name box into the working
 * record and the list entry. Saving writes the working copy out and makes it the committed one.
 */
#include "Lumetra/Models/UserDefinedSize.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <random>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/NumberEntryText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Constraints/RegisteredPaperSizeInWin.h"
#include "Tasks/Ipp/PdcNames.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

using Base::Model::Decimal;
using Base::Model::FormatFixed;
using Base::Model::FormatPlain;
using Base::Model::NormalizeKC;
using Base::Model::ParseCultureDouble;
using Base::Model::ParseDecimal;

namespace {

using Tasks::Shared::UserDefinedPaperYamlItem;

// InitModel reads the allowed ranges under the two length names, and SetPropertyByDependFeature
// writes the chosen lengths under the same names, so the limits checked and the values written
// belong to one parameter.
constexpr const char* kUserDefinedSizeFile = "UserDefinedSizeYamlFile.yml";
constexpr const char* kWidthParameter = "PageMediaSizeMediaSizeWidth";
constexpr const char* kHeightParameter = "PageMediaSizeMediaSizeHeight";

// The container is asked on each call, so a service registered later takes over at once; what was
// put in the fallback before that is not carried across.
UserDefinedSizeState& State()
{
    if (auto* state = ServiceLocator::Instance().GetService<UserDefinedSizeState>()) {
        return *state;
    }
    // A process without a container (tools) keeps the state here.
    static UserDefinedSizeState fallback;
    // The static is built on the first call that finds no service and lives until the process
    // ends, so references handed out from it stay valid.
    return fallback;
}

UserDefinedPaperMap& MapOf(KindUserDefinedPaperList kind)
{
    return kind == KindUserDefinedPaperList::Save ? State().SaveUserDefinedPaper
                                                  : State().BaseUserDefinedPaper;
}

// The copy of a stored size the page works on: the typed texts stay behind.
UserDefinedPaperYamlItem WorkingCopyOf(const UserDefinedPaperYamlItem& stored, std::int32_t id)
{
    // WidthTextValue and HeightTextValue are left unset on purpose: while they are set they win
    // over the numbers in FillBoxesFromWorkingCopy and in the save check.
    UserDefinedPaperYamlItem copy;
    copy.Title = stored.Title;
    copy.Unit = stored.Unit;
    copy.HeightMm = stored.HeightMm;
    copy.WidthMm = stored.WidthMm;
    copy.HeightInch = stored.HeightInch;
    copy.WidthInch = stored.WidthInch;
    copy.IsChange = stored.IsChange;
    copy.OptionName = stored.OptionName;
    // The record carries the same ID as its map key, not the ID of the stored record, so that
    // record, key and list entry agree during this run.
    copy.ID = id;
    return copy;
}

std::string Trim(const std::string& text)
{
    // The parameter is unsigned char because isspace is undefined for negative values, which the
    // bytes of non-ASCII characters can be where char is signed.
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    // The backward search stops at begin, so a text of blanks only gives an empty string instead
    // of running past the first search's result.
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isBlank).base();
    return std::string(begin, end);
}

// The length as the text box counts it: UTF-16 code units.
std::size_t Utf16Length(const std::string& text)
{
    // Expects well-formed UTF-8, since only the lead byte of a character is looked at. Characters
    // of one to three bytes count one unit, those of four bytes two, as they need a surrogate
    // pair. Example: an "é" of two bytes adds 1, an emoji of four bytes adds 2, so "A4é" has
    // length 3 although it takes 4 bytes.
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// The comparison is exact, including case: "a4" is not found in a list that holds "A4".
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A number typed into a size box; 0 for a text that is not a number.
double NumberOfText(const std::string& text)
{
    // A failed parse is not reported here: the 0 goes into the record of a new size as its length.
    return ParseCultureDouble(NormalizeKC(text)).value_or(0);
}

} // namespace

// This and the accessors below return references into the one shared state, so a change made
// through them is seen at once by both the size list and the name box.
UserDefinedPaperMap& SelectedUserDefinedSize::SaveUserDefinedPaper()
{
    return State().SaveUserDefinedPaper;
}
UserDefinedPaperMap& SelectedUserDefinedSize::BaseUserDefinedPaper()
{
    return State().BaseUserDefinedPaper;
}
std::vector<LocalizedPrintTicketOption>& SelectedUserDefinedSize::RecordUserDefinedPaper()
{
    return State().RecordUserDefinedPaper;
}
std::vector<std::int32_t>& SelectedUserDefinedSize::DeleteUserDefinedPaper()
{
    return State().DeleteUserDefinedPaper;
}
// Filled at the end of InitModel and read by the name box as names that a size may not take.
std::vector<std::string>& SelectedUserDefinedSize::RegisteredPaperSizeInWin()
{
    return State().RegisteredPaperSizeInWin;
}

// Draws from the whole signed range, so 0 and negative numbers are ordinary IDs and none can serve
// as a mark for "no size". The ID is not reserved: it counts as taken only once a record is added
// under it, which InitModel does before it draws the next one.
std::int32_t SelectedUserDefinedSize::NewID()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> draw(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
    // IDs are random; one already in use is drawn again, so that two sizes never
    // share a key.
    for (;;) {
        // Both maps are searched because a size deleted on the page is gone from the working copy
        // but keeps its ID in the committed one until the next save.
        const std::int32_t id = draw(generator);
        if (!SaveUserDefinedPaper().contains(id) && !BaseUserDefinedPaper().contains(id)) {
            return id;
        }
    }
}

SelectedUserDefinedSize::SelectedUserDefinedSize()
{
    // Refreshes m_options after a change of the list, so the two do not drift apart. The handler
    // captures this, so the model must stay at its address for as long as the list can raise the
    // event.
    LocalizedOptions.CollectionChanged.Add([this](const auto&) { m_options = LocalizedOptions.Items(); });
}

// Proposes a title that no list entry shows yet. With a choosable entry and a selection the
// proposal builds on the selected name, otherwise on NewSizeTitle. Example: with "Card" selected
// and "Card (1)" listed, the result is "Card (2)"; with "Card (1)" selected, the first try is
// "Card (1) (1)".
std::string SelectedUserDefinedSize::GetNewSizeTitle()
{
    const auto items = LocalizedOptions.Items();
    if (items.empty()) {
        return NewSizeTitle;
    }
    const auto isTaken = [&](const std::string& title) {
        return std::any_of(items.begin(), items.end(), [&](const LocalizedPrintTicketOption& entry) {
            auto copy = entry;
            return copy.DisplayName() == title;
        });
    };
    std::string base = NewSizeTitle;
    if (HasChoosableEntry() && SelectedOption) {
        auto selected = *SelectedOption;
        base = selected.DisplayName();
    } else if (!isTaken(NewSizeTitle)) {
        // The plain title is returned without a number only on this path; a name taken from the
        // selection is a listed one and goes straight to the numbering.
        return NewSizeTitle;
    }
    for (int number = 1; number <= 99; ++number) {
        const std::string title = base + " (" + std::to_string(number) + ")";
        if (!isTaken(title)) {
            return title;
        }
    }
    // Reached when the numbers 1 to 99 are all taken. The title is then not unique, and
    // CheckSaveUserDefinedPaperValid refuses a working copy with two equal titles.
    return base;
}

// Equal counts plus a match for each working ID mean that both maps hold the same IDs, so the
// committed map need not be walked as well. This works because InitModel and the save use the same
// ID in both copies. Lengths are compared exactly, and in millimetres only; inches, typed texts
// and IsChange play no part.
bool SelectedUserDefinedSize::IsModify(const UserDefinedPaperMap& save, const UserDefinedPaperMap& base)
{
    if (save.size() != base.size()) {
        return true;
    }
    for (const auto& [id, record] : save) {
        const auto* stored = base.Find(id);
        if (stored == nullptr || record.Title != stored->Title || record.Unit != stored->Unit ||
            record.WidthMm != stored->WidthMm || record.HeightMm != stored->HeightMm) {
            return true;
        }
    }
    return false;
}

// The comparison with the committed copy has to come before that copy is rebuilt at the end, since
// afterwards the two no longer differ. A caller that passes isModify decides the matter itself.
void SelectedUserDefinedSize::SaveUserDefinedSizeYamlFile(std::optional<bool> isModify)
{
    const auto& working = SaveUserDefinedPaper();
    const bool modified = isModify.value_or(IsModify(working, BaseUserDefinedPaper()));
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath(kUserDefinedSizeFile);
    {
        // The lock spans reading, changing and writing, so that an update by another holder of the
        // lock cannot fall between the read and the write and be lost.
        Tasks::Shared::YamlFileUtil::UpdateLock lock(Tasks::Shared::LogName::USERINTERFACE, path);
        auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(path);
        if (file) {
            auto marks = file->UpdatePrint.value_or(Tasks::Shared::YamlIntegerMap{});
            // The current printer is entered with 0 first, so it has an entry that markAll can
            // raise. Example: with marks A=1 and B=1, an unchanged save on A gives A=0 and B=1; a
            // save with changes gives A=1 and B=1.
            marks[PrinterInfo::GetInstance().ValidPrinterName()] = 0;
            const auto markAll = [&marks] {
                for (auto& [printer, mark] : marks) {
                    (void)printer;
                    mark = 1;
                }
            };
            std::vector<UserDefinedPaperYamlItem> papers;
            for (const auto& [id, record] : working) {
                (void)id;
                papers.push_back(record);
                if (record.IsChange == 1) {
                    markAll();
                }
            }
            // Needed besides the IsChange test: a deleted size leaves no record in the working
            // copy that could carry the flag and shows only as a difference between the copies.
            if (modified) {
                markAll();
            }
            // The stored list is replaced as a whole, which is how deleted sizes leave the file.
            // Other fields of the file keep the values just read under the lock.
            file->Paper = std::move(papers);
            file->UpdatePrint = std::move(marks);
            YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
        }
    }
    // The committed copy is rebuilt under the same IDs, so the list entries stay linked to their
    // records and IsModify reports no difference until the next edit.
    auto& committed = BaseUserDefinedPaper();
    committed.clear();
    for (const auto& [id, record] : working) {
        committed.Add(id, WorkingCopyOf(record, id));
    }
}

// True while at least one of the five models is still to be fetched. SetDependFunc uses it to do
// its work once, SetOption to fetch the models late.
bool SelectedUserDefinedSize::IsNullDependModels() const
{
    return _mediaSizeModel == nullptr || _customPaperSizeWidthModel == nullptr ||
           _customPaperSizeHeightModel == nullptr || _customPaperSizeUnitModel == nullptr ||
           _userDefinedSizeTitleModel == nullptr;
}

// IsNotGrayOut is true for an entry that can be chosen. An empty list gives false, the same as a
// list of greyed entries only.
bool SelectedUserDefinedSize::HasChoosableEntry() const
{
    return std::any_of(LocalizedOptions.begin(), LocalizedOptions.end(),
                       [](const LocalizedPrintTicketOption& entry) { return entry.IsNotGrayOut; });
}

// Without the unit feature in the ticket the whole model is switched off and returns early,
// leaving maps and list as they were. Otherwise the order matters: the maps are emptied before new
// IDs are drawn, the list is filled before a selection is made from it, and the committed titles
// must be in place before the form names are collected.
void SelectedUserDefinedSize::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    SupportFeature = ticket.GetFeature(CustomPaperSizeUnit::Featurename, QvpskNamespace()) != nullptr;
    if (!SupportFeature) {
        return;
    }
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    const bool isInk = Base::Model::TicketIsInkModel();
    LocalizedFeatureName.clear();
    SaveUserDefinedPaper() = UserDefinedPaperMap();
    BaseUserDefinedPaper() = UserDefinedPaperMap();

    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath(kUserDefinedSizeFile));
    std::pair<std::int32_t, std::int32_t> widthRange{0, 0};
    std::pair<std::int32_t, std::int32_t> heightRange{0, 0};
    // The ticket's ranges are asked for only if there are sizes to test against them; otherwise
    // the zero pairs remain unused.
    const bool hasSizes = file && file->Paper && !file->Paper->empty();
    if (hasSizes) {
        widthRange = ticket.GetParamRanges(kWidthParameter, PskNamespace());
        heightRange = ticket.GetParamRanges(kHeightParameter, PskNamespace());
    }
    std::vector<LocalizedPrintTicketOption> entries;
    if (hasSizes) {
        for (const auto& stored : *file->Paper) {
            // One ID serves both copies and the list entry. With separate IDs IsModify would
            // report a change right after loading.
            const std::int32_t id = NewID();
            AddDeleteUserDefinedPaperList(id, true, KindUserDefinedPaperList::Save,
                                          WorkingCopyOf(stored, id));
            AddDeleteUserDefinedPaperList(id, true, KindUserDefinedPaperList::Base,
                                          WorkingCopyOf(stored, id));
            const std::string title = stored.Title.value_or(std::string());
            LocalizedPrintTicketOption entry(title, isInk);
            entry.DisplayName(title);
            entry.ID = id;
            // A size that does not fit the current printer's ranges is greyed rather than dropped:
            // it stays in both copies and is therefore written back on save.
            entry.IsNotGrayOut =
                MediaSize::IsValidPaperSize(widthRange.first, widthRange.second, heightRange.first,
                                            heightRange.second, stored.WidthMm, stored.HeightMm);
            entries.push_back(std::move(entry));
        }
    }
    ReplaceOptions(std::move(entries));
    SelectedOption = CreateSelectedOption();
    DefaultOption = ticket.GetDefaultOption(Featurename).value_or(std::string());
    // Must come last, because GetPaperSizeNameOfOsForms takes the committed titles out of its
    // result.
    RegisteredPaperSizeInWin() = GetPaperSizeNameOfOsForms();
}

// Gives the first entry that can be chosen, or nothing if the list is empty or greyed throughout;
// callers must handle the empty result.
std::optional<LocalizedPrintTicketOption> SelectedUserDefinedSize::CreateSelectedOption()
{
    for (const auto& entry : LocalizedOptions) {
        if (entry.IsNotGrayOut) {
            return entry;
        }
    }
    return std::nullopt;
}

void SelectedUserDefinedSize::NoticeWorkingSetChanged()
{
    // The cast yields null for a missing view model as well as for one without this interface, so
    // working-set changes can be made before a page is attached.
    if (auto* viewModel = dynamic_cast<ISelectedUserDefinedSizeViewModel*>(ViewModelIns)) {
        viewModel->NoticeChangeUserDefinedSizeItemsFromModel();
    }
}

// For a removal the record is ignored. The view model is told after a change to either copy, since
// both enter the comparison that decides whether something was modified.
void SelectedUserDefinedSize::AddDeleteUserDefinedPaperList(std::int32_t id, bool isAdd,
                                                            KindUserDefinedPaperList kind,
                                                            const UserDefinedPaperYamlItem& record)
{
    auto& map = MapOf(kind);
    if (isAdd) {
        // An ID already in use is refused instead of overwritten, as that would silently replace
        // another size. The throw skips the notification.
        if (!map.Add(id, record)) {
            throw std::invalid_argument("a user-defined size with the ID " + std::to_string(id) + " exists");
        }
    } else {
        map.Remove(id);
    }
    NoticeWorkingSetChanged();
}

// Does nothing once all five models are held; if one was missing, a later call fetches them all
// again. The pointers are set before the two calls at the end because both read the media size
// model.
void SelectedUserDefinedSize::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _mediaSizeModel = GetFeatureModel<MediaSize>();
    _customPaperSizeWidthModel = GetFeatureModel<CustomPaperSizeWidth>();
    _customPaperSizeHeightModel = GetFeatureModel<CustomPaperSizeHeight>();
    _customPaperSizeUnitModel = GetFeatureModel<CustomPaperSizeUnit>();
    _userDefinedSizeTitleModel = GetFeatureModel<UserDefinedSizeTitle>();
    UpdateSelectedOption();
    SetPropertyByDependFeature();
}

// Lets the paper chosen in the media size model decide the selection. A user-defined paper is
// matched by its title, not by ID, because SetPropertyByDependFeature aligns the IDs only
// afterwards. If no entry bears the title, the selection stays as it is; for any other paper the
// first choosable entry is taken.
void SelectedUserDefinedSize::UpdateSelectedOption()
{
    if (LocalizedOptions.empty() || _mediaSizeModel == nullptr || !_mediaSizeModel->SelectedOption) {
        return;
    }
    auto paper = *_mediaSizeModel->SelectedOption;
    if (MediaSize::IsUserDefinedEntry(paper)) {
        const std::string title = paper.DisplayName();
        for (auto entry : LocalizedOptions) {
            if (entry.DisplayName() == title) {
                SelectedOption = entry;
                return;
            }
        }
        return;
    }
    if (auto first = CreateSelectedOption()) {
        SelectedOption = first;
    }
}

// Puts name, unit, width and height back to their defaults and disables them, as there is no size
// to edit. Each model is tested on its own, because this can run before SetDependFunc has fetched
// them.
void SelectedUserDefinedSize::EnterEmptyState()
{
    if (_userDefinedSizeTitleModel != nullptr) {
        _userDefinedSizeTitleModel->SetOption(_userDefinedSizeTitleModel->DefaultParam);
        if (auto* viewModel = _userDefinedSizeTitleModel->ViewModelIns) {
            viewModel->ChangeEnableProperty(false);
            if (auto* title = dynamic_cast<IUserDefinedSizeTitleViewModel*>(viewModel)) {
                title->ChangeComponentStyle();
            }
        }
    }
    if (_customPaperSizeUnitModel != nullptr) {
        _customPaperSizeUnitModel->SetDefaultOption();
        if (_customPaperSizeUnitModel->ViewModelIns != nullptr) {
            _customPaperSizeUnitModel->ViewModelIns->ChangeEnableProperty(false);
        }
    }
    // The casts bring both boxes to their common base, since the elements of a braced list must
    // share one type.
    for (CustomPaperSizeNumber* box : {static_cast<CustomPaperSizeNumber*>(_customPaperSizeWidthModel),
                                       static_cast<CustomPaperSizeNumber*>(_customPaperSizeHeightModel)}) {
        if (box != nullptr) {
            box->SetDefaultOption();
            if (box->ViewModelIns != nullptr) {
                box->ViewModelIns->ChangeEnableProperty(false);
            }
        }
    }
}

// Completes without suspending. With nothing to choose the boxes go to the empty state whatever
// the index is; otherwise an index outside the list, such as the -1 of SelectedIndex, changes
// nothing.
Base::Task<> SelectedUserDefinedSize::ChangeOption(int index, bool isExclusiveDetach)
{
    (void)isExclusiveDetach;
    if (LocalizedOptions.empty() || !HasChoosableEntry()) {
        EnterEmptyState();
        co_return;
    }
    if (index >= 0 && index < static_cast<int>(LocalizedOptions.size())) {
        SelectedOption = LocalizedOptions[static_cast<std::size_t>(index)];
        // The std::any made for the call holds its own copy of the option, so SetOption can assign
        // SelectedOption while reading its argument.
        SetOption(*SelectedOption);
    }
}

// Takes an option or an option's name. A name is looked up in the list and the first match is
// used; another type, or an unknown name, is logged as null and leaves selection and ticket alone.
void SelectedUserDefinedSize::SetOption(const std::any& option)
{
    constexpr const char* logPoint = "SelectedUserDefinedSize.SetOption";
    const auto selectedName = [this] { return SelectedOption ? SelectedOption->Name() : std::string(); };
    Base::LogUi(logPoint, Featurename + ":" + selectedName() + " start");
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    std::optional<LocalizedPrintTicketOption> entry;
    if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        entry = *given;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        for (const auto& listed : LocalizedOptions) {
            if (listed.Name() == *name) {
                entry = listed;
                break;
            }
        }
    }
    if (!entry) {
        Base::LogUi(logPoint, Featurename + ":null end");
        return;
    }
    // An ID without a working record is the sign of a size just added on the page. An existing
    // record is left untouched here, so choosing a size does not overwrite its values with those
    // in the boxes.
    if (!SaveUserDefinedPaper().contains(entry->ID)) {
        // A new size: the values in the boxes, in the unit the switch shows.
        UserDefinedPaperYamlItem record;
        record.Title = entry->DisplayName();
        record.Unit = _customPaperSizeUnitModel && _customPaperSizeUnitModel->SelectedOption
                          ? _customPaperSizeUnitModel->SelectedOption->Name()
                          : std::string();
        // Set at once, so that the next save marks the printers for an update.
        record.IsChange = 1;
        record.OptionName = std::string();
        record.ID = entry->ID;
        // The boxes still show the figures entered for the new size; they are refilled from the
        // record only further down.
        const double width = _customPaperSizeWidthModel ? NumberOfText(_customPaperSizeWidthModel->Value) : 0;
        const double height =
            _customPaperSizeHeightModel ? NumberOfText(_customPaperSizeHeightModel->Value) : 0;
        // Rounds to two decimals by way of the formatted text: 210 mm is 8.2677 inches and is
        // stored as 8.27. Going back, toMm makes 210.058 of 8.27 and rounds it to 210.1. The
        // conversion does not return to its start, so the record keeps the entered figure and
        // derives only the other one.
        const auto toInch = [](double mm) {
            return ParseCultureDouble(FormatFixed(mm * 100 / 2540, 2)).value_or(0);
        };
        const auto toMm = [](double inch) { return Platform::Text::RoundHalfToEven(inch * 2540 / 100, 1); };
        // A unit name other than UnitMm is handled as inches, including the empty name used when
        // no unit is selected.
        if (record.Unit == CustomPaperSizeUnit::UnitMm) {
            record.WidthMm = width;
            record.WidthInch = toInch(width);
            record.HeightMm = height;
            record.HeightInch = toInch(height);
        } else {
            record.WidthInch = width;
            record.WidthMm = toMm(width);
            record.HeightInch = height;
            record.HeightMm = toMm(height);
        }
        // Into the slot the size removed last freed, if any.
        SaveUserDefinedPaper().Add(entry->ID, record);
        NoticeWorkingSetChanged();
    }
    // Set before the calls below, which all find the size to show through SelectedOption.
    SelectedOption = entry;
    if (ViewModelIns != nullptr) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
    // Has to run before the boxes are filled: it also sets the unit model's selection from the
    // record, and that selection decides which of the two figures is shown and with how many
    // decimals.
    SetPropertyByDependFeature();
    if (_userDefinedSizeTitleModel != nullptr) {
        _userDefinedSizeTitleModel->SetPropertyByDependFeature();
    }
    if (_customPaperSizeUnitModel != nullptr) {
        _customPaperSizeUnitModel->SetPropertyByDependFeature();
    }
    FillBoxesFromWorkingCopy();
    if (_customPaperSizeUnitModel != nullptr && _customPaperSizeUnitModel->SelectedOption) {
        _customPaperSizeUnitModel->SetOption(*_customPaperSizeUnitModel->SelectedOption);
    }
    Base::LogUi(logPoint, Featurename + ":" + selectedName() + " end");
}

// A typed text, if the record has one, wins over the number, so that an entry which is not a valid
// length appears again as typed when its size is selected anew. Otherwise millimetres are shown
// with one decimal and inches with two, the same precision the conversions round to.
void SelectedUserDefinedSize::FillBoxesFromWorkingCopy()
{
    if (!SelectedOption || !SaveUserDefinedPaper().contains(SelectedOption->ID)) {
        return;
    }
    const auto& record = SaveUserDefinedPaper().at(SelectedOption->ID);
    const bool isMm = _customPaperSizeUnitModel && _customPaperSizeUnitModel->SelectedOption &&
                      _customPaperSizeUnitModel->SelectedOption->Name() == CustomPaperSizeUnit::UnitMm;
    const int digits = isMm ? 1 : 2;
    if (_customPaperSizeWidthModel != nullptr) {
        _customPaperSizeWidthModel->Value =
            record.WidthTextValue ? *record.WidthTextValue
                                  : FormatFixed(isMm ? record.WidthMm : record.WidthInch, digits);
    }
    if (_customPaperSizeHeightModel != nullptr) {
        _customPaperSizeHeightModel->Value =
            record.HeightTextValue ? *record.HeightTextValue
                                   : FormatFixed(isMm ? record.HeightMm : record.HeightInch, digits);
    }
}

// Gives 0 when the feature is switched off and -1 for no selection or no match. ID and name must
// both agree, so the index has to be read before the selected option is renamed.
int SelectedUserDefinedSize::SelectedIndex()
{
    if (!SupportFeature) {
        return 0;
    }
    if (!SelectedOption) {
        return -1;
    }
    const auto items = LocalizedOptions.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].ID == SelectedOption->ID && items[i].Name() == SelectedOption->Name()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Turns a length in the ticket's current unit into whole micrometres, cutting off the fraction.
// Example: 210 mm gives 210000; 8.5 inches become 215.9 mm and then 215900.
std::int32_t SelectedUserDefinedSize::GetPrintTicketValueFromDispValue(double value)
{
    if (PrintTicket::GetInstance().GetUnitIsInch()) {
        value = value * 2540 / 100;
    }
    const double micrometres = std::trunc(value * 1000);
    // Tested before the clamp, which would let NaN through; converting NaN to an integer is
    // undefined.
    if (std::isnan(micrometres)) {
        return 0;
    }
    // Keeps the conversion defined for huge input: 3000000 mm would be 3000000000 micrometres and
    // is limited to 2147483647.
    return static_cast<std::int32_t>(
        std::clamp(micrometres, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Works in two steps. First the entries of the media size list get the IDs of the sizes with the
// same title, so both lists name a size by one number. Then name, unit, width and height of the
// selected size go into the ticket, read from its working record.
void SelectedUserDefinedSize::SetPropertyByDependFeature()
{
    auto& ticket = PrintTicket::GetInstance();
    if (_mediaSizeModel != nullptr) {
        try {
            for (const auto& entry : LocalizedOptions.Items()) {
                auto own = entry;
                const std::string title = own.DisplayName();
                const auto papers = _mediaSizeModel->LocalizedOptions.Items();
                for (std::size_t i = 0; i < papers.size(); ++i) {
                    auto paper = papers[i];
                    // The title alone is not enough, since a paper that is not user-defined may
                    // bear the same one. The first match takes the ID and ends the search.
                    if (paper.DisplayName() == title && MediaSize::IsUserDefinedEntry(paper)) {
                        _mediaSizeModel->SetEntryID(i, entry.ID);
                        break;
                    }
                }
            }
        } catch (const std::exception& error) {
            Base::LogUi("SelectedUserDefinedSize.SetPropertyByDependFeature",
                        std::string("exception:") + error.what());
        }
    }
    // The test for the ID guards the access by key below. A selection without a working record is
    // treated like no selection.
    if (_mediaSizeModel != nullptr && _mediaSizeModel->IsSupportCustomPaperSize() && SelectedOption &&
        !SaveUserDefinedPaper().empty() && SaveUserDefinedPaper().contains(SelectedOption->ID)) {
        auto selected = *SelectedOption;
        ticket.SetParameterInitializer(UserDefinedSizeTitle::Paramname, QvpskNamespace(),
                                       selected.DisplayName());
        const auto& record = SaveUserDefinedPaper().at(selected.ID);
        const std::string unit = record.Unit.value_or(std::string());
        if (_customPaperSizeUnitModel != nullptr) {
            if (auto feature =
                    ticket.SetSelectedOption(CustomPaperSizeUnit::Featurename, QvpskNamespace(), unit)) {
                _customPaperSizeUnitModel->Feature = feature;
            }
            if (auto option = _customPaperSizeUnitModel->FindOption(unit)) {
                _customPaperSizeUnitModel->SelectedOption = option;
            }
        }
        // Read after the unit has been set in the ticket, because GetPrintTicketValueFromDispValue
        // asks the ticket again: the figure picked here and the conversion there must use the same
        // unit.
        const bool isInch = ticket.GetUnitIsInch();
        const std::int32_t width =
            GetPrintTicketValueFromDispValue(isInch ? record.WidthInch : record.WidthMm);
        const std::int32_t height =
            GetPrintTicketValueFromDispValue(isInch ? record.HeightInch : record.HeightMm);
        // The ticket is written even without a box model. The box takes over the new node and its
        // value as text only when the ticket returned one.
        const auto writeBox = [&](CustomPaperSizeNumber* box, const char* parameter, std::int32_t value) {
            auto written = ticket.SetParameterInitializer(parameter, PskNamespace(), value);
            if (box != nullptr && written) {
                box->Feature = written;
                box->RegistedValue = std::to_string(value);
            }
        };
        writeBox(_customPaperSizeWidthModel, kWidthParameter, width);
        writeBox(_customPaperSizeHeightModel, kHeightParameter, height);
    } else {
        // Clears the name only; unit, width and height in the ticket are not touched on this path.
        ticket.SetParameterInitializer(UserDefinedSizeTitle::Paramname, QvpskNamespace(), std::string());
    }
    // The view model is told separately in this case, as there are entries but none of them can be
    // chosen.
    if (!LocalizedOptions.empty() && !HasChoosableEntry()) {
        if (auto* viewModel = dynamic_cast<ISelectedUserDefinedSizeViewModel*>(ViewModelIns)) {
            viewModel->OptionSelectedChanged();
        }
    }
}

// Feeds the box its own text once more. This is more than a check: ChangingText also writes the
// title into the working record and the list entry again.
void SelectedUserDefinedSize::CheckUserDefinedTitleError()
{
    if (_userDefinedSizeTitleModel != nullptr) {
        _userDefinedSizeTitleModel->ChangingText(_userDefinedSizeTitleModel->Value);
    }
}

// The ID must be in the chosen copy. The type inside the result depends on the field: a string for
// texts, a double for lengths, a 32-bit integer for IsChange. An unset text gives an empty any,
// which differs from an empty string.
std::any SelectedUserDefinedSize::GetUserDefinedPaperInfo(UserDefinedPaperInfo info, std::int32_t id,
                                                          KindUserDefinedPaperList kind)
{
    const auto& record = MapOf(kind).at(id);
    const auto text = [](const std::optional<std::string>& value) {
        return value ? std::any(*value) : std::any();
    };
    switch (info) {
    case UserDefinedPaperInfo::Title:
        return text(record.Title);
    case UserDefinedPaperInfo::MmWidth:
        return record.WidthMm;
    case UserDefinedPaperInfo::InchWidth:
        return record.WidthInch;
    case UserDefinedPaperInfo::TextWidth:
        return text(record.WidthTextValue);
    case UserDefinedPaperInfo::MmHeight:
        return record.HeightMm;
    case UserDefinedPaperInfo::InchHeight:
        return record.HeightInch;
    case UserDefinedPaperInfo::TextHeight:
        return text(record.HeightTextValue);
    case UserDefinedPaperInfo::Unit:
        return text(record.Unit);
    case UserDefinedPaperInfo::IsChange:
        return record.IsChange;
    }
    return {};
}

// Changes the one field in the working copy and nothing else: IsChange is not recalculated and the
// view model is not told, so the caller has to see to both.
void SelectedUserDefinedSize::ChangUserDefinedPaperInfo(UserDefinedPaperInfo info, std::int32_t id,
                                                        const std::any& value)
{
    auto& record = SaveUserDefinedPaper().at(id);
    // Accepts a double, a 32-bit integer or a string, where a string that does not parse counts as
    // 0. An empty any or another type throws before the record is changed.
    const auto number = [&]() -> double {
        if (const auto* d = std::any_cast<double>(&value)) {
            return *d;
        }
        if (const auto* i = std::any_cast<std::int32_t>(&value)) {
            return *i;
        }
        if (const auto* s = std::any_cast<std::string>(&value)) {
            return ParseCultureDouble(*s).value_or(0);
        }
        throw std::invalid_argument("not a number");
    };
    // An empty any clears the text, after which the number is shown again. A numeric value is
    // stored as its plain text.
    const auto text = [&]() -> std::optional<std::string> {
        if (!value.has_value()) {
            return std::nullopt;
        }
        if (const auto* s = std::any_cast<std::string>(&value)) {
            return *s;
        }
        return FormatPlain(number());
    };
    switch (info) {
    case UserDefinedPaperInfo::Title:
        record.Title = text();
        break;
    case UserDefinedPaperInfo::MmWidth:
        record.WidthMm = number();
        break;
    case UserDefinedPaperInfo::InchWidth:
        record.WidthInch = number();
        break;
    case UserDefinedPaperInfo::TextWidth:
        record.WidthTextValue = text();
        break;
    case UserDefinedPaperInfo::MmHeight:
        record.HeightMm = number();
        break;
    case UserDefinedPaperInfo::InchHeight:
        record.HeightInch = number();
        break;
    case UserDefinedPaperInfo::TextHeight:
        record.HeightTextValue = text();
        break;
    case UserDefinedPaperInfo::Unit:
        record.Unit = text();
        break;
    case UserDefinedPaperInfo::IsChange:
        record.IsChange = static_cast<std::int32_t>(number());
        break;
    }
}

// Requires the ID in both copies. A text that is unset in either copy counts as changed, as there
// is nothing to compare. Both values come from the same field and so hold the same type; the
// numbers are compared exactly.
bool SelectedUserDefinedSize::IsValueChanged(UserDefinedPaperInfo info, std::int32_t id)
{
    const std::any base = GetUserDefinedPaperInfo(info, id, KindUserDefinedPaperList::Base);
    const std::any save = GetUserDefinedPaperInfo(info, id, KindUserDefinedPaperList::Save);
    if (!base.has_value() || !save.has_value()) {
        return true;
    }
    if (const auto* b = std::any_cast<double>(&base)) {
        const auto* s = std::any_cast<double>(&save);
        return s == nullptr || *b != *s;
    }
    if (const auto* b = std::any_cast<std::string>(&base)) {
        const auto* s = std::any_cast<std::string>(&save);
        return s == nullptr || *b != *s;
    }
    if (const auto* b = std::any_cast<std::int32_t>(&base)) {
        const auto* s = std::any_cast<std::int32_t>(&save);
        return s == nullptr || *b != *s;
    }
    return true;
}

// The test for a committed record comes first, because IsValueChanged reads both copies by ID. A
// size added since the last save has none and counts as changed. IsChange is not in the list of
// fields, being itself set from this result.
bool SelectedUserDefinedSize::IsUserDefinedPaperInfoChanged(std::int32_t id)
{
    if (!BaseUserDefinedPaper().contains(id)) {
        return true;
    }
    for (const auto info : {UserDefinedPaperInfo::Title, UserDefinedPaperInfo::Unit,
                            UserDefinedPaperInfo::MmWidth, UserDefinedPaperInfo::MmHeight,
                            UserDefinedPaperInfo::InchWidth, UserDefinedPaperInfo::InchHeight}) {
        if (IsValueChanged(info, id)) {
            return true;
        }
    }
    return false;
}

// Joins two sources: titles in the working copy that no list entry bears, and the display names of
// the entries other than the selected one. The selected entry is left out by ID and not by name,
// so a second entry with the same name is still reported, which is what reveals a duplicate.
std::vector<std::string> SelectedUserDefinedSize::GetNamesWithoutNowSelected()
{
    std::vector<std::string> names;
    const auto items = LocalizedOptions.Items();
    for (const auto& [id, record] : SaveUserDefinedPaper()) {
        (void)id;
        const std::string title = record.Title.value_or(std::string());
        const bool listed =
            std::any_of(items.begin(), items.end(),
                        [&](const LocalizedPrintTicketOption& entry) { return entry.Name() == title; });
        if (!listed) {
            names.push_back(title);
        }
    }
    if (!items.empty()) {
        // The 0 is only a filler, as it could be a real ID; the test of SelectedOption in the loop
        // makes sure it is not compared when nothing is selected.
        const std::int32_t selectedId = SelectedOption ? SelectedOption->ID : 0;
        for (auto entry : items) {
            if (!SelectedOption || entry.ID != selectedId) {
                names.push_back(entry.DisplayName());
            }
        }
    }
    return names;
}

// Takes the titles of saved sizes out of the form names. A saved size whose title is also a form
// name would otherwise be refused as already existing because of itself.
std::vector<std::string> SelectedUserDefinedSize::GetPaperSizeNameOfOsForms()
{
    auto forms = Tasks::RegisteredPaperSizeInWin::GetFormPaperNames(
        PrinterInfo::GetInstance().PrintQueueName(), Tasks::Shared::LogName::USERINTERFACE);
    for (const auto& [id, record] : BaseUserDefinedPaper()) {
        (void)id;
        const auto found = std::find(forms.begin(), forms.end(), record.Title.value_or(std::string()));
        if (found != forms.end()) {
            forms.erase(found);
        }
    }
    return forms;
}

// Gives no answer until the name and length boxes are known. After that it looks for equal titles
// first, then tests the text in the name box, then the records one by one. It also has a side
// effect: a refused title sets the ErrorType of the name box.
std::optional<bool> SelectedUserDefinedSize::CheckSaveUserDefinedPaperValid()
{
    if (_userDefinedSizeTitleModel == nullptr || _customPaperSizeWidthModel == nullptr ||
        _customPaperSizeHeightModel == nullptr) {
        return std::nullopt;
    }
    const auto& working = SaveUserDefinedPaper();
    std::vector<std::string> titles;
    for (const auto& [id, record] : working) {
        (void)id;
        const std::string title = record.Title.value_or(std::string());
        // An unset title counts as empty, so two sizes without a title are duplicates too.
        if (Contains(titles, title)) {
            return false;
        }
        titles.push_back(title);
    }
    // With no choosable entry the name box holds its default and belongs to no size, so its text
    // is not tested.
    if (!working.empty() && HasChoosableEntry() &&
        _userDefinedSizeTitleModel->IsInvalidInputExceptCustomNameCheck(_userDefinedSizeTitleModel->Value)) {
        return false;
    }
    const auto items = LocalizedOptions.Items();
    for (const auto& [id, record] : working) {
        (void)id;
        try {
            const std::string title = record.Title.value_or(std::string());
            if (!items.empty()) {
                const LocalizedPrintTicketOption* named = nullptr;
                int count = 0;
                for (const auto& entry : items) {
                    if (entry.Name() == title) {
                        named = &entry;
                        ++count;
                    }
                }
                // Each record needs exactly one entry of its name to tell whether it is greyed.
                // The exception is caught in this same pass of the loop, so it ends the test of
                // this record and the next one follows.
                if (count != 1) {
                    throw std::runtime_error("no single size named " + title);
                }
                // A size that does not fit the current printer must not block saving the others,
                // so its lengths are not tested.
                if (!named->IsNotGrayOut) {
                    continue;
                }
            }
            const bool isInch = record.Unit.value_or(std::string()) == CustomPaperSizeUnit::UnitInch;
            const bool isMm = record.Unit.value_or(std::string()) == CustomPaperSizeUnit::UnitMm;
            // The typed text is tested if there is one, so an entry that did not parse is refused
            // here instead of passing as the number stored beside it.
            const std::string width = record.WidthTextValue
                                          ? *record.WidthTextValue
                                          : FormatPlain(isMm ? record.WidthMm : record.WidthInch);
            const std::string height = record.HeightTextValue
                                           ? *record.HeightTextValue
                                           : FormatPlain(isMm ? record.HeightMm : record.HeightInch);
            if (_userDefinedSizeTitleModel->IsInvalidInputExceptCustomNameCheck(record.Title) ||
                _customPaperSizeWidthModel->IsInValidSize(width, isInch) ||
                _customPaperSizeHeightModel->IsInValidSize(height, isInch)) {
                return false;
            }
        } catch (const std::exception& error) {
            Base::LogUi("SelectedUserDefinedSize.CheckSaveUserDefinedPaperValid",
                        std::string("exception:") + error.what());
        }
    }
    return true;
}

// --- the name box ---------------------------------------------------------

bool UserDefinedSizeTitle::IsNullDependModels() const
{
    return _selectedUserDefinedSizeModel == nullptr || _customPaperSizeWidthModel == nullptr ||
           _customPaperSizeHeightModel == nullptr;
}

// Needs the unit feature and the name parameter. If the ticket has units and a media size but no
// name parameter, an empty one is created; if there is still none after that, the box is switched
// off.
void UserDefinedSizeTitle::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(Paramname, XmlNamespace);
    const bool hasUnit = ticket.GetFeature(CustomPaperSizeUnit::Featurename, QvpskNamespace()) != nullptr;
    if (hasUnit && !Feature && ticket.GetFeature(MediaSize::Featurename, PskNamespace())) {
        Feature = ticket.SetParameterInitializer(Paramname, XmlNamespace, std::string());
    }
    if (!hasUnit || !Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    Value.clear();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Paramname, Base::Model::TicketIsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(Paramname, XmlNamespace);
    // Without a range in the parameter's definition the limit is 31, counted in UTF-16 units after
    // trimming.
    MaxLength = range ? range->second : 31;
    DefaultParam = Base::Model::DefaultParamTextOf(Paramname).value_or(std::string());
}

void UserDefinedSizeTitle::SetDependFunc()
{
    if (!SupportFeature || !IsNullDependModels()) {
        return;
    }
    _selectedUserDefinedSizeModel = GetFeatureModel<SelectedUserDefinedSize>();
    _customPaperSizeWidthModel = GetFeatureModel<CustomPaperSizeWidth>();
    _customPaperSizeHeightModel = GetFeatureModel<CustomPaperSizeHeight>();
    SetPropertyByDependFeature();
}

void UserDefinedSizeTitle::SetPropertyByDependFeature()
{
    if (IsNullDependModels()) {
        SetDependFunc();
        // SetDependFunc ends by calling this method itself, so going on here would do the work
        // twice.
        return;
    }
    auto& sizes = *_selectedUserDefinedSizeModel;
    const auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    // Shows the title of the working record, so an unsaved rename survives a change of selection.
    // Without such a record the text stays as it is, but the box is still enabled or disabled by
    // whether the list has entries.
    if (sizes.SelectedOption && !working.empty() && working.contains(sizes.SelectedOption->ID)) {
        const std::string title = working.at(sizes.SelectedOption->ID).Title.value_or(std::string());
        SetOption(title);
        if (auto* viewModel = dynamic_cast<IUserDefinedSizeTitleViewModel*>(ViewModelIns)) {
            viewModel->SetValue(title);
        }
    }
    if (ViewModelIns != nullptr) {
        ViewModelIns->ChangeEnableProperty(!sizes.LocalizedOptions.empty());
    }
}

// Stores the text first and then takes the same path as typing, so a finished entry also gets the
// checks and the renaming.
void UserDefinedSizeTitle::ChangeText(const std::string& text)
{
    SetOption(text);
    ChangingText(text);
}

// Renames the selected size while the user types. Record, selected option and list entry get the
// trimmed text, while the box gets the typed one back: after "My " on the way to "My Size" the
// record says "My" and the box keeps its space.
void UserDefinedSizeTitle::ChangingText(const std::string& text)
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    BaseTextBoxModel::ChangingText(text);
    if (auto* viewModel = dynamic_cast<IUserDefinedSizeTitleViewModel*>(ViewModelIns)) {
        viewModel->ChangeComponentStyle();
    }
    if (_selectedUserDefinedSizeModel == nullptr) {
        return;
    }
    auto& sizes = *_selectedUserDefinedSizeModel;
    if (sizes.LocalizedOptions.empty() || !sizes.HasChoosableEntry() || !sizes.SelectedOption) {
        return;
    }
    const std::string trimmed = Trim(text);
    const std::int32_t id = sizes.SelectedOption->ID;
    auto& working = SelectedUserDefinedSize::SaveUserDefinedPaper();
    if (working.contains(id)) {
        // Done before the list entry is replaced, so that a handler of the list's change finds the
        // new title in the record already.
        working.at(id).Title = trimmed;
    }
    LocalizedPrintTicketOption renamed(trimmed, Base::Model::TicketIsInkModel());
    renamed.DisplayName(trimmed);
    // The ID stays the same through a rename; it is what ties the entry to its record and to the
    // committed copy.
    renamed.ID = id;
    renamed.IsNotGrayOut = true;
    // Must be read before the selection is replaced, since SelectedIndex compares the name as well
    // and would no longer find the old entry.
    const int index = sizes.SelectedIndex();
    sizes.SelectedOption = renamed;
    if (index >= 0) {
        sizes.LocalizedOptions.Replace(static_cast<std::size_t>(index), renamed);
    }
    if (auto* list = dynamic_cast<ISelectedUserDefinedSizeViewModel*>(sizes.ViewModelIns)) {
        list->SetSelectedIndex(index);
    }
    if (auto* viewModel = dynamic_cast<IUserDefinedSizeTitleViewModel*>(ViewModelIns)) {
        viewModel->SetValue(text);
    }
    if (working.contains(id)) {
        working.at(id).Title = trimmed;
        // Worked out anew after each change of the text, so typing the committed title back
        // returns the flag to 0, provided the other compared fields match too.
        working.at(id).IsChange = SelectedUserDefinedSize::IsUserDefinedPaperInfoChanged(id) ? 1 : 0;
        sizes.NoticeWorkingSetChanged();
    }
}

// Names no size may take, whichever is selected: the standard paper names and the form names
// collected by InitModel.
std::vector<std::string> UserDefinedSizeTitle::GetNotSaveTextsOnlyDefined()
{
    auto names = Tasks::PdcNames::GetPaperSizePdcNames();
    const auto& forms = SelectedUserDefinedSize::RegisteredPaperSizeInWin();
    names.insert(names.end(), forms.begin(), forms.end());
    return names;
}

// Adds the other sizes' titles to the fixed names. If the size list cannot be reached, only the
// fixed names are returned.
std::vector<std::string> UserDefinedSizeTitle::GetNotSaveTexts()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    std::vector<std::string> names;
    if (_selectedUserDefinedSizeModel != nullptr) {
        names = _selectedUserDefinedSizeModel->GetNamesWithoutNowSelected();
    }
    const auto defined = GetNotSaveTextsOnlyDefined();
    names.insert(names.end(), defined.begin(), defined.end());
    return names;
}

// Tests the trimmed text, with an unset one counting as empty, and leaves out the titles of other
// sizes so that it can be used on records that are not selected. ErrorType is set on a refusal
// only; on success the earlier value stays.
bool UserDefinedSizeTitle::IsInvalidInputExceptCustomNameCheck(const std::optional<std::string>& text)
{
    const std::string trimmed = text ? Trim(*text) : std::string();
    if (trimmed.empty()) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    // A negative limit is raised to 0 first, since as an unsigned number it would become huge and
    // let any length pass. With a limit of 31, a title of 31 units is accepted and one of 32
    // refused.
    if (Utf16Length(trimmed) > static_cast<std::size_t>(std::max<std::int32_t>(MaxLength, 0))) {
        ErrorType = Base::Model::ErrorType::OutOfRangeNotVisibleNumber;
        return true;
    }
    // A comma or semicolon anywhere in the title is refused and reported with the same error type
    // as an empty box.
    if (trimmed.find(',') != std::string::npos || trimmed.find(';') != std::string::npos) {
        ErrorType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    if (Contains(GetNotSaveTextsOnlyDefined(), trimmed)) {
        ErrorType = Base::Model::ErrorType::AlreadyExist;
        return true;
    }
    return false;
}

// The full check for the selected size: the general rules first, then the titles of the other
// sizes. This is the place where ErrorType goes back to NotError, so a corrected text clears the
// earlier error.
bool UserDefinedSizeTitle::IsInvalidInput(const std::string& text)
{
    if (IsInvalidInputExceptCustomNameCheck(text)) {
        return true;
    }
    if (Contains(GetNotSaveTexts(), Trim(text))) {
        ErrorType = Base::Model::ErrorType::AlreadyExist;
        return true;
    }
    ErrorType = Base::Model::ErrorType::NotError;
    return false;
}

} // namespace Lumetra::Models

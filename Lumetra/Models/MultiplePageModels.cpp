/*
 * Turns a page layout choice into ticket settings and keeps the controls that depend on it in
 * step. The layout list merges the ticket's N-up and poster features. A choice is written to the
 * ticket first, because the direction, border line and cutout line models then read the ticket
 * again to work out their options and enabled state. The models look each other up when first
 * needed and repeat the lookup while one is missing. Booklet printing overrules the layout and
 * locks its control. The functions at the end build picture names from a binding and a settings
 * map instead.
 */
#include "Lumetra/Models/MultiplePageModels.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

namespace {

// Tells the two kinds of list entry apart by name alone: "SheetsPerPage4" holds "Page" and is a
// poster, while "Normal" and "4in1" are N-up entries.
bool IsPosterName(const std::string& name)
{
    return name.find("Page") != std::string::npos;
}

std::string PosterSelection()
{
    return TicketSelectedName("PagePoster", PskNamespace());
}

bool BookletChosen(const DuplexBooklet* duplex)
{
    return duplex && duplex->SupportFeature && SelectedName(duplex->SelectedOption) == "Booklet";
}

// The N-up option of the ticket's feature that puts one page on a sheet.
void SelectOnePageNUp()
{
    // The option is found by its display name, the bare page count, because "Normal" is only the
    // list's name for it. A feature without an option "1" leaves the ticket as it is.
    auto& ticket = PrintTicket::GetInstance();
    const auto feature = ticket.GetFeature(MultiplePage::Featurename, PskNamespace());
    if (!feature) {
        return;
    }
    for (const auto& option : feature->Options()) {
        if (option->DisplayName() == "1") {
            SelectTicketOption(MultiplePage::Featurename, PskNamespace(), option);
            return;
        }
    }
}
} // namespace

// ----------------------------------------------------------------- MultiplePage

std::string MultiplePage::NUpListName(const std::string& displayName)
{
    return displayName == "1" ? std::string("Normal") : displayName + "in1";
}

void MultiplePage::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    _posterFeature = ticket.GetFeature(PosterFeatureName, PosterXmlNamespace);
    // Choosing a layout writes both features, so a ticket that lacks either one makes the whole
    // model unsupported.
    if (!Feature || !_posterFeature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = Base::Model::TicketIsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, isInk);
    std::vector<LocalizedPrintTicketOption> options;
    // The first option of a name wins and later ones are dropped, because entries are looked up by
    // name and CreateSelectedOption accepts a name only if a single entry has it.
    const auto add = [&options](LocalizedPrintTicketOption option) {
        const std::string name = option.Name();
        for (const auto& kept : options) {
            if (kept.Name() == name) {
                return;
            }
        }
        options.push_back(std::move(option));
    };
    for (const auto& option : Feature->Options()) {
        add(LocalizedPrintTicketOption(Feature, option, isInk));
    }
    for (const auto& option : _posterFeature->Options()) {
        // "SheetsPerPage1" means no poster, which the N-up entries already imply, so it gets no
        // entry of its own.
        if (option->Name() != "SheetsPerPage1") {
            add(LocalizedPrintTicketOption(_posterFeature, option, isInk));
        }
    }
    ReplaceOptions(std::move(options));
    // Must follow ReplaceOptions, because the ticket's choice is searched for in the new list.
    SelectedOption = CreateSelectedOption();

    // The printer's default layout: its poster default when that is a poster.
    DefaultOption.reset();
    if (const auto nUp = ticket.GetDefaultOption(Featurename)) {
        // The N-up options are named by their pages per sheet.
        const bool isCount = !nUp->empty() && std::all_of(nUp->begin(), nUp->end(), [](unsigned char c) {
            return std::isdigit(c) != 0;
        });
        // A default of "2" becomes "2in1" and "1" becomes "Normal", the form the list names have;
        // text that is not all digits stays unchanged. A poster default found below overwrites
        // this value.
        DefaultOption = isCount ? NUpListName(*nUp) : *nUp;
    }
    if (const auto poster = ticket.GetDefaultOption(PosterFeatureName);
        poster && *poster != "SheetsPerPage1") {
        DefaultOption = *poster;
    }
}

// The ticket holds an N-up and a poster choice side by side, and a real poster wins. With N-up "4"
// and poster "SheetsPerPage1" the entry wanted is "4in1"; with poster "SheetsPerPage9" it is
// "SheetsPerPage9", whatever the N-up says.
std::optional<LocalizedPrintTicketOption> MultiplePage::CreateSelectedOption()
{
    auto chosen = Feature ? Feature->GetSelectedOption() : nullptr;
    auto poster = _posterFeature ? _posterFeature->GetSelectedOption() : nullptr;
    std::string wanted;
    if (poster && poster->Name() != "SheetsPerPage1") {
        chosen = poster;
        wanted = poster->Name();
    } else if (chosen) {
        wanted = NUpListName(chosen->DisplayName());
    }
    if (!chosen) {
        return std::nullopt;
    }
    // Gives an entry only when exactly one matches, so an ambiguous name yields nothing rather
    // than the first hit. The second call merely adds a condition: it can decide between entries
    // of one name, but cannot find a name that the first call did not meet.
    const auto find = [&](bool byDisplayName) -> std::optional<LocalizedPrintTicketOption> {
        std::optional<LocalizedPrintTicketOption> found;
        int count = 0;
        for (const auto& entry : m_options) {
            auto copy = entry;
            if (entry.Name() == wanted && entry.XmlNamespace() == chosen->XmlNamespace() &&
                (!byDisplayName || copy.DisplayName() == chosen->DisplayName())) {
                found = entry;
                ++count;
            }
        }
        return count == 1 ? found : std::nullopt;
    };
    if (auto exact = find(false)) {
        return exact;
    }
    Base::LogUi("MultiplePage.CreateSelectedOption", "exception:no single option named " + wanted);
    return find(true);
}

void MultiplePage::SetDependFunc()
{
    if (!SupportFeature) {
        return;
    }
    _nUpPresentationDirectionModel = GetFeatureModel<NUpPresentationDirection>();
    _borderLineModel = GetFeatureModel<BorderLine>();
    _printCutoutLineModel = GetFeatureModel<PrintCutoutLine>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    _DuplexBookletBindTypeModel = GetFeatureModel<DuplexBookletBindType>();
    // The first update: a ticket in booklet locks the layout without forcing it.
    if (!IsNullDependModels()) {
        SetPropertyByDependFeature();
    }
}

// One missing model counts as all missing, so callers repeat the whole lookup until the five are
// there.
bool MultiplePage::IsNullDependModels() const
{
    return !_nUpPresentationDirectionModel || !_borderLineModel || !_printCutoutLineModel ||
           !_duplexBookletModel || !_DuplexBookletBindTypeModel;
}

bool MultiplePage::IsBookletSelected() const
{
    return BookletChosen(_duplexBookletModel);
}

// N-up and poster exclude each other, so choosing one resets the other. "4in1" selects the N-up
// option and sets the poster to "SheetsPerPage1"; "SheetsPerPage4" selects the poster and puts the
// N-up back to one page.
void MultiplePage::SelectInTicket(const LocalizedPrintTicketOption& option)
{
    auto& ticket = PrintTicket::GetInstance();
    if (!IsPosterName(option.Name())) {
        SelectTicketOption(Featurename, XmlNamespace, option.SrcOption());
        _posterFeature = ticket.SetSelectedOption(PosterFeatureName, PosterXmlNamespace, "SheetsPerPage1");
    } else {
        SelectTicketOption(PosterFeatureName, PosterXmlNamespace, option.SrcOption());
        SelectOnePageNUp();
    }
    // Both features are fetched again after the writes, so that the members reflect the ticket as
    // it now stands.
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    _posterFeature = ticket.GetFeature(PosterFeatureName, PosterXmlNamespace);
}

// Accepts a list entry, a plain entry name, or a text containing "profile" that comes from a print
// profile. any_cast matches exact types, so a name must be passed as std::string; a bare string
// literal would land in the last branch and change nothing.
void MultiplePage::SetOption(const std::any& option)
{
    constexpr const char* logPoint = "MultiplePage.SetOption";
    Base::LogUi(logPoint, Featurename + ":" + SelectedName(SelectedOption) + " start");
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    bool userChange = true;
    try {
        std::optional<LocalizedPrintTicketOption> listOption;
        bool fromName = false;
        if (const auto* entry = std::any_cast<LocalizedPrintTicketOption>(&option)) {
            listOption = *entry;
        } else if (const auto* text = std::any_cast<std::string>(&option)) {
            if (text->find("profile") != std::string::npos) {
                // The name is what stands before the first underscore, and a leading digit marks
                // it as a page count: "4_profile" gives "4" and then "4in1", while
                // "SheetsPerPage4_profile" gives "SheetsPerPage4".
                std::string name = text->substr(0, text->find('_'));
                if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))) {
                    name = NUpListName(name);
                }
                listOption = FindOption(name);
                userChange = false;
            } else {
                listOption = FindOption(*text);
                fromName = true;
            }
        } else {
            Base::LogUi(logPoint, Featurename + ":null end");
            return;
        }
        // With an unknown name or an unsupported feature the ticket stays untouched, yet the
        // dependent models below are still refreshed.
        if (listOption && SupportFeature) {
            const bool poster = IsPosterName(listOption->Name());
            SelectInTicket(*listOption);
            // fromName stays false for a profile, so a profile's 2-up is saved as well as a chosen
            // entry; a 2-up given by plain name is not.
            if (!fromName && !poster && listOption->SrcOption() &&
                listOption->SrcOption()->DisplayName() == "2" && !IsBookletSelected()) {
                // 2-up outside booklet is what the orientation rules bring back.
                SelectedOption = listOption;
                YamlFileUiUtil::SaveDataToYaml(Featurename);
            }
            // The direction options are rebuilt from the ticket, so this must come after
            // SelectInTicket. IsPrintProfile is lent for the length of the call, because it
            // decides whether booklet and the saved direction have a say, and then gets its former
            // value back.
            if (_nUpPresentationDirectionModel) {
                const bool wasProfile = _nUpPresentationDirectionModel->IsPrintProfile;
                _nUpPresentationDirectionModel->IsPrintProfile = !userChange;
                SelectedOption = listOption;
                _nUpPresentationDirectionModel->ChangeLocalizedOptions();
                _nUpPresentationDirectionModel->IsPrintProfile = wasProfile;
            }
            // This is the only assignment when there is no direction model, and it must precede
            // the notices, so that listeners find the new choice.
            SelectedOption = listOption;
            if (ViewModelIns) {
                ViewModelIns->ChangeOptionNoticeFromModel();
                ViewModelIns->ChangePrintProfileNoticeFromModel();
            }
        }
        // The dependent models read the ticket and this model's SelectedOption, so they may run
        // only after both have been written.
        if (_borderLineModel) {
            _borderLineModel->SetPropertyByDependFeature();
        }
        if (_printCutoutLineModel) {
            _printCutoutLineModel->SetPropertyByDependFeature();
        }
        if (_nUpPresentationDirectionModel) {
            const bool wasProfile = _nUpPresentationDirectionModel->IsPrintProfile;
            _nUpPresentationDirectionModel->IsPrintProfile = !userChange;
            _nUpPresentationDirectionModel->SetPropertyByDependFeature();
            _nUpPresentationDirectionModel->IsPrintProfile = wasProfile;
        }
        // The binding follows a choice by entry or plain name; a profile's layout does not touch
        // it.
        if (userChange && _DuplexBookletBindTypeModel) {
            _DuplexBookletBindTypeModel->SetPropertyByDependFeature(Featurename);
        }
    } catch (const std::exception& error) {
        // An exception ends here as a log line and does not reach the caller. What was written to
        // the ticket before it stays written.
        Base::LogUi(logPoint, std::string("exception:") + error.what());
    }
    Base::LogUi(logPoint, Featurename + ":" + SelectedName(SelectedOption) + " end");
}

void MultiplePage::SetPropertyByDependFeature()
{
    // SetDependFunc calls back into this method once it has found all the models, so the rules
    // have already been applied on return. The same check there keeps the two from calling each
    // other endlessly.
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    if (IsBookletSelected()) {
        // Only a later pass forces 2-up. While _isInit is set, the ticket's own layout is kept and
        // just the controls are locked; the end of this method clears the flag.
        if (!_isInit) {
            if (auto twoUp = FindOption("2in1")) {
                // The booklet's 2-up is checked against the printer's rules as a
                // choice of the user's would be.
                int index = 0;
                while (index < static_cast<int>(m_options.size()) &&
                       m_options[static_cast<std::size_t>(index)].Name() != twoUp->Name()) {
                    ++index;
                }
                // ChangeOption takes a position in the list, hence the search above. Nothing below
                // uses its outcome, so the controls are locked whatever it decides.
                Base::Forget(ChangeOption(index, false), "MultiplePage.SetPropertyByDependFeature");
            }
        }
        SetViewModelEnabled(_nUpPresentationDirectionModel->ViewModelIns, false);
        // The line is reset before its control is disabled; otherwise a border chosen earlier
        // would remain with no way for the user to remove it.
        _borderLineModel->SetOption(std::string("None"));
        SetViewModelEnabled(_borderLineModel->ViewModelIns, false);
        if (_printCutoutLineModel->SupportFeature) {
            SetViewModelEnabled(_printCutoutLineModel->ViewModelIns, false);
        }
        SetViewModelEnabled(ViewModelIns, false);
    } else {
        // Only the layout's own control is released here. The direction, border line and cutout
        // line controls get their state from their own SetPropertyByDependFeature.
        SetViewModelEnabled(ViewModelIns, true);
    }
    _isInit = false;
}

// ----------------------------------------------------- NUpPresentationDirection

NUpPresentationDirection::NUpPresentationDirection()
    : XmlNamespace(Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP)
{}

void NUpPresentationDirection::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    Feature = PrintTicket::GetInstance().GetFeature(Featurename, XmlNamespace);
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, Base::Model::TicketIsInkModel());
    ReplaceOptions(BuildOptions());
    SelectedOption = BaseComboBoxModel::CreateSelectedOption();
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
}

// The ticket's layout, orientation and poster decide what is offered. For 2-up without a poster,
// portrait keeps "RightBottom" and "LeftBottom", shown as left to right and right to left, and
// landscape keeps only "BottomRight", shown as top to down. Otherwise all distinct options stay.
// ChangeLocalizedOptions tells these cases apart by the length of the list.
std::vector<LocalizedPrintTicketOption> NUpPresentationDirection::BuildOptions()
{
    std::vector<LocalizedPrintTicketOption> options;
    if (!Feature) {
        return options;
    }
    const bool isInk = Base::Model::TicketIsInkModel();
    const std::string n = TicketSelectedDisplayName(MultiplePage::Featurename, PskNamespace());
    const std::string o = TicketSelectedName(Orientation::Featurename, PskNamespace());
    const std::string p = PosterSelection();
    const bool twoUpNoPoster = n == "2" && p.find('1') != std::string::npos;
    const auto& localization = Tasks::Shared::Localization::GetInstance();
    for (const auto& source : Feature->Options()) {
        LocalizedPrintTicketOption option(Feature, source, isInk);
        const std::string name = option.Name();
        bool known = false;
        for (const auto& kept : options) {
            known = known || kept.Name() == name;
        }
        if (known) {
            continue;
        }
        std::string key;
        if (twoUpNoPoster && o == "Portrait") {
            if (name == "RightBottom") {
                key = "LeftToRight";
            } else if (name == "LeftBottom") {
                key = "RightToLeft";
            } else {
                continue;
            }
        } else if (twoUpNoPoster && o == "Landscape") {
            if (name != "BottomRight") {
                continue;
            }
            key = "TopToDown";
        }
        // An empty key means that no 2-up rule applied, and the option keeps its own display name.
        if (!key.empty()) {
            option.DisplayName(localization.LoadStringWithModelType(Featurename, key, isInk));
        }
        options.push_back(std::move(option));
    }
    return options;
}

void NUpPresentationDirection::SetDependFunc()
{
    if (!SupportFeature) {
        return;
    }
    _multiplePageModel = GetFeatureModel<MultiplePage>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
}

bool NUpPresentationDirection::IsNullDependModels() const
{
    return !_multiplePageModel || !_duplexBookletModel;
}

void NUpPresentationDirection::ChangeLocalizedOptions()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    if (!SupportFeature) {
        return;
    }
    auto list = BuildOptions();
    const std::size_t oldSize = m_options.empty() ? 1 : m_options.size();
    // Taken before the list is replaced, because the check below needs to know what the user saw
    // until now.
    const std::string currentDisplay =
        SelectedOption ? LocalizedPrintTicketOption(*SelectedOption).DisplayName() : std::string();
    ReplaceOptions(std::move(list));

    const std::string ticketName = TicketSelectedName(Featurename, XmlNamespace);
    std::optional<LocalizedPrintTicketOption> choice;
    if (m_options.size() == 1) {
        choice = m_options.front();
    } else if (m_options.size() == 2) {
        const bool booklet = BookletChosen(_duplexBookletModel);
        // The front entry serves as left to right, which relies on the ticket listing
        // "RightBottom" before "LeftBottom". Coming from landscape, "BottomRight" contains "Right"
        // and so leads to the front entry. Booklet forces the front entry too, unless a profile is
        // being applied.
        choice = (!IsPrintProfile && booklet) || ticketName.find("Right") != std::string::npos
                     ? m_options.front()
                     : m_options.back();
    } else if (!m_options.empty()) {
        std::string wanted = ticketName;
        // DirectionInitOption is good for one use: it takes precedence over the ticket and the
        // saved file, and is cleared at once so that later rebuilds ignore it.
        if (!DirectionInitOption.empty()) {
            wanted = DirectionInitOption;
            DirectionInitOption.clear();
        } else if (!IsPrintProfile) {
            bool shown = false;
            for (auto option : m_options) {
                shown = shown || option.DisplayName() == currentDisplay;
            }
            if (!shown) {
                const auto file = YamlFileUiUtil::GetYamlContentFromPath<MultiplePageYamlFile>(
                    YamlFileUiUtil::GetYamlPath(MultiplePage::Featurename));
                if (file && file->NUpPresentationDirection &&
                    file->NUpPresentationDirection->contains("JobNUpPresentationDirection")) {
                    const std::string d = file->NUpPresentationDirection->at("JobNUpPresentationDirection");
                    // The saved direction is taken only if it runs to the same side as the
                    // ticket's. Ticket "RightBottom" with saved "BottomRight" share "Right", so
                    // "BottomRight" is wanted; ticket "LeftBottom" with the same saved value keeps
                    // "LeftBottom".
                    const auto both = [&](const char* side) {
                        return ticketName.find(side) != std::string::npos &&
                               d.find(side) != std::string::npos;
                    };
                    if (both("Right") || both("Left")) {
                        wanted = d;
                    }
                }
            }
        }
        choice = FindOption(wanted);
        if (!choice) {
            // No option of that name is offered now: the first one is.
            choice = m_options.front();
        }
    }
    SetLocalizedOption(choice);
    // SetLocalizedOption has already sent a notice for a valid choice. This further one is left
    // out only when the list had four entries before and has four now.
    if (ViewModelIns && !(oldSize == m_options.size() && m_options.size() == 4)) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

void NUpPresentationDirection::SetLocalizedOption(const std::optional<LocalizedPrintTicketOption>& option)
{
    if (!option) {
        return;
    }
    // The ticket is addressed by the name of the underlying option; the entry's own name serves
    // only when it has no source option.
    const std::string platformName = option->SrcOption() ? option->SrcOption()->Name() : option->Name();
    Feature = PrintTicket::GetInstance().SetSelectedOption(Featurename, XmlNamespace, platformName);
    SelectedOption = option;
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

void NUpPresentationDirection::SetPropertyByDependFeature()
{
    // Unlike in MultiplePage, the lookup does not apply the rules itself, so they take effect from
    // the next call on.
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    if (!_multiplePageModel->SupportFeature) {
        return;
    }
    // IsKeepOption skips a single rebuild of the list; it is reset right after, while the enabled
    // state is still worked out.
    if (!IsKeepOption) {
        ChangeLocalizedOptions();
    }
    IsKeepOption = false;
    // A direction can be chosen only with several pages on a sheet and no poster: "4in1" with
    // "SheetsPerPage1" enables the control, "Normal" or "SheetsPerPage4" disables it.
    bool enable =
        PosterSelection() == "SheetsPerPage1" && SelectedName(_multiplePageModel->SelectedOption) != "Normal";
    if (!IsPrintProfile && BookletChosen(_duplexBookletModel)) {
        enable = false;
    }
    SetViewModelEnabled(ViewModelIns, enable);
}

// Kind 1 asks for the one-letter code, any other kind for the pair: "LeftBottom" gives "R" or
// "RL". A direction outside the table, including an absent one passed as "", gives "L" or "LR".
std::string NUpPresentationDirection::GetInformationAreaName(const std::string& direction, int kind)
{
    struct Row
    {
        const char* Direction;
        const char* One;
        const char* Two;
    };
    static constexpr Row kRows[] = {
        {"TopBottom", "T", "TB"},  {"RightBottom", "L", "LR"}, {"BottomRight", "L", "LB"},
        {"LeftBottom", "R", "RL"}, {"BottomLeft", "R", "RB"},
    };
    for (const auto& row : kRows) {
        if (direction == row.Direction) {
            return kind == 1 ? row.One : row.Two;
        }
    }
    return kind == 1 ? "L" : "LR";
}

// ------------------------------------------------------------------- BorderLine

void BorderLine::SetDependFunc()
{
    _multiplePageModel = GetFeatureModel<MultiplePage>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
}

void BorderLine::SetPropertyByDependFeature()
{
    if (!_multiplePageModel || !_duplexBookletModel) {
        SetDependFunc();
    }
    // The lookup above does not end the call, so the rules apply at once if it succeeds. A missing
    // duplex model is no obstacle, because BookletChosen takes null as no booklet.
    if (!_multiplePageModel || !_multiplePageModel->SupportFeature) {
        return;
    }
    const std::string poster = PosterSelection();
    // An empty poster selection counts as no poster here. With a poster or one page per sheet the
    // line returns to its default before the control is disabled, so no earlier choice lingers in
    // it.
    if ((!poster.empty() && poster != "SheetsPerPage1") ||
        SelectedName(_multiplePageModel->SelectedOption) == "Normal") {
        SetDefaultOption();
        SetViewModelEnabled(ViewModelIns, false);
        return;
    }
    // Booklet only disables the control here; MultiplePage is what sets the line to "None".
    SetViewModelEnabled(ViewModelIns, !BookletChosen(_duplexBookletModel));
}

// -------------------------------------------------------------- PrintCutoutLine

void PrintCutoutLine::SetDependFunc()
{
    if (!_multiplePageModel) {
        _multiplePageModel = GetFeatureModel<MultiplePage>();
    }
}

void PrintCutoutLine::SetPropertyByDependFeature()
{
    SetDependFunc();
    if (Base::Model::TicketIsInkModel()) {
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    if (_multiplePageModel && _multiplePageModel->SupportFeature) {
        // The reverse of the border line's rule: "SheetsPerPage4" enables the control and
        // "SheetsPerPage1" disables it.
        SetViewModelEnabled(ViewModelIns, PosterSelection() != "SheetsPerPage1");
    }
}

// -------------------------------------------------------------------- PageOrder

void PageOrder::SetDependFunc()
{
    // The pointer is set before the rules are applied, so the call back from
    // SetPropertyByDependFeature ends here. That method can therefore return straight after this
    // lookup, as a successful one has already done its work.
    if (!_duplexBookletModel) {
        _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
        if (_duplexBookletModel) {
            SetPropertyByDependFeature();
        }
    }
}

void PageOrder::SetPropertyByDependFeature()
{
    if (!_duplexBookletModel) {
        SetDependFunc();
        return;
    }
    if (!Base::Model::TicketIsInkModel()) {
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    if (_duplexBookletModel->SupportFeature) {
        // Any duplex or booklet choice disables the page order; only "None" leaves it open.
        SetViewModelEnabled(ViewModelIns, SelectedName(_duplexBookletModel->SelectedOption) == "None");
    }
}

} // namespace Lumetra::Models

// ------------------------------------------------- information area picture names

namespace Lumetra::Models {

namespace {

constexpr std::string_view kPosterMark = "SheetsPerPage";

bool IsBookletBinding(const std::string& binding)
{
    return binding == "LeftBinding" || binding == "RightBinding" || binding == "TopBinding" ||
           binding == "BottomBinding";
}

// The sheets of a poster option ("SheetsPerPage9" gives 9).
int PosterSheets(const std::string& option)
{
    std::string rest = option;
    // The option must contain the mark: without it find gives npos and erase throws
    // std::out_of_range. The caller checks for it first.
    rest.erase(rest.find(kPosterMark), kPosterMark.size());
    int sheets = 0;
    const auto* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, sheets);
    // The whole rest must be a number: "SheetsPerPage9x" stops before the end, a missing number or
    // one too large for int sets the error, and a minus sign gives a negative value. Each of these
    // throws.
    if (rest.empty() || error != std::errc() || stop != end || sheets < 0) {
        throw std::invalid_argument("the poster option " + option + " holds no whole number of sheets");
    }
    return sheets;
}

// The N-up part that follows the page count: the direction's code of that kind
// (one letter, or a pair), or the code for an unknown direction.
std::string DirectionCode(const InformationAreaSettings& settings, int kind)
{
    const auto direction = SettingText(settings, "JobNUpPresentationDirection");
    return NUpPresentationDirection::GetInformationAreaName(direction.value_or(std::string()), kind);
}

} // namespace

std::string MultiplePage::GetPdcOptionToDocumentInformationAreaIcon(const std::string& binding,
                                                                    const InformationAreaSettings& settings)
{
    const auto option = SettingText(settings, Featurename);
    // Tested before the binding, so a poster shows as "1in1" even with a booklet binding.
    if (!option || option->find(kPosterMark) != std::string::npos) {
        return "1in1";
    }
    if (IsBookletBinding(binding)) {
        return "2in1";
    }
    if (*option == "Normal") {
        return "1in1";
    }
    const bool portrait = Orientation::GetPdcOptionToInformationAreaIcon(settings) == "Portrait";
    const bool hasDirection = SettingText(settings, "JobNUpPresentationDirection").has_value();
    if (*option == "2in1") {
        // Only portrait uses the direction: portrait with "LeftBottom" gives "2in1R", portrait
        // without a direction "2in1L", and any other orientation "2in1T".
        if (!hasDirection || !portrait) {
            return portrait ? "2in1L" : "2in1T";
        }
        return "2in1" + DirectionCode(settings, 1);
    }
    // All remaining layouts share the 4-up picture, so "9in1" with "RightBottom" becomes "4in1L".
    return "4in1" + DirectionCode(settings, 1);
}

std::string MultiplePage::GetPdcOptionToFrameInformationAreaIcon(const std::string& binding,
                                                                 const InformationAreaSettings& settings)
{
    const auto option = SettingText(settings, Featurename);
    if (!option) {
        return "1in1";
    }
    // Here the binding is tested before the poster, the opposite of the document icon, so a
    // booklet binding wins over a poster.
    if (IsBookletBinding(binding)) {
        return "2in1";
    }
    if (option->find(kPosterMark) != std::string::npos) {
        // "SheetsPerPage9" holds 9, whose root 3 gives "1in3x3". The cast drops any fraction, so
        // the name matches the count only for square numbers. A malformed count throws through to
        // the caller.
        const auto side = static_cast<int>(std::sqrt(static_cast<double>(PosterSheets(*option))));
        return "1in" + std::to_string(side) + "x" + std::to_string(side);
    }
    if (*option == "Normal") {
        return "1in1";
    }
    const bool portrait = Orientation::GetPdcOptionToInformationAreaIcon(settings) == "Portrait";
    const bool hasDirection = SettingText(settings, "JobNUpPresentationDirection").has_value();
    if (*option == "2in1") {
        if (!hasDirection || !portrait) {
            return portrait ? "2in1LR" : "2in1TB";
        }
        return "2in1" + DirectionCode(settings, 2);
    }
    // The layout keeps its own page count here, so "9in1" with "RightBottom" becomes "9in1LR".
    return *option + DirectionCode(settings, 2);
}

} // namespace Lumetra::Models

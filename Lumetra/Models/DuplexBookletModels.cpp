/*
 * Keeps the one-sided, two-sided and booklet choice consistent with its binding edge, its division
 * into sets and its offset. Choosing a mode writes it to the ticket, mirrors it in the standard
 * duplex feature, and then has the layout, page order and detail models adapt through
 * SetPropertyByDependFeature. InitModel has to run before SetDependFunc, since the lookups act on
 * the SupportFeature it sets. The models cache pointers to each other, and a detail whose parent
 * mode is unsupported gives up its own support too. Values kept for Cancel are put back through
 * the same change calls that a user's choice takes.
 */
#include "Lumetra/Models/DuplexBookletModels.h"

#include <exception>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/LayoutModelSupport.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Shared/DuplexBookletValidateUtil.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

namespace {

constexpr const char* kStandardDuplex = "JobDuplexAllDocumentsContiguously";

bool Is2in1(const MultiplePage* multiplePage)
{
    return multiplePage && multiplePage->SupportFeature &&
           SelectedName(multiplePage->SelectedOption) == "2in1";
}

// Gives the first position with that name, or -1 when there is none. Callers that need a valid
// position check the result or raise it to 0.
int IndexOfName(const std::vector<LocalizedPrintTicketOption>& options, const std::string& name)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].Name() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------- DuplexBooklet

void DuplexBooklet::SetDependFunc()
{
    if (!SupportFeature) {
        return;
    }
    // The lookups are repeated on each call and the detail list is emptied first, so calling this
    // again does not add a detail twice. Details that are not found are left out, which keeps null
    // pointers out of the loop in SetOption.
    _pageOrderModel = GetFeatureModel<PageOrder>();
    _orientationModel = GetFeatureModel<Orientation>();
    _multiplePageModel = GetFeatureModel<MultiplePage>();
    _duplexBookletDetailSettingModels.clear();
    const std::vector<Base::Model::IDetailSettingModel*> details = {
        GetFeatureModel<DuplexBookletBindType>(),   GetFeatureModel<BookletPrintingMethod>(),
        GetFeatureModel<DivideIntoSetsNumber>(),    GetFeatureModel<DuplexBookletOffset>(),
        GetFeatureModel<DuplexBookletOffsetUnit>(), GetFeatureModel<DuplexBookletOffsetNumber>()};
    for (auto* detail : details) {
        if (detail) {
            _duplexBookletDetailSettingModels.push_back(detail);
        }
    }
    // Comes last because the long or short edge is worked out from the orientation and layout
    // models found above.
    ChangeMSDuplex();
}

bool DuplexBooklet::IsNullDependModels() const
{
    // An empty detail list counts as not looked up yet, so SetOption tries the lookup again in
    // that case.
    return !_orientationModel || !_pageOrderModel || !_multiplePageModel ||
           _duplexBookletDetailSettingModels.empty();
}

std::optional<LocalizedPrintTicketOption> DuplexBooklet::CreateSelectedOption()
{
    // The ticket holds the choice twice, in this feature and in the standard duplex one, and the
    // two can disagree. A standard value other than OneSided wins over this feature unless Booklet
    // is selected, because a booklet is two-sided as well and must not turn into Duplex.
    auto selected = Feature ? Feature->GetSelectedOption() : nullptr;
    const std::string standard = TicketSelectedName(kStandardDuplex, PskNamespace());
    if (selected && !standard.empty() && standard != "OneSided" && selected->Name() != "Booklet") {
        // A ticket that the system set to two-sided shows as "Duplex".
        if (auto duplex = Feature->GetOption("Duplex", selected->XmlNamespace())) {
            selected = duplex;
        }
    }
    if (!selected) {
        return std::nullopt;
    }
    // Finds the option only if exactly one entry matches. The first pass compares name and
    // namespace; if several entries share them, the second pass also compares the display name.
    // With no match at all both passes come back empty, and nothing is selected.
    const auto find = [&](bool byDisplayName) -> std::optional<LocalizedPrintTicketOption> {
        std::optional<LocalizedPrintTicketOption> found;
        int count = 0;
        for (const auto& entry : m_options) {
            auto copy = entry;
            if (entry.Name() == selected->Name() && entry.XmlNamespace() == selected->XmlNamespace() &&
                (!byDisplayName || copy.DisplayName() == selected->DisplayName())) {
                found = entry;
                ++count;
            }
        }
        return count == 1 ? found : std::nullopt;
    };
    if (auto exact = find(false)) {
        return exact;
    }
    Base::LogUi("DuplexBooklet.CreateSelectedOption", "exception:no single option named " + selected->Name());
    return find(true);
}

void DuplexBooklet::ChangeMSDuplex()
{
    auto& ticket = PrintTicket::GetInstance();
    if (!ticket.GetFeature(kStandardDuplex, PskNamespace())) {
        return;
    }
    // The binding is read from the ticket and not from the binding model, so a changed binding
    // counts here only after it has been written. That is why SetOption calls this method a second
    // time once the binding model has adapted.
    const std::string binding = TicketSelectedName("JobDuplexBookletBindType", QvpskNamespace());
    const std::string choice = SelectedName(SelectedOption);
    std::string standard;
    if (choice == "None") {
        standard = "OneSided";
    } else if (choice == "Booklet") {
        // A booklet's standard value is fixed and does not depend on orientation, layout or
        // binding.
        standard = "TwoSidedShortEdge";
    } else {
        const bool twoInOne = Is2in1(_multiplePageModel);
        const bool portrait =
            _orientationModel && SelectedName(_orientationModel->SelectedOption) == "Portrait";
        const bool sideEdge =
            binding.find("Left") != std::string::npos || binding.find("Right") != std::string::npos;
        // Side binding lies on the long edge of a portrait sheet. Landscape turns that round, and
        // so does 2in1, so both together cancel out. BindLeft with Portrait gives
        // TwoSidedLongEdge, BindLeft with Portrait and 2in1 gives TwoSidedShortEdge, and BindTop
        // with Landscape gives TwoSidedLongEdge.
        standard = sideEdge == (portrait != twoInOne) ? "TwoSidedLongEdge" : "TwoSidedShortEdge";
    }
    ticket.SetSelectedOption(kStandardDuplex, PskNamespace(), standard);
}

void DuplexBooklet::SetOption(const std::any& option)
{
    if (!SupportFeature) {
        return;
    }
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    // An empty argument stands for the default option. The argument may carry an option or just a
    // name, and a name loses its namespace prefix before it is looked up.
    OptionArgument argument = option.has_value() ? ReadOptionArgument(option)
                                                 : ReadOptionArgument(DefaultOption.value_or(std::string()));
    std::optional<LocalizedPrintTicketOption> chosen = argument.Option;
    if (!chosen && argument.Name) {
        chosen = FindOption(Exclusive::StripNamespacePrefix(argument.Name));
    }
    if (!chosen) {
        // With no option to choose, the base class gets an empty value and none of the dependent
        // models are told.
        BaseComboBoxModel::SetOption(std::any());
        return;
    }
    const std::string newName = chosen->Name();
    // Read before the base class writes the new choice, so this is the mode being left.
    // SelectedOption cannot serve for that, as it may already hold the new mode when this is
    // called.
    const std::string ticketChoice = TicketSelectedName(Featurename, XmlNamespace);
    const std::string previous = SelectedName(SelectedOption);
    if (newName != previous) {
        SelectedOption = chosen;
    }
    // The binding list of the mode that is left is remembered for its return.
    if (auto* bindType = GetFeatureModel<DuplexBookletBindType>(); bindType && newName != ticketChoice) {
        // The two modes are remembered in different ways. Leaving Duplex just sets a flag, and the
        // binding model notes its current position when it replaces its list; leaving Booklet
        // stores the option's name at once.
        if (ticketChoice == "Duplex" && newName == "Booklet") {
            bindType->IsUpdateDuplexInitIndex = true;
        } else if (ticketChoice == "Booklet" && bindType->SelectedOption) {
            bindType->BookletInitOption = bindType->SelectedOption->Name();
        }
    }
    // Booklet forces its own layout: the user's layout is kept aside while it is
    // chosen and comes back when it is left (not by a profile).
    if (newName == "Booklet" && ticketChoice != "Booklet") {
        YamlFileUiUtil::SaveDataToYaml("JobNUpAllDocumentsContiguously");
    } else if (newName != "Booklet" && ticketChoice == "Booklet" && !argument.IsProfile) {
        YamlFileUiUtil::GetDataFromYaml("JobNUpAllDocumentsContiguously",
                                        newName == "Duplex" ? YamlIgnoreType::Poster : YamlIgnoreType::None);
    }
    // The mode is written before anything else adapts, because the dependent models read the
    // selected option of this one. ChangeMSDuplex follows directly, so they find both ticket
    // features in agreement.
    BaseComboBoxModel::SetOption(*chosen);
    ChangeMSDuplex();
    if (_multiplePageModel) {
        _multiplePageModel->SetPropertyByDependFeature();
    }
    if (argument.IsProfile && _multiplePageModel) {
        if (auto* direction = _multiplePageModel->GetNUpPresentationDirectionModel()) {
            // Set before the call that follows, so the flag is already in place when the direction
            // model adapts to a profile.
            direction->IsKeepOption = true;
            direction->SetPropertyByDependFeature();
        }
        if (auto* border = _multiplePageModel->GetBorderLineModel()) {
            border->SetPropertyByDependFeature();
        }
        if (auto* cutout = _multiplePageModel->GetPrintCutoutLineModel()) {
            cutout->SetPropertyByDependFeature();
        }
    }
    if (_pageOrderModel) {
        _pageOrderModel->SetPropertyByDependFeature();
    }
    for (auto* detail : _duplexBookletDetailSettingModels) {
        // The binding model is told which feature changed, because that decides whether its list
        // is put in order again. Adapting may also write another binding, so for Duplex the
        // standard edge is worked out once more.
        if (auto* bindType = dynamic_cast<DuplexBookletBindType*>(detail)) {
            bindType->SetPropertyByDependFeature(Featurename);
            if (newName == "Duplex") {
                ChangeMSDuplex();
            }
        } else {
            detail->SetPropertyByDependFeature();
        }
    }
}

Base::Task<> DuplexBooklet::ChangeOption(int index, bool isExclusiveDetach)
{
    // The base change is awaited first, so the button is updated after the new choice has been
    // handled.
    co_await BaseComboBoxModel::ChangeOption(index, isExclusiveDetach);
    if (auto* button = dynamic_cast<IDuplexBookletDetailButtonViewModel*>(ViewModelIns)) {
        button->ChangeDetailSettingButtonEnableProperty();
    }
}

std::string DuplexBooklet::GetBindingType90DegreesRotated(bool flag, const std::string& bindingName)
{
    // The names start with Bind, so the character at position 4 is the first letter of the edge.
    // With the flag set the edge turns clockwise (BindLeft, BindTop, BindRight, BindBottom and
    // back to BindLeft), without it the other way. Shorter names and names such as Booklet, which
    // has a small l there, take the default case.
    const char letter = bindingName.size() > 4 ? bindingName[4] : '\0';
    switch (letter) {
    case 'L':
        return flag ? "BindTop" : "BindBottom";
    case 'R':
        return flag ? "BindBottom" : "BindTop";
    case 'T':
        return flag ? "BindRight" : "BindLeft";
    case 'B':
        return flag ? "BindLeft" : "BindRight";
    default:
        return flag ? "BindRight" : "BindBottom";
    }
}

// -------------------------------------------------------- DuplexBookletBindType

void DuplexBookletBindType::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    // The binding has no meaning without the mode it belongs to, so the ticket must offer both
    // features.
    if (!Feature || !ticket.GetFeature(DuplexBooklet::Featurename, QvpskNamespace())) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Featurename, Base::Model::TicketIsInkModel());
    // Mode, orientation and layout are read from the ticket, not from their models, so this works
    // before those models have been looked up.
    const std::string duplex = TicketSelectedName(DuplexBooklet::Featurename, QvpskNamespace());
    const std::string orientation = TicketSelectedName(Orientation::Featurename, PskNamespace());
    const bool is2in1 = TicketSelectedDisplayName(MultiplePage::Featurename, PskNamespace()) == "2";
    // Options are filtered first and ordered second, since the ordering acts only on a list of
    // exactly four.
    ReplaceOptions(ChangeLocalizedOptionOrder(
        orientation, ChangeLocalizedOptionVisible(duplex, orientation, is2in1), is2in1));
    SelectedOption = CreateSelectedOption();
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
    // Throughout this class a list of two options means the booklet bindings, and four means the
    // edges of two-sided printing.
    if (m_options.size() == 2) {
        DefaultOption = "Booklet";
    }
}

std::optional<LocalizedPrintTicketOption> DuplexBookletBindType::CreateSelectedOption()
{
    const std::string selected =
        Feature && Feature->GetSelectedOption() ? Feature->GetSelectedOption()->Name() : std::string();
    // The list's size decides which memory is used: booklet options are remembered by name, edges
    // by position. The ticket's selection is stored there first, if the list contains it.
    const bool booklet = m_options.size() == 2;
    const int position = IndexOfName(m_options, selected);
    if (position >= 0) {
        if (booklet) {
            BookletInitOption = selected;
        } else {
            DuplexInitIndex = position;
        }
    }
    YamlFileUiUtil::GetDataFromYaml("JobDuplexBooklet", YamlIgnoreType::None);
    if (m_options.empty()) {
        return std::nullopt;
    }
    if (booklet) {
        // With nothing remembered, the name Booklet is looked for. If the name is not in the list,
        // that is logged and the first option is taken, just as a position outside the list leads
        // to the first edge.
        const int index = IndexOfName(m_options, BookletInitOption.value_or("Booklet"));
        if (index >= 0) {
            return m_options[static_cast<std::size_t>(index)];
        }
        Base::LogUi("DuplexBookletBindType.CreateSelectedOption",
                    "exception:no option named " + BookletInitOption.value_or("Booklet"));
        return m_options.front();
    }
    if (DuplexInitIndex < 0 || DuplexInitIndex >= static_cast<int>(m_options.size())) {
        return m_options.front();
    }
    return m_options[static_cast<std::size_t>(DuplexInitIndex)];
}

void DuplexBookletBindType::SetDefaultOption()
{
    BaseComboBoxModel::SetDefaultOption();
    // The flag makes the next SetPropertyByDependFeature start from the imported or default
    // binding instead of the remembered one. It is cleared there, so it works once.
    IsToDefault = true;
}

void DuplexBookletBindType::SetDependFunc()
{
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    if (!_duplexBookletModel || !_duplexBookletModel->SupportFeature) {
        SupportFeature = false;
        return;
    }
    _orientationModel = GetFeatureModel<Orientation>();
    _multiplePageModel = GetFeatureModel<MultiplePage>();
    // The refresh runs only when all models were found. SetPropertyByDependFeature calls this
    // method when one is missing, so without the check the two would call each other endlessly.
    if (!IsNullDependModels()) {
        SetPropertyByDependFeature(std::string());
    }
}

bool DuplexBookletBindType::IsNullDependModels() const
{
    return !_duplexBookletModel || !_orientationModel || !_multiplePageModel;
}

std::string DuplexBookletBindType::CurrentOrientation() const
{
    // An unsupported or missing orientation counts as Portrait, so the bindings still get an order
    // and texts.
    return _orientationModel && _orientationModel->SupportFeature
               ? SelectedName(_orientationModel->SelectedOption)
               : std::string("Portrait");
}

bool DuplexBookletBindType::CurrentIs2in1() const
{
    return Is2in1(_multiplePageModel);
}

void DuplexBookletBindType::SetPropertyByDependFeature(const std::string& sender)
{
    // SetDependFunc runs the refresh itself once all models are there, so this call ends here
    // instead of doing the work twice.
    if (IsNullDependModels()) {
        SetDependFunc();
        return;
    }
    if (!SupportFeature || !_duplexBookletModel->SupportFeature) {
        return;
    }
    const bool is2in1 = CurrentIs2in1();
    const std::string orientation = CurrentOrientation();
    const std::string duplex = SelectedName(_duplexBookletModel->SelectedOption);

    auto list = ChangeLocalizedOptionVisible(duplex, orientation, is2in1);
    // The order is adapted for these senders and for the empty name that SetDependFunc passes; for
    // other senders the options stay in the ticket's order.
    if (sender == "PageOrientation" || sender == "JobNUpAllDocumentsContiguously" ||
        sender == "JobDuplexBooklet" || sender.empty()) {
        list = ChangeLocalizedOptionOrder(orientation, std::move(list), is2in1);
    }
    const ImportBindType importType = GetImportBindType();

    // The list is the same only with the same options in the same places: the
    // shown names alone may not tell a turned order apart.
    bool same = list.size() == m_options.size();
    for (std::size_t i = 0; same && i < list.size(); ++i) {
        auto current = m_options[i];
        same = current.Name() == list[i].Name() && current.DisplayName() == list[i].DisplayName();
    }
    if (!same) {
        // The position must be read before the list is replaced, as afterwards it would refer to
        // the new options. It is kept only when SetOption asked for it on leaving Duplex.
        const int previousIndex = SelectedIndex();
        ReplaceOptions(list);
        if (IsUpdateDuplexInitIndex) {
            DuplexInitIndex = previousIndex;
        }
    }
    // Cleared even if the list stayed the same, so that a later, unrelated change of the list does
    // not overwrite the remembered position.
    IsUpdateDuplexInitIndex = false;

    const bool twoOptions = m_options.size() == 2;
    // Covers the cases in which the import names no edge: a booklet binding, or nothing imported.
    const bool importIsBooklet = importType == ImportBindType::Booklet ||
                                 importType == ImportBindType::BookletReverseFlip ||
                                 importType == ImportBindType::NotImported;
    if (!IsToDefault) {
        // A binding waiting by name becomes a position in the list just built and is then cleared,
        // so it applies once. It cannot be resolved earlier, because the positions depend on
        // orientation and layout.
        if (!DuplexInitOption.empty()) {
            try {
                DuplexInitIndex = IndexOfName(m_options, DuplexInitOption);
            } catch (const std::exception& error) {
                Base::LogUi("DuplexBookletBindType.SetPropertyByDependFeature",
                            std::string("exception:") + error.what());
                DuplexInitIndex = 0;
            }
            DuplexInitOption.clear();
        }
    } else {
        IsToDefault = false;
        if (twoOptions) {
            BookletInitOption =
                importType == ImportBindType::BookletReverseFlip ? "BookletReverseFlip" : "Booklet";
        } else {
            // The enumerator's value is used directly as a position in the list, so the order of
            // ImportBindType and the order of the edges must stay in step.
            DuplexInitIndex = importIsBooklet ? 0 : static_cast<std::int32_t>(importType);
        }
    }

    if (twoOptions) {
        DefaultOption = importType == ImportBindType::BookletReverseFlip ? "BookletReverseFlip" : "Booklet";
    } else if (importIsBooklet) {
        std::string d = PrintTicket::GetInstance().GetDefaultOption(Featurename).value_or(std::string());
        // The ticket's default edge is turned under the same condition that reorders the list.
        // With Landscape and no 2in1, BindLeft becomes BindTop; with Landscape and 2in1 the two
        // turns cancel out and it stays as it is.
        if ((orientation != "Portrait") != is2in1) {
            d = d == "BindLeft" ? "BindTop" : "BindLeft";
        }
        DefaultOption = d;
    } else {
        const auto index = static_cast<std::size_t>(importType);
        // A list shorter than the imported position leaves no default at all.
        DefaultOption =
            index < m_options.size() ? std::optional<std::string>(m_options[index].Name()) : std::nullopt;
    }

    // Two-sided bindings come back by position, so a turn of the page keeps the place in the list,
    // and with it the edge as the reader sees it. Booklet bindings come back by name.
    const int index =
        twoOptions ? IndexOfName(m_options, BookletInitOption.value_or(std::string())) : DuplexInitIndex;
    Base::Forget(ChangeOption(index, false), "DuplexBookletBindType.SetPropertyByDependFeature");
    if (ViewModelIns) {
        ViewModelIns->ChangeOptionNoticeFromModel();
    }
}

std::vector<LocalizedPrintTicketOption>
DuplexBookletBindType::ChangeLocalizedOptionVisible(const std::string& duplex, const std::string& orientation,
                                                    bool is2in1)
{
    std::vector<LocalizedPrintTicketOption> list;
    if (!Feature) {
        return list;
    }
    const bool isInkjet = PrintTicket::GetInstance().GetFeature("PageBorderless", PskNamespace()) != nullptr;
    // Only the texts and pictures use this turned orientation. Two pages side by side turn the
    // sheet, so with Duplex and 2in1 a Portrait job shows the Landscape wording and the other way
    // round; other orientation names stay as given.
    std::string displayOrientation = orientation;
    if (duplex == "Duplex" && is2in1) {
        if (orientation == "Portrait") {
            displayOrientation = "Landscape";
        } else if (orientation == "Landscape") {
            displayOrientation = "Portrait";
        }
    }
    const auto& localization = Tasks::Shared::Localization::GetInstance();
    for (const auto& source : Feature->Options()) {
        LocalizedPrintTicketOption option(Feature, source, isInkjet);
        const std::string name = option.Name();
        // The ticket may list a name more than once. The first entry is kept, so IndexOfName finds
        // one clear position for each name.
        if (IndexOfName(list, name) >= 0) {
            continue;
        }
        option = SetImageSourceToOption(std::move(option), displayOrientation);
        // Booklet keeps the names containing Booklet. Other modes, None included, keep those
        // containing Bind.
        const bool keep = duplex == "Booklet" ? name.find("Booklet") != std::string::npos
                                              : name.find("Bind") != std::string::npos;
        if (!keep) {
            continue;
        }
        // The text key joins orientation and name, for example LandscapeBindLeft, so one binding
        // can read differently on a turned page.
        option.DisplayName(
            localization.LoadStringWithModelType(Featurename, displayOrientation + name, isInkjet));
        list.push_back(std::move(option));
    }
    return list;
}

std::vector<LocalizedPrintTicketOption>
DuplexBookletBindType::ChangeLocalizedOptionOrder(const std::string& orientation,
                                                  std::vector<LocalizedPrintTicketOption> list, bool is2in1)
{
    // Turns the list by a quarter so that each position keeps its meaning for the reader. The
    // swaps make c, d, b, a out of a, b, c, d: if the ticket lists BindLeft, BindRight, BindTop,
    // BindBottom, the result is BindTop, BindBottom, BindRight, BindLeft. Landscape together with
    // 2in1 needs no turn, and a booklet list of two is left alone.
    if (list.size() == 4 &&
        ((orientation == "Landscape" && !is2in1) || (orientation == "Portrait" && is2in1))) {
        Swap(list, 0, 2);
        Swap(list, 1, 3);
        Swap(list, 2, 3);
    }
    return list;
}

ImportBindType DuplexBookletBindType::GetImportBindType()
{
    // The settings file belongs to one printer, as the printer's name is part of the file name. A
    // file that cannot be read, has no print settings or lacks the binding counts as not imported.
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath(
        PrinterInfo::GetInstance().ValidPrinterName() + "PrintSettingYamlFile.yml");
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::PrintSettingYamlFile>(path);
    if (!file || !file->PrintSetting || !file->PrintSetting->contains("JobDuplexBookletBindType")) {
        return ImportBindType::NotImported;
    }
    static const std::pair<const char*, ImportBindType> kNames[] = {
        {"BindLeft", ImportBindType::BindLeft},
        {"BindRight", ImportBindType::BindRight},
        {"BindTop", ImportBindType::BindTop},
        {"BindBottom", ImportBindType::BindBottom},
        {"Booklet", ImportBindType::Booklet},
        {"BookletReverseFlip", ImportBindType::BookletReverseFlip},
        {"NotImported", ImportBindType::NotImported},
    };
    const std::string& value = file->PrintSetting->at("JobDuplexBookletBindType");
    for (const auto& [name, type] : kNames) {
        if (value == name) {
            return type;
        }
    }
    // A value that names no binding counts as not imported.
    return ImportBindType::NotImported;
}

LocalizedPrintTicketOption DuplexBookletBindType::SetImageSourceToOption(LocalizedPrintTicketOption option,
                                                                         const std::string& orientation)
{
    // The table is keyed by binding name and by whether the page is portrait, so every other
    // orientation shares the second key. The first entry is the picture, the second the name that
    // GetPdcOptionToInformationAreaName uses. An option without an entry keeps the picture it had.
    const auto& table = Tasks::Shared::DuplexBookletValidateUtil::GetOptionToImageSourceDic();
    const auto found = table.find(std::make_pair(option.Name(), orientation == "Portrait"));
    if (found != table.end() && !found->second.empty()) {
        option.SetImageSource(found->second.front());
    }
    return option;
}

void DuplexBookletBindType::SetInitOptionToCurrentOption()
{
    // Uses the same memories as a change of mode: the position for four edges, the name for the
    // booklet options. SetOptionToInitOption reads them back by the same test.
    if (m_options.size() == 4) {
        DuplexInitIndex = SelectedIndex();
    } else if (SelectedOption) {
        BookletInitOption = SelectedOption->Name();
    }
}

void DuplexBookletBindType::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    int index = 0;
    if (m_options.size() == 4) {
        index = DuplexInitIndex;
    } else if (BookletInitOption) {
        // A name that is not in the list gives -1, which is raised to 0 and so selects the first
        // option.
        index = std::max(0, IndexOfName(m_options, *BookletInitOption));
    }
    Base::Forget(BaseComboBoxModel::ChangeOption(index, false),
                 "DuplexBookletBindType.SetOptionToInitOption");
}

std::string DuplexBookletBindType::GetPdcOptionToInformationAreaName(const std::string& binding,
                                                                     const std::string& orientation,
                                                                     bool swapEdges)
{
    const auto& table = Tasks::Shared::DuplexBookletValidateUtil::GetOptionToImageSourceDic();
    const auto found = table.find(std::make_pair(binding, orientation == "Portrait"));
    if (found == table.end() || found->second.size() < 2) {
        return {};
    }
    std::string name = found->second[1];
    // For 2in1 the edge named in the text is exchanged. The else keeps a name from being turned
    // twice: LongEdge becomes ShortEdge and is not looked at again. The lengths 8 and 9 are those
    // of the two words replaced.
    if (swapEdges) {
        if (const auto at = name.find("LongEdge"); at != std::string::npos) {
            name.replace(at, 8, "ShortEdge");
        } else if (const auto at2 = name.find("ShortEdge"); at2 != std::string::npos) {
            name.replace(at2, 9, "LongEdge");
        }
    }
    return name;
}

// -------------------------------------------------------- BookletPrintingMethod

void BookletPrintingMethod::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseComboBoxModel::InitModel(viewModel);
    if (!SupportFeature) {
        return;
    }
    std::vector<LocalizedPrintTicketOption> options;
    for (const auto& option : m_options) {
        options.push_back(SetImageSourceToOption(option));
    }
    ReplaceOptions(std::move(options));
    // The selected option is a separate copy, so it needs its own picture besides those in the
    // list. The value for Cancel is taken after that and includes the picture.
    if (SelectedOption) {
        SelectedOption = SetImageSourceToOption(*SelectedOption);
    }
    _initOption = SelectedOption;
}

LocalizedPrintTicketOption BookletPrintingMethod::SetImageSourceToOption(LocalizedPrintTicketOption option)
{
    if (option.Name() == "AllPagesAtOnce") {
        option.SetImageSource("ms-appx:///Assets/Common/book_all.svg");
    } else if (option.Name() == "DivideIntoSets") {
        option.SetImageSource("ms-appx:///Assets/Common/book_div.svg");
    }
    return option;
}

void BookletPrintingMethod::SetOption(const std::any& option)
{
    // The choice is written first, because the number of sets reads it to decide whether it is
    // enabled.
    BaseComboBoxModel::SetOption(option);
    SetDependFunc();
    if (_divideIntoSetsNumberModel) {
        _divideIntoSetsNumberModel->SetPropertyByDependFeature();
    }
}

void BookletPrintingMethod::SetDependFunc()
{
    if (!IsNullDependModels()) {
        return;
    }
    _divideIntoSetsNumberModel = GetFeatureModel<DivideIntoSetsNumber>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    // Refreshes only when both models were found; otherwise this method and
    // SetPropertyByDependFeature would keep calling each other.
    if (!IsNullDependModels()) {
        SetPropertyByDependFeature();
    }
}

bool BookletPrintingMethod::IsNullDependModels() const
{
    return !_duplexBookletModel || !_divideIntoSetsNumberModel;
}

void BookletPrintingMethod::SetPropertyByDependFeature()
{
    if (IsNullDependModels()) {
        SetDependFunc();
    }
    // Tested again after the lookup, which may have found nothing. Support given up here is not
    // restored by later calls, while leaving Booklet mode merely hides the control.
    if (!SupportFeature || !_duplexBookletModel || !_duplexBookletModel->SupportFeature) {
        SupportFeature = false;
        SetViewModelVisible(ViewModelIns, false);
        return;
    }
    SetViewModelVisible(ViewModelIns, SelectedName(_duplexBookletModel->SelectedOption) == "Booklet");
}

void BookletPrintingMethod::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    // The start value is looked up by name, and without one, or if it is not in the list, the
    // first option is chosen.
    const int index = _initOption ? std::max(0, IndexOfName(m_options, _initOption->Name())) : 0;
    Base::Forget(ChangeOption(index, false), "BookletPrintingMethod.SetOptionToInitOption");
}

// --------------------------------------------------------- DivideIntoSetsNumber

void DivideIntoSetsNumber::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetParamInitializer(ParameterName, XmlNamespace);
    // A ticket can offer the printing method without carrying this number. The parameter is then
    // created with its default value, and if there is no default either, the feature counts as
    // unsupported.
    if (!Feature && ticket.GetFeature("JobBookletPrintingMethod", XmlNamespace)) {
        if (const auto value = Base::Model::DefaultParamOf(ParameterName)) {
            Feature = ticket.SetParameterInitializer(ParameterName, XmlNamespace, *value);
        }
    }
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    RegistedValue = Value = std::to_string(Base::Model::Detail::IntegerOf(Feature));
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(ParameterName, Base::Model::TicketIsInkModel());
    const auto range = Base::Model::ParamDefinitionRangeOf(ParameterName, XmlNamespace);
    // Without a definition in the ticket both limits are 0.
    MinValue = range ? range->first : 0;
    MaxValue = range ? range->second : 0;
    _initValue = Base::Model::Detail::IntegerOf(Feature);
    DefaultParam = std::to_string(Base::Model::DefaultParamOf(ParameterName).value_or(0));
}

void DivideIntoSetsNumber::SetDependFunc()
{
    if (_bookletPrintingMethodModel && _duplexBookletModel) {
        return;
    }
    _bookletPrintingMethodModel = GetFeatureModel<BookletPrintingMethod>();
    _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    SetPropertyByDependFeature();
}

void DivideIntoSetsNumber::SetPropertyByDependFeature()
{
    // The models are looked up here directly, not through SetDependFunc, which always calls this
    // method after its own lookup and would loop endlessly while one is missing.
    if (!_duplexBookletModel || !_bookletPrintingMethodModel) {
        _bookletPrintingMethodModel = GetFeatureModel<BookletPrintingMethod>();
        _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    }
    if (!SupportFeature || !_duplexBookletModel || !_duplexBookletModel->SupportFeature) {
        SetViewModelVisible(ViewModelIns, false);
        SupportFeature = false;
        return;
    }
    // Two separate conditions apply: the number is visible in Booklet mode, and it can be edited
    // when the printing method is DivideIntoSets.
    SetViewModelVisible(ViewModelIns, SelectedName(_duplexBookletModel->SelectedOption) == "Booklet");
    if (_bookletPrintingMethodModel && _bookletPrintingMethodModel->SupportFeature && ViewModelIns) {
        ViewModelIns->ChangeEnableProperty(SelectedName(_bookletPrintingMethodModel->SelectedOption) ==
                                           "DivideIntoSets");
    }
}

void DivideIntoSetsNumber::SetOption(const std::any& value)
{
    BaseNumberTextBoxModel::SetOption(value.has_value() ? value : std::any(DefaultParam));
}

void DivideIntoSetsNumber::SetInitOptionToCurrentOption()
{
    // If the registered text is not a whole number, the earlier start value stays.
    _initValue = Platform::Text::ParseInt32(RegistedValue).value_or(_initValue);
}

void DivideIntoSetsNumber::SetOptionToInitOption()
{
    ChangeText(std::to_string(_initValue));
}

// ---------------------------------------------------------- DuplexBookletOffset

namespace {

// Whether the offset's unit or number applies: its own feature, the booklet
// choice's and the offset switch's are supported (else it stops being
// supported). It is enabled while the offset is on.
template <class Model>
bool FollowOffsetSwitch(Model& model, const DuplexBooklet* duplex, DuplexBookletOffset* offset)
{
    // A missing model is treated like an unsupported one. The false result tells the caller to
    // stop before it converts anything.
    if (!model.SupportFeature || !offset || !offset->SupportFeature || !duplex || !duplex->SupportFeature) {
        model.SupportFeature = false;
        return false;
    }
    if (model.ViewModelIns) {
        model.ViewModelIns->ChangeEnableProperty(offset->IsChecked());
    }
    return true;
}

} // namespace

void DuplexBookletOffset::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseCheckBoxModel::InitModel(viewModel);
    _initOption = SelectedOption;
}

void DuplexBookletOffset::SetDependFunc()
{
    if (!_duplexBookletModel) {
        _duplexBookletModel = GetFeatureModel<DuplexBooklet>();
    }
    if (!_duplexBookletOffsetUnitModel) {
        _duplexBookletOffsetUnitModel = GetFeatureModel<DuplexBookletOffsetUnit>();
    }
    if (!_duplexBookletOffsetNumberModel) {
        _duplexBookletOffsetNumberModel = GetFeatureModel<DuplexBookletOffsetNumber>();
    }
}

void DuplexBookletOffset::SetPropertyByDependFeature()
{
    SetDependFunc();
    if (!_duplexBookletModel || !_duplexBookletModel->SupportFeature) {
        SupportFeature = false;
    }
}

void DuplexBookletOffset::SetOption(const std::any& option)
{
    // The switch is written before its unit and number follow, since they take their enabled state
    // from IsChecked.
    BaseCheckBoxModel::SetOption(option);
    SetDependFunc();
    LetModelsFollow(_duplexBookletOffsetUnitModel, _duplexBookletOffsetNumberModel);
}

void DuplexBookletOffset::SetOptionToInitOption()
{
    if (!SupportFeature) {
        return;
    }
    // The start option is turned back into a checked state by its name; without a start option the
    // switch goes off.
    const bool checked = _initOption && _initOption->Name() == BoolToOptionName.at(true);
    Base::Forget(IsCheckedChanged(checked, false), "DuplexBookletOffset.SetOptionToInitOption");
}

// ------------------------------------------------------ DuplexBookletOffsetUnit

void DuplexBookletOffsetUnit::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    BaseRadioButtonModel::InitModel(viewModel);
    if (SupportFeature) {
        _initOption = SelectedOption;
    }
}

void DuplexBookletOffsetUnit::SetDependFunc()
{
    if (IsAnyDependModelNull(_duplexBookletModel, _duplexBookletOffsetModel,
                             _duplexBookletOffsetNumberModel)) {
        LookUpDependModels(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetNumberModel);
        SetPropertyByDependFeature();
    }
}

void DuplexBookletOffsetUnit::SetPropertyByDependFeature()
{
    // The number model is not part of this test because following the switch does not need it. The
    // lookup is done here directly, as SetDependFunc calls this method in turn.
    if (IsAnyDependModelNull(_duplexBookletModel, _duplexBookletOffsetModel)) {
        LookUpDependModels(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetNumberModel);
    }
    FollowOffsetSwitch(*this, _duplexBookletModel, _duplexBookletOffsetModel);
}

void DuplexBookletOffsetUnit::SetOption(const std::any& option)
{
    // The unit must be selected before the number adapts, because the number asks this model which
    // unit to convert to.
    BaseRadioButtonModel::SetOption(option);
    if (!_duplexBookletOffsetNumberModel) {
        _duplexBookletOffsetNumberModel = GetFeatureModel<DuplexBookletOffsetNumber>();
    }
    if (_duplexBookletOffsetNumberModel) {
        _duplexBookletOffsetNumberModel->SetPropertyByDependFeature();
    }
}

std::string DuplexBookletOffsetUnit::GetLocalizedOptionName(const std::string& optionName) const
{
    auto option = FindOption(optionName);
    return option ? option->DisplayName() : std::string();
}

bool DuplexBookletOffsetUnit::GetSelectedUnitIsInch() const
{
    return SelectedOption && SelectedOption->Name() == UnitInch;
}

void DuplexBookletOffsetUnit::SetOptionToInitOption()
{
    if (SupportFeature && _initOption) {
        Base::Forget(ChangeOption(_initOption->Name()), "DuplexBookletOffsetUnit.SetOptionToInitOption");
    }
}

// ---------------------------------------------------- DuplexBookletOffsetNumber

bool DuplexBookletOffsetNumber::GetUnitIsInch()
{
    // Until the unit model has been looked up, the ticket's own selection answers, so the number
    // can be read in the right unit during InitModel.
    if (_duplexBookletOffsetUnitModel) {
        return _duplexBookletOffsetUnitModel->GetSelectedUnitIsInch();
    }
    return TicketSelectedName("JobDuplexBookletOffsetUnit", XmlNamespace) == "UnitInch";
}

void DuplexBookletOffsetNumber::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadString(
        "JobDuplexBookletOffsetControl", "JobDuplexBookletOffsetControl");
    BaseUnitConvertNumberTextBoxModel::InitModel(viewModel);
    if (SupportFeature) {
        _initValue = Value;
    }
}

void DuplexBookletOffsetNumber::SetDependFunc()
{
    if (IsAnyDependModelNull(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetUnitModel)) {
        LookUpDependModels(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetUnitModel);
        SetPropertyByDependFeature();
    }
}

void DuplexBookletOffsetNumber::SetPropertyByDependFeature()
{
    // Looked up here directly for the same reason as in the unit model: SetDependFunc calls this
    // method in turn.
    if (IsAnyDependModelNull(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetUnitModel)) {
        LookUpDependModels(_duplexBookletModel, _duplexBookletOffsetModel, _duplexBookletOffsetUnitModel);
    }
    if (!FollowOffsetSwitch(*this, _duplexBookletModel, _duplexBookletOffsetModel)) {
        return;
    }
    const bool isInch = GetUnitIsInch();
    // Does nothing while the unit is the same. The range below is scaled from its present values,
    // so a second pass for one change of unit would shrink or enlarge it again.
    if (_isUnitInch == isInch) {
        return;
    }
    // The value and the range in the new unit, cut toward zero.
    const double shown = GetDispValueFromPrintTicketValue(RegistedValue, isInch);
    // RegistedValue is the ticket's number, so the shown text is derived afresh and not from text
    // already cut for the old unit. If cutting gives no result, the uncut value is formatted
    // instead.
    const auto cut = RowndDownValue(Base::Model::Decimal::FromDouble(shown, 4), isInch);
    Value = cut ? Base::Model::FormatFixed(*cut, Digits(isInch))
                : Base::Model::FormatFixed(shown, Digits(isInch));
    if (isInch) {
        // Dividing by 25.4, written as 100 / 2540: a limit of 25.4 millimetres becomes 1 inch, and
        // the other branch turns 1 inch back into 25.4.
        MaxValue = MaxValue * 100 / 2540;
        MinValue = MinValue * 100 / 2540;
    } else {
        MaxValue = MaxValue * 2540 / 100;
        MinValue = MinValue * 2540 / 100;
    }
    // Updated after the conversion and before the view model is told, so what it reads back
    // already belongs to the new unit.
    _isUnitInch = isInch;
    if (auto* entry = EntryViewModel()) {
        entry->SetOutOfRangeMessage(false);
        entry->ChangeNumberFormatter();
    }
    Base::Model::Detail::TellViewModel(ViewModelIns);
}

void DuplexBookletOffsetNumber::SetOptionToInitOption()
{
    if (SupportFeature) {
        // The start value is text without a unit, so the unit it was taken in has to be selected
        // again before this runs.
        ChangeText(_initValue);
    }
}

void DuplexBookletOffsetNumber::SetInitOptionToCurrentOption()
{
    _initValue = Value;
}

} // namespace Lumetra::Models

namespace Lumetra::Models {

std::string DuplexBooklet::GetPdcOptionToInformationAreaIcon(const InformationAreaSettings& settings)
{
    // Works from the given settings alone and not from the models. A mode that is missing, None or
    // unknown gives an empty name, so nothing is shown for it.
    const auto mode = SettingText(settings, Featurename);
    if (!mode || *mode == "None") {
        return {};
    }
    const std::string orientation = Orientation::GetPdcOptionToInformationAreaIcon(settings);
    const auto bindType = SettingText(settings, "JobDuplexBookletBindType");
    std::string binding;
    if (*mode == "Duplex") {
        // Without a stored binding the usual edge for the orientation is assumed. Duplex in
        // Landscape with 2in1 is looked up as BindTop for a page that is not portrait, and a
        // LongEdge in the name found then becomes ShortEdge.
        binding = bindType.value_or(orientation == "Portrait" ? "BindLeft" : "BindTop");
    } else if (*mode == "Booklet") {
        binding = bindType.value_or("Booklet");
    } else {
        return {};
    }
    const bool is2in1 = SettingText(settings, MultiplePage::Featurename) == "2in1";
    return DuplexBookletBindType::GetPdcOptionToInformationAreaName(binding, orientation, is2in1);
}

} // namespace Lumetra::Models

// The option view models of the family over the project's printers: how the
// settings window's start binds each member to its feature model, the detail
// buttons and the navigation they raise, the events of the Basic page's picture,
// and the information area's lines that depend on other features (paper size
// groups, fit to paper, N-up and booklet at the first fill, toner save,
// density, header and footer).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Lumetra/ViewModels/OptionWindowSupport.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/PrintTicketValue.h"

namespace Lumetra::ViewModels {
namespace {

namespace VM = Base::ViewModel;
using Lumetra::Testing::BusRecorder;
using Lumetra::Testing::OptionWindow;
using Lumetra::Testing::OptionWindowSession;
using Lumetra::Testing::TestPrinter;

constexpr const char* kLaser = "letter-colour-laser";

// The feature model a member drives, whatever its control kind.
Base::Model::IModel* ModelOf(VM::IViewModel* member)
{
    if (auto* combo = dynamic_cast<OptionComboBoxViewModel*>(member)) {
        return combo->Model();
    }
    if (auto* check = dynamic_cast<OptionCheckBoxViewModel*>(member)) {
        return check->Model();
    }
    if (auto* number = dynamic_cast<OptionNumberTextBoxViewModel*>(member)) {
        return number->Model();
    }
    if (auto* length = dynamic_cast<OptionUnitConvertNumberTextBoxViewModel*>(member)) {
        return length->Model();
    }
    return nullptr;
}

// The text the control shows as its name (header or content) and its visible flag.
std::pair<QString, bool> ControlTextOf(VM::IViewModel* member)
{
    if (auto* combo = dynamic_cast<OptionComboBoxViewModel*>(member)) {
        return {combo->Header(), combo->IsVisible()};
    }
    if (auto* check = dynamic_cast<OptionCheckBoxViewModel*>(member)) {
        return {check->Content(), check->IsVisible()};
    }
    if (auto* number = dynamic_cast<OptionNumberTextBoxViewModel*>(member)) {
        return {number->Header(), number->IsVisible()};
    }
    auto* length = dynamic_cast<OptionUnitConvertNumberTextBoxViewModel*>(member);
    return {length->Header(), length->IsVisible()};
}

std::string NameOf(VM::IViewModel* member)
{
    return dynamic_cast<IOptionViewModel*>(member)->ShortClassName();
}

// Every member is bound to the container's model of its feature, which keeps the
// member for its notices, and shows the model's feature: over each printer.
TEST(OptionViewModelsPrinterTest, StartBindsEveryMemberToItsFeatureModel)
{
    for (const auto& profile : TestPrinter::OwnProfiles()) {
        OptionWindowSession printer(profile.stem().string());
        for (auto* member : printer.Window->FamilyMembers()) {
            EXPECT_EQ(ModelOf(member), nullptr) << NameOf(member) << ": a model before the start";
        }
        printer.Window->Start();
        for (auto* member : printer.Window->FamilyMembers()) {
            const std::string name = NameOf(member);
            auto* model = ModelOf(member);
            ASSERT_NE(model, nullptr) << name << " on " << profile.stem();
            auto* selection = dynamic_cast<Base::Model::BaseSelectionModel*>(model);
            auto* entry = dynamic_cast<Base::Model::ParameterEntryModel*>(model);
            const std::string keyword = selection ? selection->GetFeatureName() : entry->GetParamName();
            EXPECT_EQ(model, Models::ServiceLocator::GetControlInterfaceService(keyword)) << name;
            EXPECT_EQ(selection ? selection->ViewModelIns : entry->ViewModelIns, member) << name;
            const auto [text, visible] = ControlTextOf(member);
            if (model->GetSupportFeature()) {
                EXPECT_EQ(text.toStdString(), model->GetFeatureDisplayName())
                    << name << " on " << profile.stem();
            } else {
                EXPECT_FALSE(visible) << name << " shown without its feature on " << profile.stem();
            }
        }
    }
}

struct DetailButtonRow
{
    const char* Member;
    const char* Page;
};

IOptionViewModel* FamilyMember(const OptionWindow& window, const std::string& name)
{
    for (auto* member : window.FamilyMembers()) {
        if (NameOf(member) == name) {
            return dynamic_cast<IOptionViewModel*>(member);
        }
    }
    return nullptr;
}

// The detail button's command raises the navigation event with the member and
// its page, after the window was told to merge the ticket once it got there.
TEST(OptionViewModelsPrinterTest, DetailButtonsRaiseTheNavigationToTheirPage)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    const std::vector<DetailButtonRow> rows{{"DocumentTypeViewModel", "GraphicsSettingPage"},
                                            {"DuplexBookletViewModel", "DuplexBookletSettingPage"},
                                            {"WatermarkViewModel", "WatermarkSettingPage"},
                                            {"HeaderFooterViewModel", "HeaderFooterSettingPage"}};
    for (const auto& row : rows) {
        auto* member = FamilyMember(*printer.Window, row.Member);
        ASSERT_NE(member, nullptr) << row.Member;
        std::vector<std::pair<QObject*, std::string>> raised;
        const auto token = member->MoveDetailSettingPageFromViewModel.Add(
            [&raised](QObject* sender, const std::string& page) { raised.emplace_back(sender, page); });
        SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(false);
        auto* object = dynamic_cast<QObject*>(member);
        auto* command = qvariant_cast<QObject*>(object->property("DetailSettingPageButtonClickCommand"));
        ASSERT_NE(command, nullptr) << row.Member;
        EXPECT_EQ(command, qvariant_cast<QObject*>(object->property("DetailSettingPageButtonClickCommand")))
            << row.Member << ": the command is made once";
        QMetaObject::invokeMethod(command, "Execute", Q_ARG(QVariant, QVariant()));
        ASSERT_EQ(raised.size(), 1U) << row.Member;
        EXPECT_EQ(raised[0].first, object) << row.Member;
        EXPECT_EQ(raised[0].second, row.Page) << row.Member;
        EXPECT_TRUE(SettingActivatedMainPageViewModel::IsExecuteMergePrintTicket()) << row.Member;
        EXPECT_EQ(object->property("DetailSettingPageButtonContent").toString(), "Settings") << row.Member;
        member->MoveDetailSettingPageFromViewModel.Remove(token);
    }
}

// Selects the option of that name through the member's combo box, as the user does.
void Choose(OptionComboBoxViewModel* combo, const std::string& option)
{
    const auto names = combo->Model()->GetOptionNames();
    const auto index = std::find(names.begin(), names.end(), option) - names.begin();
    ASSERT_LT(index, static_cast<long>(names.size())) << "no option " << option;
    combo->SetSelectedIndex(static_cast<int>(index));
    combo->OptionSelectedChanged();
}

// The two-sided button is enabled unless "None" is chosen; the graphics button
// only for the custom document type.
TEST(OptionViewModelsPrinterTest, DetailButtonsFollowTheChoice)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    auto* duplex = OptionWindow::Get<DuplexBookletViewModel>();
    auto* documentType = OptionWindow::Get<DocumentTypeViewModel>();
    struct Case
    {
        OptionComboBoxViewModel* Combo;
        const char* Option;
        bool Enabled;
    };
    for (const Case& test :
         {Case{duplex, "None", false}, Case{duplex, "Duplex", true}, Case{duplex, "None", false},
          Case{documentType, "Custom", true}, Case{documentType, "Document", false}}) {
        Choose(test.Combo, test.Option);
        EXPECT_EQ(test.Combo->DetailSettingPageButtonIsEnable(), test.Enabled) << test.Option;
    }
}

// The copies, collation and page-order controls ask the Basic page to redraw its
// picture after a model-side change; copies never update a print profile.
TEST(OptionViewModelsPrinterTest, CopiesCollateAndOrderAskForANewPicture)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    BusRecorder bus;
    for (IOptionViewModel* member : std::vector<IOptionViewModel*>{OptionWindow::Get<CopiesViewModel>(),
                                                                   OptionWindow::Get<CollateViewModel>(),
                                                                   OptionWindow::Get<PageOrderViewModel>()}) {
        int redraws = 0;
        const auto token = member->ChangePreviewImage.Add([&redraws] { ++redraws; });
        dynamic_cast<VM::IViewModel*>(member)->ChangeOptionNoticeFromModel();
        EXPECT_EQ(redraws, 1) << member->ShortClassName();
        member->ChangePreviewImage.Remove(token);
    }
    bus.Clear();
    OptionWindow::Get<CopiesViewModel>()->ChangePrintProfileNoticeFromModel();
    OptionWindow::Get<CollateViewModel>()->ChangePrintProfileNoticeFromModel();
    ASSERT_EQ(bus.Profile.size(), 1U);
    EXPECT_EQ(bus.Profile[0].FeatureNodeName, "DocumentCollate");

    auto* biDirectional = OptionWindow::Get<BiDirectionalViewModel>();
    bus.Clear();
    biDirectional->IsSkipProfileNotice = true;
    biDirectional->ChangePrintProfileNoticeFromModel();
    EXPECT_TRUE(bus.Profile.empty());
    biDirectional->IsSkipProfileNotice = false;
    biDirectional->ChangePrintProfileNoticeFromModel();
    EXPECT_EQ(bus.Profile.size(), 1U);
}

// The information area's headings: a combo box's or number box's header; mirror
// and reverse printing share the reverse heading.
TEST(OptionViewModelsPrinterTest, InformationHeadings)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    auto* quality = OptionWindow::Get<OutputQualityViewModel>();
    auto* copies = OptionWindow::Get<CopiesViewModel>();
    ASSERT_FALSE(quality->Header().isEmpty());
    EXPECT_EQ(quality->GetInformationHeader(), quality->Header().toStdString());
    EXPECT_EQ(copies->GetInformationHeader(), "Copies");
    EXPECT_EQ(OptionWindow::Get<ReversePrintViewModel>()->GetInformationHeader(), "Reverse");
}

// A check box as the user ticks it.
void Tick(OptionCheckBoxViewModel* check, bool on)
{
    check->SetIsChecked(on);
    check->CheckBoxClicked();
    ASSERT_EQ(check->Model()->IsChecked(), on) << check->ShortClassName().c_str();
}

// Uneven-line reduction on the paper printed on turns bidirectional printing off
// and back: the print profile hears of the box the user ticked, never of the
// forced bidirectional change; a change the user makes is heard.
TEST(OptionViewModelsPrinterTest, ForcedBidirectionalChangeIsNotAProfileChange)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    auto* biDirectional = OptionWindow::Get<BiDirectionalViewModel>();
    auto* standard = OptionWindow::Get<ReduceUnevenLinesStandardViewModel>();
    ASSERT_TRUE(biDirectional->Model()->SupportFeature);
    ASSERT_TRUE(standard->Model()->SupportFeature);
    printer.Window->Get<Models::MediaSize>()->SetOption(std::string("NorthAmericaLetter"));
    Tick(standard, false);
    Tick(biDirectional, true);
    const auto bidirectionalNotices = [](const BusRecorder& bus) {
        return std::count_if(bus.Profile.begin(), bus.Profile.end(),
                             [](const auto& message) { return message.FeatureNodeName == "JobBiDirectional"; });
    };

    BusRecorder bus;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "reduction on" : "reduction off");
        bus.Clear();
        Tick(standard, on);
        EXPECT_EQ(biDirectional->Model()->IsChecked(), !on);
        EXPECT_EQ(bidirectionalNotices(bus), 0);
        EXPECT_GT(bus.Profile.size(), 0U) << "the box itself is a profile change";
        EXPECT_FALSE(biDirectional->IsSkipProfileNotice);
    }
    bus.Clear();
    Tick(biDirectional, false);
    EXPECT_EQ(bidirectionalNotices(bus), 1);
}

TEST(OptionViewModelsPrinterTest, InformationLinesOfTheSwitches)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();

    // Toner save: never listed, also when on.
    auto* tonerSave = OptionWindow::Get<TonerSaveModeViewModel>();
    ASSERT_TRUE(tonerSave->Model()->SupportFeature);
    Tick(tonerSave, true);
    EXPECT_FALSE(tonerSave->GetInformationFeatureOptionItem().IsVisible);

    // Density: listed under the density title while adjustment is off.
    auto* density = OptionWindow::Get<DensityAdjustmentViewModel>();
    ASSERT_TRUE(density->Model()->SupportFeature);
    for (const bool on : {false, true}) {
        Tick(density, on);
        const auto item = density->GetInformationFeatureOptionItem();
        EXPECT_EQ(item.FeatureNodeName, "PageDensityAdjustment");
        EXPECT_EQ(item.DisplayText, "Density");
        EXPECT_EQ(std::any_cast<bool>(item.OptionNodeName), on);
        EXPECT_EQ(item.IsVisible, !on) << "density " << on;
    }

    // Header and footer: the On or Off text in the area and in print profiles.
    auto* headerFooter = OptionWindow::Get<HeaderFooterViewModel>();
    ASSERT_TRUE(headerFooter->Model()->SupportFeature);
    for (const bool on : {true, false}) {
        Tick(headerFooter, on);
        EXPECT_EQ(headerFooter->GetInformationFeatureOptionItem().DisplayText, on ? "On" : "Off");
        EXPECT_EQ(std::any_cast<std::string>(headerFooter->GetPrintProfileFeatureOptionItem().DisplayText),
                  on ? "On" : "Off");
    }
}

// The uneven-line members follow the paper size printed on: each is listed only
// for its size group, the fit-to size counting while fit to paper is chosen, and
// each re-sends its line when that paper size changes.
TEST(OptionViewModelsPrinterTest, UnevenLineLinesFollowThePaperSizePrintedOn)
{
    OptionWindowSession printer(kLaser);
    printer.Window->Start();
    auto* standard = OptionWindow::Get<ReduceUnevenLinesStandardViewModel>();
    auto* large = OptionWindow::Get<ReduceUnevenLinesLargeViewModel>();
    auto* other = OptionWindow::Get<ReduceUnevenLinesOtherViewModel>();
    // The laser reduces uneven lines on standard and large paper only.
    ASSERT_TRUE(standard->Model()->SupportFeature);
    ASSERT_TRUE(large->Model()->SupportFeature);
    std::vector<OptionCheckBoxViewModel*> members{standard, large, other};
    for (auto* member : members) {
        if (member->Model()->SupportFeature) {
            Tick(member, true);
        }
    }
    EXPECT_EQ(standard->FeatureGroupContent(), "Reduce uneven lines");

    auto* paper = printer.Window->Get<Models::MediaSize>();
    auto* scaling = printer.Window->Get<Models::Scaling>();
    auto* fitTo = printer.Window->Get<Models::FitToPaperSzieScale>();
    const auto select = [](Base::Model::BaseSelectionModel* model, const std::string& option) {
        model->SetOption(option);
        ASSERT_EQ(model->SelectedOption->Name(), option);
    };
    struct Case
    {
        const char* Paper;
        const char* FitTo; // null: no fit to paper
        const char* Listed;
    };
    for (const Case& test :
         {Case{"ISOA4", nullptr, "Standard"}, Case{"NorthAmericaLetter", nullptr, "Standard"},
          Case{"ISOA3", nullptr, "Large"}, Case{"NorthAmericaTabloid", nullptr, "Large"},
          Case{"ISOA5", nullptr, "Other"}, Case{"ISOA3", "ISOA4", "Standard"}}) {
        select(paper, test.Paper);
        if (test.FitTo != nullptr) {
            select(scaling, "FitToPaper");
            select(fitTo, test.FitTo);
        } else if (scaling->SelectedOption->Name() == "FitToPaper") {
            select(scaling, "None");
        }
        for (auto* member : members) {
            const auto item = member->GetInformationFeatureOptionItem();
            EXPECT_EQ(item.IsVisible, member->Model()->SupportFeature &&
                                          member->ShortClassName() ==
                                              std::string("ReduceUnevenLines") + test.Listed + "ViewModel")
                << member->ShortClassName() << " with " << test.Paper << (test.FitTo ? " fit to A4" : "");
            EXPECT_EQ(item.DisplayText, "Reduce uneven lines");
        }
    }

    // A message about the paper size printed on (the fit-to size here) brings
    // the three lines again; one about another feature nothing.
    BusRecorder bus;
    auto& messenger = Models::Messenger::GetInstance();
    messenger.Send(Models::InformationAreaFeatureOptionUpdate{"PageMediaSize", std::any(), "", true});
    EXPECT_TRUE(bus.Information.size() == 1U && bus.Information[0].FeatureNodeName == "PageMediaSize")
        << "resent while the fit-to size is printed on";
    bus.Clear();
    messenger.Send(Models::InformationAreaFeatureOptionUpdate{"PageFitMediaSize", std::any(), "", true});
    std::vector<std::string> resent;
    for (const auto& message : bus.Information) {
        resent.push_back(message.FeatureNodeName);
    }
    std::sort(resent.begin(), resent.end());
    EXPECT_EQ(resent, (std::vector<std::string>{"PageFitMediaSize", "PageReduceUnevenLinesLargeSize",
                                                "PageReduceUnevenLinesOtherSize",
                                                "PageReduceUnevenLinesStandardSize"}));
    for (const auto& message : bus.Information) {
        if (message.FeatureNodeName == "PageReduceUnevenLinesStandardSize") {
            EXPECT_TRUE(message.IsVisible) << "A4 is a standard size";
        } else if (message.FeatureNodeName != "PageFitMediaSize") {
            EXPECT_FALSE(message.IsVisible) << message.FeatureNodeName;
        }
    }
}

// Selects the ticket's N-up option of `pages` pages per sheet.
void SelectPagesPerSheet(int pages)
{
    auto& ticket = Models::PrintTicket::GetInstance();
    const auto feature = ticket.GetFeature("JobNUpAllDocumentsContiguously", Models::PskNamespace());
    ASSERT_NE(feature, nullptr);
    for (const auto& option : feature->Options()) {
        const auto value = option->GetScoredPropertyValue("PagesPerSheet", Models::PskNamespace());
        if (value && value->GetValueAsInteger() == pages) {
            // The N-up options are told apart by their pages per sheet, not by name.
            feature->SetSelectedOption(option);
            return;
        }
    }
    FAIL() << "no " << pages << "-up option";
}

// At the information area's first fill, N-up and its order and border line are
// listed only while N-up takes effect: booklet chosen at the start hides them
// whatever N-up says. Later lines are the base's.
TEST(OptionViewModelsPrinterTest, FirstFillListsNUpOnlyWhileItTakesEffect)
{
    struct Case
    {
        const char* Duplex;
        bool NUpListed;
    };
    for (const Case& test : {Case{"Booklet", false}, Case{"None", true}}) {
        OptionWindowSession printer(kLaser);
        auto& ticket = Models::PrintTicket::GetInstance();
        SelectPagesPerSheet(2);
        ASSERT_NE(ticket.SetSelectedOption("JobDuplexBooklet", Models::QvpskNamespace(), test.Duplex),
                  nullptr);
        printer.Window->Start();
        auto* direction = OptionWindow::Get<NUpPresentationDirectionViewModel>();
        ASSERT_TRUE(direction->Model()->SupportFeature);
        EXPECT_TRUE(direction->IsVisible()) << "shown whenever supported";
        EXPECT_EQ(direction->GetInformationFeatureOptionItem(true).IsVisible, test.NUpListed) << test.Duplex;
        if (!test.NUpListed) {
            EXPECT_FALSE(
                OptionWindow::Get<BorderLineViewModel>()->GetInformationFeatureOptionItem(true).IsVisible);
            EXPECT_FALSE(
                OptionWindow::Get<MultiplePageViewModel>()->GetInformationFeatureOptionItem(true).IsVisible);
        }
        // The later line is the base's: the order is listed while it differs from its default.
        const auto later = direction->GetInformationFeatureOptionItem(true);
        const bool notDefault =
            direction->Model()->SelectedOption &&
            direction->Model()->SelectedOption->Name() != direction->Model()->DefaultOption;
        EXPECT_EQ(later.IsVisible, direction->IsVisible() && notDefault) << test.Duplex;
    }
}

// The page order box is disabled at the start while two-sided or booklet
// printing is chosen.
TEST(OptionViewModelsPrinterTest, PageOrderStartsDisabledWithTwoSidedPrinting)
{
    for (const char* duplex : {"None", "Duplex"}) {
        OptionWindowSession printer(kLaser);
        ASSERT_NE(Models::PrintTicket::GetInstance().SetSelectedOption("JobDuplexBooklet",
                                                                       Models::QvpskNamespace(), duplex),
                  nullptr);
        printer.Window->Start();
        auto* pageOrder = OptionWindow::Get<PageOrderViewModel>();
        ASSERT_TRUE(pageOrder->Model()->SupportFeature);
        EXPECT_EQ(pageOrder->IsEnable(), duplex == std::string("None")) << duplex;
    }
}

} // namespace
} // namespace Lumetra::ViewModels

// The launch page's and the companion-app promotion's view models without a
// window: the usage sentence in parts, the visibility flags and window sizes,
// the promotion's variants and its commands.

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/WebServices/LoopbackHttpServer.h"
#include "Lumetra/Models/WebServices/NuvapassJudgeService.h"
#include "Lumetra/Models/WebServices/WebServiceTestSupport.h"
#include "Lumetra/ViewModels/OpenPrintAppViewModel.h"
#include "Lumetra/ViewModels/PLRAdvertisementViewModel.h"
#include "Lumetra/Views/Logic/LinkText.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/Informations.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::ViewModels {
namespace {

using namespace std::chrono_literals;
using Parts = std::vector<OpenPrintAppViewModel::LinkPart>;

// Drives the two view models with a hand-stepped scheduler, a window double that records resizes
// and a launcher that records command lines, so that the effect of a call can be read from lists.
// The shared fixture swaps the process-wide string source for one that answers with resource
// names, which ties the expected texts to resources and not to a language. A test builds a view
// model, acts on it, steps the scheduler and then compares. The second fixture adds a loopback
// HTTP server and a stored queue, so that the promotion's variant is chosen from real replies.
class CompanionViewModelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // An unlisted key comes back as "map/key", so an expectation such as "Settings/Cancel"
        // proves which resource was read. The application's name is a plain text because it is put
        // into other texts.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            const std::string name = std::string(map) + "/" + std::string(key);
            if (name == "pLRInstallPopUp/PLRAppName") {
                return std::string("Quorvel Pellora");
            }
            // These texts need a place for the application's name: "pLRInstallPopUp/Title" comes
            // back as "pLRInstallPopUp/Title %s", and the view model is expected to show
            // "pLRInstallPopUp/Title Quorvel Pellora".
            if (name == "pLRInstallPopUp/Title" || name == "pLRInstallPopUp/Message" ||
                name == "pLRInstallPopUp/Waiting" || name == "pLRInstallPopUp/EnhancePrintScanDescription") {
                return name + " %s";
            }
            // In the raw string \n stays a backslash and a letter, as two characters. The test of
            // the texts expects real line breaks, so the view model has to convert them.
            if (name == "pLRInstallPopUp/EasyInkTonerMonitoringDescription") {
                return std::string(R"(one\ntwo\nthree)");
            }
            return name;
        });
    }
    void TearDown() override
    {
        // The string source and both singletons outlive the test; left as they are, they would
        // carry this test's texts and printer into the next one.
        Base::SetStringSource(nullptr);
        Models::ModelNameUtil::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
    }

    Testing::ManualScheduler scheduler;
    Testing::FakeWindowService window;
    Testing::RecordingLauncher launcher;
    // The values are matched by position, so the order of the null entries matters. The pointers
    // lead to members of this fixture: a view model built from them must not outlive the test.
    SettingsWindowServices Services() { return {&scheduler, &window, nullptr, nullptr, &launcher, nullptr}; }
};

TEST(OpenPrintAppLinkTextTest, TheUsageSentenceSplitsAroundItsLink)
{
    struct Row
    {
        const char* sentence;
        const char* link;
        // The flag of a part is true for the link and false for plain text around it.
        Parts parts;
    };
    // The rows cover both ways to find the link, by the %s placeholder and by the link's own text
    // in the sentence. An empty piece before or after the link is dropped: "%s tells you how."
    // gives two parts, not three. An empty sentence still gives one empty part, and with an empty
    // link the sentence stays whole, its %s included.
    const Row rows[] = {
        {"See %s for more.", "the guide", {{"See ", false}, {"the guide", true}, {" for more.", false}}},
        {"%s tells you how.", "The guide", {{"The guide", true}, {" tells you how.", false}}},
        {"Read more in %s", "the guide", {{"Read more in ", false}, {"the guide", true}}},
        {"Read the guide today.", "the guide", {{"Read ", false}, {"the guide", true}, {" today.", false}}},
        {"the guide", "the guide", {{"the guide", true}}},
        {"No link here.", "the guide", {{"No link here.", false}}},
        {"See %s.", "", {{"See %s.", false}}},
        {"", "the guide", {{"", false}}},
        // The placeholder wins over the link text.
        {"the guide, or %s", "the guide", {{"the guide, or ", false}, {"the guide", true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sentence);
        EXPECT_EQ(OpenPrintAppViewModel::SplitLinkText(row.sentence, row.link), row.parts);
    }
    // Escaping happens within both kinds of part, so "<go>" cannot become a tag, while the line
    // break turns into <br>. The link's target is the fixed word "usage", not the address itself.
    EXPECT_EQ(Views::ComposeLinkText({{"a <b> & \"c\"\n", false}, {"<go>", true}}),
              "a &lt;b&gt; &amp; &quot;c&quot;<br><a href=\"usage\">&lt;go&gt;</a>");
}

TEST(OpenPrintAppImageSourcesTest, MissingPicturesAreEmpty)
{
    // Pictures are assigned by position. A list of three leaves the fourth and fifth empty, and a
    // list of seven still fills the first five in order.
    const ImageSources three({"a", "b", "c"});
    EXPECT_EQ(three.Image3, "c");
    EXPECT_EQ(three.Image4, "");
    EXPECT_EQ(three.Image5, "");
    const ImageSources seven({"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(seven.Image1, "1");
    EXPECT_EQ(seven.Image5, "5");
    EXPECT_EQ(ImageSources({}).Image1, "");
}

TEST_F(CompanionViewModelsTest, TheLaunchPagesFlagsAreWrittenWithoutNoticeAndTheWindowFollowsTheNextButton)
{
    OpenPrintAppViewModel viewModel(&window, &scheduler);
    EXPECT_EQ(viewModel.UsageNavigateUri(), "PrinterApp/HowToUseLinkUrl");
    EXPECT_EQ(viewModel.StartingPLRText(), "pLRInstallPopUp/Waiting Quorvel Pellora");
    EXPECT_FALSE(viewModel.NextButtonIsVisible());
    // The spy is made after the constructor has run, so it counts just the notices of the calls
    // below.
    QSignalSpy notices(&viewModel, &Base::ViewModel::BaseViewModel::PropertyChanged);

    // The two calls of this test pass opposite values for each of the five flags, so a flag that
    // ignored its argument would show up in one of them.
    viewModel.ChangeComponentVisiblity(true, false, true, false, true);
    // The scheduler is stepped before looking, so that work handed to it has run by the time the
    // sizes are compared.
    scheduler.Advance(10ms);
    EXPECT_TRUE(viewModel.NextButtonIsVisible());
    EXPECT_TRUE(viewModel.IsDescriptionVisible());
    EXPECT_TRUE(viewModel.IsAppTiTleBarVisible());
    EXPECT_FALSE(viewModel.IsProgressRingVisible());
    EXPECT_EQ(window.Resizes, (std::vector<Base::ViewSize>{{500, 380}}));

    // 800 x 600 is above the small size in both directions, so the second call has something to
    // shrink.
    window.Bounds = {800, 600}; // the user made it larger
    viewModel.ChangeComponentVisiblity(false, true, false, true, false);
    scheduler.Advance(10ms);
    EXPECT_TRUE(viewModel.IsProgressRingVisible());
    EXPECT_TRUE(viewModel.IsProgressRingActive());
    EXPECT_TRUE(viewModel.IsStartingPLRTextVisible());
    EXPECT_FALSE(viewModel.IsDescriptionVisible());
    // Without the next button the larger window goes back to the small size.
    EXPECT_EQ(window.Resizes, (std::vector<Base::ViewSize>{{500, 380}, {500, 320}}));
    // Neither call raised PropertyChanged, although the flags changed twice; code that shows them
    // cannot rely on that signal to learn of a change.
    EXPECT_EQ(notices.count(), 0);

    std::vector<std::string> asked;
    // The view model does not open the page itself: it raises an event with the page's name, and
    // the listener has to do the navigation.
    viewModel.FrameNavigatePageChanged.Add([&](const std::string& page) { asked.push_back(page); });
    viewModel.NextButtonClickCommand()->Execute({});
    EXPECT_EQ(asked, (std::vector<std::string>{"PLRAdvertisementPage"}));
}

TEST_F(CompanionViewModelsTest, ThePromotionsTextsFollowTheVariant)
{
    PLRAdvertisementViewModel viewModel(Services());
    // These are the values before SetType has been called: the back button is shown and the
    // subscription is not.
    EXPECT_TRUE(viewModel.BackButtonIsVisible());
    EXPECT_FALSE(viewModel.IsSubjectVisible());
    EXPECT_EQ(viewModel.AdPageIllustPromptSource(), "ms-appx:///Assets/Common/illust_promote_2.svg");
    // True gives the name with the maker in front, false the short one. The title uses the long
    // form, the main text and the print and scan text the short one.
    EXPECT_EQ(viewModel.GetPLRAppName(true), "Quorvel Pellora");
    EXPECT_EQ(viewModel.GetPLRAppName(false), "Pellora");
    EXPECT_EQ(viewModel.AdPageTitleText(), "pLRInstallPopUp/Title Quorvel Pellora");
    EXPECT_EQ(viewModel.AdPageMainText(), "pLRInstallPopUp/Message Pellora");
    EXPECT_EQ(viewModel.EnhancedPrintScanText(), "pLRInstallPopUp/EnhancePrintScanDescription Pellora");
    EXPECT_EQ(viewModel.EasyInkTonerMonitoringText(), "one\ntwo\nthree");
    EXPECT_EQ(viewModel.CancelButtonText(), "Settings/Cancel");
    EXPECT_EQ(viewModel.PrinterManagementIconSource(),
              "ms-appx:///Assets/Common/icon_promote_management.svg");

    struct Row
    {
        bool us;
        const char* warrantyTitle;
        const char* warrantyText;
        const char* offersTitle;
        const char* offersText;
    };
    const Row rows[] = {
        {false, "pLRInstallPopUp/ManageYourPlanTitle", "pLRInstallPopUp/ManageYourPlanDescription",
         "pLRInstallPopUp/UnlockBenefitsTitle", "pLRInstallPopUp/UnlockBenefitsDescription"},
        {true, "pLRInstallPopUp/ExtendedWarrantyTitle", "pLRInstallPopUp/ExtendedWarrantyDescription",
         "pLRInstallPopUp/ExclusiveOffersTitle", "pLRInstallPopUp/ExclusiveOffersDescription"},
    };
    // One view model serves both rows, so the texts must follow the flag when it changes and not
    // be fixed at construction.
    for (const Row& row : rows) {
        viewModel.SetIsUS(row.us);
        EXPECT_EQ(viewModel.ExtendedWarrantyTitle(), row.warrantyTitle);
        EXPECT_EQ(viewModel.ExtendedWarrantyText(), row.warrantyText);
        EXPECT_EQ(viewModel.ExclusiveOffersTitle(), row.offersTitle);
        EXPECT_EQ(viewModel.ExclusiveOffersText(), row.offersText);
        // Sections without a United States text show the same in both.
        EXPECT_EQ(viewModel.EnhancedPrintScanTitle(), "pLRInstallPopUp/EnhancedPrintScanTitle");
    }
    // The picture depends on the subscription flag: illust_promote_2 without it, illust_promote_1
    // with it.
    viewModel.SetIsSubjectVisible(true);
    EXPECT_EQ(viewModel.AdPageIllustPromptSource(), "ms-appx:///Assets/Common/illust_promote_1.svg");
}

// A queue whose model cannot be named gets the variant without subscription
// benefits without any query. The page's own window takes the promotion's
// size; shown in a dialog (back button hidden) it leaves the window as it is.
TEST_F(CompanionViewModelsTest, AQueueWithoutAModelGetsThePlainVariantAndThePromotionsSize)
{
    PLRAdvertisementViewModel viewModel(Services());
    // Both flags are set first, so that finding them false afterwards proves that SetType cleared
    // them and not that they were never set.
    viewModel.SetIsSubjectVisible(true);
    viewModel.SetIsUS(true);
    // The order matters for the size check after the loop: the first round resizes the window, and
    // the second, with the back button hidden, must add nothing to the list.
    for (const bool hide : {false, true}) {
        auto type = viewModel.SetType("No Such Queue", hide);
        scheduler.Advance(10ms);
        ASSERT_TRUE(type.IsCompleted());
        EXPECT_FALSE(viewModel.IsSubjectVisible());
        EXPECT_FALSE(viewModel.IsUS());
        EXPECT_FALSE(viewModel.IsBusy());
        EXPECT_EQ(viewModel.BackButtonIsVisible(), !hide);
        // Nothing waits in the scheduler's pool, so the call did not finish early with a request
        // still to come.
        EXPECT_EQ(scheduler.PendingPool(), 0U) << "no query";
    }
    // One entry after two rounds: 560 x 800 comes from the round that shows the back button.
    EXPECT_EQ(window.Resizes, (std::vector<Base::ViewSize>{{560, 800}}));
}

TEST_F(CompanionViewModelsTest, InstallStartsTheInstallerThroughTheLauncherAndClosesWhateverTheLaunchGives)
{
    // Stands for a launch that fails with an exception; the install command has to catch it and
    // still close the dialog.
    struct Throwing final : App::IFullTrustProcessLauncher
    {
        App::FullTrustLaunchResult LaunchWithArguments(std::string_view) override
        {
            throw std::runtime_error("no launch");
        }
    } throwing;
    // The casts give both elements the same pointer type, without which the braced list has no
    // common type to loop over.
    for (App::IFullTrustProcessLauncher* used : {static_cast<App::IFullTrustProcessLauncher*>(&launcher),
                                                 static_cast<App::IFullTrustProcessLauncher*>(&throwing)}) {
        SettingsWindowServices services = Services();
        services.Launcher = used;
        PLRAdvertisementViewModel viewModel(services);
        int closes = 0;
        int backs = 0;
        viewModel.CloseDialogRequested.Add([&] { ++closes; });
        viewModel.BackPageRequested.Add([&] { ++backs; });
        viewModel.InstallCommand()->Execute({});
        scheduler.RunAll();
        // The count is 1 in both rounds, so closing depends neither on the launcher's result nor
        // on its exception.
        EXPECT_EQ(closes, 1);
        viewModel.CancelCommand()->Execute({});
        viewModel.BackCommand()->Execute({});
        // Cancel closes a second time, while back leaves this count alone and raises its own
        // event.
        EXPECT_EQ(closes, 2);
        EXPECT_EQ(backs, 1);
    }
    // One command line for two rounds: the second round used the throwing launcher, which records
    // nothing.
    EXPECT_EQ(launcher.CommandLines, (std::vector<std::string>{Models::PLRInvoker::InstallerCommand()}));
}

// The support server offers the subscription only under the model's " series"
// name: the second query finds it, and the variant shows the benefits.
class PLRAdvertisementSubscriptionTest : public Testing::CloudSettingsTest
{
  protected:
    void SetUp() override
    {
        CloudSettingsTest::SetUp();
        // The settings are written with the loopback server's base address, which sends the
        // service's queries to the handler below.
        WriteGoodSettings(server.Base());
        const auto dir = Testing::FixturesDir() / "tickets";
        // The capabilities and the information record are stored under the same queue name, which
        // the test then passes to SetType. With another name in one of the three places the model
        // would not be found.
        Platform::Printing::CapabilitiesStore::Save(
            "Series Queue", Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml"),
            Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml"), "ipp://192.0.2.30:631/ipp/print");
        Tasks::Shared::Informations record;
        // The record holds the bare model; the queries carry it with the maker in front, as
        // "Quorvel PX-9000".
        record.ModelName = "PX-9000";
        Tasks::Shared::MappedFileUtil::WriteInformationString("Series Queue",
                                                              Tasks::Shared::SerializeYaml(record));
    }
    void TearDown() override
    {
        Models::ModelNameUtil::GetInstance().Reset();
        Models::PrinterInfo::GetInstance().Reset();
        CloudSettingsTest::TearDown();
    }

    std::string Entry() const
    {
        // The entry is put together at run time because the icon addresses contain the server's
        // own address.
        return R"({"id": "NuvapassService", "parameters": {"default_language": "en",
            "benefit_page": "https://nuvapass.test/benefit", "enroll_page": "https://nuvapass.test/enroll",
            "redirect_page": "https://nuvapass.test/redirect",
            "icons": {"pellora": ")" +
               server.Url("/icons/pellora.png") + R"("}, "icons_enroll": {"pellora": ")" +
               server.Url("/icons/enroll.png") + R"("},
            "captions": {"en": "Print more"}, "captions_enroll": {"en": "Join"},
            "service_descriptions": {"en": "Ink by mail"}, "service_descriptions_enroll": {"en": "Enrol now"}}})";
    }

    Testing::FakeWindowService window;
    // The list and its mutex are declared before the server. Members are destroyed in reverse
    // order, so the server goes first and its handler cannot touch a list that is already gone.
    std::vector<std::string> queried;
    std::mutex queriedMutex;
    Testing::LoopbackHttpServer server{[this](const Testing::SeenRequest& request) {
        // Icon requests return before the recording below, so they do not appear among the queries
        // that the test compares.
        if (request.Target.rfind("/icons/", 0) == 0) {
            return Testing::Reply{200, {{"Content-Type", "image/png"}}, "\x89PNG-icon"};
        }
        // The target is still percent-encoded here, so the blanks of the name are looked for as
        // %20.
        const bool series = request.Target.find("Quorvel%20PX-9000%20series") != std::string::npos;
        {
            // The handler may run on a thread other than the test's, so both sides take the lock
            // around the list.
            std::lock_guard lock(queriedMutex);
            queried.push_back(series ? "series" : "plain");
        }
        // Both replies are valid and list ScanToCloud; just the one for the series name adds the
        // subscription. The second query therefore follows from a missing service, not from a
        // failed request.
        const std::string services =
            series ? R"([{"id": "ScanToCloud"}, )" + Entry() + "]" : R"([{"id": "ScanToCloud"}])";
        return Testing::Reply{200,
                              {{"Content-Type", "application/json"}},
                              R"({"model": "PX-9000", "capabilities": {"service_capabilities": )" + services +
                                  "}}"};
    }};
};

TEST_F(PLRAdvertisementSubscriptionTest, AModelOfferedOnlyUnderItsSeriesNameGetsTheSubscriptionVariant)
{
    PLRAdvertisementViewModel viewModel({&scheduler, &window, nullptr, nullptr, nullptr, nullptr});
    auto type = viewModel.SetType("Series Queue", false);
    // Checked before the scheduler is stepped: SetType must raise the flag before it returns its
    // unfinished task.
    EXPECT_TRUE(viewModel.IsBusy()) << "the page blocks input while the server is asked";
    // At most ten steps of 10 ms, 100 ms of the scheduler's time; the assertion after the loop
    // reports a task that has not finished by then.
    for (int i = 0; i < 10 && !type.IsCompleted(); ++i) {
        scheduler.Advance(10ms);
    }
    ASSERT_TRUE(type.IsCompleted());
    {
        std::lock_guard lock(queriedMutex);
        // The order is part of the rule: the plain name is asked first, and the series name
        // follows when that reply lacks the subscription.
        EXPECT_EQ(queried, (std::vector<std::string>{"plain", "series"}));
    }
    const auto& localization = Tasks::Shared::Localization::GetInstance();
    const NuvapassJudgeService judge(Config::Prod, "Quorvel PX-9000 series", localization.GetCountryRegion(),
                                     localization.GetLanguage(), scheduler);
    // The region comes from the machine that runs the test, so the expected variant is worked out
    // with the same judge class instead of being fixed. Outside the United States and the European
    // area the benefits stay hidden even though the server offers them.
    const bool offeredHere = judge.IsUnitedStates() || judge.IsEuropeanArea();
    EXPECT_EQ(viewModel.IsSubjectVisible(), offeredHere) << localization.GetCountryRegion();
    EXPECT_EQ(viewModel.IsUS(), judge.IsUnitedStates());
    EXPECT_FALSE(viewModel.IsBusy());
    EXPECT_EQ(window.Resizes, (std::vector<Base::ViewSize>{{560, 800}}));
}

} // namespace
} // namespace Lumetra::ViewModels

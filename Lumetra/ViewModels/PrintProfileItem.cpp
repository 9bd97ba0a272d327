/*
 * Builds one entry of the profile list and turns its three buttons into work done elsewhere. The
 * constructor loads the button texts and composes the help once, from a table that maps preset
 * identifiers to help keys. A toggle click raises ItemSelectedChangedNotice, and the page view
 * model connected to it does the ticking. Edit and Delete first ask through the process-wide
 * dialog service, then create a page view model and pass it the entry's identifier. After the
 * dialog both work from copies, so the entry need not outlive the wait.
 */
#include "Lumetra/ViewModels/PrintProfileItem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <exception>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Services.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Base/UserDefinedWarningKind.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

namespace Lumetra::ViewModels {

namespace {

// The search resumes where the match was cut out, so text that slides into the gap is examined
// too: "Edit......" loses both groups of dots. The part must not be empty, because an empty match
// erases nothing and the loop would not end.
void RemoveAll(std::string& text, std::string_view part)
{
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

std::string HelpText(const char* key)
{
    return Base::LoadString("Help", key);
}

// A help text that is a single blank stands for one this language lacks.
bool IsMissing(const std::string& text)
{
    return text == " ";
}

} // namespace

const std::map<std::int32_t, std::vector<const char*>>& PrintProfileItem::OptionHelpTextList()
{
    // Built on the first call and shared from then on. C++ makes the initialisation of a local
    // static thread-safe, which matters because entries may be constructed on a pool thread.
    static const std::map<std::int32_t, std::vector<const char*>> table = [] {
        struct Row
        {
            std::vector<std::int32_t> Ids;
            std::vector<const char*> Keys;
        };
        // Identifiers in one row share its keys: 101, 201 and 301 all lead to
        // PrintProfileItemGeneral. ComposeHelpMessage prints the keys in the order given here,
        // except for the duplex and booklet rows, which it handles by name.
        const Row rows[] = {
            {{101, 201, 301}, {"PrintProfileItemGeneral"}},
            {{102, 202, 204}, {"PrintProfileItemGeneralQuiet"}},
            {{103, 206, 305}, {"PrintProfileItemPaperSave"}},
            {{104, 205}, {"PrintProfileItemTonerSave"}},
            {{105, 207, 306}, {"PrintProfileItemDuplexAuto", "PrintProfileItemDuplexManual"}},
            {{106, 208},
             {"PrintProfileItemBooklet", "PrintProfileItemBookletAuto", "PrintProfileItemBookletManual"}},
            {{107, 211}, {"PrintProfileItemHagaki"}},
            {{203}, {"PrintProfileItemMonoGeneral"}},
            {{209}, {"PrintProfileItemGlossy"}},
            {{210}, {"PrintProfileItemLabel"}},
            {{302}, {"PrintProfileItemA3Ledger"}},
            {{303}, {"PrintProfileItemFine"}},
            {{304}, {"PrintProfileItemEcoInk"}},
            {{307}, {"PrintProfileItemGraphMap"}},
            {{308, 309}, {"PrintProfileItemPhoto"}},
            {{310}, {"PrintProfileItemInkjetHagakiAdress"}},
            {{311}, {"PrintProfileItemInkjetHagakMessage"}},
            {{312}, {"PrintProfileItemInkjetPhotoHagakiAdress"}},
            {{313}, {"PrintProfileItemInkjetPhotoHagakiMessage"}},
            {{314}, {"PrintProfileItemHagakiAdress"}},
            {{315}, {"PrintProfileItemHagakiMessage"}},
            {{316}, {"PrintProfileItemGrayscale"}},
        };
        std::map<std::int32_t, std::vector<const char*>> built;
        for (const auto& row : rows) {
            for (const auto id : row.Ids) {
                // An identifier that is already present keeps its first keys, so a repeated one
                // would not override the earlier row.
                built.emplace(id, row.Keys);
            }
        }
        return built;
    }();
    return table;
}

PrintProfileItem::PrintProfileItem(std::int32_t id, std::string image, std::string name, bool isChecked,
                                   bool isManual, bool dropDownVisible, Models::PrintProfileYamlItem info,
                                   std::optional<std::vector<double>> widths, bool isProfile)
    : PrintProfileEntry(id, std::move(image), std::move(name), isChecked, isManual, dropDownVisible,
                        std::move(info), std::move(widths), isProfile)
{
    m_editText = Base::LoadString("PrintProfile", "Edit");
    RemoveAll(m_editText, "...");
    m_deleteText = Base::LoadString("PrintProfile", "Delete");
    // Needs the base entry's identifier and name, which are set by now. The help is not composed
    // again, so its bold heading stays the name given at construction.
    m_helpMessage = ComposeHelpMessage();
    // The list model may build its entries on a pool thread; the views bind
    // to them on the window's.
    if (auto* application = QCoreApplication::instance(); application != nullptr && thread() != application->thread()) {
        // Qt requires this call to come from the thread the object lives on, which during
        // construction is the current one.
        moveToThread(application->thread());
    }
    // The list model's changes reach the view under the property's name.
    Changed.Add([this](const std::string& property) { OnPropertyChanged(property.c_str()); });
}

PrintProfileItem::~PrintProfileItem() = default;

std::string PrintProfileItem::GetProfileHelpBaseMessage()
{
    // ComposeHelpMessage relies on exactly these two line ends: it cuts them off when nothing
    // follows.
    return HelpText("PrintProfile") + "\n\n";
}

std::string PrintProfileItem::ComposeHelpMessage() const
{
    const std::string base = GetProfileHelpBaseMessage();
    const auto row = OptionHelpTextList().find(ID);
    if (row == OptionHelpTextList().end()) {
        // An identifier outside the table, such as that of a user profile, gets the general text
        // alone, without the two trailing line ends.
        return base.substr(0, base.size() - 2);
    }
    std::string body = "<b>" + DisplayName() + "</b>\n";
    const auto& keys = row->second;
    const auto holds = [&](std::string_view key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (holds("PrintProfileItemDuplexAuto")) {
        body += HelpText("PrintProfileItemDuplexAuto") + "\n";
        // The manual duplex line is left out where the language has no text for it; the automatic
        // line is printed either way.
        const std::string manual = HelpText("PrintProfileItemDuplexManual");
        if (!IsMissing(manual)) {
            body += manual + "\n";
        }
    } else if (holds("PrintProfileItemBooklet")) {
        // The automatic text decides for both extra lines: if it is missing, the manual one is
        // dropped with it and only the general booklet text remains.
        const std::string automatic = HelpText("PrintProfileItemBookletAuto");
        body += HelpText("PrintProfileItemBooklet") + "\n";
        if (!IsMissing(automatic)) {
            body += automatic + "\n" + HelpText("PrintProfileItemBookletManual") + "\n";
        }
    } else {
        for (const char* key : keys) {
            body += HelpText(key) + "\n";
        }
    }
    // Removes the last line end. The body is never empty here, since it starts with the heading
    // and its line end.
    body.pop_back();
    return base + body;
}

QString PrintProfileItem::ImageSourceUrl() const
{
    // An entry without a picture yields an empty string instead of a URL built from an empty path.
    return QString::fromStdString(ImageSource().empty() ? std::string() : App::AssetUrl(ImageSource()));
}

double PrintProfileItem::ToggleButtonWidth() const
{
    // The first width is the button's and the second its text's. Either may be absent, and the
    // base sizes then apply: 257 here and 257 - 65 = 192 for the text.
    const auto& widths = Widths();
    return widths && !widths->empty() ? (*widths)[0] : BaseToggleButtonWidth;
}

double PrintProfileItem::ToggleButtonTextWidth() const
{
    const auto& widths = Widths();
    return widths && widths->size() > 1 ? (*widths)[1] : BaseToggleButtonWidth - 65;
}

QString PrintProfileItem::HelpTitle() const
{
    return QString::fromStdString(Base::LoadString("Title", "PrintProfilesPage"));
}

void PrintProfileItem::ChangeToggleButtonWidth()
{
    double width = BaseWindowWidth;
    if (auto* window = SettingsWindowServices::Process().Window) {
        width = window->VisibleBounds().Width;
    }
    ChangeToggleButtonWidthFor(width);
}

void PrintProfileItem::ChangeToggleButtonWidthFor(double windowWidth)
{
    // The button grows in proportion to the window while the gap to its text stays 65: a window of
    // 1504 gives 1504 / 752 * 257 = 514 and a text width of 449.
    const double button = windowWidth / BaseWindowWidth * BaseToggleButtonWidth;
    ChangeWidths(std::vector<double>{button, button - 65});
}

Base::DelegateCommandBase* PrintProfileItem::ToggleButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_toggleCommand, this, [this] { ItemSelected(); }, "PrintProfileItem");
}

Base::DelegateCommandBase* PrintProfileItem::EditButtonClickCommand()
{
    // The command's callback cannot await, so the task is handed to Base::Forget under a name of
    // its own.
    return Base::DelegateCommand::Kept(m_editCommand, this,
        [this] { Base::Forget(EditButtonClicked(), "PrintProfileItem.EditButtonClicked"); },
        "PrintProfileItem");
}

Base::DelegateCommandBase* PrintProfileItem::DeleteButtonClickCommand()
{
    return Base::DelegateCommand::Kept(m_deleteCommand, this,
        [this] { Base::Forget(DeleteButtonClicked(), "PrintProfileItem.DeleteButtonClicked"); },
        "PrintProfileItem");
}

void PrintProfileItem::ItemSelected()
{
    Base::LogUi("PrintProfileItem.ItemSelected", "start");
    // The entry does not tick itself; the page view model that added a handler asks the list model
    // to do so.
    ItemSelectedChangedNotice.Raise(this);
    Base::LogUi("PrintProfileItem.ItemSelected", "end");
}

Base::Task<> PrintProfileItem::EditButtonClicked()
{
    static constexpr const char* point = "PrintProfileItem.EditButtonClicked";
    Base::LogUi(point, "start");
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    auto result = Base::ContentDialogResult::None;
    if (dialogs != nullptr) {
        // The entry may go while the dialog is open; its identifier stays.
        const std::int32_t id = ID;
        result = co_await dialogs->ShowPrintProfileDialogAsync(Base::PrintProfileRoute::Edit, id);
        if (result == Base::ContentDialogResult::Primary) {
            auto page = Models::ServiceLocator::Instance().CreateService<PrintProfilesSettingPageViewModel>();
            if (page) {
                // Title and icon are static state of the page view model's class, so this newly
                // created page reads what the dialog left there.
                page->EditPrintProfileYaml(id, PrintProfilesSettingPageViewModel::TrimmedTitle(),
                                           PrintProfilesSettingPageViewModel::ProfileIconPath());
            }
        }
    }
    Base::LogUi(point, "end");
}

Base::Task<> PrintProfileItem::DeleteButtonClicked()
{
    static constexpr const char* point = "PrintProfileItem.DeleteButtonClicked";
    Base::LogUi(point, "start");
    // Not awaited: this method's task does not depend on the user's answer.
    Base::Forget(ShowDeleteWarningDialog(ID, DisplayName()), point);
    Base::LogUi(point, "end");
    co_return;
}

// Both parameters are taken by value so that they live in the coroutine's frame; no member is read
// after the dialog opens.
Base::Task<> PrintProfileItem::ShowDeleteWarningDialog(std::int32_t id, std::string displayName)
{
    auto* dialogs = SettingsWindowServices::Process().Dialogs;
    if (dialogs == nullptr) {
        co_return;
    }
    const auto result = co_await dialogs->ShowUserDefinedWarningAsync(UserDefinedProfileDelete, displayName);
    if (result != Base::ContentDialogResult::Primary) {
        co_return;
    }
    auto page = Models::ServiceLocator::Instance().CreateService<PrintProfilesSettingPageViewModel>();
    if (page) {
        page->DeletePrintProfileYaml(id);
    }
}

} // namespace Lumetra::ViewModels

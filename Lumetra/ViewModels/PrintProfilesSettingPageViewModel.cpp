/*
 * Runs the Print Profiles tab and the title dialog for adding and editing profiles. The page keeps
 * a copy of the list model's entries and connects to each PrintProfileItem's click notice. A click
 * goes to the list model for ticking, then the profile's options go into the print ticket and a
 * merge follows. FollowList brings the copy up to date when the list changes. The dialog's texts,
 * icon, route and error sit in one static state shared by all instances, so OpenTitleDialog has to
 * fill it before they are read.
 */
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <exception>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/PrintProfileItem.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::ViewModels {

namespace {

// What the title dialog has entered so far. It is kept outside the view model because the page
// that stores the result can be a different instance from the one that opened the dialog.
struct TitleState
{
    Base::Model::ErrorType ErrorTextType = Base::Model::ErrorType::NotError;
    // The last text that passed the check, while TmpProfileTitleText is the last text typed. If
    // "Draft" is typed and then cleared, this stays "Draft" and the other becomes empty.
    std::string ProfileTitleText;
    std::string TmpProfileTitleText;
    bool IsErrorTextVisible = false;
    std::string OutOfRangeMessege;
    std::string ProfileIconPath;
    std::string CurrentRoute;
};

TitleState& Title()
{
    // Constructed on first use and never replaced, so the references returned by the static
    // getters stay valid, though their contents change with later input.
    static TitleState state;
    return state;
}

std::string ErrorValueMessage(Base::Model::ErrorType type)
{
    switch (type) {
    case Base::Model::ErrorType::OutOfRange:
        return Base::LoadString("TextBoxError", "OutOfRange");
    case Base::Model::ErrorType::EmptyInput:
        return Base::LoadString("TextBoxError", "EmptyInput");
    case Base::Model::ErrorType::AlreadyExist:
        return Base::LoadString("TextBoxError", "AlreadyExist");
    default:
        return {};
    }
}

// Strips ASCII blanks at both ends. The bytes of a multi-byte UTF-8 character are all above that
// range, so no character is cut in half.
std::string Trim(const std::string& text)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    // base() turns the reverse position into the one just after the last non-blank. For a text of
    // blanks only, first is the end and last the beginning, so the test below yields an empty
    // string.
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Characters, not bytes: the title may be in any script.
std::size_t CharacterCount(const std::string& text)
{
    // QString counts UTF-16 units: an accented letter stored as two UTF-8 bytes counts as one,
    // while a character beyond the basic plane, such as most emoji, counts as two.
    return static_cast<std::size_t>(QString::fromStdString(text).size());
}

// The list model's own scheduler comes first, then the settings window's, then the registered
// service. The caller still tests the result for null.
Base::IScheduler* MergeScheduler(Models::PrintProfiles* model)
{
    if (model != nullptr && model->MergeScheduler != nullptr) {
        return model->MergeScheduler;
    }
    if (auto* scheduler = SettingsWindowServices::Process().Scheduler) {
        return scheduler;
    }
    return Models::ServiceLocator::Instance().GetService<Base::IScheduler>();
}

} // namespace

// Returns the second comma-separated field, or the whole value when there is no comma. For
// "Size,A4,x" the commas are at 4 and 7, so two characters from position 5 are taken: "A4".
std::string ProfileValueText(const std::string& value)
{
    const auto comma = value.find(',');
    if (comma == std::string::npos) {
        return value;
    }
    const auto second = value.find(',', comma + 1);
    return value.substr(comma + 1, second == std::string::npos ? std::string::npos : second - comma - 1);
}

PrintProfilesSettingPageViewModel::PrintProfilesSettingPageViewModel(const OptionViewModels& viewModels)
{
    for (auto* viewModel : viewModels) {
        if (viewModel != nullptr) {
            ControlInterfaces.push_back(viewModel);
        }
    }
    Model = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
    if (Model != nullptr) {
        // A copy of the list, not a view of it: later changes in the model show up here only
        // through FollowList or SetPrintProfiles.
        m_printProfiles = Model->PrintProfilesList.Items();
        for (const auto& entry : m_printProfiles) {
            ConnectEntry(entry);
        }
        m_isChecked = Model->AlwaysShowPrintProfileTabFirst.value_or(false);
        // The shown list follows the list model, whichever page view model
        // added or removed an entry; new entries are connected too.
        Model->PrintProfilesList.CollectionChanged.Add(
            [this, alive = LivenessToken()](const Base::CollectionChange&) {
                // The destructor leaves this handler on the list model, so the token must be
                // tested before any member is touched.
                if (!alive.expired()) {
                    FollowList();
                }
            });
    }
    m_explainText = QString::fromStdString(Base::LoadString("PrintProfile", "Description"));
    m_checkBoxContent = QString::fromStdString(Base::LoadString("PrintProfile", "ShowTabFirst"));
    Models::Messenger::GetInstance().Register<Models::PrintProfileFeatureOptionUpdate>(
        this, std::function<void(const Models::PrintProfileFeatureOptionUpdate&)>(
                  [this](const Models::PrintProfileFeatureOptionUpdate& message) {
                      ItemChangedMessageHandler(message);
                  }));
}

PrintProfilesSettingPageViewModel::PrintProfilesSettingPageViewModel(const OptionViewModels& viewModels,
                                                                     bool isImport)
{
    // A page made this way never connects to click notices, even when FollowList runs, and does
    // not subscribe to the list model's changes. Without isImport it does not fetch the list model
    // either, which is why other methods test Model for null.
    m_connectsEntries = false;
    if (!isImport) {
        return;
    }
    for (auto* viewModel : viewModels) {
        if (viewModel != nullptr) {
            ControlInterfaces.push_back(viewModel);
        }
    }
    Model = Models::ServiceLocator::Instance().GetService<Models::PrintProfiles>();
}

PrintProfilesSettingPageViewModel::~PrintProfilesSettingPageViewModel()
{
    // The click handlers capture this without a liveness token, so they have to be removed before
    // the page goes.
    DisconnectEntries();
}

void PrintProfilesSettingPageViewModel::ConnectEntry(const Models::PrintProfiles::Entry& entry)
{
    // The list model holds entries by their base type; one that is not a PrintProfileItem has no
    // notice to connect to and is passed over.
    auto* item = dynamic_cast<PrintProfileItem*>(entry.get());
    if (item == nullptr) {
        return;
    }
    const auto token = item->ItemSelectedChangedNotice.Add([this](PrintProfileItem* sender) {
        Base::Forget(PrintProfileItemsCheckedChange(sender), "PrintProfilesSettingPageViewModel.CheckedChange");
    });
    // The connection holds the entry weakly, so it does not keep a deleted profile alive, and the
    // token is what removes the handler later.
    m_connections.emplace_back(entry, token);
}

void PrintProfilesSettingPageViewModel::DisconnectEntries()
{
    for (auto& [weak, token] : m_connections) {
        // An entry that no longer exists took its notice and handler with it, so only living ones
        // need the removal.
        if (auto entry = weak.lock()) {
            if (auto* item = dynamic_cast<PrintProfileItem*>(entry.get())) {
                item->ItemSelectedChangedNotice.Remove(token);
            }
        }
    }
    m_connections.clear();
}

void PrintProfilesSettingPageViewModel::SetPrintProfiles(std::vector<Models::PrintProfiles::Entry> list)
{
    m_printProfiles = std::move(list);
    Q_EMIT PrintProfilesChanged();
}

void PrintProfilesSettingPageViewModel::FollowList()
{
    // The flag turns away a nested call while entries are being connected, which would otherwise
    // walk the list and the connections at the same time.
    if (Model == nullptr || m_following) {
        return;
    }
    m_following = true;
    for (const auto& entry : Model->PrintProfilesList) {
        // Entries already connected must be skipped, or one click would run the handler twice. A
        // connection whose entry is gone locks to null and so matches no living entry.
        const bool connected = std::any_of(m_connections.begin(), m_connections.end(),
                                           [&](const auto& connection) { return connection.first.lock() == entry; });
        if (!connected && m_connectsEntries) {
            ConnectEntry(entry);
        }
    }
    // Cleared before the signal goes out, so a list change caused by a receiver is followed
    // instead of ignored.
    m_following = false;
    SetPrintProfiles(Model->PrintProfilesList.Items());
}

QList<QObject*> PrintProfilesSettingPageViewModel::PrintProfileObjects() const
{
    QList<QObject*> objects;
    for (const auto& entry : m_printProfiles) {
        // The view gets plain pointers; the entries in m_printProfiles keep the objects alive.
        if (auto* item = dynamic_cast<PrintProfileItem*>(entry.get())) {
            objects.append(item);
        }
    }
    return objects;
}

QVariantList PrintProfilesSettingPageViewModel::PictureItems() const
{
    QVariantList items;
    if (Model == nullptr) {
        return items;
    }
    for (const auto& picture : Model->PrintProfilesPictureComboBoxItems) {
        QVariantMap item;
        item.insert("IconPath", QString::fromStdString(picture.IconPath));
        item.insert("IconUrl", QString::fromStdString(App::AssetUrl(picture.IconPath)));
        items.append(item);
    }
    return items;
}

void PrintProfilesSettingPageViewModel::SetSelectStandardTabToPrintProfileTabCheckBoxIsChecked(const bool& value)
{
    // Changes the shown tick only. StandardTabToPrintProfileCheckBoxChecked passes it on to the
    // list model and has to run afterwards.
    SetProperty(m_isChecked, value, "SelectStandardTabToPrintProfileTabCheckBoxIsChecked");
}

Base::DelegateCommandBase* PrintProfilesSettingPageViewModel::SelectStandardTabToPrintProfileTabCheckBoxCheckedCoomand()
{
    return Base::DelegateCommand::Kept(m_checkCommand, this,
        [this] { StandardTabToPrintProfileCheckBoxChecked(); },
        "PrintProfilesSettingPageViewModel");
}

QString PrintProfilesSettingPageViewModel::PrintProfilesPictureText() const
{
    return QString::fromStdString(Base::LoadString("AddAndEditPrintProfile", "Icon"));
}

QString PrintProfilesSettingPageViewModel::PrintProfilesMessage1() const
{
    // Any route other than "Edit" counts as adding and gets the third description.
    return QString::fromStdString(
        Base::LoadString("AddAndEditPrintProfile", CurrentRoute() == "Edit" ? "Description1" : "Description3"));
}

QString PrintProfilesSettingPageViewModel::PrintProfilesMessage2() const
{
    return QString::fromStdString(Base::LoadString("AddAndEditPrintProfile", "Description2"));
}

QString PrintProfilesSettingPageViewModel::PrintProfilesTitleText() const
{
    return QString::fromStdString(Base::LoadString("AddAndEditPrintProfile", "Title"));
}

QString PrintProfilesSettingPageViewModel::ShowTabFirstHelpMessage() const
{
    return QString::fromStdString(Base::LoadString("Help", "PrintProfileShowTabFirst"));
}

QString PrintProfilesSettingPageViewModel::HelpTitle() const
{
    return QString::fromStdString(Base::LoadString("Title", "PrintProfilesPage"));
}

QString PrintProfilesSettingPageViewModel::AddEditProfileHelpMessage() const
{
    return QString::fromStdString(GetAddEditProfileHelpMessage());
}

std::string PrintProfilesSettingPageViewModel::GetAddEditProfileHelpMessage()
{
    const auto help = [](const char* key) { return Base::LoadString("Help", key); };
    std::string text = help("AddProfile1") + "\n\n<b>" + help("AddProfile2") + "</b>\n " + help("AddProfile3") +
                       "\n\n " + help("Note") + help("DependOnModel") + "\n";
    // Settings that the help lists as bullets, each given as the string map and key of its name.
    const std::pair<const char*, const char*> notKept[] = {{"Settings", "PrintPreview"},
                                                           {"JobCopiesAllDocuments", "JobCopiesAllDocuments"},
                                                           {"PageOrientation", "PageOrientation"},
                                                           {"JobPasscode", "JobPasscode"}};
    bool first = true;
    for (const auto& [map, key] : notKept) {
        // The line end goes in front of every bullet but the first, so the text does not end in an
        // empty line.
        if (!first) {
            text += "\n";
        }
        first = false;
        text += "  <b>- " + Base::LoadString(map, key) + "</b>";
    }
    return text;
}

// --- title check ----------------------------------------------------------------

bool PrintProfilesSettingPageViewModel::IsInvalidInput(const std::string& text)
{
    // The check runs on the trimmed text: blanks alone count as empty, and blanks at the ends do
    // not use up the limit. A length of exactly MaxValue passes. The kind of error is also left in
    // the shared state, where PrintProfilesTitleTextChanging picks it up.
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed == " ") {
        Title().ErrorTextType = Base::Model::ErrorType::EmptyInput;
        return true;
    }
    if (CharacterCount(trimmed) > static_cast<std::size_t>(MaxValue)) {
        Title().ErrorTextType = Base::Model::ErrorType::OutOfRange;
        return true;
    }
    Title().ErrorTextType = Base::Model::ErrorType::NotError;
    return false;
}

void PrintProfilesSettingPageViewModel::PrintProfilesTitleTextChanging(const std::string& text)
{
    auto& state = Title();
    if (!IsInvalidInput(text)) {
        state.IsErrorTextVisible = false;
        // Stored untrimmed, so a blank typed between two words is not taken away while the user is
        // still typing; TrimmedTitle strips the ends when the title is saved.
        state.ProfileTitleText = text;
        state.TmpProfileTitleText = text;
        state.OutOfRangeMessege = ErrorValueMessage(Base::Model::ErrorType::NotError);
        return;
    }
    state.IsErrorTextVisible = true;
    // Only the typed text is updated. ProfileTitleText keeps the last accepted title.
    state.TmpProfileTitleText = text;
    std::string message = ErrorValueMessage(state.ErrorTextType);
    if (state.ErrorTextType == Base::Model::ErrorType::OutOfRange) {
        const std::string limit = std::to_string(MaxValue);
        // Puts the limit in place of each "%d" and continues the search behind the inserted
        // digits.
        for (auto at = message.find("%d"); at != std::string::npos; at = message.find("%d", at + limit.size())) {
            message.replace(at, 2, limit);
        }
    }
    state.OutOfRangeMessege = message;
}

void PrintProfilesSettingPageViewModel::OpenTitleDialog(const QString& route, int entryId)
{
    // The route is set first because the dialog's message text depends on it.
    SetCurrentRoute(route.toStdString());
    if (route == "Edit") {
        if (Model != nullptr) {
            for (const auto& entry : Model->PrintProfilesList) {
                if (entry->ID == entryId) {
                    SetTitleTexts(entry->DisplayName());
                    SetProfileIconPath(entry->ImageSource());
                    break;
                }
            }
        }
    } else {
        // Adding starts from an empty title and the default icon, so nothing from an earlier
        // dialog carries over.
        SetTitleTexts(std::string());
        SetProfileIconPath(DefaultProfileIcon);
    }
    // Brings the error kind, its visibility and its message into line with the texts just set. A
    // new profile's empty title is therefore reported as EmptyInput from the start.
    PrintProfilesTitleTextChanging(TmpProfileTitleText());
    Q_EMIT TitleStateChanged();
}

void PrintProfilesSettingPageViewModel::SetProfileIcon(const QString& iconPath)
{
    // The static setter notifies nobody, so the signal has to be raised here for the view to show
    // the new icon.
    SetProfileIconPath(iconPath.toStdString());
    Q_EMIT TitleStateChanged();
}

Base::Model::ErrorType PrintProfilesSettingPageViewModel::ErrorTextType()
{
    return Title().ErrorTextType;
}
const std::string& PrintProfilesSettingPageViewModel::ProfileTitleText()
{
    return Title().ProfileTitleText;
}
const std::string& PrintProfilesSettingPageViewModel::TmpProfileTitleText()
{
    return Title().TmpProfileTitleText;
}
bool PrintProfilesSettingPageViewModel::IsErrorTextVisible()
{
    return Title().IsErrorTextVisible;
}
const std::string& PrintProfilesSettingPageViewModel::OutOfRangeMessege()
{
    return Title().OutOfRangeMessege;
}
const std::string& PrintProfilesSettingPageViewModel::ProfileIconPath()
{
    return Title().ProfileIconPath;
}
const std::string& PrintProfilesSettingPageViewModel::CurrentRoute()
{
    return Title().CurrentRoute;
}
void PrintProfilesSettingPageViewModel::SetCurrentRoute(std::string route)
{
    Title().CurrentRoute = std::move(route);
}
void PrintProfilesSettingPageViewModel::SetProfileIconPath(std::string icon)
{
    Title().ProfileIconPath = std::move(icon);
}
void PrintProfilesSettingPageViewModel::SetTitleTexts(std::string title)
{
    // Copied here and moved in the next statement; in the opposite order this text would receive
    // the moved-from string. Neither assignment checks the title.
    Title().ProfileTitleText = title;
    Title().TmpProfileTitleText = std::move(title);
}
std::string PrintProfilesSettingPageViewModel::TrimmedTitle()
{
    return Trim(ProfileTitleText());
}

// --- the tab ----------------------------------------------------------------------

void PrintProfilesSettingPageViewModel::StandardTabToPrintProfileCheckBoxChecked()
{
    static constexpr const char* point = "PrintProfileItem.StandardTabToPrintProfileCheckBoxChecked";
    Base::LogUi(point, "start");
    if (Model != nullptr) {
        Model->ChangeAlwaysShowPrintProfileTabFirstCheck(m_isChecked);
    }
    Base::LogUi(point, "end");
}

void PrintProfilesSettingPageViewModel::NoticeCheckBoxkeyDown(Base::ViewModel::VirtualKey, const std::string&)
{
    // The tick must flip first, since the call below hands m_isChecked to the list model. Neither
    // the key nor the string is looked at, so every call toggles.
    SetSelectStandardTabToPrintProfileTabCheckBoxIsChecked(!m_isChecked);
    StandardTabToPrintProfileCheckBoxChecked();
}

void PrintProfilesSettingPageViewModel::ChangeWindowWidth()
{
    for (const auto& entry : m_printProfiles) {
        if (auto* item = dynamic_cast<PrintProfileItem*>(entry.get())) {
            item->ChangeToggleButtonWidth();
        }
    }
}

std::int32_t PrintProfilesSettingPageViewModel::GetUserProfileNum() const
{
    return Model != nullptr ? Model->GetUserProfileNum() : 0;
}

void PrintProfilesSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // Clicks stop reaching this page once it gives way to a detail page. The flag has to be
    // cleared as well, or the next list change would make FollowList connect the entries again.
    DisconnectEntries();
    m_connectsEntries = false;
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

// --- ticking, adding, editing, deleting ---------------------------------------------

Base::Task<> PrintProfilesSettingPageViewModel::MergeWithProfile()
{
    // Model must not be null; both callers test it beforehand. They also set SettingID first,
    // because it is the value written into the ticket here.
    auto& ticket = Models::PrintTicket::GetInstance();
    ticket.SetParameterInitializer("PagePrintProfileSelectID", Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA,
                                   Model->SettingID);
    ticket.IsProfileMerge = true;
    // Without a scheduler the parameter and the merge flag are still set, but no merge is started.
    if (auto* scheduler = MergeScheduler(Model)) {
        co_await ticket.MergePrintTicketAsync(*scheduler);
    }
}

Base::Task<> PrintProfilesSettingPageViewModel::PrintProfileItemsCheckedChange(PrintProfileItem* sender)
{
    if (Model == nullptr || sender == nullptr) {
        co_return;
    }
    // Copied before the first wait, after which the sender is not used again and may be gone.
    const std::int32_t id = sender->ID;
    auto list = co_await Model->ChangeCheckedItemAsync(id);
    SetPrintProfiles(std::move(list));
    // The manual entry only moves the tick: no options are applied, SettingID stays as it was and
    // nothing is merged.
    if (id == Model->GetManualItemID()) {
        co_return;
    }
    const auto ticked = std::find_if(m_printProfiles.begin(), m_printProfiles.end(),
                                     [](const auto& entry) { return entry->IsChecked(); });
    if (ticked != m_printProfiles.end()) {
        const auto& info = (*ticked)->PrintProfileInfo;
        // Skips the work when the ticked profile is already in force. With SettingID 201, ticking
        // a profile whose PresetID and identifier are 203 applies its options and sets 203;
        // clicking it again ends here.
        if (info.PresetID == Model->SettingID) {
            co_return;
        }
        SetPrintTicketOption(info.SettingInfos);
        // Has to precede MergeWithProfile, which writes SettingID into the ticket.
        Model->SettingID = id;
    }
    co_await MergeWithProfile();
}

Base::Task<> PrintProfilesSettingPageViewModel::AddPrintProfileYaml(std::string title, std::string icon)
{
    if (Model == nullptr) {
        co_return;
    }
    // Title and icon are by-value parameters, as a coroutine's references could dangle once it is
    // suspended.
    Model->AddPrintProfileYaml(title, icon, Model->GetPrintProfileYamlFilePath());
    // Read after the profile is added, so that the merge below uses the selection the list model
    // has by then.
    Model->SettingID = Model->GetSelectedItemID();
    // Called directly because a page built by the import constructor does not listen to the list.
    // Where the change handler has run already, the entries are found connected and nothing is
    // doubled.
    FollowList();
    co_await MergeWithProfile();
}

void PrintProfilesSettingPageViewModel::EditPrintProfileYaml(std::int32_t id, const std::string& title,
                                                             const std::string& icon)
{
    if (Model != nullptr) {
        // The list model does the editing, in the file it names itself; without a model the edit
        // is dropped silently.
        Model->EditPrintProfileYaml(id, title, icon, Model->GetPrintProfileYamlFilePath());
    }
}

void PrintProfilesSettingPageViewModel::DeletePrintProfileYaml(std::int32_t id)
{
    if (Model != nullptr) {
        Model->DeletePrintProfileYaml(id, Model->GetPrintProfileYamlFilePath());
        // As after adding, the page refreshes its own copy, which would otherwise still hold the
        // deleted entry if this page does not listen to the list.
        FollowList();
    }
}

} // namespace Lumetra::ViewModels

/*
 * Carries a stored job copy from the hand-over to the user's answer. InitWithXpsFile puts the
 * dialog in its busy state, takes the ticket's colour and starts the load; ReadAndParse does the
 * file work on the pool, and LoadPrintDataAsync fills the view models and starts the first render.
 * From then on the paging commands go through ShowPage and clicks in the list through
 * PageListViewSelectionChanged, which keep m_currentPage, the paging bar, the selected row and the
 * control's page in step. Page numbers count from 1, row indexes and PageID from 0. Print, Cancel
 * and a failed load end in Close.
 */
#include "Lumetra/Models/PrintPreviewPageModel.h"

#include <exception>
#include <limits>
#include <regex>
#include <stdexcept>

#include "Lumetra/App/JobActivatedMainPage.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/ViewModels/PreviewPaginationControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewPageViewModel.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketXmlUtil.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/LocalSettingsAccess.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::LocalSettingsAccess;
using ActionType = ViewModels::PreviewPaginationControlViewModel::ActionType;

constexpr int kEnterKey = 13;

// What the load reads and parses on the pool.
struct LoadedPreview
{
    // The three flags become true when the stored number is exactly 1; another number leaves them
    // false.
    bool IsDuplex = false;
    bool IsRotateBack = false;
    bool IsEvenPageRotate = false;
    // Zero means the file was parsed. With another value ReadAndParse stops early, so PageCount
    // stays 0 and FirstPage stays empty.
    std::uint32_t ParseResult = 0;
    Dorrow::Ref<Dorrow::IXpsPageParse> Parser;
    Dorrow::Ref<Dorrow::IXpsPageWrapper> FirstPage;
    std::uint32_t PageCount = 0;
};

// Reads and clears the hand-over (before the file is parsed, so that a later
// job UI never sees these values) and parses the stored file.
LoadedPreview ReadAndParse()
{
    using Tasks::Shared::DorrowActivation;
    LoadedPreview loaded;
    const std::string fileName =
        LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection).value_or("");
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, std::string());
    loaded.IsDuplex = LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::FixDuplexSelection) == 1;
    // Each flag is reset right after its own read; a reset moved above its read would lose the
    // value.
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::FixDuplexSelection, 0);
    loaded.IsRotateBack = LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::RotateBack) == 1;
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::RotateBack, 0);
    loaded.IsEvenPageRotate = LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack) == 1;
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack, 0);

    // The name comes from the settings store: only a bare file name is taken.
    const auto path = Platform::Storage::ConfinedPath(Platform::Storage::AppData::LocalFolder() / "Preview", fileName);
    // The parser travels out in LoadedPreview, because the later pages are read from this same
    // object.
    loaded.Parser = DorrowActivation::ActivateInstance<Dorrow::IXpsPageParse>("Dorrow.XpsPageParse");
    DorrowActivation::Check(loaded.Parser->ParseFile(path.c_str(), &loaded.ParseResult), "parsing " + path.string());
    // Check looks at the outcome of the call, while ParseResult is the parser's own answer, which
    // goes back to the caller to be logged.
    if (loaded.ParseResult != 0) {
        return loaded;
    }
    DorrowActivation::Check(loaded.Parser->GetPageCount(&loaded.PageCount), "counting the preview's pages");
    // The parser numbers its pages from 1. A document without pages leaves FirstPage empty, and
    // the load then closes the dialog.
    if (loaded.PageCount > 0) {
        DorrowActivation::Check(loaded.Parser->GetPage(1, loaded.FirstPage.Put()), "reading page 1");
    }
    return loaded;
}

// Puts the number in place of "%d" in the localized text, so "Page %d" and 3 give "Page 3". The
// names must differ from page to page, because CheckBoxClickHandler finds a row by its name.
QString PageName(std::uint32_t number)
{
    QString text = QString::fromStdString(Base::LoadString("Settings", "Page"));
    return text.replace("%d", QString::number(number));
}

} // namespace

// Both arguments are held by reference, so the view model and the scheduler must outlive the
// model.
PrintPreviewPageModel::PrintPreviewPageModel(ViewModels::PrintPreviewPageViewModel& viewModel,
                                             Base::IScheduler& scheduler)
    : m_viewModel(viewModel), m_scheduler(scheduler)
{
}

// The load, the render callbacks and the waiting selections hold their own share of this flag. It
// must fall before the completion is set, since a resumed waiter reads it first.
PrintPreviewPageModel::~PrintPreviewPageModel()
{
    *m_alive = false;
    // Waiters for the first render resume, find the model gone and end.
    if (!m_firstRender.IsSet()) {
        m_firstRender.SetResult();
    }
}

PrintPreviewControlModel& PrintPreviewPageModel::PreviewControlModel()
{
    return m_viewModel.ControlViewModel().Model();
}

ViewModels::PreviewPaginationControlViewModel& PrintPreviewPageModel::PreviewPaginationControlViewModel()
{
    return m_viewModel.PaginationViewModel();
}

// Each call resets the dialog and reads the ticket again, but a load is started once: the first
// load uses up the hand-over, so a second would have nothing to read.
void PrintPreviewPageModel::InitWithXpsFile(const Platform::Hosts::PrintWorkflowPdlDataAvailableEventArgs& args)
{
    m_viewModel.SetIsPreviewPanelVisible(true);
    m_viewModel.SetIsProgressRingActive(true);
    m_viewModel.SetIsProgressRingVisible(true);
    m_viewModel.SetIsPrintButtonEnabled(false);
    auto& pagination = PreviewPaginationControlViewModel();
    pagination.SetTotalPages(std::nullopt);
    pagination.SetCurrentPage(std::nullopt);
    SetActions();
    // The colour must be known before the load starts, because LoadPrintDataAsync uses
    // IsOutputColor to decide whether the page is changed before it is shown.
    InitWithPrintTicket(args.PrinterJob().GetJobPrintTicket());
    if (m_loadStarted) {
        return;
    }
    m_loadStarted = true;
    Base::Forget(LoadPrintDataAsync(), "PrintPreviewPage.LoadPrintDataAsync");
}

// The handlers hold a bare this without the alive flag, so the paging view model must not run them
// once the model is gone.
void PrintPreviewPageModel::SetActions()
{
    auto& pagination = PreviewPaginationControlViewModel();
    pagination.SetActionHandler(ActionType::FirstPage, [this] { FirstPageCommand(); });
    pagination.SetActionHandler(ActionType::PreviousPage, [this] { PreviousPageCommand(); });
    pagination.SetActionHandler(ActionType::NextPage, [this] { NextPageCommand(); });
    pagination.SetActionHandler(ActionType::LastPage, [this] { LastPageCommand(); });
    pagination.SetActionHandler(ActionType::LostFocus, [this] { LostFocusCommand(); });
    pagination.SetKeyDownActionHandler([this](int key) { PreviewPaginatorKeyDownCommand(key); });
}

// Walks the ticket's top-level features to the first PageOutputColor of the PskUri namespace and
// stops there. An empty ticket, a missing feature or option, or a ticket that fails to parse gives
// false.
void PrintPreviewPageModel::InitWithPrintTicket(const std::string& ticketXml)
{
    using namespace Platform::Printing;
    using PrintSchemaNamespaces::PskUri;
    using PrintSchemaNamespaces::PsfUri;
    bool color = false;
    try {
        if (!ticketXml.empty()) {
            const auto document = Platform::Xml::XmlDocument::Parse(ticketXml);
            // The query's own psf prefix is bound here, so it finds the elements whatever prefix
            // the ticket uses for that namespace.
            const std::string namespaces = "xmlns:psf='" + std::string(PsfUri) + "'";
            for (const auto& feature : document.SelectNodesNS("/psf:PrintTicket/psf:Feature", namespaces)) {
                // The attribute holds a qualified name whose prefix the ticket chooses. Once
                // resolved, "psk:PageOutputColor" and "ns1:PageOutputColor" both match if their
                // prefix stands for PskUri.
                const auto name = Detail::ResolveQNameText(feature, feature.GetAttribute("name"));
                if (!name || name->Namespace != PskUri || name->LocalName != "PageOutputColor") {
                    continue;
                }
                const auto option = feature.SelectSingleNodeNS("psf:Option", namespaces);
                if (!option.IsNull()) {
                    const auto optionName = Detail::ResolveQNameText(option, option.GetAttribute("name"));
                    // The option is compared by its local name: "psk:Color" gives true,
                    // "psk:Monochrome" gives false.
                    color = optionName && optionName->LocalName == "Color";
                }
                break;
            }
        }
    } catch (const std::exception& error) {
        Base::LogUi("PrintPreviewModel.InitWithPrintTicket", error.what());
    }
    PreviewControlModel().IsOutputColor = color;
}

Base::Task<> PrintPreviewPageModel::LoadPrintDataAsync()
{
    // The coroutine keeps its own share of the flag, because m_alive itself cannot be read once
    // the model has been destroyed during the wait.
    const std::shared_ptr<bool> alive = m_alive;
    LoadedPreview loaded;
    std::string failure;
    try {
        // The pool job captures nothing of the model, so it can run to its end after the dialog is
        // gone.
        auto load = Base::RunOnPoolAsync(m_scheduler, [] { return ReadAndParse(); });
        loaded = co_await std::move(load);
    } catch (const std::exception& error) {
        // Just the text is kept here, because Close uses the model and must wait for the flag
        // check below. An error with an empty text still ends in the check for a PageCount of 0.
        failure = error.what();
    }
    if (!*alive) {
        co_return;
    }
    if (!failure.empty()) {
        Base::LogUi("PrintPreviewPage.LoadPrintDataAsync", failure);
        Close();
        co_return;
    }
    if (loaded.ParseResult != 0) {
        Base::LogUi("PrintPreviewPage.LoadPrintDataAsync",
                    "xpsPageParse.ParseFile ret:" + std::to_string(loaded.ParseResult));
        Close();
        co_return;
    }
    if (loaded.PageCount == 0 || !loaded.FirstPage) {
        Base::LogUi("PrintPreviewPage.LoadPrintDataAsync", "the preview file has no page");
        Close();
        co_return;
    }

    Base::LogUi("PrintPreviewPage.LoadPrintDataAsync", "pages:" + std::to_string(loaded.PageCount));
    m_pageParser = std::move(loaded.Parser);
    m_isDuplex = loaded.IsDuplex;
    auto& control = PreviewControlModel();
    control.IsRotateBack = loaded.IsRotateBack;
    control.IsEvenPageRotate = loaded.IsEvenPageRotate;
    // Set before the list is filled: if selecting row 0 below leads to
    // PageListViewSelectionChanged, it finds page 1 current and starts no second render.
    m_currentPage = 1;
    control.PreviewResolution = 300;
    control.PreviewPage = std::move(loaded.FirstPage);
    // A colour job without rotation is shown unchanged; a job not in colour, or either rotation,
    // has its page modified first. The rotation values must be assigned above this line.
    control.ModifyPageBeforePreview = !control.IsOutputColor || control.IsRotateBack || control.IsEvenPageRotate;
    control.PageID = 0;
    // The first callback reports success, the second failure. Either may arrive after the model is
    // gone, so each checks the shared flag before it touches a member.
    control.StartPreviewRefresh(
        [this, alive](std::int32_t width, std::int32_t height) {
            if (!*alive) {
                return;
            }
            // The page gets the size before EndFirstRender, because that call lets waiting
            // selections start renders of their own.
            if (LoadCompleteAction) {
                LoadCompleteAction(width, height);
            }
            EndFirstRender();
        },
        [this, alive] {
            if (*alive) {
                // The dialog stays usable: the list answers, the next page shown
                // completes the load.
                m_viewModel.SetIsProgressRingActive(false);
                m_viewModel.SetIsProgressRingVisible(false);
                EndFirstRender();
            }
        });
    m_totalPages = loaded.PageCount;

    auto& pagination = PreviewPaginationControlViewModel();
    pagination.SetTotalPages(m_totalPages);
    pagination.SetCurrentPage(1);
    std::vector<std::unique_ptr<ViewModels::PageCheckBoxInfo>> rows;
    rows.reserve(*m_totalPages);
    for (std::uint32_t n = 1; n <= *m_totalPages; ++n) {
        // Rows start checked and carry the page number, so row 0 is page 1. OnPrintButtonCommand
        // writes this number for a row left unchecked.
        auto row = std::make_unique<ViewModels::PageCheckBoxInfo>(PageName(n), true, static_cast<int>(n));
        row->HideCheckBoxHandler = [this](ViewModels::PageCheckBoxInfo& box) { HideCheckBox(box); };
        row->ClickHandler = [this](ViewModels::PageCheckBoxInfo& box) { CheckBoxClickHandler(box); };
        row->CheckedHandler = [this] { CheckBoxCheckedHandler(); };
        // The square goes at once in duplex mode, as the first checked notice does.
        row->SetIsCheckBoxHidden(m_isDuplex);
        rows.push_back(std::move(row));
    }
    m_viewModel.AddCheckBoxItems(std::move(rows));
    m_viewModel.SetCheckBoxSelectedIndex(0);
    // CheckBoxCheckedHandler returns at once in duplex mode, so the button is enabled here;
    // otherwise that handler decides.
    if (m_isDuplex) {
        m_viewModel.SetIsPrintButtonEnabled(true);
    }
    // Paging opens last, when the parser, the totals and the rows its commands use are in place.
    pagination.SetIsPreviewPaginationEnabled(true);
    pagination.EvaluateButtonEnabledStates();
}

// Success and failure of the first render both come here, and the check keeps the completion from
// being set twice.
void PrintPreviewPageModel::EndFirstRender()
{
    if (!m_firstRender.IsSet()) {
        m_firstRender.SetResult();
    }
}

// Before the load has handed over its parser, the result is an empty reference.
Dorrow::Ref<Dorrow::IXpsPageWrapper> PrintPreviewPageModel::GetPage(std::uint32_t pageNumber) const
{
    Dorrow::Ref<Dorrow::IXpsPageWrapper> page;
    if (m_pageParser) {
        Tasks::Shared::DorrowActivation::Check(m_pageParser->GetPage(pageNumber, page.Put()),
                                               "reading page " + std::to_string(pageNumber));
    }
    return page;
}

Base::Task<> PrintPreviewPageModel::PageListViewSelectionChanged()
{
    // A list without a selection falls back to its first row, so n is at least 1.
    if (m_viewModel.CheckBoxSelectedIndex() == -1) {
        m_viewModel.SetCheckBoxSelectedIndex(0);
    }
    const auto n = static_cast<std::uint32_t>(m_viewModel.CheckBoxSelectedIndex() + 1);
    auto& pagination = PreviewPaginationControlViewModel();
    pagination.SetCurrentPageText(QString::number(n));
    // ShowPage sets m_currentPage before it moves the selection, so a notice caused by it ends
    // here without another render. The text is written before this check, so a typed but
    // uncommitted number is replaced even then.
    if (m_currentPage == n) {
        co_return;
    }
    m_currentPage = n;
    pagination.SetCurrentPage(n);
    auto& control = PreviewControlModel();
    control.PreviewPage = GetPage(n);
    // The first render is never cancelled before it has ended (shown or
    // failed): its completion callback sets up the page's geometry.
    const std::shared_ptr<bool> alive = m_alive;
    auto firstRender = m_firstRender.Get();
    co_await std::move(firstRender);
    // Several selections can wait together. After clicks on pages 2 and 3 during the first render,
    // the waiter with n = 2 finds m_currentPage at 3 and ends, so page 2 is not rendered.
    if (!*alive || m_currentPage != n) {
        co_return;
    }
    control.PageID = static_cast<std::int32_t>(n) - 1;
    control.StartPreviewRefresh({});
}

// Common path of the paging commands. Page 4 selects row 3; without a page, the content of page 1
// is fetched and the row index is -1. m_currentPage must be set before the selection moves, as
// PageListViewSelectionChanged compares against it.
void PrintPreviewPageModel::ShowPage(std::optional<std::uint32_t> page)
{
    m_currentPage = page;
    PreviewPaginationControlViewModel().SetCurrentPage(page);
    auto& control = PreviewControlModel();
    control.PreviewPage = GetPage(page.value_or(1));
    const int index = page ? static_cast<int>(*page) - 1 : -1;
    m_viewModel.SetCheckBoxSelectedIndex(index);
    // Read back from the view model instead of taken from index, so that a correction made during
    // the change, such as -1 to 0 in PageListViewSelectionChanged, counts here.
    control.PageID = m_viewModel.CheckBoxSelectedIndex();
    control.StartPreviewRefresh({});
}

void PrintPreviewPageModel::FirstPageCommand()
{
    Base::LogUi("PrintPreviewModel.FirstPageCommand", "start");
    // A missing current page also leads to page 1, while page 1 itself is not rendered again.
    if (!m_currentPage || *m_currentPage >= 2) {
        ShowPage(1);
        Base::LogUi("PrintPreviewModel.FirstPageCommand", "end");
    }
}

void PrintPreviewPageModel::PreviousPageCommand()
{
    Base::LogUi("PrintPreviewModel.PreviousPageCommand", "start");
    // Page 3 goes to 2 and page 1 stays, so the subtraction cannot reach 0.
    if (!m_currentPage || *m_currentPage >= 2) {
        ShowPage(m_currentPage ? std::optional<std::uint32_t>(*m_currentPage - 1) : std::nullopt);
        Base::LogUi("PrintPreviewModel.PreviousPageCommand", "end");
    }
}

void PrintPreviewPageModel::NextPageCommand()
{
    Base::LogUi("PrintPreviewModel.NextPageCommand", "start");
    // The command stops when both numbers are known and the last page is shown: 4 of 5 goes to 5,
    // and 5 of 5 stays.
    if (!(m_currentPage && m_totalPages && *m_currentPage >= *m_totalPages)) {
        ShowPage(m_currentPage ? std::optional<std::uint32_t>(*m_currentPage + 1) : std::nullopt);
        Base::LogUi("PrintPreviewModel.NextPageCommand", "end");
    }
}

void PrintPreviewPageModel::LastPageCommand()
{
    Base::LogUi("PrintPreviewModel.LastPageCommand", "start");
    if (!(m_currentPage && m_totalPages && *m_currentPage >= *m_totalPages)) {
        ShowPage(m_totalPages);
        Base::LogUi("PrintPreviewModel.LastPageCommand", "end");
    }
}

// Turns the typed text into a page. With 20 pages, "12" and "012" show page 12, while "0", "21"
// and "abc" are rejected.
void PrintPreviewPageModel::LostFocusCommand()
{
    Base::LogUi("PrintPreviewModel.LostFocusCommand", "start");
    auto& pagination = PreviewPaginationControlViewModel();
    const std::string text = pagination.CurrentPageText().toStdString();
    static const std::regex digits("^\\d*$");
    std::optional<std::uint32_t> number;
    // The pattern also matches an empty text, hence the separate test. At most ten digits, up to
    // 9999999999, fit the 64-bit value, so stoull cannot overflow.
    if (std::regex_match(text, digits) && !text.empty() && text.size() <= 10) {
        const unsigned long long value = std::stoull(text);
        // The upper limit is that of a signed 32-bit number, because row indexes and PageID are
        // signed. Without a known total no number is accepted.
        if (value <= static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max()) && value >= 1 &&
            m_totalPages && value <= *m_totalPages) {
            number = static_cast<std::uint32_t>(value);
        }
    }
    // A rejected entry is replaced by the number of the page still shown, so the bar does not keep
    // a number that was not followed.
    if (!number) {
        pagination.SetCurrentPageText(m_currentPage ? QString::number(*m_currentPage) : QString());
        return;
    }
    ShowPage(number);
    Base::LogUi("PrintPreviewModel.LostFocusCommand", "end");
}

void PrintPreviewPageModel::PreviewPaginatorKeyDownCommand(int virtualKey)
{
    // Enter commits the number through the same action as leaving the field, so both follow one
    // set of checks.
    if (virtualKey == kEnterKey) {
        PreviewPaginationControlViewModel().RunAction(ActionType::LostFocus);
    }
}

// Print needs at least one checked page: with three rows, the button goes off when the third is
// unchecked and comes back with the first one checked.
void PrintPreviewPageModel::CheckBoxCheckedHandler()
{
    if (m_isDuplex) {
        return;
    }
    bool anyChecked = false;
    for (const auto& row : m_viewModel.CheckBoxItems()) {
        anyChecked = anyChecked || row->IsChecked();
    }
    m_viewModel.SetIsPrintButtonEnabled(anyChecked);
}

void PrintPreviewPageModel::CheckBoxClickHandler(ViewModels::PageCheckBoxInfo& row)
{
    const auto& rows = m_viewModel.CheckBoxItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->PageName() == row.PageName()) {
            // The index must be set before the notice, because PageListViewSelectionChanged works
            // out the page from it.
            m_viewModel.SetCheckBoxSelectedIndex(static_cast<int>(i));
            m_viewModel.PageListViewSelectionChanged();
            return;
        }
    }
}

void PrintPreviewPageModel::HideCheckBox(ViewModels::PageCheckBoxInfo& row)
{
    if (m_isDuplex) {
        row.SetIsCheckBoxHidden(true);
    }
}

// The answer is stored before Close, because Close completes the deferral and so ends the
// session's wait for the dialog.
void PrintPreviewPageModel::OnPrintButtonCommand()
{
    m_viewModel.SetIsPrintButtonEnabled(false);
    std::string skipPages;
    if (!m_isDuplex) {
        for (const auto& row : m_viewModel.CheckBoxItems()) {
            if (!row->IsChecked()) {
                // With pages 2 and 5 unchecked the list becomes "2,5"; the comma is added from the
                // second number on.
                skipPages += (skipPages.empty() ? "" : ",") + std::to_string(row->PageNumber());
            }
        }
    }
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::SkipPagesSection, skipPages);
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string("Print"));
    Close();
}

void PrintPreviewPageModel::OnCancelButtonCommand()
{
    // Only the command is written here; the list of skipped pages is left as it was.
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string());
    Close();
}

// Stops the render first, then completes the deferral if the page has set one, and closes the
// dialog last.
void PrintPreviewPageModel::Close()
{
    PreviewControlModel().CancelRender();
    if (PdlDataAvailableDeferral) {
        PdlDataAvailableDeferral->Complete();
    }
    App::JobActivatedMainPage::CloseDialog();
}

void PrintPreviewPageModel::RenderPreview(PrintPreviewControlModel::LoadCompleteHandler onLoaded)
{
    // PreviewPage and PageID stay as they are, so the same page is drawn again.
    PreviewControlModel().StartPreviewRefresh(std::move(onLoaded));
}

void PrintPreviewPageModel::PrintQueueNameTextChangedInvoke()
{
    if (PrintQueueNameTextChanged) {
        PrintQueueNameTextChanged();
    }
}

void PrintPreviewPageModel::ChangeShowPrintQueueUI()
{
    // Without a printer name the title is left unchanged.
    if (PrinterName.empty()) {
        return;
    }
    const std::u16string suffix =
        (QStringLiteral(" - ") + QString::fromStdString(Base::LoadString("Settings", "PrintPreview"))).toStdU16String();
    const std::u16string name = QString::fromStdString(PrinterName).toStdU16String();
    // Measuring has a side effect: the try becomes the visible title, and the page must have
    // updated PrintQueueTextBoxWidth by the time the setter returns.
    const auto measure = [this](const std::u16string& title) {
        // Setting a new title raises the title event, and the page measures it.
        m_viewModel.SetPrintQueueNameText(QString::fromStdU16String(title));
        return PrintQueueTextBoxWidth;
    };
    // The whole title first, measured with the window's width of now.
    m_viewModel.SetPrintQueueNameText(QString::fromStdU16String(name + suffix));
    // The explicit call has the page measure even if the title was already this one, so
    // WindowWidth is current when it is passed on below.
    PrintQueueNameTextChangedInvoke();
    // The outer call stores the result, because the tries leave the last measured title in the
    // box.
    m_viewModel.SetPrintQueueNameText(QString::fromStdU16String(Views::Logic::ShortenTitle(name, suffix, WindowWidth,
                                                                                        measure)));
}

} // namespace Lumetra::Models

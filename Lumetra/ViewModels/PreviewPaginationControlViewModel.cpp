/*
 * Holds the state of the preview's paging controls and turns user actions into callbacks. Page
 * numbers come in through the two setters, which update the texts and then derive the four paging
 * buttons from both numbers. Commands are created on first request and run whatever handler is
 * registered for their action; running one changes no page number here, so the new page has to
 * come back through SetCurrentPage.
 */
#include "Lumetra/ViewModels/PreviewPaginationControlViewModel.h"

#include "Lumetra/Base/Strings.h"

namespace Lumetra::ViewModels {

namespace {

QString Tooltip(const char* key)
{
    return QString::fromStdString(Base::LoadString("PrintPreview", key));
}

} // namespace

PreviewPaginationControlViewModel::PreviewPaginationControlViewModel()
{
    // Starting values go straight into the fields. The texts are display only: the page numbers
    // that drive the buttons are not set here.
    m_IsPreviewPaginationEnabled = true;
    m_CurrentPageText = "1";
    m_TotalPagesText = "1";
}

PreviewPaginationControlViewModel::~PreviewPaginationControlViewModel() = default;

QString PreviewPaginationControlViewModel::FirstPage() const
{
    return Tooltip("FirstPage");
}
QString PreviewPaginationControlViewModel::PreviousPage() const
{
    return Tooltip("PreviousPage");
}
QString PreviewPaginationControlViewModel::NextPage() const
{
    return Tooltip("NextPage");
}
QString PreviewPaginationControlViewModel::LastPage() const
{
    return Tooltip("LastPage");
}
QString PreviewPaginationControlViewModel::FitToScreen() const
{
    return Tooltip("FitToScreen");
}
QString PreviewPaginationControlViewModel::ZoomIn() const
{
    return Tooltip("ZoomIn");
}
QString PreviewPaginationControlViewModel::ZoomOut() const
{
    return Tooltip("ZoomOut");
}

Base::DelegateCommand* PreviewPaginationControlViewModel::Command(ActionType type)
{
    // One slot per action type. The lambda looks the handler up when it runs, so a handler set or
    // replaced after the command was created still takes effect.
    auto& slot = m_commands[static_cast<int>(type)];
    return Base::DelegateCommand::Kept(slot, this,
        [this, type] { RunAction(type); }, "PreviewPaginationControlViewModel");
}

QObject* PreviewPaginationControlViewModel::KeyDownCommand()
{
    if (m_keyDownCommand == nullptr) {
        m_keyDownCommand = new Base::DelegateCommandT<int>(
            [this](int key) {
                if (m_keyDownActionHandler) {
                    m_keyDownActionHandler(key);
                }
            },
            "PreviewPaginationControlViewModel");
        // The parent deletes the command along with this view model. Keys pressed while no handler
        // is set are ignored.
        m_keyDownCommand->setParent(this);
    }
    return m_keyDownCommand;
}

// An empty page keeps the old text but turns the paging buttons off: after page 3, "3" stays on
// display.
void PreviewPaginationControlViewModel::SetCurrentPage(std::optional<std::uint32_t> page)
{
    m_currentPage = page;
    if (page) {
        SetCurrentPageText(QString::number(*page));
    }
    EvaluateButtonEnabledStates();
}

void PreviewPaginationControlViewModel::SetTotalPages(std::optional<std::uint32_t> pages)
{
    m_totalPages = pages;
    if (pages) {
        SetTotalPagesText(QString::number(*pages));
    }
    EvaluateButtonEnabledStates();
}

// Page 1 of 5 allows only next and last, page 5 of 5 only first and previous, page 1 of 1 none.
// With an unknown total, going back still works from page 2 on. Opacity follows each state, 1.0 or
// 0.5.
void PreviewPaginationControlViewModel::EvaluateButtonEnabledStates()
{
    const bool enabled = IsPreviewPaginationEnabled();
    const bool back = enabled && m_currentPage && *m_currentPage > 1;
    const bool forward = enabled && m_currentPage && m_totalPages && *m_currentPage < *m_totalPages;
    SetIsPreviousPageButtonEnabled(back);
    SetPreviousPageButtonOpacity(back ? 1.0 : 0.5);
    SetIsNextPageButtonEnabled(forward);
    SetNextPageButtonOpacity(forward ? 1.0 : 0.5);
    SetIsFirstPageButtonEnabled(back);
    SetFirstPageButtonOpacity(back ? 1.0 : 0.5);
    SetIsLastPageButtonEnabled(forward);
    SetLastPageButtonOpacity(forward ? 1.0 : 0.5);
}

// Replaces the earlier handler of that type; an empty one makes the action do nothing.
void PreviewPaginationControlViewModel::SetActionHandler(ActionType type, ActionHandler handler)
{
    m_actionHandlers[static_cast<int>(type)] = std::move(handler);
}

void PreviewPaginationControlViewModel::RunAction(ActionType type)
{
    if (const auto& handler = m_actionHandlers[static_cast<int>(type)]) {
        handler();
    }
}

} // namespace Lumetra::ViewModels

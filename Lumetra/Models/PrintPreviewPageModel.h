#pragma once

// The model of the job preview dialog: it reads and clears the hand-over of
// the workflow task, parses the stored job copy on the pool, keeps the page
// list and the page shown, pages through the document, and writes the user's
// answer (Print with the pages left out, or Cancel) before the job UI closes.
// It also holds the geometry state the page shares with it (fit rate, image
// size, drag, title). Every member runs on the UI thread. QtCore (it writes its
// view models' properties).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Dorrow/DorrowAbi.h"
#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Models/PrintPreviewControlModel.h"
#include "Lumetra/Views/Logic/PreviewGeometry.h"
#include "Platform/Hosts/JobUISession.h"

namespace Lumetra::ViewModels {
class PageCheckBoxInfo;
class PreviewPaginationControlViewModel;
class PrintPreviewPageViewModel;
}

namespace Lumetra::Models {

class PrintPreviewPageModel
{
  public:
    using ZoomStep = Views::Logic::ZoomStep;
    using GeneralSetHandler = std::function<void()>;
    using GeneralGetHandler = std::function<double()>;

    PrintPreviewPageModel(ViewModels::PrintPreviewPageViewModel& viewModel, Base::IScheduler& scheduler);
    ~PrintPreviewPageModel();
    PrintPreviewPageModel(const PrintPreviewPageModel&) = delete;
    PrintPreviewPageModel& operator=(const PrintPreviewPageModel&) = delete;

    // Geometry shared with the page.
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    static constexpr double FitToScreenScaling = Views::Logic::FitToScreenScaling;
    double FitToPageScalingRate = 0;
    Views::Logic::Drag DragState;
    bool IsDragging = false;
    std::string PrinterName;
    double PrintQueueTextBoxWidth = 0;
    double WindowWidth = 0;

    // Raised when the title text changed, so that the page measures it.
    std::function<void()> PrintQueueNameTextChanged;
    // Callbacks into the page.
    GeneralSetHandler SetZoomButtonStateAction;
    GeneralSetHandler UpdateRenderTransformAction;
    GeneralGetHandler GetFitToScreenScalingRateAction;
    PrintPreviewControlModel::LoadCompleteHandler LoadCompleteAction;
    // The session's data deferral, completed when the dialog closes.
    std::shared_ptr<Platform::Hosts::Deferral> PdlDataAvailableDeferral;

    ViewModels::PrintPreviewPageViewModel& ViewModel() { return m_viewModel; }
    PrintPreviewControlModel& PreviewControlModel();
    ViewModels::PreviewPaginationControlViewModel& PreviewPaginationControlViewModel();

    // Starts the preview of the job: the dialog busy, the paging handlers set,
    // the ticket's colour taken, and the load started.
    void InitWithXpsFile(const Platform::Hosts::PrintWorkflowPdlDataAvailableEventArgs& args);
    // IsOutputColor from the ticket's "PageOutputColor" (the option "Color").
    void InitWithPrintTicket(const std::string& ticketXml);
    // Reads the hand-over, parses the file on the pool, starts the first
    // render and lists the pages. A file that cannot be read closes the dialog
    // without an answer.
    Base::Task<> LoadPrintDataAsync();
    // Shows the page of the selected row (after the first render has ended).
    Base::Task<> PageListViewSelectionChanged();

    void FirstPageCommand();
    void PreviousPageCommand();
    void NextPageCommand();
    void LastPageCommand();
    // Commits the page number typed in the paging bar.
    void LostFocusCommand();
    void PreviewPaginatorKeyDownCommand(int virtualKey);

    void CheckBoxCheckedHandler();
    void CheckBoxClickHandler(ViewModels::PageCheckBoxInfo& row);
    void HideCheckBox(ViewModels::PageCheckBoxInfo& row);

    void OnPrintButtonCommand();
    void OnCancelButtonCommand();

    // Renders the current page again with the callback.
    void RenderPreview(PrintPreviewControlModel::LoadCompleteHandler onLoaded);
    void PrintQueueNameTextChangedInvoke();
    static double ZoomStepToScalingRate(ZoomStep step) { return Views::Logic::ZoomStepToScalingRate(step); }
    // The title: the printer's name and the dialog's name, shortened to the
    // window (the page measures each try through PrintQueueNameTextChanged).
    void ChangeShowPrintQueueUI();

    // Completes when the first render of the load has ended, shown or failed.
    Base::Task<> FirstRenderEnded() const { return m_firstRender.Get(); }
    const std::optional<std::uint32_t>& CurrentPage() const { return m_currentPage; }
    const std::optional<std::uint32_t>& TotalPages() const { return m_totalPages; }
    bool IsDuplex() const { return m_isDuplex; }

  private:
    void SetActions();
    void ShowPage(std::optional<std::uint32_t> page);
    Dorrow::Ref<Dorrow::IXpsPageWrapper> GetPage(std::uint32_t pageNumber) const;
    void EndFirstRender();
    void Close();

    ViewModels::PrintPreviewPageViewModel& m_viewModel;
    Base::IScheduler& m_scheduler;
    Dorrow::Ref<Dorrow::IXpsPageParse> m_pageParser;
    std::optional<std::uint32_t> m_currentPage;
    std::optional<std::uint32_t> m_totalPages;
    bool m_isDuplex = false;
    bool m_loadStarted = false;
    Base::Completion<> m_firstRender;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Lumetra::Models

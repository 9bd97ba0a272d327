/*
 * Runs the job preview page, from the print workflow session to zooming and dragging. Start opens
 * the session, whose data event is posted to the scheduler; OnPdlDataAvailable then shows the
 * page, connects the view model's actions and starts the load, and LoadComplete publishes the
 * picture's size. From then on the commands and the pointer and size handlers compute values with
 * the preview rules and write them to properties of the QML page. IsNotFitToScreen in the
 * control's model separates the fitted state from the zoomed or dragged one, and many steps read
 * it, so it must be set first.
 */
#include "Lumetra/App/Shell/PrintPreviewPage.h"

#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cctype>

#include "Lumetra/App/Shell/ShellHost.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintPreviewControlModel.h"
#include "Lumetra/Models/PrintPreviewPageModel.h"
#include "Lumetra/ViewModels/PreviewPaginationControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewPageViewModel.h"

namespace Lumetra::App {

namespace {

using namespace Views::Logic;
using ActionType = ViewModels::PreviewPaginationControlViewModel::ActionType;

// Depth first, the item itself before its children. A null item is returned as it is, so a lookup
// without a page gives null.
QQuickItem* FindNamedItem(QQuickItem* item, const QString& objectName)
{
    if (item == nullptr || item->objectName() == objectName) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindNamedItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

bool IsOxps(std::string type)
{
    // The cast to unsigned char matters because tolower is undefined for negative values. The
    // comparison is of the whole text: "Application/OXPS" matches, a type with parameters after it
    // does not.
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == "application/oxps";
}

} // namespace

// Both are kept as references, so the host and the scheduler must outlive the page.
PrintPreviewPage::PrintPreviewPage(ShellHost& host, Base::IScheduler& scheduler)
    : m_host(host), m_scheduler(scheduler)
{
}

PrintPreviewPage::~PrintPreviewPage() = default;

// Null until OnPdlDataAvailable has shown the page, so callers test the result. The cast relies on
// that method storing a PrintPreviewPageViewModel.
ViewModels::PrintPreviewPageViewModel* PrintPreviewPage::ViewModel() const
{
    return static_cast<ViewModels::PrintPreviewPageViewModel*>(m_viewModel.data());
}

void PrintPreviewPage::Start(const ActivationArgs& args)
{
    m_session = std::make_unique<Platform::Hosts::PrintWorkflowJobUISession>(Platform::Hosts::JobUISessionArguments{
        args.PrinterUri, args.PrinterName, args.SessionId, args.TicketFile, args.ContentType});
    // The handler is set before the session starts, so that data arriving at once is not missed.
    m_session->SetPdlDataAvailable(
        [this](Platform::Hosts::PrintWorkflowJobUISession&,
               std::shared_ptr<Platform::Hosts::PrintWorkflowPdlDataAvailableEventArgs> data) {
            // The deferral is held until the dialog closes; the preview is shown
            // from the dispatcher.
            m_pdlDataAvailableDeferral = data->GetDeferral();
            // The page may be gone by the time the posted call runs; the QPointer is then null and
            // the call does nothing. Capturing `data` keeps the arguments alive until then.
            QPointer<PrintPreviewPage> self(this);
            m_scheduler.Post([self, data] {
                if (self) {
                    self->OnPdlDataAvailable(data);
                }
            });
        });
    m_session->Start();
}

void PrintPreviewPage::OnPdlDataAvailable(
    std::shared_ptr<Platform::Hosts::PrintWorkflowPdlDataAvailableEventArgs> args)
{
    auto owned = std::make_unique<ViewModels::PrintPreviewPageViewModel>(m_scheduler);
    // Taken before the move below, which hands the ownership to the host and leaves `owned` empty.
    ViewModels::PrintPreviewPageViewModel* viewModel = owned.get();
    if (!m_host.ShowPageWithViewModel("PrintPreviewPage", std::move(owned))) {
        Base::LogUi("PrintPreviewPage.OnNavigatedTo", "the page did not load");
        return;
    }
    m_viewModel = viewModel;
    m_page = qobject_cast<QQuickItem*>(m_host.CurrentPage());
    // Gives the QML page this object, through which it can reach the handlers here.
    m_page->setProperty("logic", QVariant::fromValue<QObject*>(this));
    auto& model = viewModel->Model();
    // Handed over before the content type is tested, so that the dialog that only waits for Cancel
    // has the deferral too.
    model.PdlDataAvailableDeferral = m_pdlDataAvailableDeferral;
    if (!IsOxps(args->ContentType())) {
        // Nothing to preview: the dialog waits for Cancel.
        m_page->setProperty("scrollViewerVisible", false);
        m_host.ActivateWindow();
        return;
    }
    auto& pagination = viewModel->PaginationViewModel();
    pagination.SetActionHandler(ActionType::FitToScreen, [this] { FitToScreenCommand(); });
    pagination.SetActionHandler(ActionType::ZoomIn, [this] { ZoomInCommand(); });
    pagination.SetActionHandler(ActionType::ZoomOut, [this] { ZoomOutCommand(); });
    // The callbacks are in place before InitWithXpsFile, so one that is called during the load
    // finds its target. They capture this page and must not be called after it is gone.
    model.LoadCompleteAction = [this](std::int32_t width, std::int32_t height) { LoadComplete(width, height); };
    model.SetZoomButtonStateAction = [this] { SetFitToScreenZoomButtonIsEnabled(); };
    model.GetFitToScreenScalingRateAction = [this] { return GetFitToScreenScalingRate(); };
    model.UpdateRenderTransformAction = [this] { UpdateRenderTransform(); };
    model.InitWithXpsFile(*args);
    model.PrintQueueNameTextChanged = [this] { MeasureControls(); };
    model.PrinterName = args->PrinterJob().PrinterName();
    model.ChangeShowPrintQueueUI();
    m_host.ActivateWindow();
}

QQuickItem* PrintPreviewPage::Named(const char* objectName) const
{
    return FindNamedItem(m_page, QString::fromLatin1(objectName));
}

// A zero size when the scroll viewer is not found.
Size PrintPreviewPage::Area() const
{
    QQuickItem* area = Named("PreviewScrollViewer");
    return area ? Size{area->width(), area->height()} : Size{};
}

// The margins come from four numeric properties of the panel; a property that is missing reads as
// 0.
Margins PrintPreviewPage::PanelMargins() const
{
    QQuickItem* panel = Named("PreviewPanel");
    if (panel == nullptr) {
        return {};
    }
    return {panel->property("marginLeft").toDouble(), panel->property("marginTop").toDouble(),
            panel->property("marginRight").toDouble(), panel->property("marginBottom").toDouble()};
}

// The page's zoomScale property is the only place the scale is kept; before there is a page, the
// fitted scale stands in.
double PrintPreviewPage::ZoomScale() const
{
    return m_page ? m_page->property("zoomScale").toDouble() : FitToScreenScaling;
}

// Without a view model the preview counts as fitted.
bool PrintPreviewPage::IsNotFitToScreen() const
{
    return ViewModel() && ViewModel()->ControlViewModel().Model().IsNotFitToScreen;
}

void PrintPreviewPage::SetIsNotFitToScreen(bool value)
{
    if (ViewModel()) {
        ViewModel()->ControlViewModel().Model().IsNotFitToScreen = value;
    }
}

void PrintPreviewPage::SetBorderThickness(bool fitted, double scale)
{
    if (ViewModel()) {
        ViewModel()->ControlViewModel().SetBorderThickness(QString::fromStdString(FrameThickness(fitted, scale)));
    }
}

void PrintPreviewPage::LoadComplete(int width, int height)
{
    auto* viewModel = ViewModel();
    if (viewModel == nullptr || !m_page) {
        return;
    }
    Base::LogUi("PrintPreviewPage.LoadComplete", std::to_string(width) + "x" + std::to_string(height));
    viewModel->SetIsProgressRingActive(false);
    viewModel->SetIsProgressRingVisible(false);
    auto& model = viewModel->Model();
    // The stored size is 2 larger than the reported one in each direction: 600 by 800 becomes 602
    // by 802. The fit rate and the centring work with this larger size.
    model.ImageWidth = width + 2;
    model.ImageHeight = height + 2;
    m_page->setProperty("imageWidth", model.ImageWidth);
    m_page->setProperty("imageHeight", model.ImageHeight);
    m_page->setProperty("previewShown", true);
    // Needs the image size set above. The button state two lines below reads both this rate and
    // the flag, so it comes last.
    model.FitToPageScalingRate = GetFitToScreenScalingRate();
    SetIsNotFitToScreen(false);
    SetFitToScreenZoomButtonIsEnabled();
    if (QQuickItem* list = Named("PageCheckBoxListView")) {
        list->forceActiveFocus(Qt::OtherFocusReason);
    }
    if (QQuickItem* paginator = Named("PreviewPaginator")) {
        // Calls the QML function by its name, so the paginator has to keep a method called
        // openPopup.
        QMetaObject::invokeMethod(paginator, "openPopup");
    }
}

double PrintPreviewPage::GetFitToScreenScalingRate() const
{
    auto* viewModel = ViewModel();
    if (viewModel == nullptr) {
        return 0;
    }
    auto& model = viewModel->Model();
    // Computes from the present layout and stores nothing; callers keep the result in
    // FitToPageScalingRate. Without a view model the rate is 0.
    return FitToScreenScalingRate(Area(), PanelMargins(),
                                  {static_cast<double>(model.ImageWidth), static_cast<double>(model.ImageHeight)});
}

void PrintPreviewPage::ApplyZoomButtons(ZoomButtons buttons)
{
    // Remembered before the paginator is looked up, because SetZoomButtonIsEnabled passes the last
    // state to the rules even if the paginator was not there to show it.
    m_zoomButtons = buttons;
    QQuickItem* paginator = Named("PreviewPaginator");
    if (paginator == nullptr) {
        return;
    }
    paginator->setProperty("zoomInEnabled", buttons.ZoomIn);
    paginator->setProperty("zoomInOpacity", ButtonOpacity(buttons.ZoomIn));
    paginator->setProperty("zoomOutEnabled", buttons.ZoomOut);
    paginator->setProperty("zoomOutOpacity", ButtonOpacity(buttons.ZoomOut));
    paginator->setProperty("fitToScreenEnabled", buttons.FitToScreen);
    paginator->setProperty("fitToScreenOpacity", ButtonOpacity(buttons.FitToScreen));
}

// The button state after a load, a fit, a resize or the start of a drag, worked out from the fit
// rate; after a zoom step SetZoomButtonIsEnabled works from the scale instead.
void PrintPreviewPage::SetFitToScreenZoomButtonIsEnabled()
{
    if (ViewModel()) {
        ApplyZoomButtons(FittedZoomButtons(ViewModel()->Model().FitToPageScalingRate, IsNotFitToScreen()));
    }
}

void PrintPreviewPage::SetZoomButtonIsEnabled()
{
    ApplyZoomButtons(ZoomedZoomButtons(ZoomScale(), IsNotFitToScreen(), m_zoomButtons));
}

// The order counts: UpdateRenderTransform and SetZoomButtonIsEnabled read the scale back from the
// page, so zoomScale is written before them, and the fixed size is released so that it no longer
// holds the preview. Callers make sure that there is a page.
void PrintPreviewPage::Zoom(double scale)
{
    SetIsNotFitToScreen(true);
    ReleasePrintPreviewSize();
    m_page->setProperty("zoomScale", scale);
    m_page->setProperty("panelAlignedLeft", true);
    UpdateRenderTransform();
    SetBorderThickness(false, scale);
    SetZoomButtonIsEnabled();
}

void PrintPreviewPage::ZoomInCommand()
{
    if (!ViewModel() || !m_page) {
        return;
    }
    Base::LogUi("PreviewPaginationControlViewModel.ZoomInCommand", "start");
    // The arguments are evaluated before Zoom runs, so the rule still sees whether the page was
    // fitted; Zoom then sets the flag.
    Zoom(ZoomInScale(!IsNotFitToScreen(), ViewModel()->Model().FitToPageScalingRate, ZoomScale()));
    Base::LogUi("PreviewPaginationControlViewModel.ZoomInCommand", "end");
}

void PrintPreviewPage::ZoomOutCommand()
{
    if (!ViewModel() || !m_page) {
        return;
    }
    Base::LogUi("PreviewPaginationControlViewModel.ZoomOutCommand", "start");
    Zoom(ZoomOutScale(!IsNotFitToScreen(), ViewModel()->Model().FitToPageScalingRate, ZoomScale()));
    Base::LogUi("PreviewPaginationControlViewModel.ZoomOutCommand", "end");
}

// Undoes what Zoom and dragging set: the flag, the scale, the panel's offset and its alignment go
// back first, then the buttons, the fixed size and the frame are worked out from the fitted state.
void PrintPreviewPage::FitToScreenCommand()
{
    if (!ViewModel() || !m_page) {
        return;
    }
    Base::LogUi("PreviewPaginationControlViewModel.FitToScreenCommand", "start");
    SetIsNotFitToScreen(false);
    m_page->setProperty("zoomScale", FitToScreenScaling);
    m_page->setProperty("panelX", 0.0);
    m_page->setProperty("panelY", 0.0);
    m_page->setProperty("panelAlignedLeft", false);
    SetFitToScreenZoomButtonIsEnabled();
    FixPrintPreviewSize();
    SetBorderThickness(true, FitToScreenScaling);
    Base::LogUi("PreviewPaginationControlViewModel.FitToScreenCommand", "end");
}

void PrintPreviewPage::UpdateRenderTransform()
{
    if (!ViewModel() || !m_page) {
        return;
    }
    QQuickItem* titleBar = Named("AppTiTleBar");
    QQuickItem* pageList = Named("PageListGrid");
    // Centres sideways only, from the image width at the current scale; a title bar or page list
    // that is not found counts as width 0. The vertical offset returns to 0, so an earlier drag is
    // lost.
    const double offset =
        CenteringOffset(ViewModel()->Model().ImageWidth, ZoomScale(), titleBar ? titleBar->width() : 0,
                        pageList ? pageList->width() : 0, PanelMargins());
    m_page->setProperty("panelX", offset);
    m_page->setProperty("panelY", 0.0);
}

void PrintPreviewPage::FixPrintPreviewSize()
{
    QQuickItem* preview = Named("PrintPreview");
    if (preview == nullptr) {
        return;
    }
    // A negative previewWidth or previewHeight stands for automatic, and the rule is told so only
    // when both are. A dimension for which it gives no value is written back as -1 and so stays
    // automatic.
    const bool automatic =
        m_page->property("previewWidth").toDouble() < 0 && m_page->property("previewHeight").toDouble() < 0;
    const FittedSize size = FitRule(automatic, {preview->width(), preview->height()}, Area(), PanelMargins());
    m_page->setProperty("previewWidth", size.Width.value_or(-1.0));
    m_page->setProperty("previewHeight", size.Height.value_or(-1.0));
}

void PrintPreviewPage::ReleasePrintPreviewSize()
{
    m_page->setProperty("previewWidth", -1.0);
    m_page->setProperty("previewHeight", -1.0);
}

void PrintPreviewPage::PrintPreviewSizeChanged()
{
    QQuickItem* preview = Named("PrintPreview");
    // Only a fitted preview is fixed to a size, and not before it has been laid out with a width
    // and a height.
    if (!IsNotFitToScreen() && preview != nullptr && preview->width() > 0 && preview->height() > 0) {
        FixPrintPreviewSize();
    }
}

void PrintPreviewPage::OnPageSizeChanged()
{
    auto* viewModel = ViewModel();
    if (viewModel == nullptr || !m_page) {
        return;
    }
    auto& model = viewModel->Model();
    QQuickItem* preview = Named("PrintPreview");
    const bool automatic =
        m_page->property("previewWidth").toDouble() < 0 && m_page->property("previewHeight").toDouble() < 0;
    // A zoomed preview: the fit rate is renewed for the next command and the panel centred again,
    // while the scale stays. It returns here, so the buttons and the print queue name are left as
    // they are.
    if (IsNotFitToScreen() && automatic) {
        model.FitToPageScalingRate = GetFitToScreenScalingRate();
        UpdateRenderTransform();
        return;
    }
    // Also reached by a preview that was dragged out of the fitted state while it kept its fixed
    // size: its rate is renewed, but its size is not fixed anew.
    if (preview != nullptr && preview->width() > 0 && preview->height() > 0) {
        model.FitToPageScalingRate = GetFitToScreenScalingRate();
        if (!IsNotFitToScreen()) {
            FixPrintPreviewSize();
        }
    }
    if (!IsNotFitToScreen()) {
        SetFitToScreenZoomButtonIsEnabled();
    }
    // The name is measured again before the model decides how to show the queue, since the new
    // window width counts in that.
    model.PrintQueueNameTextChangedInvoke();
    model.ChangeShowPrintQueueUI();
}

void PrintPreviewPage::OnPointerPressed()
{
    if (!ViewModel() || !m_page) {
        return;
    }
    auto& model = ViewModel()->Model();
    // The drag starts from the panel's present offset, so a second drag goes on where the first
    // ended. The press brings no pointer position, so the last two values start empty.
    model.DragState = Drag{m_page->property("panelX").toDouble(), m_page->property("panelY").toDouble(),
                           std::nullopt, std::nullopt};
    model.IsDragging = true;
}

void PrintPreviewPage::OnPointerMoved(double x, double y)
{
    if (!ViewModel() || !m_page || !ViewModel()->Model().IsDragging) {
        return;
    }
    auto& model = ViewModel()->Model();
    // No result means that the panel does not move for this event.
    const auto moved = DragTranslation(model.DragState, x, y);
    if (!moved) {
        return;
    }
    m_page->setProperty("panelX", moved->Width);
    m_page->setProperty("panelY", moved->Height);
    // The first real movement of a fitted preview ends the fitted state; a move of 0 by 0 does
    // not. The flag is set before the action, because the button state depends on it.
    if (!IsNotFitToScreen() && (moved->Width != 0 || moved->Height != 0)) {
        SetIsNotFitToScreen(true);
        if (model.SetZoomButtonStateAction) {
            model.SetZoomButtonStateAction();
        }
    }
}

void PrintPreviewPage::OnPointerReleased()
{
    if (ViewModel()) {
        ViewModel()->Model().IsDragging = false;
    }
}

// Losing the capture has to end the drag as a release does, or later moves would still pull the
// panel.
void PrintPreviewPage::OnPointerCaptureLost()
{
    OnPointerReleased();
}

void PrintPreviewPage::MeasureControls()
{
    if (!ViewModel()) {
        return;
    }
    auto& model = ViewModel()->Model();
    model.WindowWidth = m_host.VisibleBounds().Width;
    QQuickItem* name = Named("PrintQueueName");
    // implicitWidth is the width the text would like to have, not the one the layout gave it, so a
    // name that is cut short is still measured in full.
    model.PrintQueueTextBoxWidth = name ? name->implicitWidth() : 0;
}

} // namespace Lumetra::App

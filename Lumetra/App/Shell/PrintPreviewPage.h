#pragma once

// The code-behind of the job preview page: it takes over the job UI session,
// waits for the job's data, shows the page with its view model, and applies
// the preview's geometry to the page's items (fit, zoom, centring, drag,
// title). The geometry's rules are Views/Logic/PreviewGeometry; this class
// only reads and writes items. QtQuick.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

#include "Lumetra/App/Activation.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Views/Logic/PreviewGeometry.h"
#include "Platform/Hosts/JobUISession.h"

class QQuickItem;

namespace Lumetra::ViewModels {
class PrintPreviewPageViewModel;
}

namespace Lumetra::App {

class ShellHost;

class PrintPreviewPage final : public QObject
{
    Q_OBJECT

  public:
    PrintPreviewPage(ShellHost& host, Base::IScheduler& scheduler);
    ~PrintPreviewPage() override;

    // The job activation: the session of its arguments is started; its data
    // arrive through the dispatcher and show the preview.
    void Start(const ActivationArgs& args);

    // The preview's view model and page while they are shown, else nullptr.
    ViewModels::PrintPreviewPageViewModel* ViewModel() const;
    QQuickItem* Page() const { return m_page; }

    // Called by the page's items.
    Q_INVOKABLE void OnPageSizeChanged();
    Q_INVOKABLE void PrintPreviewSizeChanged();
    Q_INVOKABLE void OnPointerPressed();
    Q_INVOKABLE void OnPointerMoved(double x, double y);
    Q_INVOKABLE void OnPointerReleased();
    Q_INVOKABLE void OnPointerCaptureLost();

    void FitToScreenCommand();
    void ZoomInCommand();
    void ZoomOutCommand();

  private:
    void OnPdlDataAvailable(std::shared_ptr<Platform::Hosts::PrintWorkflowPdlDataAvailableEventArgs> args);
    void LoadComplete(int width, int height);
    void Zoom(double scale);
    double GetFitToScreenScalingRate() const;
    void SetFitToScreenZoomButtonIsEnabled();
    void SetZoomButtonIsEnabled();
    void ApplyZoomButtons(Views::Logic::ZoomButtons buttons);
    void UpdateRenderTransform();
    void FixPrintPreviewSize();
    void ReleasePrintPreviewSize();
    void MeasureControls();
    bool IsNotFitToScreen() const;
    void SetIsNotFitToScreen(bool value);
    void SetBorderThickness(bool fitted, double scale);

    QQuickItem* Named(const char* objectName) const;
    Views::Logic::Size Area() const;
    Views::Logic::Margins PanelMargins() const;
    double ZoomScale() const;

    ShellHost& m_host;
    Base::IScheduler& m_scheduler;
    std::unique_ptr<Platform::Hosts::PrintWorkflowJobUISession> m_session;
    std::shared_ptr<Platform::Hosts::Deferral> m_pdlDataAvailableDeferral;
    QPointer<QQuickItem> m_page;
    QPointer<QObject> m_viewModel;
    Views::Logic::ZoomButtons m_zoomButtons;
};

} // namespace Lumetra::App

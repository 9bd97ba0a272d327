/*
 * Drives one QML engine and its root window, and shows pages by calling functions of the QML side
 * by name, with an address and a map of initial properties. Load comes first: without a window
 * ShowPage refuses and the other window calls do nothing. Logic and view models are made here,
 * marked as owned by C++ and lent to QML as properties. Some of them die with their page through
 * TieToPage, while the settings root and the job preview stay in members until the next activation
 * or the destructor. Moves asked for by a page's own buttons wait for the next turn of the event
 * loop.
 */
#include "Lumetra/App/Shell/ShellHost.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/App/QtScheduler.h"
#include "Lumetra/App/Shell/ControlBridge.h"
#include "Lumetra/App/Shell/FocusBridge.h"
#include "Lumetra/App/Shell/InformationAreaImageProvider.h"
#include "Lumetra/App/Shell/PreviewImageProvider.h"
#include "Lumetra/App/Shell/PrintPreviewPage.h"
#include "Lumetra/App/Shell/SettingFrame.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Converter/ConverterBridge.h"
#include "Lumetra/Models/AppInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/InformationAreaViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewViewModel.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

// A statically linked QML module is only linked in when something refers to its plugin. The macro
// declares symbols of the global namespace, so it stays outside Lumetra::App.
Q_IMPORT_QML_PLUGIN(Lumetra_ViewsPlugin)

namespace Lumetra::App {

namespace {

// Only the Arguments text of an activation reaches the page; callers add what else it needs, such
// as vm or pageLogic, to the returned map.
QVariantMap PageProperties(const std::string& page, const ActivationArgs& parameter)
{
    QVariantMap properties;
    properties.insert("navigationParameter", QString::fromStdString(parameter.Arguments));
    if (page == "AppInfo") {
        properties.insert("packageFamilyName", QString::fromStdString(Models::AppInfo::PackageFamilyName()));
    }
    return properties;
}

// The view model goes with its page; QML only borrows it.
void TieToPage(QObject* page, std::unique_ptr<QObject> viewModel)
{
    // From here the connection alone frees the object. The object is also the connection's
    // context, so if it were deleted earlier the connection would go with it and nothing would be
    // deleted twice. The page emits destroyed from its QObject destructor, when its item parts are
    // already gone, so the view model outlasts them.
    QObject* owned = viewModel.release();
    QObject::connect(page, &QObject::destroyed, owned, [owned] { delete owned; });
}

} // namespace

ShellHost::ShellHost() : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    // The bridges hold no state: each engine gets a set of its own, which goes
    // with it. (An instance registered once serves only the first engine that
    // asks for it; a later window's engine would find no bridge.)
    static const bool registered = [] {
        // The engine that runs the factory takes ownership of the object it returns, which is why
        // the bridges are made without a parent.
        qmlRegisterSingletonType<ControlBridge>("Lumetra.Shell", 1, 0, "ControlBridge",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* { return new ControlBridge; });
        qmlRegisterSingletonType<Converter::ConverterBridge>(
            "Lumetra.Shell", 1, 0, "Converters",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new Converter::ConverterBridge; });
        qmlRegisterSingletonType<PageBridge>("Lumetra.Shell", 1, 0, "PageBridge",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new PageBridge; });
        qmlRegisterSingletonType<FocusBridge>("Lumetra.Shell", 1, 0, "FocusBridge",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new FocusBridge; });
        return true;
    }();
    (void)registered;
    // The module's files live below qrc:/Lumetra/Views and import it by name.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The engine owns its image providers.
    m_engine->addImageProvider(QString::fromLatin1(InformationAreaImageProvider::Id),
                               new InformationAreaImageProvider());
    // Both providers are in place before Load, so image addresses in the first page already
    // resolve.
    m_engine->addImageProvider(QString::fromLatin1(PreviewImageProvider::Id), new PreviewImageProvider());
}

ShellHost::~ShellHost()
{
    // Pool work (the preview's renders) reports back to this window's thread:
    // it ends while the objects it reports to are still there.
    QThreadPool::globalInstance()->waitForDone();
    // The window and its pages go before the bridges they call and the view
    // models they show.
    m_engine.reset();
    m_jobPreview.reset();
    // The settings root goes before m_printPreview, because its view model may hold a plain
    // pointer to that box when StartSettingsWindow had to build one itself.
    m_settingsRoot.reset();
    m_printPreview.reset();
}

// Both choices are process-wide and count only when made before the first window is created and
// before QML that uses the controls is loaded.
void ShellHost::PrepareQuick()
{
    // Offscreen (tests, benchmarks) only the software scene graph renders.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* backend = std::getenv("QT_QUICK_BACKEND");
    // Either variable is enough to select software rendering; an unset one is null and is tested
    // before it is compared.
    if ((platform != nullptr && std::strcmp(platform, "offscreen") == 0) ||
        (backend != nullptr && std::strcmp(backend, "software") == 0)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    QQuickStyle::setStyle("Basic");
}

// PageUrl must know MainWindow, since its result is dereferenced without a test. The root objects
// are read straight after load, which relies on the address being local and thus loaded
// synchronously. An empty list and a root that is no QQuickWindow both end in the same error text.
bool ShellHost::Load(std::string& error)
{
    const QUrl url(QString::fromStdString(*PageUrl("MainWindow")));
    m_engine->load(url);
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (m_window == nullptr) {
        error = "the main window " + url.toString().toStdString() + " did not load";
        return false;
    }
    // With a threaded render loop frameSwapped comes from the render thread. Naming this as the
    // context queues the lambda to the host's thread, so the flag is touched there only. The
    // signal comes with every frame; the flag lets the first one through.
    connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_firstFrameSeen) {
            m_firstFrameSeen = true;
            Q_EMIT FirstFrameShown();
        }
    });
    return true;
}

QObject* ShellHost::CurrentPage() const
{
    return m_window ? m_window->property("currentPage").value<QObject*>() : nullptr;
}

bool ShellHost::FrameShowsPage() const
{
    return CurrentPage() != nullptr;
}

// True means that the request went to the window, not that the page loaded. The call is direct on
// the window's thread, so a caller that needs the page reads CurrentPage right afterwards.
bool ShellHost::ShowPage(const std::string& page, const QVariantMap& properties, bool rightToLeft,
                         bool newFrame)
{
    const auto url = PageUrl(page);
    if (!m_window || !url) {
        return false;
    }
    // Untyped parameters of a QML function are QVariant to the meta-object system, so each
    // argument has to be wrapped as one for the method to be found.
    QMetaObject::invokeMethod(m_window, "showPage", Q_ARG(QVariant, QString::fromStdString(*url)),
                              Q_ARG(QVariant, properties), Q_ARG(QVariant, rightToLeft),
                              Q_ARG(QVariant, newFrame));
    return true;
}

// The launch page branches off first because its logic must be among the properties when the page
// is made. The settings and preview pages are shown first and get their logic afterwards.
void ShellHost::Show(const std::string& page, const ActivationArgs& parameter, bool rightToLeft,
                     bool newFrame)
{
    if (page == "OpenPrintAppPage") {
        ShowOpenPrintAppPage(parameter, rightToLeft, newFrame);
        return;
    }
    if (!ShowPage(page, PageProperties(page, parameter), rightToLeft, newFrame)) {
        return;
    }
    if (page == "SettingsActivatedMainPage") {
        StartSettingsWindow();
    } else if (page == "PrintPreviewPage" && parameter.Kind == ActivationKind::PrintSupportJobUI) {
        // The job's page: it starts the session and shows the preview when the
        // job's data arrive.
        if (!m_previewScheduler) {
            // Made once and kept for later jobs, since each preview logic works with a reference
            // to it; it is declared before m_jobPreview and so outlives it.
            m_previewScheduler = std::make_unique<QtScheduler>(this);
        }
        // Replaces the logic of an earlier job. It is stored before Start runs, so JobPreview
        // already returns the new one during the start.
        m_jobPreview = std::make_unique<PrintPreviewPage>(*this, *m_previewScheduler);
        m_jobPreview->Start(parameter);
    }
}

namespace {

// Searches depth first through the visual children, the item itself included, and returns the
// first match: for a root with children A and C, where A holds B, the order is root, A, B, C. A
// null item gives null, so callers may pass a failed cast.
QQuickItem* FindNamed(QQuickItem* item, const QString& objectName)
{
    if (item == nullptr || item->objectName() == objectName) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindNamed(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Needs the settings page to be the current page already; without one nothing is started and an
// earlier settings root stays.
void ShellHost::StartSettingsWindow()
{
    auto* root = qobject_cast<QQuickItem*>(CurrentPage());
    if (root == nullptr) {
        return;
    }
    // The composition root's window view model over every option view model;
    // while the container has none registered, one over the print-preview box.
    std::unique_ptr<ViewModels::SettingActivatedMainPageViewModel> viewModel;
    // A container that throws is treated like one that returns nothing: the error is logged and
    // the fallback below takes over.
    try {
        viewModel =
            Models::ServiceLocator::Instance().CreateService<ViewModels::SettingActivatedMainPageViewModel>();
    } catch (const std::exception& error) {
        Base::LogUi("ShellHost.StartSettingsWindow", error.what());
    }
    if (!viewModel) {
        // The window view model gets only a plain pointer to this box, so the member keeps it
        // alive and later activations reuse it.
        if (!m_printPreview) {
            m_printPreview = std::make_unique<ViewModels::PrintPreviewViewModel>();
        }
        viewModel = std::make_unique<ViewModels::SettingActivatedMainPageViewModel>(
            ViewModels::PrioritizedViewModels{{m_printPreview.get(), 0}});
    }
    // Without an explicit owner, a parentless object handed to QML from an invokable method may be
    // claimed by the JavaScript garbage collector. The mark applies to one object only, hence the
    // second call for the print-preview view model.
    QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
    if (viewModel->GetPrintPreviewViewModel() != nullptr) {
        QQmlEngine::setObjectOwnership(viewModel->GetPrintPreviewViewModel(), QQmlEngine::CppOwnership);
    }
    // Set while the pointer is still held here; the move below changes the owner, not the address
    // QML now has. The page has its view model before the start-up begins.
    root->setProperty("vm", QVariant::fromValue<QObject*>(viewModel.get()));
    // A new settings activation replaces the window of the one before.
    m_settingsRoot = std::make_unique<SettingsActivatedMainPage>(
        *this, ViewModels::SettingsWindowServices::Process(), std::move(viewModel));
    Base::Forget(m_settingsRoot->OnNavigatedToAsync(true), "SettingsActivatedMainPage.OnNavigatedTo");
}

void ShellHost::NavigateSettingFrame(const std::string& pageClass, const std::string& pageName,
                                     std::optional<bool> isBackPage)
{
    // The frame changes pages at once, so the direction of the move shows nothing.
    (void)isBackPage;
    Base::LogUi("ShellHost.NavigateSettingFrame", pageClass + " " + pageName);
    auto* root = qobject_cast<QQuickItem*>(CurrentPage());
    // Covers a missing page as well, since FindNamed returns null for a null root.
    if (FindNamed(root, "PrintSettingFrame") == nullptr) {
        return;
    }
    QQuickItem* page = SettingFrame::Show(root, "showSettingPage", pageClass, QString::fromStdString(pageName),
                                          "ShellHost.NavigateSettingFrame");
    // The tab container alone needs a second step: it is told the page name once it is shown, so
    // that it can pick its first tab.
    if (page != nullptr && pageClass == ViewModels::SettingActivatedMainPageState::TabContainerPage) {
        SettingFrame::StartTabContainer(page, pageName);
    }
}

void ShellHost::ShowInformationArea(const std::vector<Base::ViewModel::IViewModel*>& controls)
{
    // The area's page makes its view model and hands it the window's controls;
    // the view model lives as long as the page.
    auto* root = qobject_cast<QQuickItem*>(CurrentPage());
    const auto url = PageUrl("InformationArea");
    if (root == nullptr || !url) {
        return;
    }
    auto viewModel = std::make_unique<ViewModels::InformationAreaViewModel>();
    // The plain pointer is kept because ownership moves to the page before the last call uses the
    // view model.
    auto* area = viewModel.get();
    QQmlEngine::setObjectOwnership(area, QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert("vm", QVariant::fromValue<QObject*>(area));
    QVariant shown;
    QMetaObject::invokeMethod(root, "showInformationArea", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, QString::fromStdString(*url)), Q_ARG(QVariant, properties));
    auto* page = shown.value<QObject*>();
    // A QML function that returned no object gives null here. The view model is then still held by
    // the local pointer and is freed on return.
    if (page == nullptr) {
        Base::LogUi("ShellHost.ShowInformationArea", "the page did not load");
        return;
    }
    TieToPage(page, std::move(viewModel));
    area->NoticeOnNavigatedTo(controls);
}

// Gives the width the item would like to have, not the one the layout has given it, and 0 when the
// page or the item is absent.
double ShellHost::MeasureTitleItem(const char* objectName) const
{
    QQuickItem* item = FindNamed(qobject_cast<QQuickItem*>(CurrentPage()), QString::fromLatin1(objectName));
    return item != nullptr ? item->implicitWidth() : 0;
}

double ShellHost::MeasurePrintQueueName()
{
    return MeasureTitleItem("SettingActivatedMainPagePrintQueueName");
}

double ShellHost::MeasureCenterIcon()
{
    // The prefix here is SettingsActivated, while the print queue's item has SettingActivated.
    // Each must match the objectName in the QML to the letter, since an unmatched name measures 0.
    return MeasureTitleItem("SettingsActivatedMainPageCenterIcon");
}

// On a false return the view model is freed with the parameter, so the caller must not keep a
// pointer to it without looking at the result.
bool ShellHost::ShowPageWithViewModel(const std::string& page, std::unique_ptr<QObject> viewModel,
                                      const QVariant& navigationParameter)
{
    QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert("vm", QVariant::fromValue(viewModel.get()));
    properties.insert("navigationParameter", navigationParameter);
    // Keeps the reading direction the window already has and stays in the current frame.
    if (!ShowPage(page, properties, m_window && m_window->property("rightToLeft").toBool(), false)) {
        return false;
    }
    auto* shown = qobject_cast<QQuickItem*>(CurrentPage());
    if (shown == nullptr) {
        return false;
    }
    TieToPage(shown, std::move(viewModel));
    return true;
}

// Reads the process-wide services at each call, so they must be filled in before the first launch
// page; RunUserInterface does so between Load and the activation.
CompanionPageServices ShellHost::CompanionServices()
{
    const auto& process = ViewModels::SettingsWindowServices::Process();
    return {this, process.Scheduler, process.Launcher, process.Uris, process.Dialogs, this};
}

void ShellHost::ShowOpenPrintAppPage(const ActivationArgs& parameter, bool rightToLeft, bool newFrame)
{
    // Kept for GoBack, which builds the launch page anew from these arguments.
    m_openPrintAppArgs = parameter;
    auto logic = std::make_unique<OpenPrintAppPage>(CompanionServices());
    QQmlEngine::setObjectOwnership(logic.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(logic->ViewModelObject(), QQmlEngine::CppOwnership);
    // The state is picked before the page's elements read it.
    logic->OnNavigatedTo(parameter);
    QVariantMap properties = PageProperties("OpenPrintAppPage", parameter);
    properties.insert("pageLogic", QVariant::fromValue<QObject*>(logic.get()));
    if (!ShowPage("OpenPrintAppPage", properties, rightToLeft, newFrame)) {
        return;
    }
    if (QObject* shown = CurrentPage()) {
        TieToPage(shown, std::move(logic));
    }
}

// Page class and parameter are captured by value because the caller's strings may be gone when the
// timer fires. With this as context, a host destroyed first cancels the call.
void ShellHost::NavigateFrame(const std::string& pageClass, const std::string& parameter)
{
    // Asked from a button of the page that is left: the page goes after the
    // button's handler has returned.
    QTimer::singleShot(0, this, [this, pageClass, parameter] { ShowCompanionPage(pageClass, parameter); });
}

void ShellHost::ShowCompanionPage(const std::string& pageClass, const std::string& parameter)
{
    if (pageClass != "PLRAdvertisementPage") {
        Base::LogUi("ShellHost.NavigateFrame", "no page " + pageClass);
        return;
    }
    ViewModels::PLRAdvertisementViewModel* viewModel = nullptr;
    try {
        viewModel = Models::ServiceLocator::Instance().GetService<ViewModels::PLRAdvertisementViewModel>();
    } catch (const std::exception& error) {
        Base::LogUi("ShellHost.NavigateFrame", error.what());
    }
    if (viewModel == nullptr) {
        // Belongs to the host rather than to the page, so a second visit to the promotion finds
        // the same view model.
        if (!m_advertisementViewModel) {
            m_advertisementViewModel = std::make_unique<ViewModels::PLRAdvertisementViewModel>();
        }
        viewModel = m_advertisementViewModel.get();
    }
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    auto logic = std::make_unique<PLRAdvertisementPage>(*viewModel, CompanionServices());
    QQmlEngine::setObjectOwnership(logic.get(), QQmlEngine::CppOwnership);
    auto* page = logic.get();
    QVariantMap properties;
    properties.insert("navigationParameter", QString::fromStdString(parameter));
    properties.insert("pageLogic", QVariant::fromValue<QObject*>(page));
    if (!ShowPage("PLRAdvertisementPage", properties, m_window && m_window->property("rightToLeft").toBool(),
                  false)) {
        return;
    }
    QObject* shown = CurrentPage();
    if (shown == nullptr) {
        return;
    }
    TieToPage(shown, std::move(logic));
    // Runs after the page is shown and owns its logic, unlike the launch page, whose OnNavigatedTo
    // comes before. The plain pointer is needed because logic was moved away above.
    Base::Forget(page->OnNavigatedTo(parameter), "PLRAdvertisementPage.OnNavigatedTo");
}

// Does nothing unless a launch page was shown before.
void ShellHost::GoBack()
{
    QTimer::singleShot(0, this, [this] {
        if (m_openPrintAppArgs) {
            // A copy, because ShowOpenPrintAppPage assigns to m_openPrintAppArgs while it still
            // reads its parameter.
            const ActivationArgs parameter = *m_openPrintAppArgs;
            ShowOpenPrintAppPage(parameter, m_window && m_window->property("rightToLeft").toBool(), false);
        }
    });
}

void ShellHost::NavigateCurrentFrame(const std::string& page, const ActivationArgs& parameter,
                                     bool rightToLeft)
{
    Show(page, parameter, rightToLeft, false);
}

void ShellHost::ShowInNewFrame(const std::string& page, const ActivationArgs& parameter, bool rightToLeft)
{
    Show(page, parameter, rightToLeft, true);
}

void ShellHost::ActivateWindow()
{
    if (m_window) {
        m_window->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            m_window->raise();
        }
        m_window->requestActivate();
    }
}

Base::ViewSize ShellHost::VisibleBounds() const
{
    return m_window ? Base::ViewSize{double(m_window->width()), double(m_window->height())}
                    : Base::ViewSize{};
}

// The window gets whole pixels, cut towards zero, while listeners get the size as requested: for a
// width of 800.6 the window is set to 800 and the event carries 800.6.
bool ShellHost::TryResizeView(Base::ViewSize size)
{
    if (!m_window) {
        return false;
    }
    m_window->resize(int(size.Width), int(size.Height));
    SizeChanged.Raise(size);
    return true;
}

void ShellHost::SetPreferredMinSize(Base::ViewSize size)
{
    if (m_window) {
        m_window->setMinimumSize(QSize(int(size.Width), int(size.Height)));
    }
}

void ShellHost::SetTitle(std::string title)
{
    if (m_window) {
        m_window->setTitle(QString::fromStdString(title));
    }
}

// The address is taken by value so that the coroutine has its own copy. Strict parsing turns a
// malformed address into an invalid URL instead of repairing it.
Base::Task<bool> ShellHost::LaunchUriAsync(std::string uri)
{
    co_return QDesktopServices::openUrl(QUrl(QString::fromStdString(uri), QUrl::StrictMode));
}

// Leaving goes through the event loop, because exit has no effect before exec runs; a request made
// during start-up is thus carried out once the loop turns.
void ShellHost::Exit()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

} // namespace Lumetra::App

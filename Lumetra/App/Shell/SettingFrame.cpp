/*
 * Puts setting pages into QML frames, each with a new view model, and connects the tab container
 * to its pages. Show looks the page class up in a table, makes the view model, asks the host's QML
 * function to create the page, and ties the view model's life to that page. StartTabContainer
 * gives the container's view model a callback that leads back to Show, then triggers the first
 * tab. PageBridge carries later tab selections and width changes from QML to the same view model.
 */
#include "Lumetra/App/Shell/SettingFrame.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <exception>

#include "Lumetra/App/PageLocations.h"
#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/AdvancedSettingPageViewModel.h"
#include "Lumetra/ViewModels/AppInformationPageViewModel.h"
#include "Lumetra/ViewModels/BasicSettingPageViewModel.h"
#include "Lumetra/ViewModels/DuplexBookletSettingPagesViewModel.h"
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"
#include "Lumetra/ViewModels/InputOutputBinSettingPageViewModel.h"
#include "Lumetra/ViewModels/LayoutSettingPageViewModel.h"
#include "Lumetra/ViewModels/OtherDetailSettingPageViewModels.h"
#include "Lumetra/ViewModels/OtherSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintProfilesSettingPageViewModel.h"
#include "Lumetra/ViewModels/PrintSettingsViewModel.h"
#include "Lumetra/ViewModels/SecurePrintSettingPageViewModel.h"
#include "Lumetra/ViewModels/WatermarkSettingPageViewModels.h"
#include "Lumetra/ViewModels/UserDefinedColorSettingPageViewModel.h"
#include "Lumetra/ViewModels/UserDefinedSizeSettingPageViewModel.h"

namespace Lumetra::App {

namespace {

using namespace ViewModels;

// Gives all view model types one function signature, so that their addresses fit in the table
// below.
template <class ViewModel> std::unique_ptr<QObject> Create()
{
    return Models::ServiceLocator::Instance().CreateService<ViewModel>();
}

// The page classes of the frames and the page view model each is shown with.
struct PageViewModelRow
{
    std::string_view PageClass;
    // A function and not an object, so nothing is made until the page is asked for.
    std::unique_ptr<QObject> (*Make)();
};

// Names are matched exactly, including case. A page needs a row here as well as a QML view,
// otherwise Show logs it and shows nothing.
const PageViewModelRow kPageViewModels[] = {
    {"PrintSettings", &Create<PrintSettingsViewModel>},
    {"BasicSettingPage", &Create<BasicSettingPageViewModel>},
    {"LayoutSettingPage", &Create<LayoutSettingPageViewModel>},
    {"InputOutputBinSettingPage", &Create<InputOutputBinSettingPageViewModel>},
    {"AdvancedSettingPage", &Create<AdvancedSettingPageViewModel>},
    {"OtherSettingPage", &Create<OtherSettingPageViewModel>},
    {"PrintProfilesSettingPage", &Create<PrintProfilesSettingPageViewModel>},
    {"AppInformationPage", &Create<AppInformationPageViewModel>},
    {"DuplexBookletSettingPage", &Create<DuplexBookletSettingPagesViewModel>},
    {"GraphicsSettingPage", &Create<GraphicsSettingsPageViewModel>},
    {"SecurePrintSettingPage", &Create<SecurePrintSettingPageViewModel>},
    {"AdvancedColorSettingsPage", &Create<AdvancedColorSettingsPageViewModel>},
    {"ReduceUnevenLinesSettingPage", &Create<ReduceUnevenLinesSettingPageViewModel>},
    {"ReduceSmudgeSettingPage", &Create<ReduceSmudgeSettingPageViewModel>},
    {"DensityAdjustmentSettingPage", &Create<DensityAdjustmentSettingPageViewModel>},
    {"QuietModeSettingPage", &Create<QuietModeSettingPageViewModel>},
    {"DocumentPositionAdjustmentSettingPage", &Create<DocumentPositionAdjustmentSettingPageViewModel>},
    {"ImprovePrintOutputSettingPage", &Create<ImprovePrintOutputSettingPageViewModel>},
    {"WatermarkSettingPage", &Create<WatermarkSettingPageViewModel>},
    {"WatermarkEditPage", &Create<WatermarkEditPageViewModel>},
    {"HeaderFooterSettingPage", &Create<HeaderFooterSettingPageViewModel>},
    {"UserDefinedSizeSettingPage", &Create<UserDefinedSizeSettingPageViewModel>},
    {"UserDefinedColorSettingPage", &Create<UserDefinedColorSettingPageViewModel>},
};

// The view model goes with its page; QML only borrows it.
void TieToPage(QObject* page, std::unique_ptr<QObject> viewModel)
{
    QObject* owned = viewModel.release();
    // The page's destructor emits destroyed(), so the view model is deleted however the page ends.
    // With the view model as context, the connection also disappears if that object goes first.
    QObject::connect(page, &QObject::destroyed, owned, [owned] { delete owned; });
}

PrintSettingsViewModel* ContainerViewModel(QObject* viewModel)
{
    // Null for a null pointer or another class, which the callers test for.
    return qobject_cast<PrintSettingsViewModel*>(viewModel);
}

} // namespace

namespace SettingFrame {

std::unique_ptr<QObject> CreatePageViewModel(std::string_view pageClass)
{
    // An unknown class ends in nullptr, while an exception from making the view model passes
    // through to the caller.
    for (const auto& row : kPageViewModels) {
        if (row.PageClass == pageClass) {
            return row.Make();
        }
    }
    return nullptr;
}

bool PageIsBuilt(std::string_view pageClass)
{
    // A class without an address counts as not built, and the file test is then not reached.
    const auto url = PageUrl(pageClass);
    // "qrc:/X" is the resource ":/X".
    return url && QFile::exists(QString::fromStdString(url->substr(3)));
}

// Returns the new page, or nullptr on any failure; each failure except a null host is logged under
// logPoint. The host's function is called only after the view and view model are known to exist,
// so an earlier failure leaves the frame as it was.
QQuickItem* Show(QQuickItem* host, const char* showFunction, const std::string& pageClass,
                 const QVariant& navigationParameter, std::string_view logPoint)
{
    if (host == nullptr) {
        return nullptr;
    }
    // This test also ensures that the page has an address, which is dereferenced without a check
    // further down.
    if (!PageIsBuilt(pageClass)) {
        Base::LogUi(logPoint, "no view of " + pageClass);
        return nullptr;
    }
    std::unique_ptr<QObject> viewModel;
    try {
        viewModel = CreatePageViewModel(pageClass);
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, pageClass + ": " + error.what());
        return nullptr;
    }
    if (!viewModel) {
        Base::LogUi(logPoint, "no page view model of " + pageClass);
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
    QVariantMap properties;
    properties.insert("vm", QVariant::fromValue(viewModel.get()));
    properties.insert("navigationParameter", navigationParameter);
    QVariant shown;
    // The function is found by name and must take the address and the properties and return the
    // page. If the call fails, shown stays empty and the cast below gives null.
    QMetaObject::invokeMethod(host, showFunction, Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, QString::fromStdString(*PageUrl(pageClass))),
                              Q_ARG(QVariant, properties));
    auto* page = qobject_cast<QQuickItem*>(shown.value<QObject*>());
    // The view model still belongs to the unique_ptr here and is freed on return.
    if (page == nullptr) {
        Base::LogUi(logPoint, "the frame did not show " + pageClass);
        return nullptr;
    }
    // Ownership passes to the page only now that there is one to emit destroyed().
    TieToPage(page, std::move(viewModel));
    return page;
}

void StartTabContainer(QQuickItem* container, const std::string& pageName)
{
    // The container must already have its view model in "vm"; without a PrintSettingsViewModel
    // there the call does nothing.
    auto* viewModel = container != nullptr ? ContainerViewModel(container->property("vm").value<QObject*>())
                                           : nullptr;
    if (viewModel == nullptr) {
        return;
    }
    // The view model keeps the callback and may call it after the container has gone, when this
    // pointer reads as null.
    const QPointer<QQuickItem> host = container;
    // The callback is handed over before the first selection below, because showing that tab's
    // page depends on it.
    viewModel->NoticeOnNavigatedTo(
        [host](const std::string& pageClass) {
            if (host) {
                Show(host, "showTabPage", pageClass, QVariant(), "PrintSettings.PrintingPreferenceFrame");
            }
        },
        pageName);
    // The tab list's first selection shows its page, as a selection by the user.
    Base::Forget(viewModel->TabPageChanged(viewModel->NavViewSelectedItem()), "PrintSettings.TabPageChanged");
}

} // namespace SettingFrame

void PageBridge::tabSelected(QObject* printSettingsViewModel, QObject* item)
{
    auto* viewModel = ContainerViewModel(printSettingsViewModel);
    // Selecting the tab that is already current is ignored, so its page is not shown again when
    // QML merely reports the view model's own selection back.
    if (viewModel == nullptr || item == nullptr || viewModel->NavViewSelectedItemObject() == item) {
        return;
    }
    // QML passes a plain object, but TabPageChanged takes the list's own handle, so the matching
    // entry is looked up. An item that is not in the list is ignored.
    for (const auto& tab : viewModel->TabItems()) {
        if (tab.get() == item) {
            Base::Forget(viewModel->TabPageChanged(tab), "PrintSettings.TabPageChanged");
            return;
        }
    }
}

void PageBridge::windowWidthChanged(QObject* printSettingsViewModel)
{
    // Calls with a null or different object are ignored.
    if (auto* viewModel = ContainerViewModel(printSettingsViewModel)) {
        viewModel->ChangeWindowWidth();
    }
}

QString PageBridge::text(const QString& map, const QString& key) const
{
    // QML gets its texts from the same map and key pairs as the C++ code, such as "Settings" with
    // "Ok".
    return QString::fromStdString(Base::LoadString(map.toStdString(), key.toStdString()));
}

} // namespace Lumetra::App

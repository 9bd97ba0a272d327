/*
 * Ends the app through one registered lifetime pointer; with none registered, closing just writes
 * a log line.
 */
#include "Lumetra/App/JobActivatedMainPage.h"

#include <atomic>

#include "Lumetra/Base/UiLog.h"

namespace Lumetra::App {

namespace {
// Not owned: the object must stay alive while it is registered.
std::atomic<Base::IAppLifetime*> g_lifetime{nullptr};
}

void JobActivatedMainPage::SetAppLifetime(Base::IAppLifetime* lifetime)
{
    g_lifetime.store(lifetime);
}

void JobActivatedMainPage::CloseDialog()
{
    if (Base::IAppLifetime* lifetime = g_lifetime.load()) {
        lifetime->Exit();
    } else {
        Base::LogUi("JobActivatedMainPage.CloseDialog", "no application to end");
    }
}

}  // namespace Lumetra::App

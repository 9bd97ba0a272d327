#pragma once

// The scheduler of the running app: the UI thread is the thread of `context` (the
// Qt event loop's), the pool is Qt's global thread pool, timers are Qt timers.
// QtCore.

#include <QtCore/QObject>

#include "Lumetra/Base/IScheduler.h"

namespace Lumetra::App {

class QtScheduler final : public Base::IScheduler
{
public:
    explicit QtScheduler(QObject* context);
    void Post(std::function<void()> work) override;
    void RunOnPool(std::function<void()> work) override;
    void After(std::chrono::milliseconds delay, std::function<void()> work) override;
    bool IsUiThread() const override;

private:
    QObject* m_context;
    // The end of the posted work on the UI thread: a child of the context.
    QObject* m_poster;
};

}  // namespace Lumetra::App

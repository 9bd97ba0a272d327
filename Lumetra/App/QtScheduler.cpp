#include "Lumetra/App/QtScheduler.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

namespace Lumetra::App {

QtScheduler::QtScheduler(QObject* context) : m_context(context) {}

void QtScheduler::Post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void QtScheduler::RunOnPool(std::function<void()> work)
{
    QThreadPool::globalInstance()->start([work = std::move(work)] {
        Base::PoolContextScope pool;
        work();
    });
}

void QtScheduler::After(std::chrono::milliseconds delay, std::function<void()> work)
{
    QTimer::singleShot(delay, m_context, std::move(work));
}

bool QtScheduler::IsUiThread() const
{
    return QThread::currentThread() == m_context->thread();
}

}  // namespace Lumetra::App

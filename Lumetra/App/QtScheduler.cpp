#include "Lumetra/App/QtScheduler.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <deque>
#include <mutex>
#include <utility>

namespace Lumetra::App {

namespace {

// Work waiting for its thread. The work itself crosses threads here, under a
// lock of our own; Qt's queues (the event queue, the pool's) only carry the call
// to take the next one. Their locks are Qt's own, which a Qt not built for
// ThreadSanitizer does not show it, so what crossed in them would read as a
// race; what crosses here does not, and a report is a real race.
class WorkQueue
{
public:
    void Push(std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    std::function<void()> Take()
    {
        std::lock_guard lock(m_mutex);
        if (m_work.empty()) {
            return {};
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        return work;
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_work;
};

// The pool is the process's: one queue for it, one call to take from it per
// work started.
WorkQueue& PoolWork()
{
    static WorkQueue queue;
    return queue;
}

void RunPoolWork()
{
    if (std::function<void()> work = PoolWork().Take()) {
        Base::PoolContextScope pool;
        work();
    }
}

// The work posted to the UI thread, run one per posted call, in the order
// posted. A child of the context: the work still waiting goes with the
// context, as posted events go with their receiver.
class Poster final : public QObject
{
    Q_OBJECT
public:
    explicit Poster(QObject* context) : QObject(context) {}

    WorkQueue Work;

    Q_INVOKABLE void RunPosted()
    {
        if (std::function<void()> work = Work.Take()) {
            work();
        }
    }
};

}  // namespace

QtScheduler::QtScheduler(QObject* context) : m_context(context), m_poster(new Poster(context)) {}

void QtScheduler::Post(std::function<void()> work)
{
    static_cast<Poster*>(m_poster)->Work.Push(std::move(work));
    QMetaObject::invokeMethod(m_poster, "RunPosted", Qt::QueuedConnection);
}

void QtScheduler::RunOnPool(std::function<void()> work)
{
    PoolWork().Push(std::move(work));
    QThreadPool::globalInstance()->start(&RunPoolWork);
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

#include "QtScheduler.moc"

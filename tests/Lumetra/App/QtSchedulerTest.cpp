// The app's scheduler over Qt's event loop and thread pool: pool work runs on a
// pool thread in a pool context, what it wrote is what the UI thread reads when
// the work it posts runs there, posted work runs in the order posted, and work
// still waiting goes with its context. Under ThreadSanitizer (scripts/test.sh
// --tsan) these hand-overs are also shown free of races.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "Lumetra/App/QtScheduler.h"

namespace Lumetra::App {
namespace {

// Runs the event loop until the condition holds (bounded far above what a
// loaded machine takes).
bool RunUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class QtSchedulerTest : public ::testing::Test
{
  protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    int argc = 1;
    char name[16] = "QtSchedulerTest";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

TEST_F(QtSchedulerTest, PoolWorkAndWhatItPostsBackHandOverTheirData)
{
    QObject context;
    QtScheduler scheduler(&context);
    // Plain data, no locks: each pool work fills its own row, and the work it
    // posts back reads the row on the UI thread.
    struct Row
    {
        std::vector<int> Values;
        std::string Thread;
        bool PoolContext = false;
        bool OnUiThread = true;
        long Sum = -1;
        bool ReadOnUiThread = false;
    };
    constexpr int kRows = 16;
    std::vector<Row> rows(kRows);
    for (int index = 0; index < kRows; ++index) {
        rows[index].Thread = "asked";
        scheduler.RunOnPool([&rows, &scheduler, index] {
            Row& row = rows[index];
            row.Values.assign(256, index);
            row.Thread = "pool";
            row.PoolContext = Base::IsThreadPoolContext();
            row.OnUiThread = scheduler.IsUiThread();
            scheduler.Post([&rows, &scheduler, index] {
                Row& back = rows[index];
                back.Sum = std::accumulate(back.Values.begin(), back.Values.end(), 0L);
                back.ReadOnUiThread = scheduler.IsUiThread() && !Base::IsThreadPoolContext();
            });
        });
    }
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.ReadOnUiThread; });
    }));
    for (int index = 0; index < kRows; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[index].Thread, "pool");
        EXPECT_TRUE(rows[index].PoolContext);
        EXPECT_FALSE(rows[index].OnUiThread);
        EXPECT_EQ(rows[index].Sum, 256L * index);
    }
}

TEST_F(QtSchedulerTest, PostedWorkRunsInTheOrderPostedAndGoesWithItsContext)
{
    auto context = std::make_unique<QObject>();
    QtScheduler scheduler(context.get());
    std::vector<int> order;
    for (int index = 0; index < 5; ++index) {
        scheduler.Post([&order, index] { order.push_back(index); });
    }
    EXPECT_TRUE(order.empty()) << "posted work runs later, not in the call";
    ASSERT_TRUE(RunUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

    // Work still waiting when its context goes never runs, and what it holds
    // is let go.
    bool ran = false;
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = held;
    scheduler.Post([&ran, held = std::move(held)] { ran = *held == 1; });
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace Lumetra::App

/*
 * Exercises the container behind ServiceLocator: singletons shared between threads, transients
 * made per request, lookup by keyword, and a retry after a failed build. SetUp installs a small
 * registration function, which runs when Instance is first called and not when it is set. That
 * state is static, so TearDown clears it for later tests.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/ServiceLocator.h"

namespace Lumetra::Models {
namespace {

// Counts SlowModel constructions; atomic because the constructor may run on either thread.
std::atomic<int> g_built{0};

// The sleep in the constructor widens the window in which a second thread can ask for the model
// while the first is still building it. The overrides are stubs that satisfy the interface.
class SlowModel : public Base::Model::IModel
{
public:
    SlowModel()
    {
        ++g_built;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::any GetSelectedOption() override { return {}; }
    std::string GetFeatureDisplayName() override { return {}; }
    std::string GetDefaultOptionName() override { return {}; }
    std::vector<std::string> GetOptionNames() override { return {}; }
    void SetOption(const std::any&) override {}
    void SetDefaultOption() override {}
    void SetDependFunc() override {}
    bool GetSupportFeature() override { return true; }
};

// The pointer is borrowed: the container owns the singleton, so a page must not be used after
// ServiceLocator::Reset.
struct PageViewModel
{
    SlowModel* Model;
};

struct NeverRegistered
{
};

class ServiceLocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_built = 0;
        // A container built earlier has to go first, or the new registrations would not be used.
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices([](ServiceCollection& services) {
            services.AddSingleton<SlowModel>();
            // The factory asks the provider for the singleton on each call, which is how separate
            // pages come to share one model.
            services.AddTransient<PageViewModel>([](ServiceProvider& provider) {
                return std::make_unique<PageViewModel>(PageViewModel{provider.GetService<SlowModel>()});
            });
            services.AddKeyword<SlowModel>("JobQuietMode");
        });
    }
    void TearDown() override
    {
        ServiceLocator::Reset();
        ServiceLocator::SetConfigureServices({});
    }
};

TEST_F(ServiceLocatorTest, TwoThreadsGetOneContainerAndOneSingleton)
{
    // Each thread writes its own slot and the slots are read after both joins, so the arrays need
    // no lock.
    ServiceProvider* seen[2] = {};
    SlowModel* models[2] = {};
    std::thread a([&] {
        seen[0] = &ServiceLocator::Instance();
        models[0] = seen[0]->GetService<SlowModel>();
    });
    std::thread b([&] {
        seen[1] = &ServiceLocator::Instance();
        models[1] = seen[1]->GetService<SlowModel>();
    });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(models[0], models[1]);
    EXPECT_EQ(g_built.load(), 1);
}

TEST_F(ServiceLocatorTest, TransientsAreNewEachTimeAndShareTheSingletons)
{
    auto& provider = ServiceLocator::Instance();
    auto first = provider.CreateService<PageViewModel>();
    auto second = provider.CreateService<PageViewModel>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Model, second->Model);
    // An unregistered type gives null from both calls and does not throw, so callers have to check
    // the result.
    EXPECT_EQ(provider.GetService<NeverRegistered>(), nullptr);
    EXPECT_EQ(provider.CreateService<NeverRegistered>(), nullptr);
    EXPECT_EQ(provider.GetService<PageViewModel>(), nullptr);  // transient, not a singleton
}

TEST_F(ServiceLocatorTest, KeywordsAreMatchedExactly)
{
    Base::Model::IModel* model = ServiceLocator::GetControlInterfaceService("JobQuietMode");
    EXPECT_EQ(model, ServiceLocator::Instance().GetService<SlowModel>());
    // Another case, a namespace prefix and an unregistered keyword all miss; nothing is normalised
    // before the comparison.
    EXPECT_EQ(ServiceLocator::GetControlInterfaceService("jobquietmode"), nullptr);
    EXPECT_EQ(ServiceLocator::GetControlInterfaceService("qvpsk:JobQuietMode"), nullptr);
    EXPECT_EQ(ServiceLocator::GetControlInterfaceService("PageMediaSize"), nullptr);
}

TEST_F(ServiceLocatorTest, AFailedBuildIsTriedAgainOnTheNextUse)
{
    int attempts = 0;
    ServiceLocator::Reset();
    ServiceLocator::SetConfigureServices([&](ServiceCollection& services) {
        if (++attempts == 1) {
            throw std::runtime_error("registration failed");
        }
        services.AddSingleton<SlowModel>();
    });
    EXPECT_THROW(ServiceLocator::Instance(), std::runtime_error);
    EXPECT_NE(ServiceLocator::Instance().GetService<SlowModel>(), nullptr);
    // Two runs show that the exception left no half-built container behind: the second call to
    // Instance ran the registration again from the start.
    EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace Lumetra::Models

/*
 * Checks how the message bus picks the handlers for a sent message, in what order it runs them and
 * what happens when one throws, sends again or has lost its owner. Subscribers register a handler
 * under their own address and a message type, and the bus tells them apart by class. The handlers
 * write to a log or counter owned by the test body, so the order of deliveries can be compared
 * after the sends. Sends deliver synchronously, which is why the results are read without waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"

namespace Lumetra::Models {
namespace {

// Pages hold a reference to this log, so it has to be declared before them and outlive them.
struct Trace
{
    std::vector<std::string> Calls;
};

// Subscribers of two classes; the name tells the objects of one class apart.
class PageA
{
public:
    PageA(Trace& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
    virtual ~PageA() = default;  // view models are polymorphic: the bus sees the object's own class
    void Listen(Messenger& bus)
    {
        // The handler captures the raw object pointer, so the page must still be alive at any send
        // that reaches it.
        bus.Register<MovePageItem>(this, std::function<void(const MovePageItem&)>([this](const MovePageItem& item) {
                                       m_trace.Calls.push_back(m_name + ":" + item.PageName);
                                   }));
    }

private:
    Trace& m_trace;
    std::string m_name;
};

// Adds no behaviour; it exists so that its registration does not replace one made by a PageA.
class PageB : public PageA
{
public:
    using PageA::PageA;
};

TEST(MessengerTest, ANewerObjectOfAClassReplacesTheOlderOneAndClassesKeepRegistrationOrder)
{
    Messenger bus;
    Trace trace;
    bus.Send(MovePageItem("nobody listens", false));

    PageA first(trace, "A1");
    PageB other(trace, "B");
    PageA second(trace, "A2");
    first.Listen(bus);
    other.Listen(bus);
    bus.Send(MovePageItem("one", false));
    // Registering A2 drops A1 and joins the end of the order, so "two" reaches B before A2.
    second.Listen(bus);
    second.Listen(bus);  // the same object twice keeps one handler
    bus.Send(MovePageItem("two", false));
    // Another message type of the same classes is independent, and a base type of
    // the message receives nothing.
    bus.Send(BackButtonClickItem("three"));

    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"A1:one", "B:one", "B:two", "A2:two"}));
}

TEST(MessengerTest, HandlersRunOnASnapshotAndMayRegisterOrSendDuringDelivery)
{
    Messenger bus;
    std::vector<std::string> calls;
    Trace unused;  // only the subscribers' identities matter here
    PageA outer(unused, "outer");
    PageB late(unused, "late");
    bus.Register<MovePageItem>(&outer, std::function<void(const MovePageItem&)>([&](const MovePageItem& item) {
                                   calls.push_back("outer:" + item.PageName);
                                   // Without this condition the nested message would send another
                                   // one from the same handler, without end.
                                   if (item.PageName == "first") {
                                       bus.Register<MovePageItem>(
                                           &late, std::function<void(const MovePageItem&)>(
                                                      [&](const MovePageItem& inner) {
                                                          calls.push_back("late:" + inner.PageName);
                                                      }));
                                       bus.Send(MovePageItem("nested", false));
                                   }
                               }));
    bus.Send(MovePageItem("first", false));
    // The nested delivery completed inside the outer one; the handler registered
    // during the first delivery saw only the nested message and the later ones.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:first", "outer:nested", "late:nested"}));
}

TEST(MessengerTest, AThrowingHandlerStopsThatDeliveryAndReachesTheSender)
{
    Messenger bus;
    Trace trace;
    PageA thrower(trace, "thrower");
    PageB after(trace, "after");
    bool fail = true;
    bus.Register<MovePageItem>(&thrower, std::function<void(const MovePageItem&)>([&](const MovePageItem&) {
                                   if (fail) {
                                       throw std::runtime_error("handler failed");
                                   }
                                   trace.Calls.push_back("thrower");
                               }));
    after.Listen(bus);
    // The thrower registered first, so the exception comes before the second page's turn and the
    // log stays empty.
    EXPECT_THROW(bus.Send(MovePageItem("x", false)), std::runtime_error);
    EXPECT_TRUE(trace.Calls.empty());
    fail = false;
    // The same registrations serve this send, which shows that the exception removed neither
    // handler.
    bus.Send(MovePageItem("y", false));
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"thrower", "after:y"}));
}

class ListeningViewModel : public Base::ViewModel::BaseViewModel
{
public:
    explicit ListeningViewModel(int& calls) : m_calls(calls) {}
    void Listen(Messenger& bus)
    {
        bus.Register<BackButtonClickItem>(
            this, std::function<void(const BackButtonClickItem&)>([this](const BackButtonClickItem&) { ++m_calls; }));
    }

private:
    // Refers to a counter in the test body, which can still be read once the view model is gone.
    int& m_calls;
};

TEST(MessengerTest, ADestroyedViewModelIsNeverCalled)
{
    Messenger bus;
    int calls = 0;
    auto page = std::make_unique<ListeningViewModel>(calls);
    page->Listen(bus);
    bus.Send(BackButtonClickItem("Page"));
    // No unregister call precedes this; destroying the object alone must end delivery, so the
    // count stays at 1.
    page.reset();
    bus.Send(BackButtonClickItem("Page"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Lumetra::Models

/*
 * Checks the base classes for view models and commands. A small view model shows when a property
 * change is signalled by name and what happens if a listener throws. The command tests cover the
 * required delegate, the optional predicate and the typed parameter.
 */
#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtTest/QSignalSpy>

#include <stdexcept>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::Base::ViewModel {
namespace {

// A class with Q_OBJECT in a source file needs the .moc include at the end of the file; without it
// the meta-object code is not linked.
class SampleViewModel : public BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, Title)
    LUMETRA_PROPERTY(int, Count)

public:
    bool SetCountEverytime(int value) { return SetPropetyEverytime(m_Count, value, "Count"); }
    void Raise(const char* name) { OnPropertyChanged(name); }
};

TEST(BaseViewModelTest, SetPropertyNotifiesOnceByNameOnlyForAChange)
{
    SampleViewModel vm;
    QSignalSpy byName(&vm, &BaseViewModel::PropertyChanged);
    QSignalSpy titleNotify(&vm, &SampleViewModel::TitleChanged);

    vm.SetTitle("A");
    vm.SetTitle("A");
    ASSERT_EQ(byName.count(), 1);
    EXPECT_EQ(byName.at(0).at(0).toString(), "Title");
    EXPECT_EQ(titleNotify.count(), 1);
    EXPECT_EQ(vm.property("Title").toString(), "A");

    // Every time: also for an equal value.
    EXPECT_TRUE(vm.SetCountEverytime(0));
    EXPECT_TRUE(vm.SetCountEverytime(0));
    // One notice from the title plus two from the count, though the count was set to 0 both times.
    EXPECT_EQ(byName.count(), 3);
}

TEST(BaseViewModelTest, AnEmptyNameRaisesNothingAndAThrowingListenerIsContained)
{
    SampleViewModel vm;
    QSignalSpy byName(&vm, &BaseViewModel::PropertyChanged);
    vm.Raise(nullptr);
    vm.Raise("");
    EXPECT_EQ(byName.count(), 0);

    QObject::connect(&vm, &BaseViewModel::PropertyChanged, [](const QString&) { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(vm.SetTitle("B"));
    // The value is stored even though a listener threw while being told of it.
    EXPECT_EQ(vm.Title(), "B");
}

TEST(DelegateCommandTest, DelegatesAreRequiredAndCanExecuteFollowsThePredicate)
{
    EXPECT_THROW(DelegateCommand(std::function<void()>{}), std::invalid_argument);
    // The throw is asserted just above; this second try only reads the message, which names the
    // parameter.
    try {
        DelegateCommand command(std::function<void()>{});
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "executeMethod");
    }

    int runs = 0;
    bool allowed = false;
    // The predicate reads the flag by reference and is asked at each call, so the answer changes
    // without a new command.
    DelegateCommand command([&] { ++runs; }, [&] { return allowed; });
    EXPECT_FALSE(command.CanExecute());
    allowed = true;
    EXPECT_TRUE(command.CanExecute());
    command.Execute(QVariant());
    EXPECT_EQ(runs, 1);

    QSignalSpy changed(&command, &DelegateCommandBase::CanExecuteChanged);
    const int revision = command.Revision();
    command.RaiseCanExecuteChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(command.property("revision").toInt(), revision + 1);

    // Without a predicate a command can be executed.
    DelegateCommand plain([] {});
    EXPECT_TRUE(plain.CanExecute());
}

TEST(DelegateCommandTest, TheTypedCommandPassesItsParameterThrough)
{
    QString executed;
    QString asked;
    DelegateCommandT<QString> command([&](QString option) { executed = option; },
                                      [&](QString option) {
                                          asked = option;
                                          return option == "On";
                                      });
    EXPECT_TRUE(command.CanExecute(QString("On")));
    EXPECT_EQ(asked, "On");
    // "Auto" runs although the predicate accepts only "On": Execute does not ask it, so callers
    // check CanExecute themselves.
    command.Execute(QVariant(QString("Auto")));
    EXPECT_EQ(executed, "Auto");
}

}  // namespace
}  // namespace Lumetra::Base::ViewModel

#include "BaseViewModelTest.moc"

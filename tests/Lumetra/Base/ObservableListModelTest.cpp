#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/ObservableListModel.h"

namespace Lumetra::Base::ViewModel {
namespace {

constexpr int NameRole = Qt::UserRole + 1;

QStringList Names(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.data(model.index(row, 0), NameRole).toString();
    }
    return names;
}

TEST(ObservableListModelTest, TheModelFollowsEveryChangeOfTheList)
{
    ObservableVector<std::string> options({"A4", "Letter"});
    auto model = ObservableListModel::Over<std::string>(
        options, {{NameRole, "name"}},
        [](const std::string& item, int) { return QVariant(QString::fromStdString(item)); });
    // Qt's own checker fails on any inconsistency between signals and data.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    EXPECT_EQ(model->roleNames().value(NameRole), "name");
    options.Append("Legal");
    options.Insert(0, "A3");
    options.Replace(1, "A4 Plus");
    options.Move(0, 3);
    options.Move(3, 1);
    options.RemoveAt(2);
    EXPECT_EQ(Names(*model), (QStringList{"A4 Plus", "A3", "Legal"}));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    options.Reset({"B5"});
    EXPECT_EQ(Names(*model), QStringList{"B5"});

    model.reset();
    options.Append("after the model");  // no adapter left to call
    EXPECT_EQ(options.size(), 2u);
}

// The container may destroy a model before the view model that shows its list:
// the adapter then neither reads the list nor unsubscribes from it.
TEST(ObservableListModelTest, AnAdapterOutlivingItsListLeavesItAlone)
{
    auto options = std::make_unique<ObservableVector<std::string>>(std::vector<std::string>{"A4", "Letter"});
    auto model = ObservableListModel::Over<std::string>(
        *options, {{NameRole, "name"}},
        [](const std::string& item, int) { return QVariant(QString::fromStdString(item)); });
    ASSERT_EQ(Names(*model), (QStringList{"A4", "Letter"}));
    const QModelIndex first = model->index(0, 0);
    options.reset();
    EXPECT_FALSE(model->data(first, NameRole).isValid());
    model.reset();  // no use of the destroyed list (the sanitizers' builds see it)
}

}  // namespace
}  // namespace Lumetra::Base::ViewModel

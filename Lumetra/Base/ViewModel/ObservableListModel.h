#pragma once

// A model's observable list as QML sees it: one QAbstractListModel over a
// type-erased source, turning each change of the list into the model's row
// signals. QtCore.
//
// The adapter keeps its own row count, moved between the begin and end calls, so
// that views see a consistent model although the list reports a change after
// making it. The adapter may outlive the list (the container destroys a model
// before a view model it made first): it then shows no data and unsubscribes
// from nothing.

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <utility>

#include "Lumetra/Base/ObservableVector.h"

namespace Lumetra::Base::ViewModel {

class ObservableListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using RoleData = std::function<QVariant(int row, int role)>;

    // Rows of `vector`, each role read by `data` from the row's item.
    template <class T>
    static std::unique_ptr<ObservableListModel> Over(ObservableVector<T>& vector, QHash<int, QByteArray> roles,
                                                     std::function<QVariant(const T& item, int role)> data,
                                                     QObject* parent = nullptr)
    {
        auto alive = vector.Liveness();
        auto model = std::unique_ptr<ObservableListModel>(new ObservableListModel(
            static_cast<int>(vector.size()), std::move(roles),
            [&vector, alive, data = std::move(data)](int row, int role) {
                return alive.expired() ? QVariant() : data(vector[row], role);
            },
            parent));
        ObservableListModel* raw = model.get();
        const auto token = vector.CollectionChanged.Add([raw](const CollectionChange& change) { raw->Apply(change); });
        raw->m_unsubscribe = [&vector, alive, token] {
            if (!alive.expired()) {
                vector.CollectionChanged.Remove(token);
            }
        };
        return model;
    }

    ~ObservableListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roles; }

private:
    ObservableListModel(int rows, QHash<int, QByteArray> roles, RoleData data, QObject* parent);
    void Apply(const CollectionChange& change);

    int m_rows;
    QHash<int, QByteArray> m_roles;
    RoleData m_data;
    std::function<void()> m_unsubscribe;
};

}  // namespace Lumetra::Base::ViewModel

/*
 * Turns each change of the source list into the matching Qt row signals, and answers view queries
 * from a cached row count and a stored reader function. After construction only Apply changes that
 * count. Both rowCount and data depend on it, so the bounds that data checks are the ones views
 * were told.
 */
#include "Lumetra/Base/ViewModel/ObservableListModel.h"

namespace Lumetra::Base::ViewModel {

ObservableListModel::ObservableListModel(int rows, QHash<int, QByteArray> roles, RoleData data, QObject* parent)
    : QAbstractListModel(parent), m_rows(rows), m_roles(std::move(roles)), m_data(std::move(data))
{
}

ObservableListModel::~ObservableListModel()
{
    // The change handler holds a raw pointer to this object, so it has to be removed before the
    // object is gone.
    if (m_unsubscribe) {
        m_unsubscribe();
    }
}

int ObservableListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ObservableListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows || !m_roles.contains(role)) {
        return {};
    }
    return m_data(index.row(), role);
}

void ObservableListModel::Apply(const CollectionChange& change)
{
    const int first = static_cast<int>(change.Index);
    const int count = static_cast<int>(change.Count);
    switch (change.Kind) {
    case CollectionChangeKind::Add:
        beginInsertRows({}, first, first + count - 1);
        m_rows += count;
        endInsertRows();
        break;
    case CollectionChangeKind::Remove:
        beginRemoveRows({}, first, first + count - 1);
        m_rows -= count;
        endRemoveRows();
        break;
    case CollectionChangeKind::Replace:
        Q_EMIT dataChanged(index(first), index(first + count - 1));
        break;
    case CollectionChangeKind::Move: {
        // Moves a single item. From row 1 to 3 the destination is 4; from row 3 to 1 it is 1.
        const int to = static_cast<int>(change.NewIndex);
        // Qt names the row before which the moved row lands, in the old numbering.
        const int destination = to > first ? to + 1 : to;
        // Qt rejects a move onto the same place: beginMoveRows returns false, and endMoveRows must
        // not follow that.
        if (to != first) {
            beginMoveRows({}, first, first, {}, destination);
            endMoveRows();
        }
        break;
    }
    case CollectionChangeKind::Reset:
        beginResetModel();
        m_rows = count;
        endResetModel();
        break;
    }
}

}  // namespace Lumetra::Base::ViewModel

#pragma once

// A model's observable list: a vector that reports every change (kind, first
// index, count) through CollectionChanged. View models show it to QML through
// ObservableListModel. Qt-free.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Lumetra/Base/Event.h"

namespace Lumetra::Base {

enum class CollectionChangeKind
{
    Add,
    Remove,
    Replace,
    Move,
    Reset,
};

struct CollectionChange
{
    CollectionChangeKind Kind;
    std::size_t Index = 0;
    std::size_t Count = 0;
    std::size_t NewIndex = 0;  // Move only
};

template <class T>
class ObservableVector
{
public:
    ObservableVector() = default;
    explicit ObservableVector(std::vector<T> items) : m_items(std::move(items)) {}

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const T& operator[](std::size_t index) const { return m_items.at(index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T>& Items() const { return m_items; }

    void Append(T item) { Insert(m_items.size(), std::move(item)); }
    void Insert(std::size_t index, T item)
    {
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        CollectionChanged.Raise(CollectionChange{CollectionChangeKind::Add, index, 1});
    }
    void RemoveAt(std::size_t index)
    {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        CollectionChanged.Raise(CollectionChange{CollectionChangeKind::Remove, index, 1});
    }
    void Replace(std::size_t index, T item)
    {
        m_items.at(index) = std::move(item);
        CollectionChanged.Raise(CollectionChange{CollectionChangeKind::Replace, index, 1});
    }
    void Move(std::size_t from, std::size_t to)
    {
        T item = std::move(m_items.at(from));
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(from));
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
        CollectionChanged.Raise(CollectionChange{CollectionChangeKind::Move, from, 1, to});
    }
    void Reset(std::vector<T> items)
    {
        m_items = std::move(items);
        CollectionChanged.Raise(CollectionChange{CollectionChangeKind::Reset, 0, m_items.size()});
    }
    void Clear() { Reset({}); }

    Event<const CollectionChange&> CollectionChanged;

    // Expires when this list is destroyed, so that an observer that may outlive
    // it (a list adapter owned by a view model) can leave it alone.
    std::weak_ptr<const void> Liveness() const { return m_alive.Token; }

private:
    // Each list has its own token: a copy is another list.
    struct Alive
    {
        Alive() = default;
        Alive(const Alive&) {}
        Alive& operator=(const Alive&) { return *this; }
        std::shared_ptr<const void> Token = std::make_shared<int>(0);
    };

    std::vector<T> m_items;
    Alive m_alive;
};

}  // namespace Lumetra::Base

#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Text {

// A map that keeps its entries in insertion order, as the app's dictionaries do
// (tables built row by row, settings read from a file, attribute maps). Lookups
// are linear: the maps of this app hold tens to a few hundred entries, where a
// scan of one vector beats a tree or a hash table and keeps the order for free.
//
// insert() keeps an existing entry (like std::map::insert); operator[] and
// insert_or_assign() replace the value in place, keeping the key's position.
// erase() keeps the order of the remaining entries.
template <typename Key, typename Value>
class OrderedMap
{
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using container_type = std::vector<value_type>;
    using iterator = typename container_type::iterator;
    using const_iterator = typename container_type::const_iterator;
    using size_type = typename container_type::size_type;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const auto& entry : entries) {
            insert(entry);
        }
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.cbegin(); }
    const_iterator cend() const { return m_entries.cend(); }

    size_type size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    void reserve(size_type count) { m_entries.reserve(count); }

    template <typename K>
    iterator find(const K& key)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& entry) { return entry.first == key; });
    }

    template <typename K>
    const_iterator find(const K& key) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const value_type& entry) { return entry.first == key; });
    }

    template <typename K>
    bool contains(const K& key) const
    {
        return find(key) != end();
    }

    template <typename K>
    Value& at(const K& key)
    {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("OrderedMap::at: key not found");
        }
        return it->second;
    }

    template <typename K>
    const Value& at(const K& key) const
    {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("OrderedMap::at: key not found");
        }
        return it->second;
    }

    // Adds the key with a default value at the end when it is missing.
    Value& operator[](const Key& key)
    {
        auto it = find(key);
        if (it != end()) {
            return it->second;
        }
        m_entries.emplace_back(key, Value{});
        return m_entries.back().second;
    }

    // Adds the entry at the end unless the key is present; the bool tells which.
    std::pair<iterator, bool> insert(value_type entry)
    {
        auto it = find(entry.first);
        if (it != end()) {
            return {it, false};
        }
        m_entries.push_back(std::move(entry));
        return {std::prev(m_entries.end()), true};
    }

    std::pair<iterator, bool> emplace(Key key, Value value)
    {
        return insert(value_type(std::move(key), std::move(value)));
    }

    // Replaces the value of a present key in place, else adds the entry at the end.
    std::pair<iterator, bool> insert_or_assign(Key key, Value value)
    {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return {it, false};
        }
        m_entries.emplace_back(std::move(key), std::move(value));
        return {std::prev(m_entries.end()), true};
    }

    // Erases by key. Iterators take the overload below, so erase(find(k))
    // and erase(begin()) remove that entry as with std::map.
    template <typename K>
        requires(!std::is_convertible_v<const K&, const_iterator>)
    size_type erase(const K& key)
    {
        auto it = find(key);
        if (it == end()) {
            return 0;
        }
        m_entries.erase(it);
        return 1;
    }

    iterator erase(const_iterator position) { return m_entries.erase(position); }

    // Equal when both hold the same entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.m_entries == b.m_entries; }

private:
    container_type m_entries;
};

}  // namespace Platform::Text

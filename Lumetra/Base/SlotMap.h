#pragma once

// A map whose entries are enumerated in slot order, the order the settings
// window's stored sets (user-defined sizes, colours, watermarks) are written to
// their files: a new entry takes the slot of the entry removed last, or else a
// new slot at the end. So "add A, B, C; remove B; add D" enumerates A, D, C.
// Lookups are linear: the sets hold a few dozen entries. Qt-free.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Lumetra::Base {

template <typename Key, typename Value> class SlotMap
{
  public:
    using value_type = std::pair<Key, Value>;

    SlotMap() = default;
    // A copy holds the entries in the enumeration order of the original, without
    // its free slots.
    SlotMap(const SlotMap& other)
    {
        for (const auto& entry : other) {
            m_slots.emplace_back(entry);
        }
    }
    SlotMap& operator=(const SlotMap& other)
    {
        if (this != &other) {
            SlotMap copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SlotMap(SlotMap&&) noexcept = default;
    SlotMap& operator=(SlotMap&&) noexcept = default;

    template <bool IsConst> class Iterator
    {
      public:
        using Slots = std::conditional_t<IsConst, const std::vector<std::optional<value_type>>,
                                         std::vector<std::optional<value_type>>>;
        using reference = std::conditional_t<IsConst, const value_type&, value_type&>;
        using pointer = std::conditional_t<IsConst, const value_type*, value_type*>;

        Iterator(Slots* slots, std::size_t index) : m_slots(slots), m_index(index) { Skip(); }
        reference operator*() const { return *(*m_slots)[m_index]; }
        pointer operator->() const { return &*(*m_slots)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

      private:
        void Skip()
        {
            while (m_index < m_slots->size() && !(*m_slots)[m_index]) {
                ++m_index;
            }
        }
        Slots* m_slots;
        std::size_t m_index;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return iterator(&m_slots, 0); }
    iterator end() { return iterator(&m_slots, m_slots.size()); }
    const_iterator begin() const { return const_iterator(&m_slots, 0); }
    const_iterator end() const { return const_iterator(&m_slots, m_slots.size()); }

    std::size_t size() const { return m_slots.size() - m_free.size(); }
    bool empty() const { return size() == 0; }
    void clear()
    {
        m_slots.clear();
        m_free.clear();
    }

    bool contains(const Key& key) const { return Find(key) != nullptr; }

    // The value of the key, or nullptr.
    Value* Find(const Key& key)
    {
        for (auto& slot : m_slots) {
            if (slot && slot->first == key) {
                return &slot->second;
            }
        }
        return nullptr;
    }
    const Value* Find(const Key& key) const { return const_cast<SlotMap*>(this)->Find(key); }

    // Throws std::out_of_range for a missing key.
    Value& at(const Key& key)
    {
        if (auto* value = Find(key)) {
            return *value;
        }
        throw std::out_of_range("no entry of that key");
    }
    const Value& at(const Key& key) const { return const_cast<SlotMap*>(this)->at(key); }

    // Adds the entry; false (and nothing changes) when the key is present.
    bool Add(const Key& key, Value value)
    {
        if (contains(key)) {
            return false;
        }
        if (!m_free.empty()) {
            const std::size_t slot = m_free.back();
            m_free.pop_back();
            m_slots[slot].emplace(key, std::move(value));
        } else {
            m_slots.emplace_back(std::in_place, key, std::move(value));
        }
        return true;
    }

    // Replaces the value in its slot, or adds the entry.
    void Set(const Key& key, Value value)
    {
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        Add(key, std::move(value));
    }

    // The value of the key, added (default-made) when missing.
    Value& operator[](const Key& key)
    {
        if (auto* value = Find(key)) {
            return *value;
        }
        Add(key, Value{});
        return *Find(key);
    }

    // Equal when both enumerate the same entries in the same order.
    bool operator==(const SlotMap& other) const
    {
        auto left = begin();
        auto right = other.begin();
        for (; left != end() && right != other.end(); ++left, ++right) {
            if (!(*left == *right)) {
                return false;
            }
        }
        return left == end() && right == other.end();
    }

    // Frees the key's slot for the next new entry; false when the key is missing.
    bool Remove(const Key& key)
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i] && m_slots[i]->first == key) {
                m_slots[i].reset();
                m_free.push_back(i);
                return true;
            }
        }
        return false;
    }

    // The keys in enumeration order.
    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        for (const auto& entry : *this) {
            keys.push_back(entry.first);
        }
        return keys;
    }

  private:
    std::vector<std::optional<value_type>> m_slots;
    std::vector<std::size_t> m_free; // the slot freed last is reused first
};

} // namespace Lumetra::Base

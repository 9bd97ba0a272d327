#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps {

class Object;
class Dictionary;

namespace detail {
// Places objects into their owner and takes them out again; the one place that
// enforces "at most one owner".
struct Ownership
{
    static void Adopt(Object& owner, Object& child);
    static void Release(Object& child);
};
}  // namespace detail

// Properties whose value is an object: given locally or as a resource lookup
// ("{StaticResource key}").
enum class Slot : unsigned char {
    RenderTransform,
    Clip,
    OpacityMask,
    Data,
    Fill,
    Stroke,
    Transform,
    Visual,
};

// Whether an object can be the value of a slot (a matrix transform for the
// transforms, a geometry for clips and path data, a brush for fills, a visual
// for a visual brush).
bool SlotAccepts(Slot slot, const Object& value);

// The plain attributes of an object in their order, kept in one text (each
// as the sizes of its name and value, then the two), so that an object with
// long values (glyph indices, text) holds and copies them in one piece. Read
// as (name, value) views, valid until the list changes.
class AttributeList
{
public:
    using value_type = std::pair<std::string_view, std::string_view>;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AttributeList::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        const_iterator(const std::string* text, std::size_t at)
            : m_text(text)
            , m_at(at)
        {
        }
        value_type operator*() const { return AttributeList::At(*m_text, m_at); }
        const_iterator& operator++()
        {
            m_at = AttributeList::Next(*m_text, m_at);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const std::string* m_text = nullptr;
        std::size_t m_at = 0;
    };

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const_iterator begin() const { return {&m_text, 0}; }
    const_iterator end() const { return {&m_text, m_text.size()}; }

    // The value of a name, or nullopt.
    std::optional<std::string_view> Find(std::string_view name) const;
    // Replaces the value of a name in its place, or adds the name last.
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    // Room for that many attributes of that many bytes of names and values.
    void Reserve(std::size_t count, std::size_t bytes);

private:
    static constexpr std::size_t kHeader = 8;  // the two sizes, 32 bits each
    static value_type At(const std::string& text, std::size_t at);
    static std::size_t Next(const std::string& text, std::size_t at);
    // Where the attribute of that name starts, or the text's size.
    std::size_t OffsetOf(std::string_view name) const;

    std::string m_text;
    std::size_t m_count = 0;
};

// A node of a page tree. Held by std::shared_ptr; placed in at most one owner
// (a collection, a property, a dictionary). Not thread-safe: one thread uses a
// page at a time.
class Object : public std::enable_shared_from_this<Object>
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual ObjectType Type() const = 0;
    const Object* Owner() const { return m_owner; }

    // Plain markup properties (numbers, names, enumerations) in the order they
    // were read or set, as markup text.
    std::optional<std::string> GetAttribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::string_view value);
    // Room for that many attributes of that many bytes of names and values,
    // for a reader that knows what comes.
    void ReserveAttributes(std::size_t count, std::size_t bytes) { m_attributes.Reserve(count, bytes); }
    void RemoveAttribute(std::string_view name);
    const AttributeList& Attributes() const { return m_attributes; }

    struct SlotValue
    {
        Slot slot;
        std::shared_ptr<Object> local;
        std::optional<std::string> key;
        // For a lookup: the object the key named where it was set or where the
        // object was cloned from. Written in place of the key when the key names
        // something else (or nothing) where the object ends up.
        std::shared_ptr<Object> snapshot;
    };
    const std::vector<SlotValue>& Slots() const { return m_slots; }

    std::shared_ptr<Object> GetSlotLocal(Slot slot) const;
    std::optional<std::string> GetSlotLookup(Slot slot) const;
    // The local value, or the object the lookup names; null when the slot is
    // empty; XPS_E_LOOKUP_NOT_FOUND when the key names nothing.
    std::shared_ptr<Object> GetSlotResolved(Slot slot) const;
    // Replaces the slot's value (null clears it); the old value loses its owner.
    void SetSlotLocal(Slot slot, std::shared_ptr<Object> value);
    // Resolves the key at this object's position. Not found: throws
    // XPS_E_LOOKUP_NOT_FOUND, or returns false when mustResolve is false.
    // Wrong type: XPS_E_INVALID_LOOKUP_TYPE.
    bool SetSlotLookup(Slot slot, std::string_view key, bool mustResolve);
    // The reader's form: the key is resolved when used.
    void SetSlotLookupUnresolved(Slot slot, std::string key);

    // The object a key names at this object's position: the dictionaries of
    // the enclosing canvases from the innermost outwards, then the page's; in a
    // dictionary only the entries before this one. Null when none.
    std::shared_ptr<Object> ResolveKey(std::string_view key) const;
    // What a lookup slot stands for: its snapshot, else the object its key
    // names at this position.
    std::shared_ptr<Object> LookupTarget(const SlotValue& value) const;

    // From each object copied to its copy. Its memory comes from the copy's
    // own arena (CloneObject): most copies are of a few objects.
    using CloneMap = std::pmr::unordered_map<const Object*, std::shared_ptr<Object>>;
    // Deep copy: child objects are copied, resource parts shared, lookups keep
    // the object they stood for. The copy has no owner.
    std::shared_ptr<Object> CloneObject() const;
    std::shared_ptr<Object> CloneWith(CloneMap& map) const;

    // The dictionary in force for the content of this object (canvas, page);
    // null for other objects.
    virtual std::shared_ptr<Dictionary> ScopeDictionary() const { return nullptr; }

protected:
    Object() = default;
    virtual std::shared_ptr<Object> MakeEmpty() const = 0;
    // Copies attributes and slots; derived classes add their children.
    virtual void CopyContent(Object& target, CloneMap& map) const;
    static std::shared_ptr<Object> CloneChild(const std::shared_ptr<Object>& child, CloneMap& map);
    static std::shared_ptr<Object> Mapped(const std::shared_ptr<Object>& source, const CloneMap& map);

private:
    friend struct detail::Ownership;
    SlotValue* FindSlot(Slot slot);
    const SlotValue* FindSlot(Slot slot) const;

    Object* m_owner = nullptr;
    AttributeList m_attributes;
    std::vector<SlotValue> m_slots;
};

// An ordered list of owned objects (visuals, figures, documents, page
// references). Insertion at i moves the element at i and all later ones up.
template <class T>
class Collection
{
public:
    explicit Collection(Object& owner)
        : m_owner(owner)
    {
    }
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;
    ~Collection()
    {
        for (auto& item : m_items) {
            detail::Ownership::Release(*item);
        }
    }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    std::shared_ptr<T> at(std::size_t index) const
    {
        CheckIndex(index, m_items.size());
        return m_items[index];
    }
    void Append(std::shared_ptr<T> item) { InsertAt(m_items.size(), std::move(item)); }
    void InsertAt(std::size_t index, std::shared_ptr<T> item)
    {
        CheckIndex(index, m_items.size() + 1);
        CheckItem(item);
        detail::Ownership::Adopt(m_owner, *item);
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }
    void RemoveAt(std::size_t index)
    {
        CheckIndex(index, m_items.size());
        auto item = std::move(m_items[index]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        detail::Ownership::Release(*item);
    }
    void SetAt(std::size_t index, std::shared_ptr<T> item)
    {
        CheckIndex(index, m_items.size());
        CheckItem(item);
        if (item == m_items[index]) {
            return;
        }
        detail::Ownership::Adopt(m_owner, *item);
        detail::Ownership::Release(*m_items[index]);
        m_items[index] = std::move(item);
    }
    // Every element, in order, no longer owned: the collection is left empty
    // and holds no room of its own.
    std::vector<std::shared_ptr<T>> TakeAll()
    {
        for (auto& item : m_items) {
            detail::Ownership::Release(*item);
        }
        return std::exchange(m_items, {});
    }
    typename std::vector<std::shared_ptr<T>>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<std::shared_ptr<T>>::const_iterator end() const { return m_items.end(); }

private:
    static void CheckIndex(std::size_t index, std::size_t limit)
    {
        if (index >= limit) {
            Fail(Codes::E_BOUNDS_, "collection index " + std::to_string(index) + " out of range");
        }
    }
    static void CheckItem(const std::shared_ptr<T>& item)
    {
        if (!item) {
            Fail(Codes::E_POINTER_, "null collection element");
        }
    }

    Object& m_owner;
    std::vector<std::shared_ptr<T>> m_items;
};

// An ordered list of plain values (stroke dashes).
template <class T>
class ValueCollection
{
public:
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T at(std::size_t index) const
    {
        if (index >= m_items.size()) {
            Fail(Codes::E_BOUNDS_, "collection index out of range");
        }
        return m_items[index];
    }
    void Append(T item) { m_items.push_back(item); }
    void InsertAt(std::size_t index, T item)
    {
        if (index > m_items.size()) {
            Fail(Codes::E_BOUNDS_, "collection index out of range");
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    void RemoveAt(std::size_t index)
    {
        if (index >= m_items.size()) {
            Fail(Codes::E_BOUNDS_, "collection index out of range");
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void SetAt(std::size_t index, T item)
    {
        if (index >= m_items.size()) {
            Fail(Codes::E_BOUNDS_, "collection index out of range");
        }
        m_items[index] = item;
    }
    void Clear() { m_items.clear(); }
    const std::vector<T>& Items() const { return m_items; }

private:
    std::vector<T> m_items;
};

// Resource dictionary: ordered (key, shareable object) entries; an entry is
// owned by the dictionary.
class Dictionary : public Object
{
public:
    Dictionary() = default;
    ObjectType Type() const override { return ObjectType::Dictionary; }

    std::size_t size() const { return m_entries.size(); }
    // XPS_E_INVALID_RESOURCE_KEY for an empty or repeated key, XPS_E_ALREADY_OWNED.
    void Append(std::string key, std::shared_ptr<Object> value);
    void RemoveAt(std::size_t index);
    const std::string& KeyAt(std::size_t index) const;
    std::shared_ptr<Object> ValueAt(std::size_t index) const;
    std::shared_ptr<Object> Find(std::string_view key) const;
    // Only among the entries before position `before`.
    std::shared_ptr<Object> FindBefore(std::string_view key, std::size_t before) const;
    std::size_t IndexOf(const Object* value) const;  // size() when absent
    std::shared_ptr<Dictionary> Clone() const { return std::static_pointer_cast<Dictionary>(CloneObject()); }
    ~Dictionary() override;

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Dictionary>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;            // key → position
    std::unordered_map<const Object*, std::size_t> m_positions;      // entry → position
    void Reindex();
};

}  // namespace Platform::Xps

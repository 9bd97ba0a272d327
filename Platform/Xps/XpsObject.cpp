/*
 * Implements the object tree: who owns whom, properties held in slots, packed attributes, resource
 * lookup and cloning. An object has at most one owner, kept as a plain pointer that Adopt sets and
 * Release clears, and lookups climb this chain to find dictionaries. A slot holds either a local
 * child or a resource key, the latter often with a snapshot of the object it resolved to. Cloning
 * copies the tree depth first and records each source and its copy in one map, so that lookups
 * inside the copy can point at copied objects.
 */
#include "Platform/Xps/XpsObject.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace Platform::Xps {

namespace detail {

void Ownership::Adopt(Object& owner, Object& child)
{
    if (child.m_owner != nullptr) {
        Fail(Codes::XPS_E_ALREADY_OWNED, "the object already has an owner");
    }
    // Climbs from the new owner to the root, which catches a cycle at any depth. If unowned A
    // holds B and A is now added to B, the walk visits B, then A, and finds the child among its
    // own ancestors.
    for (const Object* up = &owner; up != nullptr; up = up->m_owner) {
        if (up == &child) {
            Fail(Codes::XPS_E_VISUAL_CIRCULAR_REF, "an object cannot contain itself");
        }
    }
    child.m_owner = &owner;
}

void Ownership::Release(Object& child)
{
    child.m_owner = nullptr;
}

}  // namespace detail

// The one rule for what a slot may hold, applied both to local values and to the targets of
// lookups. A new brush or visual type must be listed here before it can be used.
bool SlotAccepts(Slot slot, const Object& value)
{
    ObjectType type = value.Type();
    switch (slot) {
    case Slot::RenderTransform:
    case Slot::Transform:
        return type == ObjectType::MatrixTransform;
    case Slot::Clip:
    case Slot::Data:
        return type == ObjectType::Geometry;
    case Slot::Fill:
    case Slot::Stroke:
    case Slot::OpacityMask:
        return type == ObjectType::SolidColorBrush || type == ObjectType::ImageBrush ||
               type == ObjectType::LinearGradientBrush || type == ObjectType::RadialGradientBrush ||
               type == ObjectType::VisualBrush;
    case Slot::Visual:
        return type == ObjectType::Canvas || type == ObjectType::Path || type == ObjectType::Glyphs;
    }
    return false;
}

namespace {

// Snapshots can form long chains (each dictionary entry of a cloned page
// standing for the one before it). Dropping them from the destructor would
// recurse once per link, so destructors hand them over here instead and the
// outermost one drops them one at a time.
struct DeferredSnapshots
{
    std::vector<std::shared_ptr<Object>> pending;
    bool draining = false;
};

// One list per thread, so destructors running on different threads need no lock.
thread_local DeferredSnapshots t_deferredSnapshots;

void DropSnapshot(std::shared_ptr<Object>& snapshot)
{
    auto& deferred = t_deferredSnapshots;
    try {
        deferred.pending.push_back(std::move(snapshot));
    } catch (const std::bad_alloc&) {
        snapshot.reset();  // no room to defer it: dropped here, as before
    }
}

// Suppose A holds a snapshot of B, and B one of C. Destroying A queues B and starts the loop; B's
// destructor queues C and returns at once because draining is set; the loop then takes C. The
// stack depth stays the same however long the chain is.
void DrainSnapshots()
{
    auto& deferred = t_deferredSnapshots;
    if (deferred.draining) {
        return;  // an enclosing destructor drops them
    }
    deferred.draining = true;
    while (!deferred.pending.empty()) {
        // Taken off the list before it is dropped, because its destructor may push on to the same
        // vector.
        auto next = std::move(deferred.pending.back());
        deferred.pending.pop_back();
        next.reset();  // may defer more
    }
    deferred.draining = false;
}

}  // namespace

Object::~Object()
{
    for (auto& slot : m_slots) {
        // A child may outlive this object through another shared pointer. Clearing its owner keeps
        // it from pointing at freed memory and lets it be adopted again.
        if (slot.local) {
            detail::Ownership::Release(*slot.local);
        }
        if (slot.snapshot) {
            DropSnapshot(slot.snapshot);
        }
    }
    DrainSnapshots();
}

namespace {

std::uint32_t ReadSize(const std::string& text, std::size_t at)
{
    // Sizes follow text of any length and so may lie at unaligned offsets; memcpy reads them
    // without needing alignment.
    std::uint32_t size;
    std::memcpy(&size, text.data() + at, sizeof size);
    return size;
}

void AppendSize(std::string& text, std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        Fail(Codes::E_INVALIDARG_, "attribute name or value larger than 4 GiB");
    }
    const auto value = static_cast<std::uint32_t>(size);
    text.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// A record is the name size, the value size, then both texts without terminators. For a 4-byte
// name and a 10-byte value at offset 0, the sizes lie at 0 and 4, the name at 8, the value at 12,
// and the next record starts at 22. The returned views point into the text and do not survive a
// change to the list.
AttributeList::value_type AttributeList::At(const std::string& text, std::size_t at)
{
    const std::string_view view(text);
    const std::uint32_t nameSize = ReadSize(text, at);
    const std::uint32_t valueSize = ReadSize(text, at + 4);
    return {view.substr(at + kHeader, nameSize), view.substr(at + kHeader + nameSize, valueSize)};
}

std::size_t AttributeList::Next(const std::string& text, std::size_t at)
{
    return at + kHeader + ReadSize(text, at) + ReadSize(text, at + 4);
}

std::size_t AttributeList::OffsetOf(std::string_view name) const
{
    for (std::size_t at = 0; at < m_text.size(); at = Next(m_text, at)) {
        // Comparing the sizes first keeps a name from matching a longer one that merely begins
        // with it. The end of the text serves as the result for not found.
        if (ReadSize(m_text, at) == name.size() && std::string_view(m_text).substr(at + kHeader, name.size()) == name) {
            return at;
        }
    }
    return m_text.size();
}

std::optional<std::string_view> AttributeList::Find(std::string_view name) const
{
    const std::size_t at = OffsetOf(name);
    if (at == m_text.size()) {
        return std::nullopt;
    }
    return At(m_text, at).second;
}

void AttributeList::Set(std::string_view name, std::string_view value)
{
    const std::size_t at = OffsetOf(name);
    if (at == m_text.size()) {
        AppendSize(m_text, name.size());
        AppendSize(m_text, value.size());
        m_text.append(name);
        m_text.append(value);
        ++m_count;
        return;
    }
    const std::uint32_t oldSize = ReadSize(m_text, at + 4);
    // The new size is encoded before the record is touched, so a value that is too large throws
    // with the old one intact. The value lies behind the size field, so replacing it first does
    // not move that field.
    std::string sizeText;
    AppendSize(sizeText, value.size());
    m_text.replace(at + kHeader + name.size(), oldSize, value);
    m_text.replace(at + 4, 4, sizeText);
}

void AttributeList::Remove(std::string_view name)
{
    const std::size_t at = OffsetOf(name);
    if (at == m_text.size()) {
        return;
    }
    m_text.erase(at, Next(m_text, at) - at);
    --m_count;
}

void AttributeList::Reserve(std::size_t count, std::size_t bytes)
{
    // The byte count covers names and values together; the record headers are added here.
    m_text.reserve(m_text.size() + count * kHeader + bytes);
}

std::optional<std::string> Object::GetAttribute(std::string_view name) const
{
    if (const auto value = m_attributes.Find(name)) {
        return std::string(*value);
    }
    return std::nullopt;
}

void Object::SetAttribute(std::string_view name, std::string_view value)
{
    m_attributes.Set(name, value);
}

void Object::RemoveAttribute(std::string_view name)
{
    m_attributes.Remove(name);
}

Object::SlotValue* Object::FindSlot(Slot slot)
{
    for (auto& value : m_slots) {
        if (value.slot == slot) {
            return &value;
        }
    }
    return nullptr;
}

const Object::SlotValue* Object::FindSlot(Slot slot) const
{
    return const_cast<Object*>(this)->FindSlot(slot);
}

std::shared_ptr<Object> Object::GetSlotLocal(Slot slot) const
{
    const SlotValue* value = FindSlot(slot);
    return value ? value->local : nullptr;
}

std::optional<std::string> Object::GetSlotLookup(Slot slot) const
{
    const SlotValue* value = FindSlot(slot);
    return value ? value->key : std::nullopt;
}

std::shared_ptr<Object> Object::GetSlotResolved(Slot slot) const
{
    const SlotValue* value = FindSlot(slot);
    if (value == nullptr) {
        return nullptr;
    }
    if (value->local) {
        return value->local;
    }
    if (!value->key) {
        return nullptr;
    }
    auto target = LookupTarget(*value);
    if (!target) {
        Fail(Codes::XPS_E_LOOKUP_NOT_FOUND, "resource key \"" + *value->key + "\" not found");
    }
    // Checked on every read because SetSlotLookupUnresolved stores a key without looking at its
    // target.
    if (!SlotAccepts(slot, *target)) {
        Fail(Codes::XPS_E_INVALID_LOOKUP_TYPE, "resource key \"" + *value->key + "\" names an object of another type");
    }
    return target;
}

void Object::SetSlotLocal(Slot slot, std::shared_ptr<Object> value)
{
    if (value && !SlotAccepts(slot, *value)) {
        Fail(Codes::E_INVALIDARG_, "object of the wrong type for the property");
    }
    SlotValue* current = FindSlot(slot);
    // Setting the same object again must stop here, since Adopt would refuse it as already owned.
    if (current && current->local == value && value) {
        return;
    }
    if (value) {
        // Adopted before the old value is released, so a refusal leaves the slot unchanged.
        detail::Ownership::Adopt(*this, *value);
    }
    if (current == nullptr) {
        if (!value) {
            return;
        }
        m_slots.push_back(SlotValue{slot, nullptr, std::nullopt, nullptr});
        current = &m_slots.back();
    }
    if (current->local) {
        detail::Ownership::Release(*current->local);
    }
    current->local = std::move(value);
    current->key.reset();
    current->snapshot.reset();
    // Empty slots are not kept: a missing entry is what marks a property as unset. The erase may
    // move entries, so current must not be used after it.
    if (!current->local) {
        std::erase_if(m_slots, [&](const SlotValue& v) { return v.slot == slot; });
    }
}

bool Object::SetSlotLookup(Slot slot, std::string_view key, bool mustResolve)
{
    // Resolved and checked before the slot is cleared, so a failed lookup keeps the previous
    // value.
    auto target = ResolveKey(key);
    if (!target) {
        if (mustResolve) {
            Fail(Codes::XPS_E_LOOKUP_NOT_FOUND, "resource key \"" + std::string(key) + "\" not found at this position");
        }
        return false;
    }
    if (!SlotAccepts(slot, *target)) {
        Fail(Codes::XPS_E_INVALID_LOOKUP_TYPE, "resource key \"" + std::string(key) + "\" names an object of another type");
    }
    // Removes the old entry, leaving one entry per slot after the push below. The snapshot stored
    // there fixes the target: later changes to the dictionaries do not alter what this slot
    // resolves to.
    SetSlotLocal(slot, nullptr);
    m_slots.push_back(SlotValue{slot, nullptr, std::string(key), std::move(target)});
    return true;
}

// Stores the key alone. Nothing is reported here if it cannot be resolved; GetSlotResolved
// searches the owner chain on each call and throws then.
void Object::SetSlotLookupUnresolved(Slot slot, std::string key)
{
    SetSlotLocal(slot, nullptr);
    m_slots.push_back(SlotValue{slot, nullptr, std::move(key), nullptr});
}

// Climbs the owner chain and returns the nearest match. Inside a dictionary only earlier entries
// count: from within entry 3, entries 0 to 2 are visible, but not entry 3 itself or later ones.
// Without an owner nothing is found.
std::shared_ptr<Object> Object::ResolveKey(std::string_view key) const
{
    const Object* child = this;
    const Object* current = m_owner;
    bool skipScope = false;
    while (current != nullptr) {
        if (current->Type() == ObjectType::Dictionary) {
            const auto& dictionary = static_cast<const Dictionary&>(*current);
            if (auto found = dictionary.FindBefore(key, dictionary.IndexOf(child))) {
                return found;
            }
            // Searching it again through the owner would use Find, which sees all entries, and so
            // let an entry refer to itself or to a later one.
            skipScope = true;  // the owner's scope is this same dictionary
        } else {
            if (!skipScope) {
                if (auto dictionary = current->ScopeDictionary()) {
                    if (auto found = dictionary->Find(key)) {
                        return found;
                    }
                }
            }
            skipScope = false;
        }
        child = current;
        current = current->m_owner;
    }
    return nullptr;
}

std::shared_ptr<Object> Object::LookupTarget(const SlotValue& value) const
{
    if (value.snapshot) {
        return value.snapshot;
    }
    if (!value.key) {
        return nullptr;
    }
    return ResolveKey(*value.key);
}

std::shared_ptr<Object> Object::CloneObject() const
{
    // A glyph run and its brush, say, fit in the buffer; a larger copy's map
    // goes on to the heap.
    std::array<std::byte, 2048> buffer;
    std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
    // Declared after the arena, so the map is destroyed while its memory still exists.
    CloneMap map(&arena);
    return CloneWith(map);
}

std::shared_ptr<Object> Object::CloneWith(CloneMap& map) const
{
    auto copy = MakeEmpty();
    // Recorded before the content is copied, so that lookups met further down can already be
    // mapped to this copy.
    map[this] = copy;
    CopyContent(*copy, map);
    return copy;
}

std::shared_ptr<Object> Object::CloneChild(const std::shared_ptr<Object>& child, CloneMap& map)
{
    return child ? child->CloneWith(map) : nullptr;
}

// A lookup target cloned in the same pass is replaced by its copy. One outside the cloned part,
// such as a brush in a page's dictionary when only a path is cloned, stays shared with the
// original.
std::shared_ptr<Object> Object::Mapped(const std::shared_ptr<Object>& source, const CloneMap& map)
{
    if (!source) {
        return nullptr;
    }
    auto found = map.find(source.get());
    return found != map.end() ? found->second : source;
}

void Object::CopyContent(Object& target, CloneMap& map) const
{
    target.m_attributes = m_attributes;
    target.m_slots.reserve(m_slots.size());
    for (const auto& value : m_slots) {
        if (value.local) {
            auto copy = CloneChild(value.local, map);
            detail::Ownership::Adopt(target, *copy);
            target.m_slots.push_back(SlotValue{value.slot, std::move(copy), std::nullopt, nullptr});
        } else if (value.key) {
            // The key is resolved from the source's position, as the copy may have no owner yet.
            // If it is not found, the copy keeps the bare key and resolves it later from its own
            // place.
            target.m_slots.push_back(SlotValue{value.slot, nullptr, value.key, Mapped(LookupTarget(value), map)});
        }
    }
}

Dictionary::~Dictionary()
{
    for (auto& entry : m_entries) {
        detail::Ownership::Release(*entry.second);
    }
}

void Dictionary::Append(std::string key, std::shared_ptr<Object> value)
{
    if (!value) {
        Fail(Codes::E_POINTER_, "null dictionary entry");
    }
    if (key.empty() || m_index.count(key) != 0) {
        Fail(Codes::XPS_E_INVALID_RESOURCE_KEY, "resource key \"" + key + "\" empty or repeated");
    }
    detail::Ownership::Adopt(*this, *value);
    // Both maps take the size before the entry is added, which is its position. The key is moved
    // last because the index needs its own copy first.
    m_index.emplace(key, m_entries.size());
    m_positions.emplace(value.get(), m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(value));
}

void Dictionary::RemoveAt(std::size_t index)
{
    if (index >= m_entries.size()) {
        Fail(Codes::E_BOUNDS_, "dictionary index out of range");
    }
    // Released before the erase, which may destroy the value.
    detail::Ownership::Release(*m_entries[index].second);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Every entry behind the removed one has moved down by one, so the stored positions must be
    // rebuilt. This takes time in proportion to the size of the dictionary.
    Reindex();
}

void Dictionary::Reindex()
{
    m_index.clear();
    m_positions.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_index.emplace(m_entries[i].first, i);
        m_positions.emplace(m_entries[i].second.get(), i);
    }
}

const std::string& Dictionary::KeyAt(std::size_t index) const
{
    if (index >= m_entries.size()) {
        Fail(Codes::E_BOUNDS_, "dictionary index out of range");
    }
    return m_entries[index].first;
}

std::shared_ptr<Object> Dictionary::ValueAt(std::size_t index) const
{
    if (index >= m_entries.size()) {
        Fail(Codes::E_BOUNDS_, "dictionary index out of range");
    }
    return m_entries[index].second;
}

std::shared_ptr<Object> Dictionary::Find(std::string_view key) const
{
    return FindBefore(key, m_entries.size());
}

std::shared_ptr<Object> Dictionary::FindBefore(std::string_view key, std::size_t before) const
{
    auto found = m_index.find(std::string(key));
    // The bound is exclusive: a key at position 2 is found with before = 3 but not with before =
    // 2.
    if (found == m_index.end() || found->second >= before) {
        return nullptr;
    }
    return m_entries[found->second].second;
}

std::size_t Dictionary::IndexOf(const Object* value) const
{
    auto found = m_positions.find(value);
    // A value that is not an entry gives the entry count, which as a bound for FindBefore makes
    // all entries visible.
    return found != m_positions.end() ? found->second : m_entries.size();
}

void Dictionary::CopyContent(Object& target, CloneMap& map) const
{
    Object::CopyContent(target, map);
    auto& copy = static_cast<Dictionary&>(target);
    // Entries are cloned in order, so when one looks up an earlier entry, that entry's copy is
    // already in the map and the new dictionary refers to its own objects.
    for (const auto& [key, value] : m_entries) {
        copy.Append(key, CloneChild(value, map));
    }
}

}  // namespace Platform::Xps

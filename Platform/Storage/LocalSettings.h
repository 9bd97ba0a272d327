#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Platform::Storage {

// The kinds of value the local settings keep. The numbers are stored in the
// settings database as each value's type tag: never renumber them.
enum class LocalSettingType : int
{
    String = 1,
    Int32 = 2,
    Int64 = 3,
    Double = 4,
    Boolean = 5,
};

// "String", "Int32", "Int64", "Double" or "Boolean".
std::string_view LocalSettingTypeName(LocalSettingType type);

// One typed value of the local settings. A value keeps the type it was stored
// with, so a caller can tell an integer 1 from the text "1", and an empty
// string from an absent key (Lookup gives std::nullopt for the latter).
//
// The constructors take exactly the five kinds (a float is widened to double);
// unsigned and long long arguments are ambiguous and fail to compile, so cast
// them to the kind that is meant.
class LocalSettingValue
{
public:
    using Variant = std::variant<std::string, std::int32_t, std::int64_t, double, bool>;

    LocalSettingValue(std::string value) : m_value(std::move(value)) {}
    LocalSettingValue(std::string_view value) : m_value(std::string(value)) {}
    LocalSettingValue(const char* value) : m_value(std::string(value)) {}
    LocalSettingValue(std::int32_t value) : m_value(value) {}
    LocalSettingValue(std::int64_t value) : m_value(value) {}
    LocalSettingValue(double value) : m_value(value) {}
    LocalSettingValue(bool value) : m_value(value) {}

    LocalSettingType Type() const { return static_cast<LocalSettingType>(m_value.index() + 1); }
    std::string_view TypeName() const { return LocalSettingTypeName(Type()); }

    // True when the value holds a T (std::string, std::int32_t, std::int64_t,
    // double or bool); no conversion between kinds.
    template <class T>
    bool Is() const { return std::holds_alternative<T>(m_value); }

    // The value as a T, or nullptr when it holds another kind.
    template <class T>
    const T* TryGet() const { return std::get_if<T>(&m_value); }

    const Variant& Data() const { return m_value; }

    friend bool operator==(const LocalSettingValue&, const LocalSettingValue&) = default;

private:
    Variant m_value;
};

// A failure of the settings database: it cannot be created or opened, it is
// corrupt ("local settings database <path> is corrupt: <reason>"), or another
// process kept it locked beyond the busy timeout. The database file is never
// deleted or recreated because of an error: the user's settings stay as they
// are on disk.
class LocalSettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The values map of the local settings: a typed key-value store kept in one
// SQLite database that every process of the app shares (WAL mode, 5 s busy
// timeout). Keys are compared exactly (case-sensitive) and may be any text.
//
// Each call is one statement on the database, so a value written by one
// process is seen by the next read in any other. The object is a cheap handle
// holding the database path; any number of handles and threads may be used at
// once. Every operation throws LocalSettingsError on a database failure.
//
// A database whose file or folder cannot be written is still read; every write
// to it then fails ("local settings database <path> is read-only: <reason>"),
// until it can be written again.
class LocalSettingsValues
{
public:
    // A handle on the database at `database`; its folder is created on first use.
    explicit LocalSettingsValues(std::filesystem::path database);

    // Stores the value under the key, replacing any value (of any type) it held.
    void Insert(std::string_view key, const LocalSettingValue& value);

    // The value stored under the key, with its type; std::nullopt when absent.
    std::optional<LocalSettingValue> Lookup(std::string_view key) const;

    bool HasKey(std::string_view key) const;

    // Removes the key; true when it was there.
    bool Remove(std::string_view key);

    // Removes every key.
    void Clear();

    const std::filesystem::path& DatabasePath() const { return m_database; }

private:
    std::filesystem::path m_database;
};

// The app's local settings (the values of the local settings container of the
// current app data).
class LocalSettings
{
public:
    // The values map in AppData::SettingsDatabasePath() (the data root is read
    // from the environment on every call).
    static LocalSettingsValues Values();
};

}  // namespace Platform::Storage

#include "Platform/Storage/LocalSettings.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Storage/AppData.h"

namespace Platform::Storage {
namespace {

constexpr int BusyTimeoutMilliseconds = 5000;

// One table; the type tag keeps each value's kind. Value has no declared type,
// so SQLite keeps exactly the storage class each value is bound with.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS Settings ("
    " Key TEXT PRIMARY KEY NOT NULL,"
    " Type INTEGER NOT NULL,"
    " Value)";

std::string Describe(const std::filesystem::path& database)
{
    return "local settings database " + database.string();
}

bool IsCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void ThrowCorrupt(const std::filesystem::path& database, const std::string& reason)
{
    throw LocalSettingsError(Describe(database) + " is corrupt: " + reason);
}

// A database failure with the SQLite result code it came from, so that opening
// can tell a database it may only read from one it cannot use at all.
class DatabaseFailure : public LocalSettingsError
{
public:
    DatabaseFailure(const std::string& what, int code) : LocalSettingsError(what), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

bool IsReadOnly(int code)
{
    return (code & 0xff) == SQLITE_READONLY;
}

[[noreturn]] void ThrowFailure(const std::filesystem::path& database, int code, const std::string& message)
{
    if (IsCorruption(code)) {
        ThrowCorrupt(database, message);
    }
    if (IsReadOnly(code)) {
        throw DatabaseFailure(Describe(database) + " is read-only: " + message, code);
    }
    throw DatabaseFailure(Describe(database) + ": " + message, code);
}

// The connection of this process. All use of it is serialised by ConnectionMutex.
// It is opened on first use, reopened when the data root changes, and dropped
// after a failure other than a busy database so that the next call starts afresh
// (it never touches the file beyond what SQLite does on open). A connection
// that could only read is reopened on every call, so that writes work again as
// soon as the database can be written. The file it opened is known by its
// device and inode: once the file at the path is another one (the folder was
// removed, or the file replaced), the connection is reopened, so that values
// are never written into a file nobody can find any more.
struct CachedConnection
{
    sqlite3* db = nullptr;
    std::filesystem::path path;
    pid_t pid = 0;
    bool readOnly = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// Whether the file at `path` is the one of device and inode.
bool IsSameFile(const std::filesystem::path& path, dev_t device, ino_t inode)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

std::mutex& ConnectionMutex()
{
    static std::mutex mutex;
    return mutex;
}

CachedConnection& Connection()
{
    static CachedConnection connection;
    return connection;
}

void DropConnection()
{
    auto& connection = Connection();
    if (connection.db != nullptr) {
        sqlite3_close_v2(connection.db);
        connection.db = nullptr;
    }
    connection.path.clear();
}

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Runs SQL statements on the connection of one call, turning every SQLite
// failure into a LocalSettingsError naming the database.
class Session
{
public:
    Session(sqlite3* db, const std::filesystem::path& path)
        : m_db(db), m_path(path), m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMilliseconds))
    {
    }

    [[noreturn]] void Fail(int code) const
    {
        const std::string message = sqlite3_errmsg(m_db);
        if (!IsBusy(code)) {
            DropConnection();
        }
        ThrowFailure(m_path, code, message);
    }

    Statement Prepare(const char* sql) const
    {
        for (;;) {
            sqlite3_stmt* raw = nullptr;
            const int rc = sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr);
            if (rc == SQLITE_OK) {
                return Statement(raw);
            }
            if (!RetryAfterBusy(rc)) {
                Fail(rc);
            }
        }
    }

    void BindText(sqlite3_stmt* statement, int index, std::string_view text) const
    {
        Check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }

    void Check(int rc) const
    {
        if (rc != SQLITE_OK) {
            Fail(rc);
        }
    }

    // Steps once; true when a row is there. A busy database is waited for by
    // SQLite's busy handler; should it still report busy (WAL recovery by
    // another process), the statement is retried until the busy timeout.
    bool Step(sqlite3_stmt* statement) const
    {
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                return true;
            }
            if (rc == SQLITE_DONE) {
                return false;
            }
            if (!RetryAfterBusy(rc)) {
                Fail(rc);
            }
            sqlite3_reset(statement);
        }
    }

    void Execute(const char* sql) const
    {
        auto statement = Prepare(sql);
        while (Step(statement.get())) {
        }
    }

    int Changes() const { return sqlite3_changes(m_db); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    bool RetryAfterBusy(int rc) const
    {
        if (!IsBusy(rc) || std::chrono::steady_clock::now() >= m_deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }

    sqlite3* m_db;
    const std::filesystem::path& m_path;
    std::chrono::steady_clock::time_point m_deadline;
};

// How a connection opens the database: for reading and writing when it can,
// else for reading only, so that the values stay readable when the file or its
// folder cannot be written (every write then fails as read-only).
enum class OpenMode
{
    ReadWrite,
    // Reading only, taking part in the WAL locking of the connections that
    // still have the database open (their log and index are beside it).
    ReadOnly,
    // Reading the file alone, when no connection has the database open (there
    // is no log beside it). A reader would otherwise make the log index beside
    // a file it cannot write: SQLite gives it the file's read-only mode, and it
    // would keep refusing writes once the file is writable again. SQLite
    // cannot make that index in a folder it may not write, either. While the
    // file or its folder cannot be written, no connection can start a log to
    // change it.
    Immutable,
};

// The database as a "file:" URI for a read-only mode. The path is
// percent-encoded, so none of its characters reads as a URI parameter.
std::string ReadOnlyUri(const std::filesystem::path& path, OpenMode mode)
{
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            constexpr const char* Hex = "0123456789ABCDEF";
            uri += {'%', Hex[c >> 4], Hex[c & 0x0f]};
        }
    }
    return uri + (mode == OpenMode::Immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

sqlite3* OpenDatabaseAs(const std::filesystem::path& path, OpenMode mode)
{
    sqlite3* db = nullptr;
    const int rc =
        mode == OpenMode::ReadWrite
            ? sqlite3_open_v2(path.c_str(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
            : sqlite3_open_v2(ReadOnlyUri(path, mode).c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        ThrowFailure(path, rc, message);
    }
    // SQLite opens a file it may not write for reading only, even when asked for
    // both; it is closed before its first read, which would make the log index.
    if (mode == OpenMode::ReadWrite && sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        ThrowFailure(path, SQLITE_READONLY, "the file cannot be written");
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);

    // The connection is installed first so that a failure below drops (closes) it.
    auto& connection = Connection();
    connection.db = db;
    connection.path = path;
    connection.pid = ::getpid();
    connection.readOnly = mode != OpenMode::ReadWrite;

    Session session(db, path);
    if (connection.readOnly) {
        // The first read of the file: a file that is not a database fails here.
        session.Execute("SELECT COUNT(*) FROM sqlite_schema");
        return db;
    }
    // Reading the journal mode is the first read of the file: a file that is not a
    // database fails here, before anything is written to it.
    {
        auto statement = session.Prepare("PRAGMA journal_mode=WAL");
        std::string mode;
        if (session.Step(statement.get())) {
            if (const auto* text = sqlite3_column_text(statement.get(), 0)) {
                mode = reinterpret_cast<const char*>(text);
            }
        }
        if (mode != "wal") {
            PlatformLog("LocalSettings.Open", "WAL mode not available for " + path.string() + ", journal mode " + mode);
        }
    }
    session.Execute("PRAGMA synchronous=NORMAL");
    session.Execute(CreateTableSql);
    return db;
}

sqlite3* OpenDatabase(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto folder = path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw LocalSettingsError(Describe(path) + ": cannot create the folder " + folder.string() + ": " +
                                     ec.message());
        }
    }

    try {
        return OpenDatabaseAs(path, OpenMode::ReadWrite);
    } catch (const DatabaseFailure& failure) {
        if (!IsReadOnly(failure.Code())) {
            throw;
        }
    }
    const bool logBeside = std::filesystem::exists(path.string() + "-wal", ec);
    return OpenDatabaseAs(path, logBeside ? OpenMode::ReadOnly : OpenMode::Immutable);
}

// The connection for `path`, opening it when needed. Called with ConnectionMutex held.
sqlite3* Acquire(const std::filesystem::path& path)
{
    auto& connection = Connection();
    if (connection.db != nullptr && connection.pid != ::getpid()) {
        // Inherited through fork(): a SQLite connection must not be used, nor
        // closed, in the child. It is abandoned.
        connection.db = nullptr;
        connection.path.clear();
    }
    if (connection.db != nullptr && connection.path == path && !connection.readOnly &&
        IsSameFile(path, connection.device, connection.inode)) {
        return connection.db;
    }
    DropConnection();
    sqlite3* db = OpenDatabase(path);
    // The file exists once the connection has read it.
    struct stat status{};
    if (::stat(path.c_str(), &status) == 0) {
        connection.device = status.st_dev;
        connection.inode = status.st_ino;
    }
    return db;
}

template <class Operation>
auto WithDatabase(const std::filesystem::path& path, Operation&& operation)
{
    std::lock_guard lock(ConnectionMutex());
    Session session(Acquire(path), path);
    return operation(session);
}

[[noreturn]] void ThrowMismatch(const Session& session, std::string_view key)
{
    ThrowCorrupt(session.Path(), "the value of key \"" + std::string(key) + "\" does not match its type tag");
}

LocalSettingValue ReadValue(const Session& session, sqlite3_stmt* statement, std::string_view key)
{
    const int tag = sqlite3_column_int(statement, 0);
    const int storage = sqlite3_column_type(statement, 1);
    switch (static_cast<LocalSettingType>(tag)) {
    case LocalSettingType::String: {
        if (storage != SQLITE_TEXT) {
            ThrowMismatch(session, key);
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        return LocalSettingValue(std::string(text != nullptr ? text : "", static_cast<std::size_t>(size)));
    }
    case LocalSettingType::Int32: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (storage != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            ThrowMismatch(session, key);
        }
        return LocalSettingValue(static_cast<std::int32_t>(value));
    }
    case LocalSettingType::Int64:
        if (storage != SQLITE_INTEGER) {
            ThrowMismatch(session, key);
        }
        return LocalSettingValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, 1)));
    case LocalSettingType::Double:
        // SQLite stores a NaN as NULL; the tag tells it from a missing value.
        if (storage == SQLITE_NULL) {
            return LocalSettingValue(std::numeric_limits<double>::quiet_NaN());
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            ThrowMismatch(session, key);
        }
        return LocalSettingValue(sqlite3_column_double(statement, 1));
    case LocalSettingType::Boolean: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (storage != SQLITE_INTEGER || (value != 0 && value != 1)) {
            ThrowMismatch(session, key);
        }
        return LocalSettingValue(value == 1);
    }
    }
    ThrowCorrupt(session.Path(), "key \"" + std::string(key) + "\" has the unknown type tag " + std::to_string(tag));
}

void BindValue(const Session& session, sqlite3_stmt* statement, int index, const LocalSettingValue& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                session.BindText(statement, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                session.Check(sqlite3_bind_double(statement, index, v));
            } else if constexpr (std::is_same_v<T, bool>) {
                session.Check(sqlite3_bind_int64(statement, index, v ? 1 : 0));
            } else {
                session.Check(sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(v)));
            }
        },
        value.Data());
}

}  // namespace

std::string_view LocalSettingTypeName(LocalSettingType type)
{
    switch (type) {
    case LocalSettingType::String: return "String";
    case LocalSettingType::Int32: return "Int32";
    case LocalSettingType::Int64: return "Int64";
    case LocalSettingType::Double: return "Double";
    case LocalSettingType::Boolean: return "Boolean";
    }
    return "Unknown";
}

LocalSettingsValues::LocalSettingsValues(std::filesystem::path database) : m_database(std::move(database)) {}

void LocalSettingsValues::Insert(std::string_view key, const LocalSettingValue& value)
{
    WithDatabase(m_database, [&](Session& session) {
        auto statement = session.Prepare("INSERT OR REPLACE INTO Settings (Key, Type, Value) VALUES (?1, ?2, ?3)");
        session.BindText(statement.get(), 1, key);
        session.Check(sqlite3_bind_int(statement.get(), 2, static_cast<int>(value.Type())));
        BindValue(session, statement.get(), 3, value);
        session.Step(statement.get());
    });
}

std::optional<LocalSettingValue> LocalSettingsValues::Lookup(std::string_view key) const
{
    return WithDatabase(m_database, [&](Session& session) -> std::optional<LocalSettingValue> {
        auto statement = session.Prepare("SELECT Type, Value FROM Settings WHERE Key = ?1");
        session.BindText(statement.get(), 1, key);
        if (!session.Step(statement.get())) {
            return std::nullopt;
        }
        return ReadValue(session, statement.get(), key);
    });
}

bool LocalSettingsValues::HasKey(std::string_view key) const
{
    return WithDatabase(m_database, [&](Session& session) {
        auto statement = session.Prepare("SELECT 1 FROM Settings WHERE Key = ?1");
        session.BindText(statement.get(), 1, key);
        return session.Step(statement.get());
    });
}

bool LocalSettingsValues::Remove(std::string_view key)
{
    return WithDatabase(m_database, [&](Session& session) {
        auto statement = session.Prepare("DELETE FROM Settings WHERE Key = ?1");
        session.BindText(statement.get(), 1, key);
        session.Step(statement.get());
        return session.Changes() > 0;
    });
}

void LocalSettingsValues::Clear()
{
    WithDatabase(m_database, [&](Session& session) { session.Execute("DELETE FROM Settings"); });
}

LocalSettingsValues LocalSettings::Values()
{
    return LocalSettingsValues(AppData::SettingsDatabasePath());
}

}  // namespace Platform::Storage

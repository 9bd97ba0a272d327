/*
 * Checks that typed settings survive in a SQLite database shared by threads and processes, and
 * that damage or missing permissions are reported as errors. The fixture points LUMETRA_DATA_HOME
 * at a temporary folder, and because the settings follow that variable, tests switch databases by
 * changing it. A second, direct SQLite connection shows what is really committed and plants
 * damage. Some tests start this same program again with an extra variable. Two namespace-scope
 * constants look for such a variable before main: one turns the process into a writer that exits
 * at once, the other drops root rights and lets the selected test run.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Storage/AppData.h"
#include "Platform/Storage/LocalSettings.h"
#include "common/TestEnvironment.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using Platform::Storage::AppData;
using Platform::Storage::LocalSettings;
using Platform::Storage::LocalSettingsError;
using Platform::Storage::LocalSettingType;
using Platform::Storage::LocalSettingValue;

namespace {

constexpr const char* WriterVariable = "LUMETRA_TEST_SETTINGS_WRITER";

// The value the concurrency tests write under key number i: every kind in turn.
LocalSettingValue ValueFor(int i)
{
    // A reader can compute the expected value from the number alone, with no shared list. For i =
    // 7 the remainder is 2, so the value is 2^40 + 7 = 1099511627783, which does not fit in 32
    // bits. The fraction 0.25 is exact in binary, so doubles can be compared for equality.
    // Booleans alternate: 4 gives true, 9 gives false.
    switch (i % 5) {
    case 0: return LocalSettingValue("value " + std::to_string(i));
    case 1: return LocalSettingValue(static_cast<std::int32_t>(-i));
    case 2: return LocalSettingValue((std::int64_t{1} << 40) + i);
    case 3: return LocalSettingValue(i + 0.25);
    default: return LocalSettingValue(i % 2 == 0);
    }
}

void WriteKeys(const std::string& prefix, int count)
{
    // Calls Values() again for each key, so concurrent writers also compete in obtaining the
    // settings, not just in inserting.
    for (int i = 0; i < count; ++i) {
        LocalSettings::Values().Insert(prefix + std::to_string(i), ValueFor(i));
    }
}

// The multi-process test starts this program again with WriterVariable set to
// "<prefix>:<count>"; such a writer process writes its keys and exits before
// any test runs. (A fresh program, not a fork: SQLite state must not be
// inherited from a process that has the database open.)
const bool WriterProcess = [] {
    // Runs while namespace-scope variables are initialised, before main and so before GoogleTest
    // starts. In an ordinary run the variable is unset and nothing else happens.
    const char* job = std::getenv(WriterVariable);
    if (job == nullptr) {
        return false;
    }
    const std::string text(job);
    // Splits at the last colon, so the prefix may contain colons itself. "process0-:300" gives the
    // prefix "process0-" and the count 300.
    const auto colon = text.rfind(':');
    int status = 0;
    // An exception that escaped from this initialiser would end the program through
    // std::terminate. Caught here, it becomes a message and exit status 1, which the waiting
    // parent compares with 0.
    try {
        WriteKeys(text.substr(0, colon), std::stoi(text.substr(colon + 1)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "writer %s failed: %s\n", job, error.what());
        status = 1;
    }
    // _Exit does not flush the C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    // Ends the process without returning to start-up, so main and the tests never run in a writer.
    // Destructors are skipped too, which means that the written values must already be committed
    // at this point.
    std::_Exit(status);
}();

// Permission bits do not stop root from writing. A test that needs a file or
// folder it cannot write runs itself again, when this process is root, in a
// program started with UnprivilegedVariable set: that program becomes the user
// "nobody" before any test runs, and exits with CannotDropStatus when it cannot.
constexpr const char* UnprivilegedVariable = "LUMETRA_TEST_SETTINGS_UNPRIVILEGED";
// Must differ from 0 and 1, the statuses GoogleTest programs normally end with, so that the parent
// can tell "could not switch user" from a passed or failed test.
constexpr int CannotDropStatus = 77;
// Used as both the user and the group number.
constexpr uid_t NobodyId = 65534;

const bool UnprivilegedProcess = [] {
    if (std::getenv(UnprivilegedVariable) == nullptr) {
        return false;
    }
    // The order matters: supplementary groups and the group go first, because after setuid the
    // process no longer has the right to change them. With groups left over from root, permission
    // bits could still let it write.
    if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) {
        std::perror("cannot become the user nobody");
        // Going on as root would make the permission test meaningless, so the process stops before
        // any test runs.
        std::_Exit(CannotDropStatus);
    }
    return true;
}();

// Starts this test program again with `variable` added to the environment.
pid_t StartThisProgram(const std::string& variable, std::vector<std::string> arguments = {})
{
    // The child gets a full copy of the current environment. It therefore inherits the
    // LUMETRA_DATA_HOME set by the fixture, which is how writer processes find the parent's
    // database.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.push_back(variable);
    // Pointers are collected only after the last string has been added. Growing the vector moves
    // its strings, and the text of a short string usually lies inside the object, so earlier
    // pointers would dangle.
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // On Linux this link leads to the running executable, so the restart depends neither on the
    // working directory nor on how the program was called.
    std::string program = "/proc/self/exe";
    std::vector<char*> argv{program.data()};
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    // posix_spawn returns the error number instead of setting errno, so the exception is built
    // from the return value.
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "cannot start " + program);
    }
    // The caller owns the child and has to pass the id to WaitForExit, or it stays behind as a
    // zombie.
    return pid;
}

int WaitForExit(pid_t pid)
{
    int status = 0;
    // The status holds an exit code only after a normal exit. A child killed by a signal, or a
    // failed wait, gives -1, which no real exit code (0 to 255) can equal.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Gives each test a data root of its own.
class LocalSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembers the value only if there was one, so TearDown can tell restoring from
        // unsetting.
        if (const char* previous = std::getenv("LUMETRA_DATA_HOME")) {
            m_previous = previous;
        }
        ::setenv("LUMETRA_DATA_HOME", m_root.Path().c_str(), 1);
    }

    void TearDown() override
    {
        if (m_previous) {
            ::setenv("LUMETRA_DATA_HOME", m_previous->c_str(), 1);
        } else {
            ::unsetenv("LUMETRA_DATA_HOME");
        }
    }

    // Runs one SQL statement on the database through a connection of its own
    // and returns the first column of the first row as text.
    static std::string QueryDirectly(const std::string& sql)
    {
        sqlite3* db = nullptr;
        // Uses EXPECT, not ASSERT, because ASSERT macros need a function that returns void. Being
        // a separate connection, this one sees only what has been committed.
        EXPECT_EQ(sqlite3_open(AppData::SettingsDatabasePath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string result;
        // A statement without a row, such as UPDATE, or a NULL in the first column gives an empty
        // text. The column is copied here because its memory belongs to the statement and is gone
        // after sqlite3_finalize.
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Has to come before sqlite3_close, which refuses to close a connection that still has
        // unfinished statements.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // Closes this process's connection to the database (it is kept open while
    // the data root stays the same), as when the app is started anew.
    static void CloseDatabase()
    {
        // Copied, because the setenv below may invalidate the pointer from getenv.
        const std::string root = std::getenv("LUMETRA_DATA_HOME");
        Lumetra::Testing::TemporaryFolder elsewhere("lumetra-settings-elsewhere");
        ::setenv("LUMETRA_DATA_HOME", elsewhere.Path().c_str(), 1);
        // The result does not matter. The access makes the settings open a database under the
        // other root and so give up the current one; the next access after the variable is
        // restored opens the original again.
        LocalSettings::Values().HasKey("Opened");
        ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    }

    // Runs the current test in this program started again as the user "nobody".
    static void RunAsUnprivilegedUser()
    {
        // The suite and test name become a --gtest_filter, so the child runs this one test and not
        // the whole program.
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        const pid_t pid =
            StartThisProgram(std::string(UnprivilegedVariable) + "=1",
                             {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
        // The child runs the fixture too and creates a temporary folder of its own as "nobody", so
        // it does not work on files owned by root.
        const int status = WaitForExit(pid);
        if (status == CannotDropStatus) {
            // Returns from this helper only, not from the test, so a caller has to return by
            // itself right after the call.
            GTEST_SKIP() << "root cannot become the user nobody here, and root writes through any permission";
        }
        EXPECT_EQ(status, 0) << "the test run as the user nobody failed (its output is above)";
    }

    Lumetra::Testing::TemporaryFolder m_root{"lumetra-settings"};
    std::optional<std::string> m_previous;
};

TEST_F(LocalSettingsTest, ValuesKeepTheirTypeAndExactValue)
{
    struct Case
    {
        std::string key;
        LocalSettingValue value;
        LocalSettingType type;
    };
    // Several rows differ in nothing but the type: "1" as a text, a 32-bit and a 64-bit integer,
    // and 2.0 as a double. They fail if the type is guessed from the stored value. The explicit
    // length 3 keeps the NUL inside the string, so a text cut at the first NUL shows up as well.
    const Case cases[] = {
        {"Empty", LocalSettingValue(""), LocalSettingType::String},
        {"Text", LocalSettingValue("Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac, 'quoted' \"text\""), LocalSettingType::String},
        {"TextOne", LocalSettingValue("1"), LocalSettingType::String},
        {"EmbeddedNul", LocalSettingValue(std::string("a\0b", 3)), LocalSettingType::String},
        {"Long", LocalSettingValue(std::string(200000, 'x')), LocalSettingType::String},
        {"Int32Min", LocalSettingValue(std::numeric_limits<std::int32_t>::min()), LocalSettingType::Int32},
        {"Int32Max", LocalSettingValue(std::numeric_limits<std::int32_t>::max()), LocalSettingType::Int32},
        {"Int32One", LocalSettingValue(1), LocalSettingType::Int32},
        {"Int64Min", LocalSettingValue(std::numeric_limits<std::int64_t>::min()), LocalSettingType::Int64},
        {"Int64Max", LocalSettingValue(std::numeric_limits<std::int64_t>::max()), LocalSettingType::Int64},
        {"Int64One", LocalSettingValue(std::int64_t{1}), LocalSettingType::Int64},
        {"Double", LocalSettingValue(0.1), LocalSettingType::Double},
        {"DoubleWhole", LocalSettingValue(2.0), LocalSettingType::Double},
        {"DoubleTiny", LocalSettingValue(std::numeric_limits<double>::denorm_min()), LocalSettingType::Double},
        {"DoubleHuge", LocalSettingValue(-std::numeric_limits<double>::max()), LocalSettingType::Double},
        {"DoubleInfinity", LocalSettingValue(std::numeric_limits<double>::infinity()), LocalSettingType::Double},
        {"True", LocalSettingValue(true), LocalSettingType::Boolean},
        {"False", LocalSettingValue(false), LocalSettingType::Boolean},
    };
    // The rows are written completely before the first is read, so a key that overwrote another
    // would be noticed.
    auto writer = LocalSettings::Values();
    for (const auto& c : cases) {
        writer.Insert(c.key, c.value);
    }
    auto reader = LocalSettings::Values();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto value = reader.Lookup(c.key);
        // ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->Type(), c.type);
        EXPECT_EQ(*value, c.value);
    }

    // Absent differs from the empty string.
    EXPECT_FALSE(reader.Lookup("Absent").has_value());
    EXPECT_FALSE(reader.HasKey("Absent"));
    EXPECT_TRUE(reader.HasKey("Empty"));
}

TEST_F(LocalSettingsTest, NotANumberSurvivesTheDatabase)
{
    auto values = LocalSettings::Values();
    // Has a test of its own because SQLite stores a bound NaN as NULL, so it needs separate
    // treatment to come back as a double. The table above could not hold it either: NaN is unequal
    // to itself, hence isnan below.
    values.Insert("WatermarkXpos", std::numeric_limits<double>::quiet_NaN());
    const auto value = values.Lookup("WatermarkXpos");
    ASSERT_TRUE(value.has_value());
    ASSERT_TRUE(value->Is<double>());
    EXPECT_TRUE(std::isnan(*value->TryGet<double>()));
}

TEST_F(LocalSettingsTest, AnotherTypeIsVisibleToTheCaller)
{
    auto values = LocalSettings::Values();
    values.Insert("FixDuplex", 1);
    values.Insert("FixDuplex", "1");  // replaces the integer with a string
    values.Insert("Size", std::int64_t{5});

    const auto fixDuplex = values.Lookup("FixDuplex");
    ASSERT_TRUE(fixDuplex.has_value());
    // Asking for the wrong type gives a null pointer instead of a conversion, although the text
    // "1" would convert to the earlier integer.
    EXPECT_EQ(fixDuplex->TryGet<std::int32_t>(), nullptr);
    ASSERT_NE(fixDuplex->TryGet<std::string>(), nullptr);
    EXPECT_EQ(*fixDuplex->TryGet<std::string>(), "1");
    EXPECT_EQ(fixDuplex->TypeName(), "String");

    const auto size = values.Lookup("Size");
    ASSERT_TRUE(size.has_value());
    // The value 5 would fit in 32 bits, but the type is the one it was stored with, not the
    // smallest that fits.
    EXPECT_FALSE(size->Is<std::int32_t>());
    EXPECT_TRUE(size->Is<std::int64_t>());
}

TEST_F(LocalSettingsTest, RemoveAndClear)
{
    auto values = LocalSettings::Values();
    values.Insert("PreviewFile", "/tmp/preview.xps");
    values.Insert("SkipPages", "1,3");
    EXPECT_TRUE(values.Remove("PreviewFile"));
    // The result tells whether the key existed, so removing it a second time gives false and is
    // not an error.
    EXPECT_FALSE(values.Remove("PreviewFile"));
    EXPECT_FALSE(values.HasKey("PreviewFile"));
    EXPECT_TRUE(values.HasKey("SkipPages"));
    values.Clear();
    EXPECT_FALSE(values.HasKey("SkipPages"));
    values.Insert("SkipPages", "2");  // usable after Clear
    EXPECT_EQ(values.Lookup("SkipPages"), LocalSettingValue("2"));
}

TEST_F(LocalSettingsTest, KeysAreDataNotSql)
{
    auto values = LocalSettings::Values();
    const std::string keys[] = {
        "IppAttributeValueKeys-x'); DROP TABLE Settings; --",
        "' OR '1'='1",
        "Key",
        "key",
        std::string("a\0b", 3),
        "a",
        "",
    };
    // The index is the value, and lookups start only after the last insert. If keys were cut at a
    // NUL, "a" (5) would overwrite "a\0b" (4), and the lookup of key 4 would return 5.
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        values.Insert(keys[i], static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(values.Lookup(keys[i]), LocalSettingValue(static_cast<std::int32_t>(i))) << "key " << i;
    }
    // Pasted into the SQL text, this key would make the condition true for each row and empty the
    // table. "Key" must therefore still be there afterwards.
    EXPECT_TRUE(values.Remove("' OR '1'='1"));
    EXPECT_TRUE(values.HasKey("Key"));
    EXPECT_FALSE(values.HasKey("KEY"));
}

TEST_F(LocalSettingsTest, DatabaseIsSharedInWalModeAndFollowsTheDataRoot)
{
    LocalSettings::Values().Insert("RotateBack", 1);
    // Another connection (as another process would have) sees the committed value.
    EXPECT_EQ(QueryDirectly("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryDirectly("SELECT Value FROM Settings WHERE Key = 'RotateBack'"), "1");

    Lumetra::Testing::TemporaryFolder otherRoot("lumetra-settings-other");
    ::setenv("LUMETRA_DATA_HOME", otherRoot.Path().c_str(), 1);
    // The new root has a database of its own, so the key written under the first root is unknown
    // here. The differing values 0 and 1 then show that going back to the first root finds the
    // first database.
    EXPECT_FALSE(LocalSettings::Values().HasKey("RotateBack"));
    LocalSettings::Values().Insert("RotateBack", 0);

    ::setenv("LUMETRA_DATA_HOME", m_root.Path().c_str(), 1);
    EXPECT_EQ(LocalSettings::Values().Lookup("RotateBack"), LocalSettingValue(1));
}

// The data folder removed while the process keeps its connection: later
// values go into a new database where the next process reads them, not into
// the removed file.
TEST_F(LocalSettingsTest, ValuesFollowTheDatabaseWhenTheFolderIsRemoved)
{
    LocalSettings::Values().Insert("PreviewFile", std::string("first.xps"));
    // On POSIX systems a deleted file stays usable through an open descriptor. A connection that
    // was simply kept would accept the next value without an error and write it where nobody can
    // find it.
    std::filesystem::remove_all(m_root.Path());
    LocalSettings::Values().Insert("PreviewFile", std::string("second.xps"));
    // Opens the database by its path, so it finds the value only if a new file has been created
    // there.
    EXPECT_EQ(QueryDirectly("SELECT Value FROM Settings WHERE Key = 'PreviewFile'"), "second.xps");
    EXPECT_EQ(LocalSettings::Values().Lookup("PreviewFile"), LocalSettingValue(std::string("second.xps")));
}

TEST_F(LocalSettingsTest, CorruptDatabaseIsReportedAndLeftAlone)
{
    const auto path = AppData::SettingsDatabasePath();
    // 40 bytes is less than the 100-byte header of a SQLite file; 8192 bytes is long enough to
    // hold a header, but with the wrong content.
    for (const std::size_t size : {std::size_t{40}, std::size_t{8192}}) {
        SCOPED_TRACE(size);
        std::string garbage(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // A fixed formula instead of random bytes, so failures repeat. The first bytes are 13
            // and 151, which cannot be the "SQLite format 3" that begins a real database.
            garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
        }
        Lumetra::Testing::WriteFile(path, garbage);

        // The first attempt reads and the second writes, and both must report the damage. A failed
        // first access must not leave a state in which the second appears to work.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0) {
                    LocalSettings::Values().Lookup("FixDuplex");
                } else {
                    LocalSettings::Values().Insert("FixDuplex", 1);
                }
                ADD_FAILURE() << "no error for a corrupt database";
            } catch (const LocalSettingsError& error) {
                const std::string expected = "local settings database " + path.string() + " is corrupt: ";
                // rfind with position 0 matches only at the start, so this is a prefix test. The
                // text after the colon is left open.
                EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
            }
        }
        // After both attempts the file must still hold the same bytes: not replaced by a fresh
        // database, not repaired and not extended.
        EXPECT_EQ(Lumetra::Testing::ReadFile(path), garbage);
    }
}

TEST_F(LocalSettingsTest, DamagedValueIsReportedWithItsKey)
{
    auto values = LocalSettings::Values();
    const struct
    {
        const char* key;
        const char* damage;
    } cases[] = {
        {"TextTaggedAsInt", "UPDATE Settings SET Value = 'abc' WHERE Key = 'TextTaggedAsInt'"},
        {"Int32OutOfRange", "UPDATE Settings SET Value = 4294967296 WHERE Key = 'Int32OutOfRange'"},
        {"BoolTwo", "UPDATE Settings SET Type = 5, Value = 2 WHERE Key = 'BoolTwo'"},
        {"UnknownTag", "UPDATE Settings SET Type = 9 WHERE Key = 'UnknownTag'"},
    };
    for (const auto& c : cases) {
        values.Insert(c.key, 7);
        // The damage is done through another connection after a normal insert, so Lookup notices
        // it only if it reads the database again instead of using a remembered value.
        QueryDirectly(c.damage);
        try {
            values.Lookup(c.key);
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const LocalSettingsError& error) {
            // The key has to appear in quotes in the message, so that the damaged entry can be
            // identified.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.key + "\""), std::string::npos) << error.what();
        }
        EXPECT_TRUE(values.HasKey(c.key));  // reported, not deleted
    }
}

TEST_F(LocalSettingsTest, UnusableFolderIsAnError)
{
    const auto blocker = m_root.Path() / "not-a-folder";
    // An ordinary file stands where the data root should be, so no folder can be created beneath
    // it, whatever the user's rights are.
    Lumetra::Testing::WriteFile(blocker, "x");
    ::setenv("LUMETRA_DATA_HOME", blocker.c_str(), 1);
    try {
        LocalSettings::Values().Insert("FixDuplex", 1);
        ADD_FAILURE() << "no error";
    } catch (const LocalSettingsError& error) {
        // The message must name the full database path, even though the obstacle lies higher up.
        EXPECT_NE(std::string(error.what()).find(AppData::SettingsDatabasePath().string()), std::string::npos)
            << error.what();
    }
}

TEST_F(LocalSettingsTest, ReadOnlyDatabaseIsReadAndRefusesWrites)
{
    if (::geteuid() == 0) {
        RunAsUnprivilegedUser();
        // The child has done the checks. In the child itself the effective user is not root, so it
        // passes this branch and starts no further process.
        return;
    }
    // Characters that mean something in a URI stay part of the path.
    const auto root = m_root.Path() / "data ?mode=rw#%41&x";
    ::setenv("LUMETRA_DATA_HOME", root.c_str(), 1);
    // Worked out after the variable is changed, since the path follows the data root at the time
    // of the call.
    const auto database = AppData::SettingsDatabasePath();
    const struct
    {
        const char* what;
        std::filesystem::path path;
        int readOnlyMode;
        int writableMode;
        bool openElsewhere; // another connection keeps the database open meanwhile
    } cases[] = {
        {"database file", database, 0444, 0644, false},
        {"database folder", database.parent_path(), 0555, 0755, false},
        {"database file open elsewhere", database, 0444, 0644, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalSettings::Values().Insert("FixDuplex", 1);
        LocalSettings::Values().Insert("PreviewFile", "/tmp/preview.xps");
        // Permissions are checked when a file is opened. A connection left open from the inserts
        // above could still write, so it is closed before the mode changes.
        CloseDatabase();
        sqlite3* other = nullptr;
        if (c.openElsewhere) {
            // Opened while the file is still writable, so this connection keeps its write access
            // after the change of mode.
            ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
            // Its write leaves the log beside the file.
            ASSERT_EQ(sqlite3_exec(other, "UPDATE Settings SET Value = 1 WHERE Key = 'FixDuplex'", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
        }
        std::filesystem::permissions(c.path, static_cast<std::filesystem::perms>(c.readOnlyMode));

        // The first access since CloseDatabase, so the database is opened with the restricted
        // permissions in force.
        auto values = LocalSettings::Values();
        EXPECT_EQ(values.Lookup("FixDuplex"), LocalSettingValue(1));
        EXPECT_EQ(values.Lookup("PreviewFile"), LocalSettingValue("/tmp/preview.xps"));
        EXPECT_FALSE(values.HasKey("Absent"));
        try {
            values.Insert("FixDuplex", 0);
            ADD_FAILURE() << "no error for a write to a read-only database";
        } catch (const LocalSettingsError& error) {
            const std::string expected = "local settings database " + database.string() + " is read-only: ";
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
        }
        // The refused write must leave the old value in place and the settings still readable.
        EXPECT_EQ(values.Lookup("FixDuplex"), LocalSettingValue(1));
        if (other != nullptr) {
            // What the connection that opened it before still writes is read.
            EXPECT_EQ(sqlite3_exec(other, "UPDATE Settings SET Value = 2 WHERE Key = 'FixDuplex'", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            // Shows that reading follows the live database and its log, not a snapshot taken when
            // it was opened.
            EXPECT_EQ(values.Lookup("FixDuplex"), LocalSettingValue(2));
            sqlite3_close(other);
        }

        // Once writable again, the next write goes through. (Not after another
        // connection wrote meanwhile: SQLite gave the log it started then the
        // file's read-only mode.)
        std::filesystem::permissions(c.path, static_cast<std::filesystem::perms>(c.writableMode));
        if (!c.openElsewhere) {
            // Uses the same values object as before, without CloseDatabase, so a read-only state
            // must not last longer than the permissions that caused it.
            values.Insert("FixDuplex", 0);
            EXPECT_EQ(values.Lookup("FixDuplex"), LocalSettingValue(0));
        }
    }
}

TEST_F(LocalSettingsTest, ThreadsWritingAtOnceLoseNothing)
{
    constexpr int ThreadCount = 8;
    constexpr int KeysPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        // The thread number is captured by value because the loop changes t while threads are
        // starting. An exception leaving WriteKeys would end the whole program, since a thread has
        // no caller that could catch it.
        threads.emplace_back([t] { WriteKeys("thread" + std::to_string(t) + "-", KeysPerThread); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    auto values = LocalSettings::Values();
    for (int t = 0; t < ThreadCount; ++t) {
        for (int i = 0; i < KeysPerThread; ++i) {
            // Reads back 8 * 150 = 1200 keys, and ASSERT stops at the first wrong one instead of
            // printing a failure for each.
            ASSERT_EQ(values.Lookup("thread" + std::to_string(t) + "-" + std::to_string(i)), ValueFor(i));
        }
    }
}

TEST_F(LocalSettingsTest, ProcessesWritingAtOnceLoseNothing)
{
    constexpr int ProcessCount = 4;
    constexpr int KeysPerProcess = 300;
    // This process has the database open while the others write.
    LocalSettings::Values().Insert("Opened", true);

    std::vector<pid_t> writers;
    for (int p = 0; p < ProcessCount; ++p) {
        // Gives, for example, "process0-:300". The prefixes differ, so the writers compete for the
        // database but never for the same key.
        writers.push_back(StartThisProgram(std::string(WriterVariable) + "=process" + std::to_string(p) +
                                           "-:" + std::to_string(KeysPerProcess)));
    }
    // The parent writes before it waits for the children, so its writes can overlap with theirs.
    WriteKeys("parent-", KeysPerProcess);
    for (pid_t pid : writers) {
        // Zero means that the writer stored its keys without an exception; a failed writer ends
        // with 1 and a killed one is reported as -1.
        EXPECT_EQ(WaitForExit(pid), 0) << "writer " << pid;
    }

    auto values = LocalSettings::Values();
    for (int p = 0; p <= ProcessCount; ++p) {
        // The loop runs one step past the last child, and that extra step stands for the keys of
        // the parent.
        const std::string prefix = p == ProcessCount ? "parent-" : "process" + std::to_string(p) + "-";
        for (int i = 0; i < KeysPerProcess; ++i) {
            ASSERT_EQ(values.Lookup(prefix + std::to_string(i)), ValueFor(i)) << prefix << i;
        }
    }
    // (4 + 1) * 300 + 1 = 1501, where the last one is the "Opened" entry. Counting through a
    // separate connection also rules out extra rows, which the lookups above would not notice.
    EXPECT_EQ(QueryDirectly("SELECT COUNT(*) FROM Settings"), std::to_string((ProcessCount + 1) * KeysPerProcess + 1));
}

}  // namespace

/*
 * Exercises the key and integer store against real SQLite files, each test in its own temporary
 * folder. The usual path is to open a store, write, let it close, then open the same file again
 * and compare values, log lines and the files left behind. Closing comes first because an open
 * store locks its file. Failures take one of two ways: a damaged file is moved aside and replaced
 * by a fresh store at the same path, while a file that cannot be opened or is locked stays
 * untouched and the store lives in memory, which shows as the path ":memory:".
 */
#include "platform/store/PersistentStore.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are in the file when the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode keeps each byte as stored. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs SQL on the file directly, as another program (or another run of the game) would.
class RawDatabase {
public:
    // SQLite creates the file if there is none, which lets a test build a foreign database from
    // nothing.
    explicit RawDatabase(const std::string& path) { sqlite3_open(path.c_str(), &_database); }
    ~RawDatabase() { sqlite3_close(_database); }

    void Run(const char* sql) {
        char* message = nullptr;
        // SQLite allocates the message only on an error. It must be released with sqlite3_free,
        // which accepts null, so the success path needs no check.
        EXPECT_EQ(sqlite3_exec(_database, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        sqlite3_free(message);
    }

    // The result code, with no wait for a lock another connection holds.
    int Try(const char* sql) {
        // With a zero timeout a held lock gives SQLITE_BUSY at once instead of stalling the test.
        sqlite3_busy_timeout(_database, 0);
        return sqlite3_exec(_database, sql, nullptr, nullptr, nullptr);
    }

private:
    sqlite3* _database = nullptr;
};

// The path and the reason must stand in the same Error line; finding them in two separate lines
// does not count.
bool HasErrorNaming(const LogCapture& log, const std::string& path, const std::string& reason) {
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error && line.text.find(path) != std::string::npos &&
            line.text.find(reason) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// "YYYYMMDD-HHMMSS", or that with "-N" after it.
bool IsAsideStamp(std::string_view stamp) {
    auto digits = [](std::string_view text) {
        // all_of is true for an empty range, so the empty check is what refuses a stamp ending in
        // a bare "-".
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length is tested first, so that the fixed positions read after it exist: eight digits, a
    // dash at index 8, then six digits up to index 14.
    if (stamp.size() < 15 || !digits(stamp.substr(0, 8)) || stamp[8] != '-' || !digits(stamp.substr(9, 6))) {
        return false;
    }
    // With 15 characters the first test settles it and index 15 is not read. For a stamp followed
    // by "-12", index 15 is the dash and "12" is checked as digits.
    return stamp.size() == 15 || (stamp[15] == '-' && digits(stamp.substr(16)));
}

// Gives each test an empty folder of its own, so tests can reuse names such as store.db and any
// extra file found there was made by the test itself.
class PersistentStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "throngway-store-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer, so the string must be writable,
        // and it holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }

    // Every file and folder under the test folder, with the bytes of the files.
    std::set<std::pair<std::string, std::string>> Snapshot() const {
        // A set makes two snapshots comparable whatever order the directory is walked in. Folders
        // get a marker in place of bytes, so a created or removed folder shows as well.
        std::set<std::pair<std::string, std::string>> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_folder)) {
            entries.emplace(entry.path().string(),
                            entry.is_regular_file() ? ReadBytes(entry.path()) : "<dir>");
        }
        return entries;
    }

    // The files a damaged store at `path` was moved aside to.
    std::vector<std::string> AsideFiles(const std::string& path) const {
        const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(_folder)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start, so this is a prefix test. For
            // store.db the prefix is "store.db.corrupt-", and what follows must be a valid stamp,
            // which leaves out the live store and unrelated files.
            if (name.rfind(prefix, 0) == 0 && IsAsideStamp(name.substr(prefix.size()))) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    fs::path _folder;
};

/* VALUES */

TEST_F(PersistentStoreTest, AReopenedStoreKeepsItsValues) {
    const std::string path = PathOf("store.db");
    {
        auto store = PersistentStore::Open(path);
        store->SetInt("SelectLevel", 3);
        store->SetInt("GemsAmount", 120);
        store->SetInt("SelectLevel", 4);  // the last write wins
    }
    LogCapture log;
    auto store = PersistentStore::Open(path);
    // An unchanged path proves the file itself was opened, as the fallback would report
    // ":memory:".
    EXPECT_EQ(store->Path(), path);
    EXPECT_EQ(store->GetInt("SelectLevel"), 4);
    EXPECT_EQ(store->GetInt("GemsAmount"), 120);
    EXPECT_TRUE(log.Lines().empty()) << "a healthy store opens silently";
}

TEST_F(PersistentStoreTest, AKeyNeverWrittenReadsAsTheDefaultButAStoredZeroIsAValue) {
    const std::string path = PathOf("store.db");
    {
        auto store = PersistentStore::Open(path);
        EXPECT_EQ(store->GetInt("SelectLevel"), 0);
        EXPECT_EQ(store->GetInt("SelectLevel", 5), 5);
        EXPECT_FALSE(store->HasKey("SelectLevel"));
        store->SetInt("TutorialIsShown", 0);
    }
    auto store = PersistentStore::Open(path);
    EXPECT_TRUE(store->HasKey("TutorialIsShown"));
    // The default is 1 here so that the stored 0 can be told apart from a missing key.
    EXPECT_EQ(store->GetInt("TutorialIsShown", 1), 0);
    EXPECT_FALSE(store->HasKey("SelectLevel"));
}

TEST_F(PersistentStoreTest, AnyKeyAndAnyIntegerSurviveAReopen) {
    struct Entry {
        std::string key;
        int value;
    };
    // SQL text and quotes in a key must be kept as plain characters. The key with a zero byte is
    // given its length, 3 + 1 + 6 = 10, since a plain literal would end at that byte. "nul"
    // follows as a separate key: if keys were cut at the zero byte, its 12 would replace the 11.
    const std::vector<Entry> entries = {
        {"GemsAmount", INT_MAX},
        {"Debt", INT_MIN},
        {"Minus", -1},
        {"Zero", 0},
        {"", 7},
        {"it's \"quoted\"", 8},
        {"x', 1); DROP TABLE entries; --", 9},
        {"🩸 blood", 10},
        {std::string("nul\0inside", 10), 11},
        {"nul", 12},
        {std::string(1000, 'k'), 13},
    };
    const std::string path = PathOf("store.db");
    {
        auto store = PersistentStore::Open(path);
        for (const Entry& entry : entries) {
            store->SetInt(entry.key, entry.value);
        }
    }
    LogCapture log;
    auto store = PersistentStore::Open(path);
    // Reading starts only after all the writes, so two keys that were taken for one would show up
    // as a wrong value.
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(store->HasKey(entry.key));
        // No entry holds 99, so a key that was lost cannot pass by way of the default.
        EXPECT_EQ(store->GetInt(entry.key, 99), entry.value);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PersistentStoreTest, AValueThatIsNotA32BitIntegerIsSkippedAndTheOthersKept) {
    const std::string path = PathOf("store.db");
    {
        auto store = PersistentStore::Open(path);
        store->SetInt("GemsAmount", 50);
        store->SetInt("SelectLevel", 2);
        store->SetInt("UnLockedLevels", 6);
    }
    {
        RawDatabase raw(path);
        raw.Run("UPDATE entries SET value = 'lots' WHERE key = 'GemsAmount'");
        // This is 2 to the power 40, whose low 32 bits are all zero. Cutting it down to an int
        // would quietly give 0, so the test asks for the key to be absent rather than for a value.
        raw.Run("UPDATE entries SET value = 1099511627776 WHERE key = 'SelectLevel'");
    }
    LogCapture log;
    auto store = PersistentStore::Open(path);
    EXPECT_EQ(store->Path(), path);
    EXPECT_EQ(store->GetInt("UnLockedLevels"), 6);
    EXPECT_FALSE(store->HasKey("GemsAmount"));
    EXPECT_FALSE(store->HasKey("SelectLevel"));
    // One warning for each bad row. Bad values do not count as damage to the file, so there is no
    // error and nothing is moved aside.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(AsideFiles(path).empty());
}

/* FAILURES */

TEST_F(PersistentStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    // Long keys, so that the table spans several pages and page 2 is part of it.
    auto realStore = [](const std::string& path) {
        auto store = PersistentStore::Open(path);
        for (int i = 0; i < 40; ++i) {
            // Forty keys of about 305 characters make some 12,200 bytes, more than two pages of
            // 4096 can hold. The store closes when the lambda returns, so the file can then be
            // read and altered.
            store->SetInt("key" + std::to_string(i) + std::string(300, '.'), i);
        }
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes;
             for (int i = 0; i < 3000; ++i) {
                 // Since 37 is odd, the products run through all 256 byte values before repeating,
                 // and the file starts 0, 37, 74, which is not an SQLite header.
                 bytes += static_cast<char>(i * 37);
             }
             WriteBytes(path, bytes);
         },
         "not a database"},
        {"a few bytes of text", [](const std::string& path) { WriteBytes(path, "SelectLevel=3\n"); },
         "not a database"},
        {"a store with a damaged page",
         [&](const std::string& path) {
             realStore(path);
             std::string bytes = ReadBytes(path);
             // Overwrites bytes 4096 to 8191, the second page, and keeps the file's length. The
             // first page with the header stays valid, so the file still looks like a database and
             // only the integrity check finds the damage.
             bytes.replace(4096, 4096, std::string(4096, '\xA5'));
             WriteBytes(path, bytes);
         },
         "integrity check failed"},
        {"a store cut short",
         [&](const std::string& path) {
             realStore(path);
             const std::string bytes = ReadBytes(path);
             // The header in the first page still gives the full page count, which half a file
             // cannot match.
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         },
         "malformed"},
        {"another program's database",
         [](const std::string& path) {
             // The temporary connection closes at the end of the statement, so no lock is left
             // when the store opens the file.
             RawDatabase(path).Run("CREATE TABLE scores (name TEXT, points INT)");
         },
         "no table 'entries'"},
        {"a table of the same name with other columns",
         [](const std::string& path) {
             // The table name matches here, so the columns have to be checked too.
             RawDatabase(path).Run("CREATE TABLE entries (key TEXT, value INTEGER, note TEXT)");
         },
         "columns"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("store" + std::to_string(++number) + ".db");
        c.make(path);
        // Taken before the store opens the file, as the copy to compare the moved file with.
        const std::string damaged = ReadBytes(path);

        {
            LogCapture log;
            auto store = PersistentStore::Open(path);
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(HasErrorNaming(log, path, c.reason));
            EXPECT_EQ(store->Path(), path);
            // This key was in the stores built by realStore; its absence shows that the
            // replacement starts empty instead of taking over old rows.
            EXPECT_FALSE(store->HasKey("key1" + std::string(300, '.')));
            EXPECT_EQ(store->GetInt("GemsAmount"), 0);
            store->SetInt("GemsAmount", 120);
        }
        const std::vector<std::string> aside = AsideFiles(path);
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file must be kept byte for byte, so that its contents are not lost.
        EXPECT_EQ(ReadBytes(aside[0]), damaged);

        LogCapture log;
        auto reopened = PersistentStore::Open(path);
        EXPECT_EQ(reopened->GetInt("GemsAmount"), 120);
        // The replacement is a sound store: opening it again reports nothing and still has the
        // value written after the damage.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(PersistentStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    const std::string path = PathOf("store.db");
    // Take every name a move in this second or the next two could pick.
    std::vector<std::pair<std::string, std::string>> earlier;
    // Three consecutive seconds are covered because the clock may tick between here and the move.
    // Whichever of them the move falls in, the plain stamped name is already taken and a "-N"
    // ending is needed.
    for (int second = 0; second < 3; ++second) {
        const std::time_t when = std::time(nullptr) + second;
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = path + ".corrupt-" + stamp;
        // Each file holds its own name, so an overwritten or exchanged file would be noticed.
        earlier.emplace_back(name, "damaged earlier at " + name);
        WriteBytes(name, earlier.back().second);
    }
    WriteBytes(path, "damaged now");

    LogCapture log;
    auto store = PersistentStore::Open(path);
    EXPECT_EQ(store->Path(), path);

    for (const auto& [name, bytes] : earlier) {
        EXPECT_EQ(ReadBytes(name), bytes);
    }
    const std::vector<std::string> aside = AsideFiles(path);
    ASSERT_EQ(aside.size(), earlier.size() + 1);
    // The extra file must hold the new damaged bytes, and only one file may do so.
    EXPECT_EQ(std::count_if(aside.begin(), aside.end(),
                            [](const std::string& name) { return ReadBytes(name) == "damaged now"; }),
              1);
}

TEST_F(PersistentStoreTest, AnEmptyFileBecomesAFreshStore) {
    const std::string path = PathOf("store.db");
    // SQLite takes a file of zero bytes for an empty database, so this is not damage: no log line
    // and no file set aside.
    WriteBytes(path, "");
    LogCapture log;
    {
        auto store = PersistentStore::Open(path);
        EXPECT_EQ(store->Path(), path);
        store->SetInt("SoundState", 1);
    }
    EXPECT_EQ(PersistentStore::Open(path)->GetInt("SoundState"), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(AsideFiles(path).empty());
}

TEST_F(PersistentStoreTest, AnUnusableLocationFallsBackToMemoryAndTouchesNothing) {
    WriteBytes(PathOf("plain-file"), "not a folder");
    fs::create_directory(PathOf("folder.db"));
    WriteBytes(PathOf("folder.db/inside"), "keep me");
    // In turn: the parent folder does not exist, the parent is a regular file, and the path itself
    // is a folder with something in it.
    const std::string cases[] = {
        PathOf("missing-folder/store.db"),
        PathOf("plain-file/store.db"),
        PathOf("folder.db"),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const auto before = Snapshot();
        LogCapture log;
        auto store = PersistentStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Path(), ":memory:");
        EXPECT_TRUE(HasErrorNaming(log, path, "cannot be opened"));
        // The fallback store must still work for the session, though nothing of it reaches the
        // disk.
        store->SetInt("GemsAmount", 5);
        EXPECT_EQ(store->GetInt("GemsAmount"), 5);
        // Compared after the write, so this also shows that neither opening nor writing made a
        // folder or file, or changed the existing ones.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(PersistentStoreTest, AFileLockedByAnotherRunIsLeftAlone) {
    const std::string path = PathOf("store.db");
    // The temporary store is destroyed at the end of the statement, which frees the file for the
    // other connection to lock.
    PersistentStore::Open(path)->SetInt("SelectLevel", 4);
    {
        RawDatabase otherRun(path);
        // An exclusive transaction keeps other connections from reading as well as writing, so the
        // store cannot load the saved level and gives 0 below.
        otherRun.Run("BEGIN EXCLUSIVE");
        LogCapture log;
        auto store = PersistentStore::Open(path);
        EXPECT_EQ(store->Path(), ":memory:");
        EXPECT_TRUE(HasErrorNaming(log, path, "in use by another running game"));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(store->GetInt("SelectLevel"), 0);
        otherRun.Run("ROLLBACK");
    }
    // A lock must not be mistaken for damage, or a second run would move the first one's store
    // away.
    EXPECT_TRUE(AsideFiles(path).empty());
    EXPECT_EQ(PersistentStore::Open(path)->GetInt("SelectLevel"), 4);
}

TEST_F(PersistentStoreTest, NoOtherProgramCanWriteWhileTheGameHoldsTheStore) {
    const std::string path = PathOf("store.db");
    auto store = PersistentStore::Open(path);
    store->SetInt("GemsAmount", 10);
    {
        RawDatabase otherProgram(path);
        // The store has no write under way at this point, so the lock is held for as long as the
        // store is open, not just during a change.
        EXPECT_EQ(otherProgram.Try("UPDATE entries SET value = 99"), SQLITE_BUSY);
        EXPECT_EQ(otherProgram.Try("SELECT * FROM entries"), SQLITE_BUSY) << "nor read a half-made change";
    }
    LogCapture log;
    store->SetInt("GemsAmount", 20);
    // Destroying the store releases its lock; without this the next open would fall back to memory
    // and read 0. The capture is still active, so an error while closing would show too.
    store.reset();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(PersistentStore::Open(path)->GetInt("GemsAmount"), 20);
}

/* WHERE THE STORE LIVES */

TEST_F(PersistentStoreTest, AStoreInMemoryLeavesNoFileAndSharesNothing) {
    const fs::path workingFolder = fs::current_path();
    // If ":memory:" were taken for a relative file name, the file would now land in the test
    // folder, where the last check looks.
    fs::current_path(_folder);
    {
        auto first = PersistentStore::Open(":memory:");
        auto second = PersistentStore::Open(":memory:");
        first->SetInt("GemsAmount", 7);
        EXPECT_EQ(first->GetInt("GemsAmount"), 7);
        EXPECT_EQ(second->GetInt("GemsAmount"), 0);
        EXPECT_EQ(first->Path(), ":memory:");
    }
    // Both earlier stores are gone by now, and a new one must not find what the first one wrote.
    EXPECT_EQ(PersistentStore::Open(":memory:")->GetInt("GemsAmount"), 0);
    fs::current_path(workingFolder);
    EXPECT_TRUE(fs::is_empty(_folder));
}

TEST_F(PersistentStoreTest, TheDefaultPathIsAWritableFileInTheUserDataFolder) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable. An unset variable is kept apart from an empty one, so that it can be
    // unset again.
    const std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", _folder.c_str(), 1);

    const std::string path = PersistentStore::DefaultPath();
    PersistentStore::Open(path)->SetInt("SoundState", 1);
    // Opening a path in a missing folder falls back to memory, where the 1 would be lost. Reading
    // it back therefore shows that the folder exists by the time the store is opened.
    const int reread = PersistentStore::Open(path)->GetInt("SoundState");

    // The environment belongs to the whole process, so it is put back before the checks and later
    // tests see what they would have seen.
    if (saved) {
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path.rfind(_folder.string() + "/", 0), 0u) << path;
    EXPECT_EQ(fs::path(path).filename(), "store.db");
    EXPECT_EQ(reread, 1);
}

}  // namespace
}  // namespace tw

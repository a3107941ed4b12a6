// The store under faults that only other processes show: a game killed while it writes, a second game on
// the same file, a full disk, a file the player may not write.

#include "platform/log/Log.h"
#include "platform/store/PersistentStore.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using Values = std::map<std::string, int>;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What any SQLite client finds in the file: the full integrity check's verdict and every entry.
struct FileContent {
    std::string integrity;
    Values values;
};

FileContent ReadWithSqlite(const std::string& path) {
    FileContent content;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        content.integrity = sqlite3_errmsg(database);
        sqlite3_close(database);
        return content;
    }
    auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
            content.integrity += sqlite3_errmsg(database);
        }
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            row(statement);
        }
        sqlite3_finalize(statement);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        content.integrity += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    });
    each("SELECT key, value FROM entries", [&](sqlite3_stmt* row) {
        content.values[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] =
            sqlite3_column_int(row, 1);
    });
    sqlite3_close(database);
    return content;
}

// The lines at warning and error level, one per line of text.
std::string Troubles(const LogCapture& log) {
    std::string text;
    for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Info) {
            text += line.text + "\n";
        }
    }
    return text;
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Gives up root for the rest of the process, so that file permissions hold as they do for a player.
void BecomeAPlayer() {
    if (geteuid() == 0) {
        [[maybe_unused]] const int group = setgid(65534);
        [[maybe_unused]] const int user = setuid(65534);
    }
}

// No byte can be written past the start of any file, as on a disk with no room left; the process is told
// by an error from the write, not by a signal.
void FillTheDisk(bool full) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = full ? 0 : limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class StoreFaultTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "throngway-store-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        fs::permissions(_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (_folder / name).string(); }

    // Every file in the folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(_folder)) {
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
        }
        return files;
    }

    fs::path _folder;
};

/* A GAME KILLED WHILE IT WRITES */

constexpr int KEY_COUNT = 24;
constexpr int KILLS = 50;

// Long keys, so that the table spans several pages and a write can move rows between them.
std::string KeyOf(int index) {
    return "key" + std::to_string(index) + std::string(180, '.');
}

// The writer sets every key to n, in key order, for n = first, first + 1, … A file it leaves is sound
// when some prefix of the keys holds some n and the rest hold what came before n (n − 1, or for the
// first n the values before the run).
bool IsAStateTheWriterPassed(const Values& found, const Values& before, int first, std::string& why) {
    auto valueOf = [](const Values& values, int index) -> std::optional<int> {
        const auto entry = values.find(KeyOf(index));
        return entry != values.end() ? std::optional<int>(entry->second) : std::nullopt;
    };
    if (found == before) {
        return true;
    }
    const std::optional<int> newest = valueOf(found, 0);
    if (!newest || *newest < first) {
        why = "key 0 holds neither its old value nor one the writer wrote";
        return false;
    }
    int index = 0;
    while (index < KEY_COUNT && valueOf(found, index) == newest) {
        ++index;
    }
    for (; index < KEY_COUNT; ++index) {
        const std::optional<int> expected = *newest == first ? valueOf(before, index) : *newest - 1;
        if (valueOf(found, index) != expected) {
            why = "key " + std::to_string(index) + " is torn after key 0 = " + std::to_string(*newest);
            return false;
        }
    }
    if (found.size() > static_cast<std::size_t>(KEY_COUNT)) {
        why = "the file holds keys the writer never wrote";
        return false;
    }
    return true;
}

// A hot journal is the sign the process died inside a transaction, the moment that could tear a file.
bool HasHotJournal(const std::string& path) {
    const std::string journal = ReadBytes(path + "-journal");
    return journal.size() >= 8 && journal.find_first_not_of('\0', 0) < 8;
}

TEST_F(StoreFaultTest, AGameKilledAtAnyMomentOfItsWritesLeavesEachKeyOldOrNew) {
    const std::string path = PathOf("store.db");
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> delayMicroseconds(0, 120000);
    Values before;
    int first = 0;
    int killedInsideATransaction = 0;
    long writesKept = 0;  // every write bumps one key by one
    const auto start = std::chrono::steady_clock::now();

    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ChildProcess writer([&](ChildProcess& self) {
            auto store = PersistentStore::Open(path);
            self.Signal();
            for (int n = first;; ++n) {
                for (int index = 0; index < KEY_COUNT; ++index) {
                    store->SetInt(KeyOf(index), n);
                }
            }
            return std::string();
        });
        ASSERT_TRUE(writer.Started());
        ASSERT_TRUE(writer.WaitForSignal());
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(writer.Status()));
        killedInsideATransaction += HasHotJournal(path) ? 1 : 0;

        Values reopened;
        {
            LogCapture log;
            auto store = PersistentStore::Open(path);
            EXPECT_EQ(store->Path(), path);
            EXPECT_EQ(Troubles(log), "");
            for (int index = 0; index < KEY_COUNT; ++index) {
                if (store->HasKey(KeyOf(index))) {
                    reopened[KeyOf(index)] = store->GetInt(KeyOf(index));
                }
            }
        }
        const FileContent content = ReadWithSqlite(path);
        ASSERT_EQ(content.integrity, "ok");
        ASSERT_EQ(content.values, reopened);
        std::string why;
        ASSERT_TRUE(IsAStateTheWriterPassed(content.values, before, first, why)) << why;

        if (!content.values.empty()) {
            for (const auto& [key, value] : content.values) {
                writesKept += value - (before.count(key) != 0 ? before.at(key) : first - 1);
            }
            first = content.values.at(KeyOf(0)) + 1;
        }
        before = content.values;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ store kills ] " << KILLS << " kills, " << killedInsideATransaction
              << " inside a transaction, " << writesKept << " writes kept, " << seconds << " s\n";
    EXPECT_GT(writesKept, 0) << "the writer never got a write in before it was killed";
}

/* TWO GAMES ON ONE STORE */

TEST_F(StoreFaultTest, ASecondGameOnAStoreInUseKeepsItsProgressInMemoryAndOverwritesNothing) {
    const std::string path = PathOf("store.db");
    ChildProcess firstGame([&](ChildProcess& self) {
        auto store = PersistentStore::Open(path);
        store->SetInt("GemsAmount", 500);
        self.Signal();
        self.WaitForParent();
        store->SetInt("GemsAmount", 573);  // still its own store, long after the second game came
        return store->Path();
    });
    ASSERT_TRUE(firstGame.WaitForSignal());
    {
        LogCapture log;
        auto secondGame = PersistentStore::Open(path);
        EXPECT_EQ(secondGame->Path(), ":memory:");
        const std::string troubles = Troubles(log);
        EXPECT_EQ(LineCount(troubles), 1u) << troubles;
        EXPECT_NE(troubles.find("\"" + path + "\" is in use by another running game"), std::string::npos)
            << troubles;
        EXPECT_EQ(secondGame->GetInt("GemsAmount"), 0);
        secondGame->SetInt("GemsAmount", 415);
        EXPECT_EQ(secondGame->GetInt("GemsAmount"), 415);
        EXPECT_EQ(LineCount(Troubles(log)), 1u) << "a write to the store in memory is silent";
    }
    EXPECT_EQ(firstGame.Finish(), path);
    EXPECT_EQ(ReadWithSqlite(path).values, (Values{{"GemsAmount", 573}}));
    EXPECT_TRUE(PersistentStore::Open(path)->Path() == path) << "the store is free once the first game ends";
}

/* A FAULTY STORE IS ONE LINE, AND THE GAME GOES ON */

// A short game run on the store, in a process of its own; what it saw comes back as text: the path it
// kept its values at, the gems it found, the gems it ended with, then its warning and error lines.
std::string PlayAShortGame(const std::string& path) {
    LogCapture log;
    auto store = PersistentStore::Open(path);
    const int gemsFound = store->GetInt("GemsAmount");
    for (int gems = gemsFound + 10; gems <= gemsFound + 30; gems += 10) {
        store->SetInt("GemsAmount", gems);
        store->SetInt("SelectLevel", store->GetInt("SelectLevel") + 1);
    }
    std::ostringstream seen;
    seen << store->Path() << "\n"
         << gemsFound << "\n"
         << store->GetInt("GemsAmount") << "\n"
         << Troubles(log);
    return seen.str();
}

struct GameSeen {
    std::string path;
    int gemsFound = -1;
    int gemsAtTheEnd = -1;
    std::string troubles;
};

GameSeen ParseGameSeen(const std::string& text) {
    std::istringstream in(text);
    GameSeen seen;
    std::string number;
    std::getline(in, seen.path);
    std::getline(in, number);
    seen.gemsFound = number.empty() ? -1 : std::stoi(number);
    std::getline(in, number);
    seen.gemsAtTheEnd = number.empty() ? -1 : std::stoi(number);
    seen.troubles.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return seen;
}

TEST_F(StoreFaultTest, AFaultyStoreIsOneLineAndNothingThePlayerHadIsLost) {
    auto playersStore = [](const std::string& path) {
        auto store = PersistentStore::Open(path);
        store->SetInt("GemsAmount", 120);
        store->SetInt("SelectLevel", 6);
        store.reset();
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 30; ++i) {  // several pages, in one transaction to keep the test quick
            const std::string sql = "INSERT INTO entries VALUES ('padding" + std::to_string(i) +
                                    std::string(200, '.') + "', " + std::to_string(i) + ")";
            sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    };
    enum class Kept { InPlace, Aside };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::function<void()> inTheGame;  // run in the game's process before it opens the store
        bool heldByAnotherGame;
        const char* line;
        LogLevel level;
        bool gameUsesTheFile;
        int gemsFound;
        Kept kept;
    };
    const Case cases[] = {
        {"truncated",
         [&](const std::string& path) {
             playersStore(path);
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2 + 100));
         },
         [] {}, false, "is damaged", LogLevel::Error, true, 0, Kept::Aside},
        {"filled with garbage",
         [](const std::string& path) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) {
                 bytes += static_cast<char>((i * 7919) >> 3);
             }
             WriteBytes(path, bytes);
         },
         [] {}, false, "is damaged", LogLevel::Error, true, 0, Kept::Aside},
        {"read-only",
         [&](const std::string& path) {
             playersStore(path);
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         BecomeAPlayer, false, "is read-only", LogLevel::Warning, false, 120, Kept::InPlace},
        {"on a full disk", playersStore, [] { FillTheDisk(true); }, false, "could not save \"GemsAmount\"",
         LogLevel::Error, true, 120, Kept::InPlace},
        {"held by another running game", playersStore, [] {}, true, "is in use by another running game",
         LogLevel::Error, false, 0, Kept::InPlace},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "store" + std::to_string(++number) + ".db";
        const std::string path = PathOf(name);
        c.make(path);
        const std::string playersBytes = ReadBytes(path);
        const Values playersValues = ReadWithSqlite(path).values;

        std::optional<ChildProcess> otherGame;
        if (c.heldByAnotherGame) {
            otherGame.emplace([&](ChildProcess& self) {
                auto store = PersistentStore::Open(path);
                self.Signal();
                self.WaitForParent();
                return store->Path();
            });
            ASSERT_TRUE(otherGame->WaitForSignal());
        }
        ChildProcess game([&](ChildProcess&) {
            c.inTheGame();
            return PlayAShortGame(path);
        });
        const GameSeen seen = ParseGameSeen(game.Finish());
        if (otherGame) {
            EXPECT_EQ(otherGame->Finish(), path);
        }

        EXPECT_EQ(seen.path, c.gameUsesTheFile ? path : ":memory:");
        EXPECT_EQ(seen.gemsFound, c.gemsFound);
        EXPECT_EQ(seen.gemsAtTheEnd, c.gemsFound + 30) << "the game goes on with its values in memory";
        ASSERT_EQ(LineCount(seen.troubles), 1u) << seen.troubles;
        EXPECT_NE(seen.troubles.find("\"" + path + "\""), std::string::npos) << seen.troubles;
        EXPECT_NE(seen.troubles.find(c.line), std::string::npos) << seen.troubles;

        const std::map<std::string, std::string> files = Files();
        if (c.kept == Kept::InPlace) {
            EXPECT_EQ(files.at(name), playersBytes);
            EXPECT_EQ(ReadWithSqlite(path).values, playersValues);
        } else {
            const auto aside = std::find_if(files.begin(), files.end(), [&](const auto& file) {
                return file.first.rfind(name + ".corrupt-", 0) == 0;
            });
            ASSERT_NE(aside, files.end());
            EXPECT_EQ(aside->second, playersBytes);
            EXPECT_EQ(ReadWithSqlite(path).values, (Values{{"GemsAmount", 30}, {"SelectLevel", 3}}))
                << "the fresh store keeps this run's progress";
        }
    }
}

TEST_F(StoreFaultTest, ChangesThatMissedAFullDiskAreSavedTogetherOnceThereIsRoom) {
    const std::string path = PathOf("store.db");
    PersistentStore::Open(path)->SetInt("GemsAmount", 100);
    ChildProcess game([&](ChildProcess&) {
        LogCapture log;
        auto store = PersistentStore::Open(path);
        FillTheDisk(true);
        store->SetInt("GemsAmount", 140);
        store->SetInt("SelectLevel", 2);
        store->SetInt("GemsAmount", 180);
        const std::string whileFull = Troubles(log);
        FillTheDisk(false);
        store->SetInt("UnLockedLevels", 2);
        return whileFull + "--\n" + Troubles(log) + (log.Contains("saving works again") ? "again" : "");
    });
    const std::string seen = game.Finish();
    EXPECT_EQ(LineCount(seen), 3u) << seen;  // the one line, the separator, the same line again
    EXPECT_NE(seen.find("could not save \"GemsAmount\" = 140"), std::string::npos) << seen;
    EXPECT_NE(seen.find("again"), std::string::npos) << seen;

    const FileContent content = ReadWithSqlite(path);
    EXPECT_EQ(content.integrity, "ok");
    EXPECT_EQ(content.values, (Values{{"GemsAmount", 180}, {"SelectLevel", 2}, {"UnLockedLevels", 2}}));
}

}  // namespace
}  // namespace tw

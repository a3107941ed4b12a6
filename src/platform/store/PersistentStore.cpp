#include "platform/store/PersistentStore.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace tw {
namespace {

namespace fs = std::filesystem;

using StoredValues = std::map<std::string, int, std::less<>>;

constexpr const char* IN_MEMORY = ":memory:";
constexpr const char* FALLBACK_PATH = "./throngway-store.db";

// Long enough to ride out another program finishing a write, short enough not to hold up the start.
constexpr int BUSY_TIMEOUT_MS = 250;

constexpr const char* MEMORY_ONLY = "progress is kept in memory only and will not be saved in this run";

// The files SQLite may keep next to a database; they belong to it and move with it.
constexpr std::array<const char*, 3> SIDE_FILES{"-journal", "-wal", "-shm"};

constexpr const char* CREATE_TABLE =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* READ_ALL = "SELECT key, value FROM entries";
constexpr const char* WRITE_ONE = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";

// The store is the game's alone while it runs: a second game on the same file would otherwise write over
// the first one's progress key by key. SQLite's own exclusive lock is taken at once and held until the
// connection closes; the system drops it when the process dies, however it dies, so it never goes stale,
// and every SQLite client (a second game, the sqlite3 tool) honours it.
// In the browser the files live in memory: after each write the page copies them to its persistent
// storage, so that progress survives a reload.
void KeepInBrowserStorage() {
#if defined(__EMSCRIPTEN__)
    // The block is JavaScript, whose === the formatter would split.
    // clang-format off
    EM_ASM({
        if (typeof throngwayFlushStore === "function") {
            throngwayFlushStore();
        }
    });
    // clang-format on
#endif
}

constexpr const char* TAKE_THE_LOCK = "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT";

// A write-ahead log commits a write with one flush to the disk where a rollback journal takes four,
// and a write is just as lasting: each commit is flushed before SetInt returns. Under the exclusive
// lock the log's index lives in the game's own memory. The browser keeps its rollback journal.
#if defined(__EMSCRIPTEN__)
constexpr const char* USE_THE_LOG = "PRAGMA synchronous = FULL";
constexpr const char* LEAVE_THE_LOG = "";
#else
constexpr const char* USE_THE_LOG = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL";
constexpr const char* LEAVE_THE_LOG = "PRAGMA journal_mode = DELETE";
#endif

/* OPENING ONE FILE */

// Whether a file that failed us is to be moved aside (its content is bad) or left alone (it could not be
// used, which says nothing against its content: another game holding it, a permission, a missing folder).
enum class Trouble { None, Damaged, InUse, Unusable };

struct Problem {
    Trouble trouble = Trouble::Unusable;
    std::string reason;
};

struct OpenedFile {
    sqlite3* database = nullptr;
    sqlite3_stmt* write = nullptr;
    StoredValues values;
    bool readOnly = false;
};

Trouble TroubleOf(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Trouble::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::InUse;
        default:
            return Trouble::Unusable;
    }
}

Problem ProblemOf(sqlite3* database, int resultCode) {
    return Problem{TroubleOf(resultCode), sqlite3_errmsg(database)};
}

// A statement finalized whatever way the step that uses it leaves.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* database, const char* sql) {
        return sqlite3_prepare_v2(database, sql, -1, &_statement, nullptr);
    }
    sqlite3_stmt* Get() const { return _statement; }
    sqlite3_stmt* Release() { return std::exchange(_statement, nullptr); }

private:
    sqlite3_stmt* _statement = nullptr;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

std::optional<Problem> Run(sqlite3* database, const char* sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(database, sql, nullptr, nullptr, &message);
    if (result == SQLITE_OK) {
        return std::nullopt;
    }
    Problem problem{TroubleOf(result), message != nullptr ? message : sqlite3_errstr(result)};
    sqlite3_free(message);
    return problem;
}

// A file that cannot be written is only read, under a shared lock; writing would fail anyway.
std::optional<Problem> TakeTheLock(sqlite3* database, bool readOnly) {
    return Run(database, readOnly ? "PRAGMA locking_mode = EXCLUSIVE" : TAKE_THE_LOCK);
}

std::optional<Problem> CheckIntegrity(sqlite3* database) {
    Statement check;
    int result = check.Prepare(database, "PRAGMA integrity_check(1)");
    if (result != SQLITE_OK) {
        return ProblemOf(database, result);  // a file that is no database at all shows here
    }
    result = sqlite3_step(check.Get());
    if (result == SQLITE_ROW) {
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            return Problem{Trouble::Damaged, "integrity check failed: " + verdict};
        }
        return std::nullopt;
    }
    return ProblemOf(database, result);
}

// Our table with its two columns, created when the database is still empty. Any other content is some
// other program's data, which we must not write into.
std::optional<Problem> CheckTable(sqlite3* database) {
    Statement columns;
    int result = columns.Prepare(database, "PRAGMA table_info(entries)");
    if (result != SQLITE_OK) {
        return ProblemOf(database, result);
    }
    int columnCount = 0;
    bool keyIsTheKey = false;
    bool hasValue = false;
    while ((result = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        ++columnCount;
        const std::string name = ColumnText(columns.Get(), 1);
        const int primaryKeyPosition = sqlite3_column_int(columns.Get(), 5);
        keyIsTheKey = keyIsTheKey || (name == "key" && primaryKeyPosition == 1);
        hasValue = hasValue || (name == "value" && primaryKeyPosition == 0);
    }
    if (result != SQLITE_DONE) {
        return ProblemOf(database, result);
    }
    if (columnCount > 0) {
        if (columnCount != 2 || !keyIsTheKey || !hasValue) {
            return Problem{Trouble::Damaged, "its table 'entries' does not have the columns key and value"};
        }
        return std::nullopt;
    }

    Statement anything;
    result = anything.Prepare(database, "SELECT 1 FROM sqlite_master LIMIT 1");
    if (result != SQLITE_OK) {
        return ProblemOf(database, result);
    }
    result = sqlite3_step(anything.Get());
    if (result == SQLITE_ROW) {
        return Problem{Trouble::Damaged, "it holds other data and no table 'entries'"};
    }
    if (result != SQLITE_DONE) {
        return ProblemOf(database, result);
    }
    return Run(database, CREATE_TABLE);
}

// A row that is not a 32-bit integer is skipped, not taken as damage: one odd key must not cost the
// player every other one. The next write of that key replaces it.
std::optional<Problem> ReadValues(sqlite3* database, const std::string& path, StoredValues& values) {
    Statement rows;
    int result = rows.Prepare(database, READ_ALL);
    if (result != SQLITE_OK) {
        return ProblemOf(database, result);
    }
    while ((result = sqlite3_step(rows.Get())) == SQLITE_ROW) {
        std::string key = ColumnText(rows.Get(), 0);
        const std::int64_t value = sqlite3_column_int64(rows.Get(), 1);
        if (sqlite3_column_type(rows.Get(), 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            Log::Warning("Store \"" + path + "\": ignoring the value of \"" + key +
                         "\", which is not a 32-bit integer");
            continue;
        }
        values.insert_or_assign(std::move(key), static_cast<int>(value));
    }
    if (result != SQLITE_DONE) {
        return ProblemOf(database, result);
    }
    return std::nullopt;
}

std::optional<Problem> CheckIsFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Problem{Trouble::Unusable, "it is not a regular file"};
    }
    return std::nullopt;
}

std::optional<Problem> PrepareWrite(OpenedFile& file) {
    Statement write;
    const int result = write.Prepare(file.database, WRITE_ONE);
    if (result != SQLITE_OK) {
        return ProblemOf(file.database, result);
    }
    file.write = write.Release();
    return std::nullopt;
}

// The opened file, locked for this game alone, or what is wrong with it; nothing is left open on failure.
std::variant<OpenedFile, Problem> OpenFile(const std::string& path) {
    if (std::optional<Problem> problem = CheckIsFile(path)) {
        return *problem;
    }
    OpenedFile file;
    const int result =
        sqlite3_open_v2(path.c_str(), &file.database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::optional<Problem> problem;
    if (result != SQLITE_OK) {
        problem = ProblemOf(file.database, result);
    } else {
        sqlite3_busy_timeout(file.database, BUSY_TIMEOUT_MS);
        file.readOnly = sqlite3_db_readonly(file.database, "main") == 1;
        problem = TakeTheLock(file.database, file.readOnly);
        if (!problem) {
            problem = CheckIntegrity(file.database);
        }
        if (!problem) {
            problem = CheckTable(file.database);
        }
        if (!problem) {
            problem = ReadValues(file.database, path, file.values);
        }
        if (!problem && !file.readOnly) {
            problem = PrepareWrite(file);
        }
    }
    if (problem) {
        sqlite3_close(file.database);
        return *problem;
    }
    return file;
}

/* MOVING A DAMAGED FILE ASIDE */

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name next to `path` that neither the file nor its side files would overwrite.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) {
            return true;
        }
        for (const char* side : SIDE_FILES) {
            if (Exists(candidate + side)) {
                return true;
            }
        }
        return false;
    };
    std::string candidate = base;
    for (int number = 2; taken(candidate); ++number) {
        candidate = base + "-" + std::to_string(number);
    }
    return candidate;
}

// Renames the file and its side files; the bytes stay exactly as they were. Returns the new name, or
// nothing (with `why`) when the file itself could not be renamed.
std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
    const std::string aside = AsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        why = error.message();
        return std::nullopt;
    }
    for (const char* side : SIDE_FILES) {
        if (Exists(path + side)) {
            fs::rename(path + side, aside + side, error);
            if (error) {
                Log::Warning("Store: could not move \"" + path + side + "\" aside: " + error.message());
            }
        }
    }
    return aside;
}

}  // namespace

/* OPENING */

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::string& path) {
    auto inMemory = [](StoredValues values) {
        return std::unique_ptr<PersistentStore>(
            new PersistentStore(IN_MEMORY, nullptr, nullptr, std::move(values)));
    };
    auto onFile = [&](OpenedFile& file) {
        if (file.readOnly) {
            sqlite3_close(file.database);  // nothing more to read, and nothing can be written
            Log::Warning("Store \"" + path + "\" is read-only: " + MEMORY_ONLY);
            return inMemory(std::move(file.values));
        }
        return std::unique_ptr<PersistentStore>(
            new PersistentStore(path, file.database, file.write, std::move(file.values)));
    };
    if (path == IN_MEMORY) {
        return inMemory({});
    }

    std::variant<OpenedFile, Problem> opened = OpenFile(path);
    if (auto* file = std::get_if<OpenedFile>(&opened)) {
        return onFile(*file);
    }
    const Problem problem = std::get<Problem>(opened);
    switch (problem.trouble) {
        case Trouble::Damaged: {
            const std::string damaged = "Store \"" + path + "\" is damaged (" + problem.reason + ")";
            std::string why;
            const std::optional<std::string> aside = MoveAside(path, why);
            if (!aside) {
                Log::Error(damaged + " and cannot be moved aside (" + why +
                           "); left it untouched: " + MEMORY_ONLY);
                break;
            }
            opened = OpenFile(path);
            if (auto* file = std::get_if<OpenedFile>(&opened)) {
                Log::Error(damaged + ": kept it as \"" + *aside + "\" and started a fresh store");
                return onFile(*file);
            }
            Log::Error(damaged + ": kept it as \"" + *aside + "\", but a fresh store cannot be created (" +
                       std::get<Problem>(opened).reason + "): " + MEMORY_ONLY);
            break;
        }
        case Trouble::InUse:
            Log::Error("Store \"" + path + "\" is in use by another running game: " + MEMORY_ONLY);
            break;
        default:
            Log::Error("Store \"" + path + "\" cannot be opened (" + problem.reason + "): " + MEMORY_ONLY);
            break;
    }
    return inMemory({});
}

std::string PersistentStore::DefaultPath() {
    char* folder = SDL_GetPrefPath("Throngway", "Throngway");
    if (folder == nullptr) {
        Log::Warning(std::string("Store: the platform gives no folder for user data (") + SDL_GetError() +
                     "); using " + FALLBACK_PATH);
        return FALLBACK_PATH;
    }
    std::string path = std::string(folder) + "store.db";  // the folder ends in a separator
    SDL_free(folder);
    return path;
}

PersistentStore::PersistentStore(std::string path, sqlite3* database, sqlite3_stmt* write, Values values)
    : _path(std::move(path)), _database(database), _write(write), _values(std::move(values)) {}

PersistentStore::~PersistentStore() {
    sqlite3_finalize(_write);
    if (_inTheLog) {
        // Left with a rollback journal, the file can still be read where it cannot be written, which a
        // file in log mode cannot. Should this fail, the next game that can write takes the log up.
        sqlite3_exec(_database, LEAVE_THE_LOG, nullptr, nullptr, nullptr);
    }
    sqlite3_close(_database);
}

/* VALUES */

int PersistentStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    return found != _values.end() ? found->second : defaultValue;
}

void PersistentStore::SetInt(std::string_view key, int value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    if (_write == nullptr) {
        return;
    }
    if (!_unsaved.empty()) {
        _unsaved.emplace(key);
        if (WriteUnsaved() == SQLITE_DONE) {
            _unsaved.clear();
            KeepInBrowserStorage();
            Log::Info("Store \"" + _path + "\": saving works again; every change so far is saved");
        }
        return;
    }
    const int result = WriteOne(key, value);
    if (result == SQLITE_DONE) {
        KeepInBrowserStorage();
    } else {
        // One line for the whole spell of failures (a full disk fails every write); the values wait in
        // memory and go out with the next write that succeeds.
        _unsaved.emplace(key);
        Log::Error("Store \"" + _path + "\": could not save \"" + std::string(key) +
                   "\" = " + std::to_string(value) + " (" + sqlite3_errstr(result) +
                   "); changes are kept in memory and saved as soon as the store can be written again");
    }
}

int PersistentStore::WriteOne(std::string_view key, int value) {
    if (!_inTheLog) {
        // At the first write, so that a game that only reads leaves the file as it found it. Where the
        // log cannot be had (a full disk), the rollback journal serves as before.
        _inTheLog = sqlite3_exec(_database, USE_THE_LOG, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // One statement outside any transaction is one transaction, committed when the step returns. An
    // empty view may have no data pointer, which would bind NULL instead of "".
    sqlite3_bind_text(_write, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_write, 2, value);
    const int result = sqlite3_step(_write);
    sqlite3_reset(_write);
    sqlite3_clear_bindings(_write);
    return result;
}

// Every value that missed the file, in one transaction, so that the file never holds some of them new
// and some old.
int PersistentStore::WriteUnsaved() {
    if (sqlite3_exec(_database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return SQLITE_ERROR;
    }
    int result = SQLITE_DONE;
    for (const std::string& key : _unsaved) {
        result = WriteOne(key, _values.find(key)->second);
        if (result != SQLITE_DONE) {
            break;
        }
    }
    if (result == SQLITE_DONE && sqlite3_exec(_database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return SQLITE_DONE;
    }
    sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
    return result == SQLITE_DONE ? SQLITE_ERROR : result;
}

bool PersistentStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

const std::string& PersistentStore::Path() const {
    return _path;
}

}  // namespace tw

#pragma once
// The persistent key → integer store that keeps the player's progress between runs.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

/// Key → 32-bit signed integer store in an SQLite file, written through on every change.
///
/// All values are read into memory when the store opens, so reads never touch the file. The file is the
/// game's alone while the store lives (SQLite's exclusive lock, which the system drops when the process
/// ends in any way). Every write is its own transaction, committed before SetInt returns, so a run killed
/// at any moment leaves each key with its old or its new value. A write that fails (a full disk) is
/// logged once as an error; the value holds for the rest of the run, and every value that missed the file
/// is written, in one transaction, with the next write that succeeds. Opening never fails and never
/// throws, and every trouble is one line in the log:
/// - a damaged file (not an SQLite database, one without our table, or one failing its integrity check)
///   is renamed untouched to "<path>.corrupt-<YYYYMMDD-HHMMSS>" (plus "-2", "-3"… if that name is taken)
///   together with its journal files, and a fresh store is created at the path;
/// - a read-only file is read, and the run's changes are kept in memory only;
/// - a file that cannot be used although nothing shows it is damaged (held by another running game, a
///   directory, a folder that is missing or not writable) is left where it is;
/// when no file can be had, the run goes on with a store in memory and defaults.
class PersistentStore {
public:
    /// The store at `path`, or a throwaway one in memory for ":memory:".
    static std::unique_ptr<PersistentStore> Open(const std::string& path);

    /// "store.db" in the game's folder of the user's data, or "./throngway-store.db" (with a warning)
    /// when the platform has none.
    static std::string DefaultPath();

    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    /// The stored value, or `defaultValue` when the key was never written.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;

    /// The file the values are kept in, or ":memory:" when they last only for this run (a read-only or
    /// unusable file, or another game holding it).
    const std::string& Path() const;

private:
    using Values = std::map<std::string, int, std::less<>>;

    PersistentStore(std::string path, sqlite3* database, sqlite3_stmt* write, Values values);

    int WriteOne(std::string_view key, int value);
    int WriteUnsaved();

    std::string _path;
    sqlite3* _database;    // null for a store in memory
    sqlite3_stmt* _write;  // prepared once: the one statement every SetInt runs
    Values _values;
    std::set<std::string, std::less<>> _unsaved;  // keys whose value in memory missed the file
    bool _inTheLog = false;                       // the file commits through a write-ahead log
};

}  // namespace tw

#pragma once
// The persistent key → integer store that keeps the player's progress between runs.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

/// Key → 32-bit signed integer store in an SQLite file, written through on every change.
///
/// All values are read into memory when the store opens, so reads never touch the file. Every write is
/// its own transaction, committed before SetInt returns; a write that fails is logged as an error and the
/// value is still kept for the rest of the run. Opening never fails and never throws:
/// - a damaged file (not an SQLite database, one without our table, or one failing its integrity check)
///   is reported, renamed untouched to "<path>.corrupt-<YYYYMMDD-HHMMSS>" (plus "-2", "-3"… if that name
///   is taken) together with its journal files, and a fresh store is created at the path;
/// - a file that cannot be used although nothing shows it is damaged (locked by another run of the game,
///   a directory, a folder that is missing or not writable) is reported and left where it is;
/// in both cases, when no fresh file can be had, the run goes on with a store in memory and defaults.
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

    /// The file the values are kept in, or ":memory:" when they last only for this run.
    const std::string& Path() const;

private:
    using Values = std::map<std::string, int, std::less<>>;

    PersistentStore(std::string path, sqlite3* database, sqlite3_stmt* write, Values values);

    std::string _path;
    sqlite3* _database;    // null for a store in memory
    sqlite3_stmt* _write;  // prepared once: the one statement every SetInt runs
    Values _values;
};

}  // namespace tw

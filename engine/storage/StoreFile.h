// The store file as both halves of the file store see it: the SQLite handles, why a file
// could not be used, the reading of its table, and the ways it is opened, set aside and made
// again. FileStoreOpening.cpp opens (or recovers) the file, FileStore.cpp runs the store on it.
// Internal to the engine's storage folder.
#pragma once

#include "engine/storage/Store.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace sol::storefile {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using Values = std::map<std::string, std::string>;

// Files SQLite keeps beside the store; they belong to whichever main file sits at the path.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Why a file could not be used, and whether its contents are to blame. Only a file that
// SQLite finds is no database or is corrupt is damaged; a full disk, an I/O error, a
// read-only file or a lock held elsewhere say nothing about the settings inside it.
struct OpenFailure {
    std::string message;
    bool damaged = false;
    bool locked = false; // another connection holds the lock: nothing can be read safely as is
};

// Messages go into single log lines; SQLite's integrity report spans several.
std::string oneLine(std::string text);
std::string errorText(sqlite3* db, int rc);
// Another connection (another process) holds the lock the statement needs.
bool lockedOut(int rc);
void fail(OpenFailure& why, sqlite3* db, int rc);
StmtPtr prepare(sqlite3* db, const char* sql, int& rc);
// Every row of the settings table. A file without one (empty, or no table yet) holds no
// settings; a "settings" table of another shape fails here: not our file, so damaged.
bool readAll(sqlite3* db, Values& values, OpenFailure& why);

// The open file: the writing connection with its statement, and the sync thread's own.
struct Connection {
    DbPtr db; // declared before the statement, so it is finalized first
    StmtPtr upsert;
    DbPtr syncDb;
};

// Opens the store file at path and reads what it holds; false with the reason otherwise.
bool openConnection(const std::string& path, Connection& out, Values& values, OpenFailure& why);
// A free name beside path for a damaged file, and moving it there with its companions.
std::string asidePath(const std::string& path);
bool setAside(const std::string& path, const std::string& aside, std::string& error);
bool exists(const std::string& path);
void removeMadeFiles(const std::string& path);

// The running store on an open connection (or none: it keeps trying the file) and the
// settings it starts with.
std::unique_ptr<Store> runningStore(const std::string& path, Connection conn, Values values);

} // namespace sol::storefile

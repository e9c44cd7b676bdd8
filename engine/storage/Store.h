// The persistent key-value store: typed get-with-default and set for bools, integers and
// strings. Safe from any thread. A set that has returned survives a kill of the process, unless
// the store file took no writes at that moment (docs/store.md says what is kept then).
//
// Values are kept as text: "true"/"false", decimal integers, raw strings; a value that does
// not read as the asked type gives the default. Only the exact words "true" and "false" are
// booleans ("1", "TRUE" are not); integers are an optional '-' and digits within int range.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sol {

class Store {
public:
    virtual ~Store() = default;

    [[nodiscard]] bool getBool(const std::string& key, bool def = false) const;
    [[nodiscard]] int getInt(const std::string& key, int def = 0) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& def = {}) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // Raw text of a key, or nullopt when it was never stored.
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& key) const = 0;
    virtual void write(const std::string& key, const std::string& text) = 0;

    // Called after every write (on the writing thread), for the runner's event lines.
    void setWriteObserver(std::function<void(const std::string& key, const std::string& text)> fn);

    // The process's store ("the stored settings"). Until a host installs one, an in-memory
    // store. Install before other threads use the store.
    static Store& shared();
    static void install(std::unique_ptr<Store> store);

protected:
    void notifyWrite(const std::string& key, const std::string& text) const;

private:
    // The bridge writes from its own thread, so the observer is swapped and read under a lock.
    mutable std::mutex observerMutex_;
    std::function<void(const std::string&, const std::string&)> observer_;
};

// In memory only; tests and the headless runner.
std::unique_ptr<Store> makeMemoryStore();

// A store file (SQLite). A damaged file is set aside next to itself with one log line, and
// the store starts empty; a file that takes no writes (full disk, read-only, locked by another
// process) is read, new values are held in memory and the store's thread tries the file again
// until they are in; a file removed or damaged while the game runs is made again with every
// value of the run. No set waits for a lock. Never returns null.
std::unique_ptr<Store> openFileStore(const std::string& path);

} // namespace sol

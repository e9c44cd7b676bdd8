// lagovine-store-bench: what a stored setting costs the thread that sets it, on a store file
// in the system's temp folder. Prints the median and the 99th percentile of single sets, both
// in a steady stream and in the bursts a scene change writes, and while another connection
// (as another process would) holds the file's write lock.
#include "engine/storage/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The keys a scene change and the bridge write, with values of their kinds.
void setOne(sol::Store& store, int i) {
    switch (i % 4) {
    case 0:
        store.setBool("touchState", i % 8 == 0);
        break;
    case 1:
        store.setInt("HandPointerPosition", i % 6);
        break;
    case 2:
        store.setBool("video" + std::to_string(10 + i % 4) + "Viewed", true);
        break;
    default:
        store.setString("rulesMetaResponce", i % 3 ? "NULL" : "{\"rules\":[1,2,3]}");
        break;
    }
}

double percentile(std::vector<double> micros, double p) {
    std::sort(micros.begin(), micros.end());
    const size_t at = std::min(micros.size() - 1, static_cast<size_t>(p * micros.size()));
    return micros[at];
}

void report(const char* what, const std::vector<double>& micros) {
    std::printf("%-34s %8zu sets  median %7.1f us  p99 %8.1f us\n", what, micros.size(),
                percentile(micros, 0.5), percentile(micros, 0.99));
}

double timeSet(sol::Store& store, int i) {
    const auto start = Clock::now();
    setOne(store, i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "lagovine-store-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "lagovine-store-bench: cannot make a temporary folder\n");
        return 1;
    }
    {
        auto store = sol::openFileStore(folder + "/settings.db");
        for (int i = 0; i < 200; ++i) // warm: the table and the file's log exist
            setOne(*store, i);

        std::vector<double> stream;
        for (int i = 0; i < 5000; ++i)
            stream.push_back(timeSet(*store, i));

        // A scene change writes a handful of keys, then frames run for a while.
        std::vector<double> bursts;
        for (int burst = 0; burst < 40; ++burst) {
            for (int i = 0; i < 8; ++i)
                bursts.push_back(timeSet(*store, burst * 8 + i));
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        // Another holder of the write lock: sets are held in memory, the store's thread tries.
        std::vector<double> locked;
        sqlite3* other = nullptr;
        const bool lockHeld =
            sqlite3_open((folder + "/settings.db").c_str(), &other) == SQLITE_OK &&
            sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (lockHeld) {
            for (int i = 0; i < 2000; ++i) {
                locked.push_back(timeSet(*store, i));
                if (i % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(other);

        std::printf("store: one set on the calling thread (file store, %s)\n",
                    std::filesystem::temp_directory_path().c_str());
        report("steady stream", stream);
        report("bursts of 8, 60 ms apart", bursts);
        if (lockHeld)
            report("write lock held by another", locked);
        else
            std::printf("store: could not take the write lock for the locked case\n");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

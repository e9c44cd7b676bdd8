// Bytes as the store file left by an earlier run: opening it must give a working store (the
// file's own or a fresh one), and a value set now must read back.
#include "engine/core/FileUtils.h"
#include "engine/storage/Store.h"
#include "fuzz/FuzzWorld.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    FuzzWorld& w = world("store");
    const std::filesystem::path folder = w.root() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "settings.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        std::unique_ptr<sol::Store> store = sol::openFileStore(path);
        if (!store) broken("a store always opens");
        // Whatever the file held, reading gives a value or the default.
        (void)store->getBool("soundState", true);
        (void)store->getInt("adData", 7);
        (void)store->getString("HandPointerPosition", "x");
        store->setInt("adData", 42);
        store->setString("fuzz", std::string("a\0b", 3));
        if (store->getInt("adData") != 42 || store->getString("fuzz") != std::string("a\0b", 3)) {
            broken("a value set now reads back");
        }
    }
    // A damaged file is set aside whole, never lost; a value set survives the reopen.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos &&
            sol::readWholeFile(entry.path().string()) != text(data, size)) {
            broken("a damaged store file is set aside as it was");
        }
    }
    if (sol::openFileStore(path)->getInt("adData") != 42) broken("a value set survives a reopen");
    w.takeLogLines();
    return 0;
}

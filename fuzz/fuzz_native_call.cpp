// Bytes from the Java side: any envelope must leave the stored settings sane and the game
// running, and a banner height may only be kept when it leaves part of the screen.
#include "engine/storage/Store.h"
#include "fuzz/FuzzWorld.h"
#include "game/bridge/JavaPeer.h"
#include "game/bridge/NativeCall.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace lagovine::fuzz {
namespace {

// The screen the banner is measured against: 1280 pixels high.
constexpr sol::Size kFrame{1920, 1280};
constexpr int kScreenHeight = 1280;

class CountingPeer final : public JavaPeer {
public:
    void receiveCppMessage(const std::string& json) override {
        if (json != R"({"calling_method_name":"hideAd"})") broken("only hideAd is ever sent");
    }
};

bool isVideoKey(std::string_view key) {
    return key.size() == 13 && key.substr(0, 5) == "video" && key.substr(7) == "Viewed";
}

// Every write the bridge may make, with a value it may write.
void checkWrite(const std::string& key, const std::string& value) {
    if (key == "adData") {
        int h = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), h);
        if (ec != std::errc() || end != value.data() + value.size() || h <= 0 ||
            h >= kScreenHeight) {
            broken("a stored banner height leaves part of the screen");
        }
        return;
    }
    if (key != "unityAdLoaded" && key != "scaleY" && !isVideoKey(key)) {
        broken("the bridge writes only its own keys");
    }
    if (value != "true" && value != "false") broken("the bridge's flags are booleans");
}

void screenAndJavaSide(FuzzWorld& fresh) {
    fresh.director().setFrameSize(kFrame);
    fresh.answerJava(std::make_unique<CountingPeer>());
}

} // namespace
} // namespace lagovine::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    world("native-call", screenAndJavaSide);
    // A fresh memory store per input, so one input's keys never excuse another's.
    sol::Store::install(sol::makeMemoryStore());
    sol::Store::shared().setWriteObserver(checkWrite);
    lagovine::handleNativeCall(text(data, size));
    sol::Store::shared().setWriteObserver({});
    return 0;
}

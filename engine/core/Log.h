// The engine log (plain printf-style lines) and the Android log.
// Lines go to the installed sink; without one, to the device's system log
// (engine/core/Device.h: logcat on a phone, standard error on a Linux machine).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sol {

enum class LogChannel { Engine, Android };

struct LogLine {
    LogChannel channel = LogChannel::Engine;
    std::string tag; // Android tag; empty on the engine channel
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Installs the sink that receives every line (thread-safe); returns the previous one.
LogSink setLogSink(LogSink sink);

// One engine log line, printf-style.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One Android log line at debug priority with a tag.
void androidLog(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Loading problems (missing files, unknown names): one engine line, and counted so tests
// can fail on any of them.
void reportAssetProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
int assetProblemCount();

// Outside input as a log line shows it: a few hundred bytes at most, then how long it was, so
// a message of megabytes costs one short line.
std::string clippedForLog(std::string_view text);

} // namespace sol

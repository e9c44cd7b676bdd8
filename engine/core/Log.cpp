/*
 * Formats printf-style messages into lines and passes them to one shared sink or the system log.
 * The three logging functions build their text with vformat before emit takes the lock, so
 * formatting does not hold up other threads. Asset problems also raise a counter.
 */
#include "engine/core/Log.h"

#include "engine/core/Device.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace sol {
namespace {

std::mutex sinkMutex;
LogSink currentSink;
std::atomic<int> problems{0};

// Formats twice, as the first pass uses up its argument list: the copy measures, then args fills
// the buffer. For "%d" with 42, n is 2 and the buffer 3, with room for the closing zero.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void emit(LogLine line) {
    // Held while the sink runs, so lines arrive one at a time. A sink must not log or call
    // setLogSink itself: the mutex is not recursive.
    std::lock_guard lock(sinkMutex);
    if (currentSink)
        currentSink(line);
    else
        device::writeSystemLog(line.channel == LogChannel::Android ? line.tag : std::string(),
                               line.text);
}

} // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex);
    LogSink old = std::move(currentSink);
    currentSink = std::move(sink);
    return old;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    emit({LogChannel::Engine, {}, std::move(text)});
}

void androidLog(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    emit({LogChannel::Android, tag, std::move(text)});
}

void reportAssetProblem(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    problems.fetch_add(1);
    emit({LogChannel::Engine, {}, "asset: " + text});
}

int assetProblemCount() {
    return problems.load();
}

std::string clippedForLog(std::string_view text) {
    constexpr size_t kShown = 200;
    // 200 bytes come back unchanged; 5000 become the first 200 and "… (5000 bytes)".
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "… (" + std::to_string(text.size()) + " bytes)";
}

} // namespace sol

/*
 * Prints what the game does as it happens and keeps it in one growing list per kind of event. A
 * mark stores the current length of each list, and a window is a copy of what was added after
 * those lengths. Recording, marking and reading take the same mutex, so a printed line and its
 * record are one step to other threads.
 */
#include "hosts/headless/Events.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>

namespace lagovine::runner {

// The mutex is not recursive, so methods that already hold it call printLocked; calling print from
// them would lock it twice.
void Events::print(const std::string& text) {
    std::lock_guard lock(mutex_);
    printLocked(text);
}

void Events::printLocked(const std::string& text) {
    // The clock runs with the mutex held, so it must not call back into a method that locks.
    std::fprintf(out_, "[%7.3f] %s\n", clock_ ? clock_() : 0.0, text.c_str());
    std::fflush(out_);
}

void Events::sent(const std::string& envelope) {
    Sent s;
    json_error_t error;
    json_t* root = json_loadb(envelope.data(), envelope.size(), 0, &error);
    // The looked-up values are borrowed from root: they need no release of their own, but must be
    // copied before root goes.
    if (json_t* name = root ? json_object_get(root, "calling_method_name") : nullptr;
        json_is_string(name)) {
        s.name = json_string_value(name);
        if (json_t* params = json_object_get(root, "calling_method_params")) {
            // Sorted keys give equal objects the same text whatever order they were built in, and
            // JSON_ENCODE_ANY lets a bare number or string through as well.
            if (char* text = json_dumps(params, JSON_COMPACT | JSON_ENCODE_ANY | JSON_SORT_KEYS)) {
                s.params = text;
                s.hasParams = true;
                std::free(text);
            }
        }
    } else {
        // Kept under its raw text, so a broken envelope still shows and can be expected.
        s.name = envelope;
    }
    if (root) json_decref(root);
    // Locked after the parsing, so other threads do not wait for it.
    std::lock_guard lock(mutex_);
    printLocked("sent " + s.name + (s.hasParams ? " " + s.params : std::string()));
    sent_.push_back(std::move(s));
}

void Events::sound(bool music, const std::string& file, const std::string& line) {
    std::lock_guard lock(mutex_);
    printLocked(line);
    sounds_.push_back({music, file});
}

void Events::burst(const std::string& file, const std::string& path) {
    std::lock_guard lock(mutex_);
    printLocked("burst " + file + " " + path);
    bursts_.push_back({file, path});
}

void Events::log(const std::string& text, bool assetProblem, int scriptLine) {
    std::lock_guard lock(mutex_);
    printLocked("log " + text);
    logs_.push_back(text);
    // Problems have no mark: they add up over the whole run.
    if (assetProblem) problems_.push_back({scriptLine, text});
}

void Events::url(const std::string& url) {
    std::lock_guard lock(mutex_);
    printLocked("url " + url);
    urls_.push_back(url);
}

void Events::key(const std::string& name, const std::string& text) {
    std::lock_guard lock(mutex_);
    printLocked("key " + name + " = " + text);
    keys_.push_back(name);
}

void Events::effectsStopped() {
    std::lock_guard lock(mutex_);
    printLocked("stop effects");
    ++effectStops_;
}

void Events::mark() {
    // Nothing is erased, since a later window starts at these lengths: 5 messages now and 7 later
    // give a window of 2.
    std::lock_guard lock(mutex_);
    effectStopsMark_ = effectStops_;
    sentMark_ = sent_.size();
    soundMark_ = sounds_.size();
    burstMark_ = bursts_.size();
    logMark_ = logs_.size();
    urlMark_ = urls_.size();
    keyMark_ = keys_.size();
}

Events::Window Events::window() const {
    std::lock_guard lock(mutex_);
    Window w;
    w.sent.assign(sent_.begin() + static_cast<std::ptrdiff_t>(sentMark_), sent_.end());
    w.sounds.assign(sounds_.begin() + static_cast<std::ptrdiff_t>(soundMark_), sounds_.end());
    w.bursts.assign(bursts_.begin() + static_cast<std::ptrdiff_t>(burstMark_), bursts_.end());
    w.logs.assign(logs_.begin() + static_cast<std::ptrdiff_t>(logMark_), logs_.end());
    w.urls.assign(urls_.begin() + static_cast<std::ptrdiff_t>(urlMark_), urls_.end());
    w.keys.assign(keys_.begin() + static_cast<std::ptrdiff_t>(keyMark_), keys_.end());
    w.effectStops = effectStops_ - effectStopsMark_;
    return w;
}

std::vector<Events::Problem> Events::assetProblems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

} // namespace lagovine::runner

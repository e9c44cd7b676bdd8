// The desktop's side of the engine's host: links go to the simulated Java side's grown-up
// gate, the end of the process and screen captures wait for the frame loop, and the event
// lines a tester (or the window test) follows go to standard output and the event log.
#pragma once

#include "hosts/common/FrameLoopPlatform.h"
#include "hosts/desktop/SimulatedJavaSide.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace lagovine::desktop {

class EventLog {
public:
    // path: also appended to, when not empty.
    explicit EventLog(const std::string& path) {
        if (!path.empty()) out_.open(path, std::ios::app);
    }
    void line(const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        if (out_) out_ << text << std::endl;
    }

private:
    std::ofstream out_;
};

class DesktopPlatform final : public hosts::FrameLoopPlatform {
public:
    DesktopPlatform(SimulatedJavaSide& java, EventLog& log) : java_(java), log_(log) {}
    void openURL(const std::string& url) override { java_.showStoreLink(url); }

private:
    void tellEnd(int status) override {
        log_.line("process ends with status " + std::to_string(status));
    }

    SimulatedJavaSide& java_;
    EventLog& log_;
};

} // namespace lagovine::desktop

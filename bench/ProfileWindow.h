#pragma once
// Lets a profiler sample only the timed calls of a benchmark, not the set-up around them.
//
//   mkfifo /tmp/ctl /tmp/ack
//   THRONGWAY_PROFILE_CONTROL=/tmp/ctl,/tmp/ack perf record -D -1 --control=fifo:/tmp/ctl,/tmp/ack
//       --call-graph dwarf shipped_bench --benchmark_filter=BM_GateFrame_Drawn/300
//
// (one command line).
//
// With the variable unset nothing is opened or written.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw::bench {

class ProfileWindow {
public:
    /// Opens the profiler's window for the lifetime of this object.
    ProfileWindow() { Send("enable\n"); }
    ~ProfileWindow() { Send("disable\n"); }
    ProfileWindow(const ProfileWindow&) = delete;
    ProfileWindow& operator=(const ProfileWindow&) = delete;

private:
    struct Fifos {
        std::string control;
        std::string ack;
    };
    static const Fifos& Configured() {
        static const Fifos fifos = [] {
            const char* value = std::getenv("THRONGWAY_PROFILE_CONTROL");
            const std::string both = value != nullptr ? value : "";
            const std::size_t comma = both.find(',');
            return comma == std::string::npos ? Fifos{}
                                              : Fifos{both.substr(0, comma), both.substr(comma + 1)};
        }();
        return fifos;
    }
    // Writes the command and waits for the profiler's answer, so the window is open before the call.
    static void Send(const char* command) {
        const Fifos& fifos = Configured();
        if (fifos.control.empty()) {
            return;
        }
        if (std::FILE* control = std::fopen(fifos.control.c_str(), "w")) {
            std::fputs(command, control);
            std::fclose(control);
        }
        if (std::FILE* ack = std::fopen(fifos.ack.c_str(), "r")) {
            char answer[sizeof "ack\n"];  // the profiler's answer, its terminating zero included
            static_cast<void>(std::fread(answer, 1, sizeof answer, ack));
            std::fclose(ack);
        }
    }
};

}  // namespace tw::bench

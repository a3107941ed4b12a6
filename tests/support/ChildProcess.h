#pragma once
// A forked copy of the test that runs one function, for what only another process can show: a lock held
// by another running game, a process killed in the middle of a write, limits set on one process alone.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace tw::test {

class ChildProcess {
public:
    /// Forks; the child runs `body` and sends back the text it returns, then exits at once (no
    /// destructors of the parent's objects, no test framework output).
    explicit ChildProcess(std::function<std::string(ChildProcess& self)> body) {
        int up[2];
        int down[2];
        if (pipe(up) != 0 || pipe(down) != 0) {
            std::perror("pipe");
            return;
        }
        std::fflush(nullptr);
        _pid = fork();
        if (_pid == 0) {
            close(up[0]);
            close(down[1]);
            _toParent = up[1];
            _fromParent = down[0];
            std::string result;
            try {
                result = body(*this);
            } catch (...) {
                result = "the child threw";
            }
            WriteAll(result);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        _fromChild = up[0];
        _toChild = down[1];
    }

    ~ChildProcess() {
        if (_pid > 0 && !_reaped) {
            Kill();
        }
        CloseAll();
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return _pid > 0; }

    /* IN THE CHILD */

    /// Tells the parent that the child has reached a point (the parent's WaitForSignal returns).
    void Signal() { WriteAll("\x01"); }

    /// Waits until the parent calls Release (or dies).
    void WaitForParent() {
        char byte = 0;
        while (read(_fromParent, &byte, 1) < 0 && errno == EINTR) {
        }
    }

    /* IN THE PARENT */

    /// Whether the child signalled (false when it ended first).
    bool WaitForSignal() {
        char byte = 0;
        ssize_t got = 0;
        while ((got = read(_fromChild, &byte, 1)) < 0 && errno == EINTR) {
        }
        return got == 1 && byte == '\x01';
    }

    /// Lets a child waiting in WaitForParent go on.
    void Release() {
        if (_toChild >= 0) {
            close(_toChild);
            _toChild = -1;
        }
    }

    /// Kills the child at once, whatever it is doing, and waits for it to be gone.
    void Kill() {
        kill(_pid, SIGKILL);
        Reap();
    }

    /// Releases the child, waits for it to end and returns the text its function returned ("" if it
    /// died before returning).
    std::string Finish() {
        Release();
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(_fromChild, buffer, sizeof buffer)) != 0) {
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        Reap();
        return text;
    }

    /// The child's wait status once it has ended.
    int Status() const { return _status; }

private:
    void WriteAll(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = write(_toParent, text.data() + done, text.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                return;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }

    void Reap() {
        if (_reaped || _pid <= 0) {
            return;
        }
        while (waitpid(_pid, &_status, 0) < 0 && errno == EINTR) {
        }
        _reaped = true;
    }

    void CloseAll() {
        for (int* fd : {&_fromChild, &_toChild, &_toParent, &_fromParent}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

    pid_t _pid = -1;
    bool _reaped = false;
    int _status = 0;
    int _fromChild = -1;
    int _toChild = -1;
    int _toParent = -1;
    int _fromParent = -1;
};

}  // namespace tw::test

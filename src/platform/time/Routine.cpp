/*
 * Logs what escapes a timed routine, and destroys the coroutine frame a Routine still owns when it
 * is assigned over or destroyed.
 */
#include "platform/time/Routine.h"

#include "platform/log/Log.h"

#include <string>

namespace tw {

// Returning normally lets the coroutine go on to its final suspend point, so its handle reports
// done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Error(std::string("A timed routine stopped with an error: ") + error.what());
    } catch (...) {
        Log::Error("A timed routine stopped with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

}  // namespace tw

#pragma once

#include <functional>

namespace vantrel {

// Asked from any thread: whether the program has been asked to stop (a signal, the window closed).
// Empty: never.
using StopRequest = std::function<bool()>;

// Raised by a long step that finds its stop request set: the file under way is given up and the
// run ends. It is no std::exception, so that no handler of failures takes it for one and turns it
// into a failure message; the batch of the run catches it.
struct RunStopped {};

// Raises RunStopped when stop is set and says so.
inline void StopIfRequested(const StopRequest& stop) {
    if (stop && stop()) {
        throw RunStopped{};
    }
}

} // namespace vantrel

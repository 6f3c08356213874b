#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace vantrel {

// The wall clock as the log sees it. The application uses SystemClock; tests fix the time.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time.
    virtual std::tm LocalNow() const = 0;
};

class SystemClock final : public Clock {
public:
    std::tm LocalNow() const override;
};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Returns once `seconds` have elapsed on the steady clock (which does not jump at midnight or when
// the wall clock is set), calling processEvents at least once and again until then. processEvents
// receives the time still to wait, so an event loop may block up to that long; a callback that
// returns at once makes this a busy wait. `now` is a seam for tests.
void WaitProcessingEvents(double seconds, const std::function<void(std::chrono::nanoseconds remaining)>& processEvents,
                          const SteadyNow& now = &std::chrono::steady_clock::now);

} // namespace vantrel

#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <locale>
#include <string>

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

// when as the system shows a date and a time: its short date, a blank, its long time. On Windows
// the user's own formats (GetDateFormatEx with DATE_SHORTDATE, GetTimeFormatEx), as their clock
// shows them, whatever locale is given: the MinGW library's locales are all "C", which would make
// every date US-style. Elsewhere the locale's %x and %X.
std::string FormatDateAndTime(const std::tm& when, const std::locale& locale);

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Returns once `seconds` have elapsed on the steady clock (which does not jump at midnight or when
// the wall clock is set), calling processEvents at least once and again until then. processEvents
// receives the time still to wait, so an event loop may block up to that long; a callback that
// returns at once makes this a busy wait. `now` is a seam for tests.
void WaitProcessingEvents(double seconds, const std::function<void(std::chrono::nanoseconds remaining)>& processEvents,
                          const SteadyNow& now = &std::chrono::steady_clock::now);

} // namespace vantrel

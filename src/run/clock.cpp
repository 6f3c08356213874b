#include "run/clock.h"

namespace vantrel {

std::tm SystemClock::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

void WaitProcessingEvents(double seconds, const std::function<void(std::chrono::nanoseconds remaining)>& processEvents,
                          const SteadyNow& now) {
    const auto start = now();
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    // Events are processed at least once even for a zero wait, so a repaint requested just before
    // still happens.
    auto elapsed = std::chrono::nanoseconds::zero();
    do {
        processEvents(wait - elapsed);
        elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now() - start);
    } while (elapsed < wait);
}

} // namespace vantrel

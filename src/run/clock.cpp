#include "run/clock.h"

#include <iomanip>
#include <sstream>

#if defined(_WIN32)
#include "common/windows_api.h"

#include "common/platform_file.h"
#endif

namespace vantrel {

#if defined(_WIN32)
std::string FormatDateAndTime(const std::tm& when, const std::locale&) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(when.tm_year + 1900);
    time.wMonth = static_cast<WORD>(when.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(when.tm_wday);
    time.wDay = static_cast<WORD>(when.tm_mday);
    time.wHour = static_cast<WORD>(when.tm_hour);
    time.wMinute = static_cast<WORD>(when.tm_min);
    time.wSecond = static_cast<WORD>(when.tm_sec);
    wchar_t date[128] = {};
    wchar_t clock[128] = {};
    // A format the system cannot give leaves its part empty rather than making one up.
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128, nullptr) == 0) {
        date[0] = L'\0';
    }
    if (GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, clock, 128) == 0) {
        clock[0] = L'\0';
    }
    return platform::Utf8FromWide(date) + " " + platform::Utf8FromWide(clock);
}
#else
std::string FormatDateAndTime(const std::tm& when, const std::locale& locale) {
    std::ostringstream text;
    text.imbue(locale);
    text << std::put_time(&when, "%x") << ' ' << std::put_time(&when, "%X");
    return std::move(text).str();
}
#endif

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

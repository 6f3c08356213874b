#pragma once

#include "run/clock.h"

#include <ctime>
#include <locale>
#include <string>

namespace vantrel::testing {

// A clock that always reads the date and time it was given.
class FixedClock final : public Clock {
public:
    FixedClock(int year, int month, int day, int hour, int minute, int second) {
        m_time.tm_year = year - 1900;
        m_time.tm_mon = month - 1;
        m_time.tm_mday = day;
        m_time.tm_hour = hour;
        m_time.tm_min = minute;
        m_time.tm_sec = second;
        m_time.tm_isdst = -1;
        std::tm normalised = m_time;
        std::mktime(&normalised); // fills the weekday and day of the year that some locales print
        m_time.tm_wday = normalised.tm_wday;
        m_time.tm_yday = normalised.tm_yday;
    }
    std::tm LocalNow() const override { return m_time; }

private:
    std::tm m_time{};
};

// The harnesses' clock: 14 March 2024 09:26:53.
inline FixedClock HarnessClock() {
    return FixedClock{2024, 3, 14, 9, 26, 53};
}

// How a log line of the harnesses begins: with the classic locale "03/14/24 09:26:53 ". Windows
// takes the user's own formats, whatever the locale (under Wine's US English "3/14/2024 9:26:53
// AM "): the system's rendering of the clock, which the Windows tests check on their own.
inline std::string HarnessLogStamp() {
#if defined(_WIN32)
    return FormatDateAndTime(HarnessClock().LocalNow(), std::locale::classic()) + " ";
#else
    return "03/14/24 09:26:53 ";
#endif
}

} // namespace vantrel::testing

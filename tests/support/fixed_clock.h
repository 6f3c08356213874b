#pragma once

#include "run/clock.h"

#include <ctime>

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

} // namespace vantrel::testing

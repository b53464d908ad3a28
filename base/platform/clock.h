#pragma once

namespace kova::platform {

// Month and day count from 1.
struct LocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

LocalTime GetLocalTime();

void SleepMs(int milliseconds);

}  // namespace kova::platform

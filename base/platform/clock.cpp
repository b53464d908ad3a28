#include "base/platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kova::platform {

LocalTime GetLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    // The run-time library keeps this result for each thread.
    if (const std::tm* local = std::localtime(&now)) parts = *local;
#else
    localtime_r(&now, &parts);
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kova::platform

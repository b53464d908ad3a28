// A library with the Windows libraries' link arrangement, for threads that were running before it was loaded.
#include "tests/base/platform/exception_juggler.h"

extern "C" __declspec(dllexport) int JuggleExceptions(int rounds) {
    int faults = 0;
    for (int round = 0; round < rounds; ++round) faults += kova::platform::JuggleExceptionsOnce(round);
    return faults;
}

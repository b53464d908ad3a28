// Each thread's record of the exceptions in flight, for the C++ run-time that is linked into every Windows library.
//
// The run-time's own record lives in emulated thread storage, which is allocated on a thread's first throw and ends
// the process when that allocation fails; a thread's first throw is often std::bad_alloc, when memory has run out.
// These two functions take the run-time's place (the object is linked ahead of it, so that its record is never
// pulled in) and keep the record in the loader's thread storage instead. The loader makes that block for each
// thread as the thread starts, and for the threads already running when a library is loaded; a thread that cannot
// have it never runs any code of ours. Nothing here allocates or fails.
#include <windows.h>

#include <cxxabi.h>
#include <cstddef>
#include <cstdint>

// The record as the C++ ABI lays it out: the exceptions caught and not yet finished, innermost first, and the count
// of those thrown and not yet caught.
struct __cxxabiv1::__cxa_eh_globals {
    void* caught_exceptions;
    unsigned int uncaught_exceptions;
};

extern "C" {
// The image's thread-storage directory and the slot that the loader gave it, both set up by the compiler's start-up
// code. A thread's block is a copy of the directory's raw data, so a variable is found at the same offset in it.
extern const IMAGE_TLS_DIRECTORY _tls_used;
extern ULONG _tls_index;
}

namespace kova::platform {
namespace {

// The template of every thread's record: it starts out empty. Sections ".tls$..." are gathered between the start and
// end of the directory's raw data.
__attribute__((section(".tls$"))) __cxxabiv1::__cxa_eh_globals g_ExceptionsInFlightTemplate = {};

// The thread's array of storage blocks, one for each image's slot, sits at this offset of its information block,
// which the segment register addresses.
void** ThreadStorageArray() noexcept {
    void** blocks;
#ifdef _WIN64
    constexpr int THREAD_STORAGE_ARRAY_OFFSET = 0x58;
    asm("movq %%gs:%c1, %0" : "=r"(blocks) : "i"(THREAD_STORAGE_ARRAY_OFFSET));
#else
    constexpr int THREAD_STORAGE_ARRAY_OFFSET = 0x2C;
    asm("movl %%fs:%c1, %0" : "=r"(blocks) : "i"(THREAD_STORAGE_ARRAY_OFFSET));
#endif
    return blocks;
}

__cxxabiv1::__cxa_eh_globals* ThreadExceptionsInFlight() noexcept {
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(&g_ExceptionsInFlightTemplate) - _tls_used.StartAddressOfRawData;
    std::byte* const block = static_cast<std::byte*>(ThreadStorageArray()[_tls_index]);
    return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(block + offset);
}

}  // namespace
}  // namespace kova::platform

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals() noexcept {
    return kova::platform::ThreadExceptionsInFlight();
}

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals_fast() noexcept {
    return kova::platform::ThreadExceptionsInFlight();
}

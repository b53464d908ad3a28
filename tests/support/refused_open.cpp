/*
 * Off Windows, defines fopen() and fopen64() in place of the C library's and can answer a chosen
 * open with a null stream and ENOMEM. Both lead to Open(), which asks Refuses() first and
 * otherwise passes the call on to the next definition that the dynamic linker finds. The suffix,
 * the countdown and the count of opens are shared under one mutex, and RefuseOpenAfter() sets all
 * three together.
 */
#include "tests/support/refused_open.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string_view>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace kova::test {
namespace {

std::mutex g_Mutex;
std::string g_Suffix;
int64_t g_Countdown = -1;
int64_t g_Opens = 0;

}  // namespace

#ifdef _WIN32
bool CanRefuseOpens() {
    return false;
}
#else
bool CanRefuseOpens() {
    return true;
}

namespace {

// Whether this open is the one to refuse.
bool Refuses(const char* path, const char* mode) {
    const std::lock_guard lock(g_Mutex);
    if (!path || !mode || *mode != 'r' || g_Suffix.empty() || !std::string_view(path).ends_with(g_Suffix)) return false;
    ++g_Opens;
    // With a countdown of 2, matching opens see 2, 1 and 0, so the third is refused. That leaves
    // -1, which refuses nothing until the next RefuseOpenAfter().
    return g_Countdown >= 0 && g_Countdown-- == 0;
}

using OpenFunction = std::FILE* (*)(const char*, const char*);

std::FILE* Open(const char* name, const char* path, const char* mode) {
    if (Refuses(path, mode)) {
        errno = ENOMEM;
        return nullptr;
    }
    static std::atomic<OpenFunction> real[2] = {};
    std::atomic<OpenFunction>& slot = real[std::string_view(name) == "fopen" ? 0 : 1];
    // Two threads may both look the function up here; they store the same address.
    if (!slot.load()) slot = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return slot.load()(path, mode);
}

}  // namespace
#endif

void RefuseOpenAfter(const std::string& suffix, int64_t granted) {
    const std::lock_guard lock(g_Mutex);
    g_Suffix = suffix;
    g_Countdown = granted < 0 ? -1 : granted;
    g_Opens = 0;
}

int64_t OpensOfRefusedPath() {
    const std::lock_guard lock(g_Mutex);
    return g_Opens;
}

}  // namespace kova::test

#ifndef _WIN32
// Seen by the libraries too, which the programs build with hidden symbols.
#define KOVA_REPLACED __attribute__((visibility("default")))

extern "C" KOVA_REPLACED std::FILE* fopen(const char* path, const char* mode) {
    return kova::test::Open("fopen", path, mode);
}

extern "C" KOVA_REPLACED std::FILE* fopen64(const char* path, const char* mode) {
    return kova::test::Open("fopen64", path, mode);
}
#endif

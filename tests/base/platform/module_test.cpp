/*
 * Loads one shared library from eight threads at once through Module, compares the entry points
 * they bind, and checks whether the library is still in the process once those modules are gone.
 * The answer depends on the platform: with Residence::ForTheProcess it stays on Windows and leaves
 * elsewhere.
 */
#include "base/platform/module.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "base/platform/path.h"
#include "include/kova/microweave.h"

namespace kova::platform {
namespace {

// Whether the library is in the process, found without loading it.
bool IsInProcess(const char* path) {
#ifdef _WIN32
    return GetModuleHandleA(NativePath(path).CStr()) != nullptr;
#else
    // RTLD_NOLOAD gives a handle only for a library already present, but that handle counts as a
    // reference; without the dlclose the query itself would keep the library loaded.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
#endif
}

TEST(Modules, ForTheProcessStayOnWindowsAfterEveryUnloadAndAnyFreeLibraryButGoElsewhere) {
    ASSERT_FALSE(IsInProcess(KOVA_MW_PATH));
    {
        // As instances that several threads of a host create at once.
        std::array<Module, 8> modules;
        std::array<decltype(&MWIF_Initialize), modules.size()> entries{};
        {
            // The inner block joins the threads before the entries are read, while the modules
            // still hold the library.
            std::vector<std::jthread> threads;
            for (size_t i = 0; i < modules.size(); ++i) {
                threads.emplace_back([&, i] {
                    if (modules[i].Load(KOVA_MW_PATH, Residence::ForTheProcess))
                        modules[i].Bind("MWIF_Initialize", entries[i]);
                });
            }
        }
        for (const auto entry : entries) {
            EXPECT_NE(entry, nullptr);
            EXPECT_EQ(entry, entries.front());
        }
    }
#ifdef _WIN32
    ASSERT_TRUE(IsInProcess(KOVA_MW_PATH));
    FreeLibrary(GetModuleHandleA(NativePath(KOVA_MW_PATH).CStr()));  // one that no one loaded
    EXPECT_TRUE(IsInProcess(KOVA_MW_PATH));
    Module again;
    EXPECT_TRUE(again.Load(KOVA_MW_PATH, Residence::ForTheProcess));
#else
    EXPECT_FALSE(IsInProcess(KOVA_MW_PATH));
#endif
}

}  // namespace
}  // namespace kova::platform

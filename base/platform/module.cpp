#include "base/platform/module.h"

#ifdef _WIN32
#include <windows.h>

#include <map>
#include <mutex>
#include <new>
#include <string>
#else
#include <dlfcn.h>
#endif

#include "base/platform/path.h"

namespace kova::platform {

#ifdef _WIN32
namespace {

// Pins the module that holds this address: a host's FreeLibrary, also one too many, leaves it in place.
void Pin(const void* inside) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       static_cast<LPCSTR>(inside), &module);
}

// One load of each path, for the process.
HMODULE LoadForTheProcess(const char* path) {
    static std::mutex lock;
    static std::map<std::string, HMODULE, std::less<>> loaded;  // by the path as it was given

    const std::lock_guard hold(lock);
    if (const auto found = loaded.find(std::string_view(path)); found != loaded.end()) return found->second;
    const HMODULE module = LoadLibraryA(path);
    if (!module) return nullptr;
    Pin(module);
    try {
        loaded.emplace(path, module);
    } catch (const std::bad_alloc&) {
        // Pinned all the same: the next load of the path finds the module again.
    }
    return module;
}

}  // namespace

void KeepThisLibraryLoaded() {
    static const char anchor = 0;  // an address inside this library
    static const bool kept = (Pin(&anchor), true);
    (void)kept;
}
#else
void KeepThisLibraryLoaded() {}
#endif

bool Module::Load(const char* path, Residence residence) {
    Unload();
    const NativePath native(path);
    if (*native.CStr() == '\0') return false;  // an empty name would give the host program itself
#ifdef _WIN32
    m_ForTheProcess = residence == Residence::ForTheProcess;
    m_Handle = m_ForTheProcess ? LoadForTheProcess(native.CStr()) : LoadLibraryA(native.CStr());
#else
    (void)residence;
    m_Handle = dlopen(native.CStr(), RTLD_NOW | RTLD_LOCAL);
#endif
    return IsLoaded();
}

void Module::Unload() {
    if (!IsLoaded()) return;
#ifdef _WIN32
    if (!m_ForTheProcess) FreeLibrary(static_cast<HMODULE>(m_Handle));
#else
    dlclose(m_Handle);
#endif
    m_Handle = nullptr;
}

Module::AnyFunction Module::FindExport(const char* name) const {
    if (!IsLoaded()) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<AnyFunction>(GetProcAddress(static_cast<HMODULE>(m_Handle), name));
#else
    return reinterpret_cast<AnyFunction>(dlsym(m_Handle, name));
#endif
}

}  // namespace kova::platform

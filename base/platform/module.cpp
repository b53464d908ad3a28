#include "base/platform/module.h"

#ifdef _WIN32
#include <windows.h>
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

// A load for the rest of the process. The path is resolved afresh by every load, as any LoadLibraryA resolves it, so
// a relative one names a file in the current folder of the moment; a file that is already in the process is found
// again at the cost of a count, which a pinned library no longer keeps. A pin that fails leaves this load's own count,
// which nothing frees, so the library stays all the same, unless the host frees what it never loaded.
HMODULE LoadForTheProcess(const char* path) {
    const HMODULE module = LoadLibraryA(path);
    if (module) Pin(module);
    return module;
}

}  // namespace

void KeepThisLibraryLoaded() {
    static const char anchor = 0;  // an address inside this library
    Pin(&anchor);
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

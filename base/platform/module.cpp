#include "base/platform/module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "base/platform/path.h"

namespace kova::platform {

bool Module::Load(const char* path) {
    Unload();
    const NativePath native(path);
    if (*native.CStr() == '\0') return false;  // an empty name would give the host program itself
#ifdef _WIN32
    m_Handle = LoadLibraryA(native.CStr());
#else
    m_Handle = dlopen(native.CStr(), RTLD_NOW | RTLD_LOCAL);
#endif
    return IsLoaded();
}

void Module::Unload() {
    if (!IsLoaded()) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(m_Handle));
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

#pragma once

namespace kova::platform {

// How long a library that Module::Load brings in stays in the process.
enum class Residence {
    // Until the last Module that loaded it unloads it.
    UntilUnloaded,
    // On Windows, for the rest of the process: a library that carries the compiler's C++ run-time cannot give back,
    // when it is unloaded, the thread-local slots and handles that the run-time took, so a process that loads and
    // frees it again and again runs out of them. Every load is pinned against any FreeLibrary, and unloading only
    // forgets it. A path that names a library already in the process gets that library, also after its file has been
    // renamed away and replaced: the file is read at the first load alone. Each other file stays too, with the
    // run-time it carries. A relative path is resolved as LoadLibraryA resolves it. Elsewhere the same as
    // UntilUnloaded.
    ForTheProcess,
};

// A shared library loaded by path. Destruction unloads it, as far as its Residence lets it; either way its functions
// must not be called after that.
class Module {
public:
    Module() = default;
    ~Module() { Unload(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Replaces any library loaded before. Safe to call on several threads at once, for any Modules.
    bool Load(const char* path, Residence residence = Residence::UntilUnloaded);
    void Unload();
    bool IsLoaded() const { return m_Handle != nullptr; }

    // Sets `function` to the export of that name; null and false when there is none.
    template <typename FunctionPointer>
    bool Bind(const char* name, FunctionPointer& function) const {
        function = reinterpret_cast<FunctionPointer>(FindExport(name));
        return function != nullptr;
    }

private:
    using AnyFunction = void (*)();
    AnyFunction FindExport(const char* name) const;

    void* m_Handle = nullptr;
    bool m_ForTheProcess = false;  // the handle is the process's, not this object's
};

// Keeps the library that holds the caller's copy of this code for the rest of the process, for the reason given at
// Residence::ForTheProcess: a library calls it while it is being loaded, so that not even a host that frees it
// without using it loses anything. On Windows only; elsewhere it does nothing.
void KeepThisLibraryLoaded();

}  // namespace kova::platform

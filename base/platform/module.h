#pragma once

namespace kova::platform {

// A shared library loaded by path. Destruction unloads it, after which its functions must not be called.
class Module {
public:
    Module() = default;
    ~Module() { Unload(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Replaces any library loaded before.
    bool Load(const char* path);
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
};

}  // namespace kova::platform

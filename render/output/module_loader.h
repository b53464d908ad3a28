#pragma once

#include "base/platform/module.h"
#include "render/output/job_context.h"

namespace kova::render {

// A library that KOVA_KG loads by path and binds by name. No entry point may be called once this object is gone, so
// every handle into it must be ended first. The library itself stays as platform::Residence::ForTheProcess says: on
// Windows for the rest of the process, shared by every binding whose path names the same file; elsewhere until this
// object goes.
class ModuleLoader {
public:
    enum class BindResult { Bound = 0, NotLoaded = -1, EntryMissing = -2 };

    virtual ~ModuleLoader() = default;

    // Loads the library, unless that has been done, and looks every entry point up.
    BindResult Bind(const char* path);

    // Bind() with the path in a parameter, reporting a failure under the library's name.
    KovaErrorCode Load(const JobContext& context, ParamID path_id, const char* name);

protected:
    // Whether all were found.
    virtual bool BindEntries(const platform::Module& library) = 0;

private:
    platform::Module m_Library;
};

}  // namespace kova::render

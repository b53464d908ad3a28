/*
 * Loads a library and binds its entry points, with Bind() telling which step failed and Load()
 * turning that into a reported error.
 */
#include "render/output/module_loader.h"

namespace kova::render {

ModuleLoader::BindResult ModuleLoader::Bind(const char* path) {
    // Once the library is loaded, `path` is ignored and may be null; the entries are looked up
    // again.
    if (!m_Library.IsLoaded() && !(path && m_Library.Load(path, platform::Residence::ForTheProcess)))
        return BindResult::NotLoaded;
    return BindEntries(m_Library) ? BindResult::Bound : BindResult::EntryMissing;
}

KovaErrorCode ModuleLoader::Load(const JobContext& context, ParamID path_id, const char* name) {
    return context.RunChecks([&](const Checker& check) {
        const char* path = context.params.Text(path_id);
        // Checked first, so that the messages below have a path to print.
        check.Require(path, KOVA_ERR_FILE_OPEN, "%sModule path = KV_NULL\n", name);
        const BindResult result = Bind(path);
        check.Require(result != BindResult::NotLoaded, KOVA_ERR_FILE_OPEN, "%s module path wrong [%s]\n", name, path);
        check.Require(result == BindResult::Bound, KOVA_ERR_FILE_INVALID, "%s module wrong [%s]\n", name, path);
    });
}

}  // namespace kova::render

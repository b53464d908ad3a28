/*
 * Holds typed pointers into KOVA_MW, null until ModuleLoader::Bind() has BindEntries look them up
 * by name.
 */
#pragma once

#include "include/kova/microweave.h"
#include "render/output/module_loader.h"

namespace kova::render {

// The entry points of KOVA_MW.
class MicroweaveModule : public ModuleLoader {
public:
    decltype(&MWIF_Initialize) Initialize = nullptr;
    decltype(&MWIF_DoMicroWeave) DoMicroWeave = nullptr;
    decltype(&MWIF_MoveDown) MoveDown = nullptr;
    decltype(&MWIF_Terminate) Terminate = nullptr;
    decltype(&MWIF_Flush) Flush = nullptr;

private:
    // The chain stops at the first name that is not found, so after a failure the earlier pointers
    // may be set and the later ones not.
    bool BindEntries(const platform::Module& library) override {
        return library.Bind("MWIF_Initialize", Initialize) && library.Bind("MWIF_DoMicroWeave", DoMicroWeave) &&
               library.Bind("MWIF_MoveDown", MoveDown) && library.Bind("MWIF_Terminate", Terminate) &&
               library.Bind("MWIF_Flush", Flush);
    }
};

}  // namespace kova::render

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/tdff/print_mode_file.h"
#include "include/kova/parameters.h"

namespace kova::render {

// Print modes from this number on are those of the second container.
inline constexpr int32_t SECOND_CONTAINER_FIRST_MODE = 100000000;

// A print mode's value for one parameter, one word for each element. A text lies packed at the start of its words.
struct PmValue {
    ParamID id = 0;
    std::vector<int32_t> words;
    bool is_text = false;
};

// Definitions or overrides, with the storage that their pointers lead into.
template <typename Head>
struct DefinitionList {
    struct Item {
        const Head* head;
        int32_t default_byte_size;
    };

    std::vector<Head> block;
    std::vector<Item> items;
};

// The print modes of an instance: those of the container that the INI file names, and those of an optional second one,
// each of which takes what it lacks from a base mode of the first. Definitions, lists and rules are the first's alone.
// Codes of the container reader come back through MapReaderError. Running out of memory may throw.
class PmiContainerPair {
public:
    // Each reads its file whole. The second must carry the first's file ID; a failure leaves no second container.
    KovaErrorCode LoadFirst(const char* path);
    KovaErrorCode LoadSecond(const char* path);
    void DropSecond() { m_Second.Reset(); }

    // Visible modes only: the first container's, then the second's.
    int32_t GetPrintModeCount();
    KovaErrorCode EnumPmIndex(std::vector<int32_t>& modes);

    // The parameters that the host may ask a print mode for.
    KovaErrorCode GetInfoIdList(std::vector<ParamID>& ids) const;

    KovaErrorCode GetPmValue(int32_t mode, ParamID id, PmValue& value);
    // The same, for the parameters of GetInfoIdList() only.
    KovaErrorCode GetPmInfoValue(int32_t mode, ParamID id, PmValue& value);
    // Everything that selecting the mode sets.
    KovaErrorCode EnumPmInfoValue(int32_t mode, std::vector<PmValue>& values);
    KovaErrorCode GetColorReproductionList(int32_t mode, std::vector<int32_t>& values);

    KovaErrorCode EnumParamIDInfo(DefinitionList<tdff::ParamIDInfo>& definitions);
    // A mode without overrides gives an empty list.
    KovaErrorCode EnumPmParamIDInfo(int32_t mode, DefinitionList<tdff::PmParamIDInfo>& overrides);
    KovaErrorCode GetAllRules(std::vector<tdff::PmiRuleGroup>& groups);

private:
    KovaErrorCode CompareFileIds() const;

    // Runs `ask(file, mode)` on the file that answers for the mode; `second_has()` tells whether that is the second.
    template <typename SecondHas, typename Ask>
    tdff::TdffResult Route(int32_t mode, SecondHas second_has, Ask ask);
    bool SecondHasValue(int32_t mode, ParamID id);

    tdff::PrintModeFile m_First;
    tdff::PrintModeFile m_Second;
};

}  // namespace kova::render

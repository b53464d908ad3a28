#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/kova.h"
#include "render/output/commands/command_batch.h"
#include "render/output/commands/resource_command.h"
#include "render/output/spool/spool_output.h"

namespace kova::render {

// The events at which commands are sent.
enum class CommandGroupID : int32_t {
    Open = 0,  // instance creation
    Reset = 1,
    StartJob = 2,
    PageSettings = 3,  // before the first page, and after a parameter has changed
    StartPage = 4,
    CancelPage = 6,
    EjectPage = 7,
    EndPage = 8,
    EndJob = 9,
    Close = 10,  // instance deletion
    StartRepeat = 11,
    Repeat = 12,
    EndRepeat = 13,
};

struct CommandGroup {
    CommandGroupID id{};
    std::vector<ResourceCommand> commands;

    uint64_t LargestCommandSize(const ParameterSource& parameters) const;
};

// The job, page and repeat-mode commands of one printer, as templates that are filled with the parameter values of
// the moment. The file is described in docs/formats/command_resource.md.
class CommandResource {
public:
    bool Load(const char* path, const ParameterSource& parameters);
    bool Load(std::span<const uint8_t> bytes, const ParameterSource& parameters);

    // After a failed load: false when the file is no command resource at all, true when it is missing or damaged.
    bool IsValid() const { return m_Valid; }

    // The first group with that number, or null.
    const CommandGroup* FindGroup(CommandGroupID id) const;

    // Adds a group to `batch` under `tag`, with each of its commands that can be built now. A group that the file
    // lacks adds none.
    KovaErrorCode FormGroup(CommandGroupID id, int32_t tag, CommandBatch& batch) const;

    // Forms the group, then writes it under the spool's tag. A group that the file lacks sends nothing and succeeds.
    KovaErrorCode SendGroup(CommandGroupID id, SpoolOutput& spool) const;

private:
    std::vector<CommandGroup> m_Groups;
    ParameterSource m_Parameters;
    bool m_Valid = true;
};

}  // namespace kova::render

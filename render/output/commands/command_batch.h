#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/kova.h"
#include "render/output/spool/spool_output.h"

namespace kova::render {

// The commands of one operation, each group under its tag, put together in full before the first of them is written.
// An allocation that is refused while they are formed then sends nothing, and the operation can be made again.
class CommandBatch {
public:
    // The commands added from now on belong to a group that goes out under `tag`.
    void StartGroup(int32_t tag);
    // Room for the next command, of at most `size` bytes; valid until the next call.
    std::span<uint8_t> Room(size_t size);
    // Keeps the first `size` bytes of the room as a command.
    void Keep(size_t size);

    // Sets each group's tag and writes its commands, allocating nothing. After a failure `failed_group` is the index
    // of the group whose tag or command the spool refused.
    KovaErrorCode Send(SpoolOutput& spool, size_t& failed_group) const;

private:
    struct Group {
        int32_t tag = 0;
        size_t end = 0;  // one past its last command
    };
    struct Command {
        size_t offset = 0;
        size_t size = 0;
    };

    // With a byte beyond the last command, so that even an empty one reaches the host with a pointer.
    std::vector<uint8_t> m_Bytes = std::vector<uint8_t>(1);
    size_t m_Used = 0;
    std::vector<Command> m_Commands;
    std::vector<Group> m_Groups;
};

}  // namespace kova::render

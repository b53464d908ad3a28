#include "render/output/commands/command_batch.h"

namespace kova::render {

void CommandBatch::StartGroup(int32_t tag) {
    m_Groups.push_back({tag, m_Commands.size()});
}

std::span<uint8_t> CommandBatch::Room(size_t size) {
    m_Bytes.resize(m_Used + size + 1);
    return std::span(m_Bytes).subspan(m_Used, size);
}

void CommandBatch::Keep(size_t size) {
    m_Commands.push_back({m_Used, size});
    m_Used += size;
    m_Groups.back().end = m_Commands.size();
}

KovaErrorCode CommandBatch::Send(SpoolOutput& spool, size_t& failed_group) const {
    size_t command = 0;
    for (failed_group = 0; failed_group < m_Groups.size(); ++failed_group) {
        const Group& group = m_Groups[failed_group];
        if (const KovaErrorCode code = spool.SetTag(group.tag)) return code;
        for (; command < group.end; ++command) {
            const Command& bytes = m_Commands[command];
            if (const KovaErrorCode code = spool.Write({&m_Bytes[bytes.offset], bytes.size})) return code;
        }
    }
    return KOVA_OK;
}

}  // namespace kova::render

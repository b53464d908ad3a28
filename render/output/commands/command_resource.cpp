#include "render/output/commands/command_resource.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "base/util/file_object.h"
#include "base/util/text.h"

namespace kova::render {
namespace {

constexpr std::string_view MAGIC = "COMRES_";
constexpr size_t VERSION_DIGITS = 3;
constexpr int32_t INVALID_GROUP_ID = -1;

std::optional<CommandFileVersion> ParseVersion(std::string_view digits) {
    switch (const auto version = static_cast<CommandFileVersion>(StrToInt(digits))) {
        case CommandFileVersion::Plain:
        case CommandFileVersion::WithOptionalFlag:
        case CommandFileVersion::WithByteOrder: return version;
    }
    return std::nullopt;
}

std::optional<CommandGroup> ParseGroup(ByteReader& in, CommandFileVersion version) {
    const int32_t id = in.S32();
    CommandGroup group{static_cast<CommandGroupID>(id)};
    for (int32_t left = in.S32(); left > 0; --left) {
        auto command = ResourceCommand::Parse(in, version);
        if (!command) return std::nullopt;
        group.commands.push_back(std::move(*command));
    }
    if (!in.Ok() || id == INVALID_GROUP_ID) return std::nullopt;
    return group;
}

}  // namespace

uint64_t CommandGroup::LargestCommandSize(const ParameterSource& parameters) const {
    uint64_t largest = 0;
    for (const ResourceCommand& command : commands) largest = std::max(largest, command.Size(parameters));
    return largest;
}

bool CommandResource::Load(const char* path, const ParameterSource& parameters) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) == KOVA_OK && Load(bytes, parameters);
}

bool CommandResource::Load(std::span<const uint8_t> bytes, const ParameterSource& parameters) {
    m_Parameters = parameters;
    m_Groups.clear();

    // A file that ends inside its version is cut short, which is not a wrong magic or version.
    ByteReader in(bytes, ByteOrder::Little);
    m_Valid = in.Text(MAGIC.size()) == MAGIC;
    const std::string_view digits = in.Text(VERSION_DIGITS);
    if (!m_Valid || !in.Ok()) return false;
    const auto version = ParseVersion(digits);
    m_Valid = version.has_value();
    if (!m_Valid) return false;

    for (int32_t left = in.S32(); left > 0; --left) {
        auto group = ParseGroup(in, *version);
        if (!group) return false;
        m_Groups.push_back(std::move(*group));
    }
    return in.Ok();
}

const CommandGroup* CommandResource::FindGroup(CommandGroupID id) const {
    const auto found = std::ranges::find(m_Groups, id, &CommandGroup::id);
    return found == m_Groups.end() ? nullptr : &*found;
}

KovaErrorCode CommandResource::FormGroup(CommandGroupID id, int32_t tag, CommandBatch& batch) const {
    batch.StartGroup(tag);
    const CommandGroup* group = FindGroup(id);
    if (!group) return KOVA_OK;

    const uint64_t size = group->LargestCommandSize(m_Parameters);
    if (size >= std::numeric_limits<int32_t>::max()) return KOVA_ERR_MEMORY;
    for (const ResourceCommand& command : group->commands) {
        if (const auto bytes = command.Build(m_Parameters, batch.Room(static_cast<size_t>(size)))) {
            batch.Keep(bytes->size());
        }
    }
    return KOVA_OK;
}

KovaErrorCode CommandResource::SendGroup(CommandGroupID id, SpoolOutput& spool) const {
    CommandBatch batch;
    if (const KovaErrorCode code = FormGroup(id, spool.Tag(), batch)) return code;
    size_t failed_group = 0;
    return batch.Send(spool, failed_group);
}

}  // namespace kova::render

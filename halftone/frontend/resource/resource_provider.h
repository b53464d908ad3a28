// Where the engine's resources come from. A container is opened for each fetch and is not held between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kova::halftone {

// The bytes of a resource, which several handles may hold; null for one that cannot be had.
using SharedResource = std::shared_ptr<const std::vector<uint8_t>>;

// The host's parameters that decide which bytes an id stands for.
struct ResourceSource {
    int32_t print_mode = 0;
    std::string path;       // the halftone container
    std::string directory;  // of the overlay containers

    bool operator==(const ResourceSource&) const = default;
};

class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    // Null when the entry is missing, unreadable or empty.
    virtual SharedResource GetEntry(int32_t table, int32_t id) const = 0;
};

class SingleFileResourceProvider final : public ResourceProvider {
public:
    explicit SingleFileResourceProvider(std::string path) : m_Path(std::move(path)) {}

    SharedResource GetEntry(int32_t table, int32_t id) const override;

private:
    std::string m_Path;
};

// An added print mode brings a container of its own, whose resources hide those of the main one.
class OverlayResourceProvider final : public ResourceProvider {
public:
    // Throws a KovaException when the overlay cannot be listed.
    explicit OverlayResourceProvider(const ResourceSource& source);

    SharedResource GetEntry(int32_t table, int32_t id) const override;

private:
    SingleFileResourceProvider m_Main;
    SingleFileResourceProvider m_Overlay;
    std::vector<int32_t> m_OverlayIds;
};

// The provider that the print mode calls for. Throws a KovaException.
std::unique_ptr<ResourceProvider> OpenResourceProvider(const ResourceSource& source);

}  // namespace kova::halftone

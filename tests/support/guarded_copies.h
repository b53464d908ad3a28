// Copies of a host's arrays that each end where readable memory does, so that a read of one byte past one faults at
// once, in any build.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace kova::test {

class GuardedCopies {
public:
    GuardedCopies() = default;
    GuardedCopies(const GuardedCopies&) = delete;
    ~GuardedCopies();

    template <typename T>
    T* Of(std::span<const T> values) {
        return static_cast<T*>(Place(values.data(), values.size_bytes()));
    }
    template <typename T>
    T* Of(const T& value) {
        return Of(std::span<const T>(&value, 1));
    }

private:
    void* Place(const void* bytes, size_t size);

    std::vector<std::pair<void*, size_t>> m_Mappings;
};

}  // namespace kova::test

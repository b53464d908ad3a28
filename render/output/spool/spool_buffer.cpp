#include "render/output/spool/spool_buffer.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "base/util/byte_order.h"
#include "base/util/kova_exception.h"
#include "base/util/memory.h"

namespace kova::render {
namespace {

constexpr int32_t MARKER = -1;
using LengthWord = std::array<uint8_t, sizeof(int32_t)>;

}  // namespace

KovaErrorCode SpoolBuffer::Start(size_t ring_size) {
    Stop();
    m_Writer.start = [this] { return RunWriter(); };
    m_Ring.reset(new (std::nothrow) uint8_t[ring_size]);
    if (!m_Ring) return KOVA_ERR_MEMORY;

    m_Size = ring_size;
    m_ReadPosition = 0;
    m_StopRequested = false;
    const KovaErrorCode code = platform::StartThread(m_Writer);
    if (code) m_Ring.reset();
    return code;
}

KovaErrorCode SpoolBuffer::Stop() {
    if (!IsRunning()) return KOVA_OK;
    const bool delivered = WaitEmpty();
    {
        const Lock lock(m_Mutex);
        m_StopRequested = true;
    }
    m_Changed.notify_all();
    if (const KovaErrorCode code = platform::CloseThreads({&m_Writer, 1})) return code;
    m_Ring.reset();
    return delivered ? KOVA_OK : KOVA_ERR_OUTPUT;
}

bool SpoolBuffer::Push(std::span<const uint8_t> bytes) {
    if (sizeof(LengthWord) + bytes.size() > m_Size) return WaitEmpty() && m_Deliver(bytes);
    return Append(static_cast<int32_t>(bytes.size()), bytes);
}

bool SpoolBuffer::PushMarker() {
    return !IsRunning() || Append(MARKER, {});
}

bool SpoolBuffer::WaitEmpty() {
    Lock lock(m_Mutex);
    return WaitSpace(lock, m_Size);
}

bool SpoolBuffer::DropAfterMarker() {
    Lock lock(m_Mutex);
    m_DropRequested = true;
    const bool delivered = WaitSpace(lock, m_Size);
    m_DropRequested = false;
    return delivered;
}

bool SpoolBuffer::WaitSpace(Lock& lock, size_t size) {
    m_Changed.wait(lock, [&] { return m_Size - m_Used >= size; });
    return !std::exchange(m_Refused, false);
}

bool SpoolBuffer::Append(int32_t length_word, std::span<const uint8_t> bytes) {
    LengthWord word;
    StoreLittle(word.data(), length_word);
    const size_t size = word.size() + bytes.size();

    Lock lock(m_Mutex);
    if (!WaitSpace(lock, size)) return false;
    const size_t position = (m_ReadPosition + m_Used) % m_Size;
    lock.unlock();
    CopyIn(CopyIn(position, word), bytes);
    lock.lock();

    // After a refusal during the copy, this record would follow bytes that the host never got.
    if (std::exchange(m_Refused, false)) return false;
    m_Used += size;
    m_Changed.notify_all();
    return true;
}

size_t SpoolBuffer::CopyIn(size_t position, std::span<const uint8_t> bytes) {
    const size_t before_end = std::min(bytes.size(), m_Size - position);
    MemCopy(&m_Ring[position], bytes.data(), before_end);
    MemCopy(&m_Ring[0], bytes.data() + before_end, bytes.size() - before_end);
    return (position + bytes.size()) % m_Size;
}

KovaErrorCode SpoolBuffer::RunWriter() {
    Lock lock(m_Mutex);
    while (true) {
        m_Changed.wait(lock, [this] { return m_StopRequested || m_Used > 0; });
        if (m_StopRequested) return KOVA_OK;

        // An empty record counts as a marker too.
        const auto length = static_cast<size_t>(std::max(0, LengthWordAt(m_ReadPosition)));
        bool drop_rest = m_DropRequested;
        if (length > 0) {
            const size_t position = (m_ReadPosition + sizeof(LengthWord)) % m_Size;
            lock.unlock();
            const bool delivered = DeliverRange(position, length);
            lock.lock();
            drop_rest = m_Refused = !delivered;
        }

        const size_t consumed = drop_rest ? m_Used : sizeof(LengthWord) + length;
        m_ReadPosition = (m_ReadPosition + consumed) % m_Size;
        m_Used -= consumed;
        m_Changed.notify_all();
    }
}

int32_t SpoolBuffer::LengthWordAt(size_t position) const {
    LengthWord word;
    for (uint8_t& byte : word) byte = m_Ring[position++ % m_Size];
    return LoadLittle<int32_t>(word.data());
}

bool SpoolBuffer::DeliverRange(size_t position, size_t size) const {
    const size_t before_end = std::min(size, m_Size - position);
    // A callback that throws has refused; were the writer to end, the producer would wait for ever.
    return KOVA_OK == CatchErrors([&] {
               const bool delivered = m_Deliver({&m_Ring[position], before_end}) &&
                                      (before_end == size || m_Deliver({&m_Ring[0], size - before_end}));
               return delivered ? KOVA_OK : KOVA_ERR_OUTPUT;
           });
}

}  // namespace kova::render

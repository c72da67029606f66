/*
 * Queues byte chunks and hands them out as blocks of an exact length that may span several chunks.
 * Adding puts a chunk at the back, copied or shared; reading drains the front, moving a chunk's
 * offset and erasing it once used up. Lengths are measured through readLength(), which looks at
 * the live array as well as the stored length.
 */
#include "foundation/BufferControl.h"

#include <algorithm>
#include <cstring>

int BufferControl::BufferInfo::readLength() const {
    // With 10 bytes stored and 4 read, a shared array shrunk to 6 leaves 2 unread; shrunk to 3,
    // the clamp below gives 0 rather than -1.
    const int held = buffer ? static_cast<int>(std::min<std::size_t>(buffer->size(), static_cast<std::size_t>(bufferLength))) : 0;
    return std::max(0, held - offset);
}

void BufferControl::Reset() { _buffers.clear(); }

void BufferControl::AddBuffer(const Bytes& buffer, int bufferLength) {
    const int size = static_cast<int>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
    if (bufferLength == -1 || bufferLength > size) bufferLength = size;
    if (bufferLength <= 0) return;
    auto copy = std::make_shared<Bytes>(buffer.begin(), buffer.begin() + bufferLength);
    _buffers.push_back({std::move(copy), bufferLength, 0});
}

void BufferControl::AddBufferNoCopy(std::shared_ptr<Bytes> buffer) {
    if (!buffer || buffer->empty()) return;
    const int size = static_cast<int>(std::min<std::size_t>(buffer->size(), 0x7FFFFFFF));
    _buffers.push_back({std::move(buffer), size, 0});
}

bool BufferControl::IsHaveBuffer(int bufferLength) const {
    if (bufferLength <= 0) return false;
    return GetAllBufferLength() >= bufferLength;
}

std::optional<BufferControl::Bytes> BufferControl::GetBuffer(int bufferLength) {
    if (!IsHaveBuffer(bufferLength)) return std::nullopt;
    Bytes result(static_cast<std::size_t>(bufferLength));
    int remaining = bufferLength;
    std::size_t position = 0;
    // Whole chunks first (chunks with nothing left unread go too).
    while (!_buffers.empty() && _buffers.front().readLength() < remaining) {
        const BufferInfo& chunk = _buffers.front();
        const int n = chunk.readLength();
        if (n > 0) std::memcpy(result.data() + position, chunk.buffer->data() + chunk.offset, static_cast<std::size_t>(n));
        position += static_cast<std::size_t>(n);
        remaining -= n;
        _buffers.erase(_buffers.begin());
    }
    if (remaining > 0) {
        // The length check at the top ensures a chunk is left here. Asking for 4 bytes from chunks
        // of 3 and 5 uses up the first, then takes 1 byte from the second and leaves its offset at
        // 1.
        BufferInfo& chunk = _buffers.front();
        std::memcpy(result.data() + position, chunk.buffer->data() + chunk.offset, static_cast<std::size_t>(remaining));
        chunk.offset += remaining;
    }
    // The loop stops at a chunk that holds exactly the remaining bytes, so that chunk is removed
    // here once drained.
    if (!_buffers.empty() && _buffers.front().readLength() == 0) _buffers.erase(_buffers.begin());
    return result;
}

std::int64_t BufferControl::GetAllBufferLength() const {
    std::int64_t total = 0;
    for (const auto& chunk : _buffers) total += chunk.readLength();
    return total;
}

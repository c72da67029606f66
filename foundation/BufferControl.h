#pragma once
// A first-in-first-out byte queue made of chunks. Not safe for two threads at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BufferControl {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct BufferInfo {
        std::shared_ptr<Bytes> buffer;
        int bufferLength = 0;
        int offset = 0;  // bytes of this chunk already read
        // Unread bytes; never more than the array still holds (a shared array may have shrunk).
        int readLength() const;
    };

    void Reset();
    // Copies the first bufferLength bytes (-1: the whole array) into a new chunk at the end. A length
    // of 0 or less adds nothing; a length beyond the array is cut to the array.
    void AddBuffer(const Bytes& buffer, int bufferLength = -1);
    // Appends the caller's array itself: later changes to it show in what GetBuffer returns.
    void AddBufferNoCopy(std::shared_ptr<Bytes> buffer);
    // Whether at least bufferLength bytes are queued; false for 0 or less.
    bool IsHaveBuffer(int bufferLength) const;
    // Exactly bufferLength bytes from the front, or none (queue unchanged) when fewer are queued.
    std::optional<Bytes> GetBuffer(int bufferLength);
    std::int64_t GetAllBufferLength() const;

    const std::vector<BufferInfo>& buffers() const { return _buffers; }

private:
    std::vector<BufferInfo> _buffers;
};

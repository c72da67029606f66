#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Vorbis packs its fields least significant bit first.
class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (bit_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= std::uint8_t(1u << bit_);
            bit_ = (bit_ + 1) % 8;
        }
    }
    void bytes(const std::string& s) {
        for (char c : s) put(static_cast<std::uint8_t>(c), 8);
    }
    std::vector<std::uint8_t> take() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int bit_ = 0;
};

std::uint32_t OggCrc(const std::vector<std::uint8_t>& data) {
    std::uint32_t crc = 0;
    for (std::uint8_t b : data) {
        crc ^= std::uint32_t(b) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding whole packets.
std::vector<std::uint8_t> Page(const std::vector<std::vector<std::uint8_t>>& packets, std::uint8_t flags,
                               std::uint64_t granule, std::uint32_t sequence) {
    std::vector<std::uint8_t> lacing, body;
    for (const auto& p : packets) {
        size_t n = p.size();
        while (n >= 255) {
            lacing.push_back(255);
            n -= 255;
        }
        lacing.push_back(std::uint8_t(n));
        body.insert(body.end(), p.begin(), p.end());
    }
    std::vector<std::uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(std::uint8_t(granule >> (8 * i)));
    for (std::uint32_t v : {0x1234u, sequence, 0u})
        for (int i = 0; i < 4; ++i) page.push_back(std::uint8_t(v >> (8 * i)));
    page.push_back(std::uint8_t(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    std::uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = std::uint8_t(crc >> (8 * i));
    return page;
}

// The smallest valid Vorbis stream: short blocks of 256 samples whose floors are all unused, so
// every block decodes to silence. Each audio packet after the first adds 128 sample frames.
std::vector<std::uint8_t> SilentVorbis(int channels, int rate, int audioPackets) {
    BitWriter id;
    id.put(1, 8);
    id.bytes("vorbis");
    id.put(0, 32);
    id.put(std::uint32_t(channels), 8);
    id.put(std::uint32_t(rate), 32);
    id.put(0, 32);
    id.put(0, 32);
    id.put(0, 32);
    id.put(8, 4);  // blocksize 0: 256
    id.put(8, 4);  // blocksize 1: 256
    id.put(1, 1);

    BitWriter comment;
    comment.put(3, 8);
    comment.bytes("vorbis");
    comment.put(4, 32);
    comment.bytes("test");
    comment.put(0, 32);
    comment.put(1, 1);

    BitWriter setup;
    setup.put(5, 8);
    setup.bytes("vorbis");
    setup.put(0, 8);  // one codebook
    setup.put(0x564342, 24);
    setup.put(1, 16);  // dimensions
    setup.put(2, 24);  // entries
    setup.put(0, 1);   // not ordered
    setup.put(0, 1);   // not sparse
    setup.put(0, 5);   // length 1
    setup.put(0, 5);   // length 1
    setup.put(0, 4);   // no lookup
    setup.put(0, 6);   // one time-domain transform
    setup.put(0, 16);
    setup.put(0, 6);   // one floor
    setup.put(1, 16);  // of type 1
    setup.put(0, 5);   // no partitions
    setup.put(0, 2);   // multiplier 1
    setup.put(7, 4);   // range bits
    setup.put(0, 6);   // one residue
    setup.put(0, 16);  // of type 0
    setup.put(0, 24);  // begin
    setup.put(0, 24);  // end
    setup.put(0, 24);  // partition size 1
    setup.put(0, 6);   // one classification
    setup.put(0, 8);   // class book 0
    setup.put(0, 3);
    setup.put(0, 1);
    setup.put(0, 6);   // one mapping
    setup.put(0, 16);  // of type 0
    setup.put(0, 1);   // one submap
    setup.put(0, 1);   // no coupling
    setup.put(0, 2);
    setup.put(0, 8);
    setup.put(0, 8);   // floor 0
    setup.put(0, 8);   // residue 0
    setup.put(0, 6);   // one mode
    setup.put(0, 1);   // short blocks
    setup.put(0, 16);
    setup.put(0, 16);
    setup.put(0, 8);   // mapping 0
    setup.put(1, 1);

    std::vector<std::vector<std::uint8_t>> audio;
    for (int i = 0; i < audioPackets; ++i) {
        BitWriter p;
        p.put(0, 1);                                       // audio packet
        for (int c = 0; c < channels; ++c) p.put(0, 1);  // floor unused: silence
        audio.push_back(p.take());
    }
    std::vector<std::uint8_t> file = Page({id.take()}, 0x02, 0, 0);
    auto headers = Page({comment.take(), setup.take()}, 0x00, 0, 1);
    file.insert(file.end(), headers.begin(), headers.end());
    auto body = Page(audio, 0x04, std::uint64_t(128 * (audioPackets - 1)), 2);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace

TEST(AudioClipOgg, DecodesAVorbisStream) {
    struct Case {
        int channels, rate, packets;
    };
    for (const Case& c : {Case{1, 8000, 11}, Case{2, 22050, 41}}) {
        SCOPED_TRACE(c.channels);
        std::string error;
        auto clip = AudioClip::DecodeOgg("silence", SilentVorbis(c.channels, c.rate, c.packets), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), 128 * (c.packets - 1));
        for (std::int16_t s : clip->data()) ASSERT_EQ(s, 0);
    }
}

TEST(AudioClipOgg, DecodeTellsOggFromWaveBySignature) {
    auto clip = AudioClip::Decode("silence.ogg", SilentVorbis(1, 11025, 5));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 11025);
    auto broken = SilentVorbis(1, 11025, 5);
    broken.resize(60);  // cut inside the headers
    EXPECT_FALSE(AudioClip::Decode("broken.ogg", broken));
}

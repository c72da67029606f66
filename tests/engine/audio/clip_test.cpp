/*
 * Checks how AudioClip decodes, encodes and loads sound, using files built in memory so that no
 * test needs an asset. Wav() assembles the bytes, the decoders turn them into interleaved 16-bit
 * samples with a channel count and rate, and refused input shows as an empty clip with an error
 * text or a log line. The load tests write encoded clips to a temporary folder and point
 * Application's data path at it before calling Load. They also depend on Load's cache and on the
 * headless flag, so their order of calls matters.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A RIFF WAVE file built by hand: header fields, then raw sample bytes.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& samples,
                              bool withData = true) {
    // The layout before the samples is fixed: RIFF header in bytes 0 to 11, LIST chunk to 23,
    // format chunk header to 31 and its body to 47, then the data header, with samples from byte
    // 56. Tests that cut a file short count on this.
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i])); };
    tag("RIFF");
    // The RIFF size stays 0, so the decoding cases pass only if the decoder does not rely on it.
    put32(0);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk before the format must be skipped
    put32(3);
    out.insert(out.end(), {1, 2, 3, 0});  // odd size plus its pad byte
    tag("fmt ");
    put32(16);
    put16(std::uint16_t(format));
    put16(std::uint16_t(channels));
    put32(std::uint32_t(rate));
    // Bytes per second: 22050 Hz with 2 channels of 16 bits gives 88200.
    put32(std::uint32_t(rate * channels * bits / 8));
    put16(std::uint16_t(channels * bits / 8));
    put16(std::uint16_t(bits));
    if (withData) {
        tag("data");
        // No pad byte follows an odd number of sample bytes, as in the 8-bit case with 3, so the
        // decoder must accept a last chunk that ends exactly with the file.
        put32(std::uint32_t(samples.size()));
        out.insert(out.end(), samples.begin(), samples.end());
    }
    return out;
}

// Copies the floats' memory as it is, so the result has the WAVE byte order only on a
// little-endian machine.
std::vector<std::uint8_t> FloatBytes(std::vector<float> v) {
    std::vector<std::uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

}  // namespace

TEST(AudioClipWav, DecodesEachSampleEncoding) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int channels, rate, frames;
        std::vector<std::int16_t> expected;
    };
    // 8-bit samples are unsigned around 128, so 255 becomes 127 << 8 and 0 becomes -128 << 8. The
    // 24-bit bytes AA 34 12 mean 0x1234AA, of which 0x1234 is kept. Floats scale by 32767: 0.5
    // gives 16383.5, rounded to 16384, and 2.0 is limited to 1.0 first.
    const Case cases[] = {
        {"8-bit mono", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, 8000, 3, {0, 127 << 8, -32768}},
        {"16-bit stereo", Wav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}), 2, 22050, 2,
         {1, -1, -32768, 32767}},
        {"24-bit mono keeps the top bytes", Wav(1, 1, 44100, 24, {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}), 1, 44100, 2,
         {0x1234, -32768}},
        {"32-bit float, clamped", Wav(3, 1, 48000, 32, FloatBytes({0.5f, -1.0f, 2.0f})), 1, 48000, 3,
         {16384, -32767, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::DecodeWav("t", c.file, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        // samples() counts frames, not single values: the stereo case holds 4 values and reports
        // 2.
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->data(), c.expected);
    }
}

TEST(AudioClipWav, RejectsWhatItCannotRead) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* error;
    };
    auto truncatedFmt = Wav(1, 1, 8000, 16, {});
    // 36 bytes keep the format chunk's header but only 4 of the 16 body bytes it announces, so the
    // encoding and channel count survive and the rate is gone.
    truncatedFmt.resize(36);
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"text", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE"},
        {"no data chunk", Wav(1, 1, 8000, 16, {}, false), "no data chunk"},
        {"compressed encoding", Wav(2, 1, 8000, 4, {1, 2}), "unsupported encoding"},
        {"zero channels", Wav(1, 0, 8000, 16, {1, 2}), "bad channel count"},
        {"format chunk cut short", truncatedFmt, "format chunk too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::DecodeWav("t", c.file, &error));
        // Matching part of the message leaves its wording free, yet still shows that the input
        // failed for the intended reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AudioClipWav, TruncatedDataKeepsTheWholeFramesItHas) {
    auto file = Wav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0});
    // 5 of the 8 sample bytes remain while the chunk still announces 8. A 16-bit stereo frame
    // takes 4, so one frame is kept and the fifth byte is dropped.
    file.resize(file.size() - 3);  // the last frame loses its second sample
    auto clip = AudioClip::DecodeWav("t", file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 1);
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{1, 2}));
}

TEST(AudioClipWav, EncodeThenDecodeRoundTrips) {
    auto clip = AudioClip::Create("tone", {0.0f, 0.25f, -0.25f, 1.0f, -1.0f, 0.5f}, 2, 11025);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 11025.0f);
    auto back = AudioClip::DecodeWav("tone", clip->EncodeWav());
    ASSERT_TRUE(back);
    // Compared with the clip's own 16-bit data rather than the floats, so the rounding done by
    // Create does not count as a loss.
    EXPECT_EQ(back->data(), clip->data());
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 11025);
}

TEST(AudioClipOgg, DamagedOrForeignDataIsRefused) {
    std::string error;
    // The signature is right but the rest is no usable stream, so this input gets past the
    // signature check. The WAVE bytes below fail at that check, hence the two different messages.
    std::vector<std::uint8_t> damaged = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9};
    EXPECT_FALSE(AudioClip::DecodeOgg("t", damaged, &error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos);
    EXPECT_FALSE(AudioClip::DecodeOgg("t", Wav(1, 1, 8000, 16, {0, 0}), &error));
    EXPECT_NE(error.find("not an Ogg file"), std::string::npos);

    // Decode tells the two apart by signature and logs what went wrong.
    engine::testing::LogCapture log;
    EXPECT_FALSE(AudioClip::Decode("broken.ogg", damaged));
    EXPECT_TRUE(log.Contains("broken.ogg cannot be decoded"));
    EXPECT_TRUE(AudioClip::Decode("fine.wav", Wav(1, 1, 8000, 16, {0, 0})));
}

TEST(AudioClipLoad, ReadsFromTheDataFolderOnceAndRemembersMissingFiles) {
    engine::testing::TempDir dir;
    Application::SetDataPath(dir.path());
    {
        auto bytes = AudioClip::Create("a", {0.1f, 0.2f}, 1, 8000)->EncodeWav();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load opens it.
        std::ofstream(dir.path() + "/a.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    }
    engine::testing::LogCapture log;
    auto a = AudioClip::Load("a.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "a");
    EXPECT_EQ(a->samples(), 2);
    EXPECT_EQ(AudioClip::Load("a.wav"), a);  // cached: the same clip

    EXPECT_FALSE(AudioClip::Load("missing.wav"));
    EXPECT_FALSE(AudioClip::Load("missing.wav"));
    // Two failed loads leave one log line, because the second is answered from the remembered
    // failure.
    EXPECT_EQ(log.Count("missing.wav"), 1);
}

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// A headless run plays nothing, so a loaded clip keeps its format and length but lets its samples
// go; a real backend that asks for them has them read again from the file. Removing the file after
// the load shows which happened.
TEST(AudioClipLoad, AHeadlessRunKeepsTheLengthAndReadsTheSamplesAgainWhenAsked) {
    struct Case {
        bool headless;
        bool removeFile;
        bool samplesAgain;  // the original samples come back from data()
    };
    // In order: samples dropped and read again from the file, samples dropped with no file left to
    // read, and samples kept in memory so that the missing file does not matter.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, true, true}};
    const auto original = AudioClip::Create("tone", {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f}, 2, 22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "headless " << c.headless << ", file removed " << c.removeFile);
        engine::testing::TempDir dir;
        Application::SetDataPath(dir.path());
        WriteFile(dir.path() + "/tone.wav", original->EncodeWav());
        // Without this, Load could hand back a clip cached by an earlier round, loaded under
        // another headless setting.
        AudioClip::UnloadAll();
        Application::SetHeadless(c.headless);
        engine::testing::LogCapture log;
        auto clip = AudioClip::Load("tone.wav");
        // Only the value during Load matters here. Restoring it before the ASSERT keeps a failed
        // load from leaving the flag changed for later tests.
        Application::SetHeadless(true);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->samples(), 3);
        EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050.0f);
        if (c.removeFile) std::filesystem::remove(dir.path() + "/tone.wav");
        if (c.samplesAgain) {
            EXPECT_EQ(clip->data(), original->data());
            EXPECT_EQ(log.Count("plays silence"), 0);
        } else {
            // 3 frames of 2 channels make 6 zeros: the length is still known although the samples
            // are not.
            EXPECT_EQ(clip->data(), std::vector<std::int16_t>(6, 0));  // silence of the same length
            EXPECT_EQ(log.Count("plays silence"), 1);
        }
    }
    // The temporary folders are gone by now, so no clip from them should stay cached for later
    // tests.
    AudioClip::UnloadAll();
}

/*
 * Turns WAV bytes, Ogg Vorbis bytes or float samples into clips of interleaved 16-bit samples, and
 * writes clips back out as WAV. Load resolves a path, reads the file and hands the bytes to
 * Decode, which picks a decoder by signature; the result, null included, stays in one shared cache
 * until UnloadAll. In a headless run Load then discards the samples, and data() decodes the file
 * again on first use. That reload is guarded by the clip's mutex, but the cache has no lock, so
 * calls to Load and UnloadAll must not overlap between threads.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

// Each byte is widened before its shift, since a byte of 0x80 or more moved up by 24 would not fit
// a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
// 16383.5, which rounds away from zero to 16384.
std::int16_t toInt16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>> clips;  // null entries remember failures
};
ClipCache& cache() {
    static ClipCache c;
    return c;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)) {
    // A trailing partial frame is cut so that the sample count is a multiple of the channels: 7
    // stereo samples become 6, or 3 frames. The initialisers have already raised the channel count
    // to at least 1, so the modulo cannot divide by zero.
    data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
    frames_ = static_cast<int>(data_.size()) / channels_;
}

void AudioClip::DropSamples(std::string file) {
    file_ = std::move(file);
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    // frames_ is left alone, so samples() and length() still answer.
    std::vector<std::int16_t>().swap(data_);
}

const std::vector<std::int16_t>& AudioClip::data() const {
    // Held through the reload, so two threads asking at once decode the file once and the second
    // finds the samples in place.
    std::lock_guard<std::mutex> hold(reload_);
    if (data_.empty() && frames_ > 0 && !file_.empty()) {
        std::ifstream in(file_, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::shared_ptr<AudioClip> again = bytes.empty() ? nullptr : Decode(name_, bytes);
        // The file may have been edited since the first load. Channels and frames must match what
        // the clip has already reported, or its length would no longer fit its samples.
        if (again && again->channels_ == channels_ && again->frames_ == frames_)
            data_ = std::move(again->data_);
        else
            Debug::LogError("[Audio] sound file " + file_ + " changed or went away since it was loaded; " + name_ + " plays silence");
        // Silence of the full size keeps data() consistent with samples() and channels(). It also
        // leaves data_ non-empty, so a failed reload is neither tried nor logged again.
        if (data_.empty()) data_.assign(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
    }
    return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency) {
    std::vector<std::int16_t> data(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) data[i] = toInt16(samples[i]);
    return std::make_shared<AudioClip>(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                                std::string* error) {
    const std::uint8_t* p = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        fail(error, "not a RIFF WAVE file");
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
    bool haveFmt = false;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Walks the chunks after the 12-byte header, each an 8-byte tag and size followed by a body.
    // Chunks with other tags are skipped, and the two that matter may come in either order.
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = p + pos;
        size_t size = le32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                fail(error, "format chunk too short");
                return nullptr;
            }
            format = le16(p + body);
            channels = le16(p + body + 2);
            rate = static_cast<int>(le32(p + body + 4));
            blockAlign = le16(p + body + 12);
            bits = le16(p + body + 14);
            // An extensible header puts the real encoding in the first two bytes of its sub-format
            // field, 24 bytes into the body, so 1 or 3 is read from there for the checks below.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = le16(p + body + 24);  // extensible
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = p + body;
            dataSize = std::min(size, avail);  // a truncated file keeps what it has
        }
        // A chunk claiming more bytes than remain must be the last one, as no later chunk can be
        // located.
        if (size > avail) break;
        // Chunk bodies are padded to an even length that the size field leaves out: a 5-byte body
        // at 20 puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) {
        fail(error, "no format chunk");
        return nullptr;
    }
    if (!data) {
        fail(error, "no data chunk");
        return nullptr;
    }
    // Runs before any division by the channel count. A rate too large for an int has turned
    // negative by now and is refused by the lower bound.
    if (channels < 1 || channels > 8 || rate < 1 || rate > 384000) {
        fail(error, "bad channel count or sample rate");
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        fail(error, "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
        return nullptr;
    }
    const int bytesPer = bits / 8;
    if (blockAlign != bytesPer * channels) blockAlign = bytesPer * channels;
    const size_t count = dataSize / static_cast<size_t>(bytesPer);
    // Only whole samples and whole frames are kept: 103 bytes of 16-bit stereo hold 51 samples, of
    // which 50 are used.
    std::vector<std::int16_t> out(count - count % static_cast<size_t>(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* s = data + i * static_cast<size_t>(bytesPer);
        if (flt) {
            float f;
            // Copied instead of cast, because the sample data may not be aligned for a float.
            std::memcpy(&f, s, 4);
            // Clamping lets NaN through and rounding it has no defined result, so NaN becomes
            // silence, as do infinities.
            out[i] = toInt16(std::isfinite(f) ? f : 0.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 maps to -32768, 128 to 0 and
            // 255 to 32512.
            out[i] = static_cast<std::int16_t>((int(s[0]) - 128) << 8);
        } else if (bits == 16) {
            out[i] = static_cast<std::int16_t>(le16(s));
        } else if (bits == 24) {
            // Wider integers keep their top two bytes and drop the rest without rounding; the cast
            // restores the sign.
            out[i] = static_cast<std::int16_t>(s[1] | (s[2] << 8));
        } else {
            out[i] = static_cast<std::int16_t>(s[2] | (s[3] << 8));
        }
    }
    return std::make_shared<AudioClip>(name, std::move(out), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                                std::string* error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        fail(error, "not an Ogg file");
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output || channels < 1) {
        // The decoder allocates the output with malloc, so it is released with free on both paths;
        // freeing null is harmless.
        std::free(output);
        fail(error, "not a readable Ogg Vorbis stream");
        return nullptr;
    }
    std::vector<std::int16_t> data(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return std::make_shared<AudioClip>(name, std::move(data), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    std::shared_ptr<AudioClip> clip;
    // Anything without the Ogg signature goes to the WAV decoder, whose error is then the one
    // logged. The decoders only fill in the reason; the logging happens here.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        clip = DecodeOgg(name, bytes, &error);
    else
        clip = DecodeWav(name, bytes, &error);
    if (!clip) Debug::LogError("[Audio] " + name + " cannot be decoded: " + error);
    return clip;
}

std::vector<std::uint8_t> AudioClip::EncodeWav() const {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i])); };
    // May read the file again when the samples were dropped, so encoding also works in a headless
    // run.
    const std::vector<std::int16_t>& samples = data();
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples.
    put32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels_));
    put32(static_cast<std::uint32_t>(frequency_));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    put32(static_cast<std::uint32_t>(frequency_ * channels_ * 2));
    put16(static_cast<std::uint16_t>(channels_ * 2));
    put16(16);
    tag("data");
    put32(bytes);
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& c = cache();
    // The key is the path as passed in, so two spellings of one file are decoded and cached
    // separately. A cached null returns here without another log line.
    if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
    namespace fs = std::filesystem;
    fs::path file = fs::path(path).is_absolute() ? fs::path(path) : fs::path(Application::dataPath()) / path;
    std::ifstream in(file, std::ios::binary);
    std::shared_ptr<AudioClip> clip;
    if (!in) {
        Debug::LogError("[Audio] sound file " + file.string() + " not found");
    } else {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clip = Decode(fs::path(path).stem().string(), bytes);
        // Dropping comes after a full decode, so a headless run still reports broken files and
        // knows the exact length. The resolved path is stored, so a reload does not look up the
        // data folder again.
        if (clip && Application::isHeadless()) clip->DropSamples(file.string());
    }
    c.clips[path] = clip;
    return clip;
}

// Sources still holding a clip keep it alive; a later Load of the same path makes a new one.
// Remembered failures are forgotten too, so those files are tried again.
void AudioClip::UnloadAll() { cache().clips.clear(); }

}  // namespace engine

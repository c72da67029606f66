#pragma once
// Decoded sound data: 16-bit samples, interleaved by channel. Clips are shared by every source that
// plays them and are never changed after decoding. A clip loaded from a file in a headless run keeps
// only its format and length (the null backend plays nothing) and decodes its samples again if a
// real backend ever asks for them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel).
    int samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f; }
    const std::vector<std::int16_t>& data() const;

    // Float samples in -1..1 (clamped), interleaved.
    static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency);

    // Decodes a RIFF WAVE (PCM 8/16/24/32-bit or 32-bit float) or an Ogg Vorbis file held in memory,
    // told apart by their signatures. Null (and one log line) when the data is not a sound it reads.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<AudioClip> DecodeWav(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                                std::string* error = nullptr);
    static std::shared_ptr<AudioClip> DecodeOgg(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                                std::string* error = nullptr);

    // 16-bit PCM RIFF WAVE bytes of this clip.
    std::vector<std::uint8_t> EncodeWav() const;

    // Reads a sound file by path: absolute, or relative to the data folder (assets/). Decoded once
    // and cached by path; a missing or unreadable file yields null and is logged once.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static void UnloadAll();

private:
    // Keeps the length, frees the samples; data() reads them from `file` again.
    void DropSamples(std::string file);

    std::string name_;
    mutable std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
    int frames_ = 0;
    std::string file_;  // where dropped samples are read again from; empty while they are held
    mutable std::mutex reload_;
};

}  // namespace engine

// Writes the game's sounds into assets/Sounds/: engine loops per bike type, gear shifts, surfaces,
// skids, wind, crash and backfire, the start beeps, interface blips and two music loops. Everything is
// synthesised from oscillators and seeded noise, so a run always writes the same files.
//
//     soundgen [output folder]     (default: <source tree>/assets/Sounds)
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

using Buffer = std::vector<float>;

int frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Seeded noise, the same on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed ? seed : 1u), s_(seed_) {}
    // Loops restart their noise on every pass, so the input repeats and the filtered result joins up.
    void restart() { s_ = seed_; }
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t seed_, s_;
};

// A two-pole resonant filter (state-variable form): low, band and high outputs.
struct Svf {
    float low = 0, band = 0;
    float lp(float x, float cutoff, float q = 0.7f) { step(x, cutoff, q); return low; }
    float bp(float x, float cutoff, float q = 0.7f) { step(x, cutoff, q); return band; }
    float hp(float x, float cutoff, float q = 0.7f) { return x - lp(x, cutoff, q) - band / q; }
    void step(float x, float cutoff, float q) {
        // Kept well below the rate where this filter form turns unstable.
        float f = 2.0f * std::sin(kPi * std::min(cutoff, kRate / 8.0f) / kRate);
        low += f * band;
        float high = x - low - band / q;
        band += f * high;
    }
};

float env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float sine(float phase) { return std::sin(kTau * phase); }
float saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }
float square(float phase, float duty = 0.5f) { return (phase - std::floor(phase)) < duty ? 1.0f : -1.0f; }

void normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

// Short ramps at both ends so one-shots start and stop without a click.
void declick(Buffer& b, float seconds = 0.004f) {
    int n = std::min(frames(seconds), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        b[static_cast<size_t>(i)] *= g;
        b[b.size() - 1 - static_cast<size_t>(i)] *= g;
    }
}

// Renders a loop twice and keeps the second pass, so filters have settled and the end joins the start.
Buffer loop(float seconds, const std::function<float(float, int)>& sample) {
    int n = frames(seconds);
    Buffer out(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            float v = sample(static_cast<float>(i) / kRate, i);
            if (pass == 1) out[static_cast<size_t>(i)] = v;
        }
    return out;
}

Buffer oneShot(float seconds, const std::function<float(float)>& sample) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / kRate);
    declick(out);
    return out;
}

// ---------------------------------------------------------------- bikes

struct EngineVoice {
    const char* type;
    float firing;     // firing frequency of the low loop, Hz (a whole number of cycles per loop)
    int cylinders;    // shapes the pulse train
    float rasp;       // share of filtered noise
    float brightness; // filter cutoff factor
};

// One engine loop: a pulse train at the firing rate through a body resonance, plus exhaust noise.
Buffer engineLoop(const EngineVoice& e, bool high, std::uint32_t seed) {
    const float seconds = 0.5f;
    float f = high ? e.firing * 2.0f : e.firing;
    f = 2.0f * std::round(f * seconds / 2.0f) / seconds;  // an even number of cycles per loop
    Noise noise(seed);
    Svf body, rasp, sub;
    Buffer b = loop(seconds, [&](float t, int i) {
        if (i == 0) noise.restart();
        float phase = f * t;
        float frac = phase - std::floor(phase);
        // Each firing is a sharp pulse that rings down; odd cylinders give an uneven beat.
        float pulse = std::exp(-frac * (6.0f + 2.0f * e.cylinders));
        if (e.cylinders % 2 == 1 && static_cast<int>(std::floor(phase)) % 2 == 1) pulse *= 0.6f;
        float tone = body.lp(pulse * 2.0f - 0.4f, f * (high ? 6.0f : 4.0f) * e.brightness, 1.4f);
        float fundamental = 0.35f * sine(phase) + 0.15f * sine(phase * 0.5f);
        float n = rasp.bp(noise.next(), f * 8.0f * e.brightness, 1.2f) * e.rasp * (0.5f + pulse);
        float rumble = sub.lp(saw(phase * 0.5f), f * 1.5f);
        return tone + fundamental + n + (high ? 0.1f : 0.3f) * rumble;
    });
    normalise(b, 0.8f);
    return b;
}

Buffer gearShift(const EngineVoice& e, bool up, std::uint32_t seed) {
    Noise noise(seed);
    Svf clunk;
    return oneShot(up ? 0.28f : 0.32f, [&](float t) {
        // A mechanical clunk, then the engine note swinging down (up-shift) or up (down-shift).
        float k = clunk.bp(noise.next(), 900.0f, 2.0f) * env(t, 0.002f, 0.025f);
        float sweep = up ? 1.0f - 0.35f * std::min(t / 0.2f, 1.0f) : 0.8f + 0.4f * std::min(t / 0.15f, 1.0f);
        float f = e.firing * 1.6f * sweep;
        float note = (0.6f * saw(f * t) + 0.4f * sine(f * t)) * env(t, 0.01f, 0.12f);
        return 1.2f * k + 0.5f * note;
    });
}

Buffer noiseLoop(float seconds, std::uint32_t seed, float cutoff, float q, float crackle, float grainRate) {
    Noise noise(seed), grains(seed * 7u + 3u);
    Svf f, g;
    float grain = 0;
    Buffer b = loop(seconds, [&](float, int i) {
        if (i == 0) {
            noise.restart();
            grains.restart();
        }
        float v = f.bp(noise.next(), cutoff, q);
        // Random grains: gravel and dirt hitting the frame.
        if (grains.next() > 1.0f - 2.0f * grainRate / kRate) grain = 1.0f;
        grain *= 0.995f;
        float c = g.bp(noise.next(), cutoff * 2.5f, 3.0f) * grain * crackle;
        return v + c;
    });
    normalise(b, 0.7f);
    return b;
}

Buffer curbLoop() {
    // Kerb stones: a low thump at 12 per second with a rattle.
    Noise noise(77);
    Svf thump, rattle;
    Buffer b = loop(1.0f, [&](float t, int i) {
        if (i == 0) noise.restart();
        float frac = t * 12.0f - std::floor(t * 12.0f);
        float hit = std::exp(-frac * 10.0f);
        return thump.lp(hit * sine(t * 55.0f), 200.0f) * 2.0f + rattle.bp(noise.next(), 600.0f, 1.0f) * 0.3f * hit;
    });
    normalise(b, 0.8f);
    return b;
}

Buffer skidLoop(float pitch, std::uint32_t seed) {
    // Rubber squeal: a wobbling tone with its harmonics over hiss. The phase is the integral of the
    // wobbling frequency; a whole-number pitch over one second closes the loop.
    Noise noise(seed);
    Svf hiss;
    Buffer b = loop(1.0f, [&](float t, int i) {
        if (i == 0) noise.restart();
        float phase = pitch * (t - 0.03f * std::cos(kTau * 7.0f * t) / (kTau * 7.0f) -
                               0.015f * std::cos(kTau * 13.0f * t) / (kTau * 13.0f));
        float squeal = 0.6f * sine(phase) + 0.25f * sine(2.0f * phase) + 0.1f * square(3.0f * phase);
        return 0.6f * squeal + 0.5f * hiss.hp(noise.next(), 2500.0f);
    });
    normalise(b, 0.7f);
    return b;
}

Buffer windLoop() {
    Noise noise(31);
    Svf f;
    Buffer b = loop(1.5f, [&](float t, int i) {
        if (i == 0) noise.restart();
        // The whole number of gusts per loop keeps the join smooth.
        float gust = 0.7f + 0.3f * std::sin(kTau * t / 1.5f * 2.0f);
        return f.bp(noise.next(), 500.0f + 300.0f * gust, 0.6f) * gust;
    });
    normalise(b, 0.7f);
    return b;
}

Buffer crash() {
    Noise noise(99);
    Svf body, metal;
    Buffer b = oneShot(0.9f, [&](float t) {
        float impact = body.lp(noise.next(), 400.0f) * env(t, 0.002f, 0.12f) * 3.0f;
        float clank = (sine(t * 1230.0f) + 0.7f * sine(t * 1870.0f) + 0.5f * sine(t * 2710.0f)) * env(t, 0.001f, 0.2f);
        float scrape = metal.bp(noise.next(), 3000.0f, 1.5f) * env(t, 0.05f, 0.3f);
        return impact + 0.4f * clank + 0.6f * scrape;
    });
    normalise(b, 0.9f);
    return b;
}

Buffer backfire() {
    Noise noise(123);
    Svf pop;
    Buffer b = oneShot(0.3f, [&](float t) {
        float thump = sine(t * (70.0f - 60.0f * t)) * env(t, 0.001f, 0.05f);
        return 1.5f * pop.lp(noise.next(), 1800.0f) * env(t, 0.0005f, 0.03f) + thump;
    });
    normalise(b, 0.9f);
    return b;
}

Buffer engineStart() {
    // Starter motor whirring, then the engine catching and revving once.
    Noise noise(5);
    Svf body;
    float phase = 0;
    Buffer b = oneShot(1.4f, [&](float t) {
        float starter = t < 0.5f ? 0.4f * square(t * 28.0f, 0.3f) * (0.6f + 0.4f * sine(t * 9.0f)) : 0.0f;
        float rev = t < 0.45f ? 0.0f : std::min((t - 0.45f) / 0.2f, 1.0f) * std::exp(-std::max(t - 0.8f, 0.0f) * 2.0f);
        float f = 30.0f + 60.0f * std::sin(std::min(std::max(t - 0.45f, 0.0f) / 0.9f, 1.0f) * kPi);
        phase += f / kRate;
        float frac = phase - std::floor(phase);
        float engine = body.lp(std::exp(-frac * 10.0f) * 2.0f - 0.3f, f * 5.0f, 1.3f) * rev;
        return starter + engine + 0.05f * noise.next() * rev;
    });
    normalise(b, 0.85f);
    return b;
}

// ---------------------------------------------------------------- beeps, interface, music

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

Buffer beep(float freq, float seconds) {
    Buffer b = oneShot(seconds, [&](float t) {
        float g = t < seconds - 0.03f ? 1.0f : (seconds - t) / 0.03f;
        return (0.8f * sine(freq * t) + 0.2f * square(freq * t)) * g;
    });
    normalise(b, 0.6f);
    return b;
}

// Notes of a short jingle: (start, length, semitones from A4).
struct Note {
    float start, length;
    int pitch;
};

Buffer jingle(const std::vector<Note>& notes, float seconds, float decay, float bright, float sparkle = 0.0f) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    for (const Note& n : notes) {
        float f = note(n.pitch);
        int start = frames(n.start);
        int len = frames(n.length);
        for (int i = 0; i < len && start + i < static_cast<int>(out.size()); ++i) {
            float t = static_cast<float>(i) / kRate;
            float tone = sine(f * t) + bright * 0.4f * sine(2.0f * f * t) + bright * 0.2f * sine(3.0f * f * t);
            out[static_cast<size_t>(start + i)] += tone * env(t, 0.003f, decay);
        }
    }
    if (sparkle > 0) {
        Noise noise(17);
        Svf hi;
        for (size_t i = 0; i < out.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            out[i] += sparkle * hi.hp(noise.next(), 6000.0f) * env(t, 0.01f, 0.15f);
        }
    }
    declick(out);
    normalise(out, 0.7f);
    return out;
}

Buffer swoosh(float seconds, float from, float to, std::uint32_t seed) {
    Noise noise(seed);
    Svf f;
    Buffer b = oneShot(seconds, [&](float t) {
        float k = t / seconds;
        return f.bp(noise.next(), from + (to - from) * k, 1.5f) * std::sin(kPi * k);
    });
    normalise(b, 0.6f);
    return b;
}

Buffer mix(Buffer a, const Buffer& b, float offset = 0.0f) {
    size_t at = static_cast<size_t>(frames(offset));
    if (a.size() < at + b.size()) a.resize(at + b.size());
    for (size_t i = 0; i < b.size(); ++i) a[at + i] += b[i];
    normalise(a, 0.7f);
    return a;
}

Buffer cheer() {
    // A crowd: many detuned voices under band-passed noise, swelling and fading, with a short fanfare.
    Noise noise(2024);
    Svf crowd;
    Buffer b = oneShot(2.5f, [&](float t) {
        float swell = std::min(t / 0.3f, 1.0f) * std::exp(-std::max(t - 1.2f, 0.0f) * 1.5f);
        float voices = 0;
        for (int v = 0; v < 6; ++v) voices += sine((380.0f + 47.0f * static_cast<float>(v)) * t + 0.3f * std::sin(t * (3.0f + v)));
        return (crowd.bp(noise.next(), 1400.0f, 0.5f) * 1.5f + 0.05f * voices) * swell;
    });
    Buffer fanfare = jingle({{0.0f, 0.2f, 3}, {0.15f, 0.2f, 7}, {0.3f, 0.2f, 10}, {0.45f, 0.6f, 15}}, 1.2f, 0.25f, 0.6f);
    return mix(b, fanfare, 0.05f);
}

// A looping music bar pattern: bass, chords, lead and a drum kit, at a tempo with a whole number of bars.
Buffer music(float bpm, int bars, const std::vector<int>& chordRoots, const std::vector<int>& melody, std::uint32_t seed,
             float drive) {
    const float beat = 60.0f / bpm;
    const float seconds = beat * 4.0f * static_cast<float>(bars);
    Buffer out(static_cast<size_t>(frames(seconds)));
    Noise noise(seed);
    Svf hat, bassFilter;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        int beatIndex = static_cast<int>(t / beat);
        float inBeat = t - static_cast<float>(beatIndex) * beat;
        int bar = beatIndex / 4;
        int root = chordRoots[static_cast<size_t>(bar) % chordRoots.size()];
        // Drums: kick on every beat, snare on 2 and 4, hats on the off-beats.
        float kick = sine(inBeat * (50.0f + 120.0f * std::exp(-inBeat * 30.0f))) * std::exp(-inBeat * 12.0f);
        float snare = (beatIndex % 2 == 1) ? noise.next() * std::exp(-inBeat * 20.0f) * 0.5f : 0.0f;
        float half = std::fmod(t, beat * 0.5f);
        float hats = hat.hp(noise.next(), 7000.0f) * std::exp(-half * 60.0f) * 0.25f;
        // Bass: root in eighths.
        float fb = note(root - 24);
        // Every note starts from phase 0 and closes with a short ramp, so nothing clicks at a note
        // change or where the loop joins.
        auto edges = [](float pos, float length) { return std::min({1.0f, pos / 0.004f, (length - pos) / 0.004f}); };
        float bass = bassFilter.lp(saw(fb * half), 300.0f + 500.0f * drive) * std::exp(-half * 6.0f) * edges(half, beat * 0.5f);
        // Chords: root, third, fifth, one per bar.
        float inBar = t - static_cast<float>(bar) * beat * 4.0f;
        float pad = (saw(note(root) * inBar) + saw(note(root + 4) * inBar * 1.003f) + saw(note(root + 7) * inBar * 0.997f)) /
                    3.0f * edges(inBar, beat * 4.0f);
        // Lead: one melody note per beat.
        int m = melody[static_cast<size_t>(beatIndex) % melody.size()];
        float lead = m < -50 ? 0.0f : square(note(root + m + 12) * inBeat, 0.35f) * env(inBeat, 0.01f, beat * 0.6f) * edges(inBeat, beat);
        out[i] = 0.9f * kick + snare + hats + 0.5f * bass + 0.12f * pad * (0.6f + 0.4f * drive) + 0.12f * lead;
    }
    normalise(out, 0.75f);
    return out;
}

// ---------------------------------------------------------------- output

struct Writer {
    std::filesystem::path dir;
    size_t bytes = 0;
    int files = 0;
    bool ok = true;

    void write(const std::string& name, const Buffer& samples) {
        auto clip = engine::AudioClip::Create(name, samples, 1, kRate);
        auto data = clip->EncodeWav();
        auto path = dir / (name + ".wav");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
        bytes += data.size();
        ++files;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Writer w;
    w.dir = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(MOTORACE_SOURCE_DIR) / "assets" / "Sounds";

    const EngineVoice voices[] = {
        {"Scooter", 48.0f, 1, 0.5f, 1.4f},    {"Touring", 34.0f, 4, 0.2f, 0.8f},
        {"Adventure", 30.0f, 2, 0.35f, 0.9f}, {"Cruiser", 22.0f, 2, 0.3f, 0.6f},
        {"SuperSport", 56.0f, 4, 0.3f, 1.2f}, {"Sport", 46.0f, 3, 0.3f, 1.1f},
        {"DualSport", 38.0f, 1, 0.45f, 1.0f},
    };
    std::uint32_t seed = 1000;
    for (const EngineVoice& e : voices) {
        std::string base = std::string("Bike/") + e.type + "/";
        w.write(base + "engine_low", engineLoop(e, false, ++seed));
        w.write(base + "engine_high", engineLoop(e, true, ++seed));
        w.write(base + "gear_up", gearShift(e, true, ++seed));
        w.write(base + "gear_down", gearShift(e, false, ++seed));
    }
    w.write("Bike/engine_start", engineStart());
    w.write("Bike/backfire", backfire());
    w.write("Bike/crash", crash());
    w.write("Bike/wind", windLoop());
    w.write("Bike/skid_brake", skidLoop(820.0f, 41));
    w.write("Bike/skid_curve", skidLoop(1150.0f, 43));
    w.write("Road/normal_dirt", noiseLoop(1.0f, 51, 1200.0f, 0.8f, 0.8f, 30.0f));
    w.write("Road/curb", curbLoop());
    w.write("Road/dirt", noiseLoop(1.0f, 53, 700.0f, 0.7f, 1.0f, 60.0f));
    w.write("Road/grass", noiseLoop(1.0f, 57, 2500.0f, 0.5f, 0.2f, 8.0f));

    w.write("Race/start_beep1", beep(note(3), 0.25f));
    w.write("Race/start_beep2", beep(note(15), 0.6f));
    w.write("Race/best_beep", jingle({{0.0f, 0.12f, 10}, {0.1f, 0.3f, 17}}, 0.45f, 0.1f, 0.3f));
    w.write("Race/cheer", cheer());

    w.write("UI/efx_ui_coin_01", jingle({{0.0f, 0.08f, 14}, {0.06f, 0.25f, 19}}, 0.32f, 0.07f, 0.5f));
    w.write("UI/efx_ui_helmet_change_01",
            mix(swoosh(0.25f, 600.0f, 3000.0f, 61), jingle({{0.0f, 0.3f, 12}}, 0.35f, 0.12f, 0.4f), 0.15f));
    w.write("UI/efx_ui_model_change_01",
            mix(swoosh(0.4f, 200.0f, 1500.0f, 63), jingle({{0.0f, 0.4f, -5}, {0.0f, 0.4f, -1}, {0.0f, 0.4f, 2}}, 0.5f, 0.2f, 0.6f), 0.25f));
    w.write("UI/efx_ui_suit_change_01", swoosh(0.3f, 1500.0f, 400.0f, 65));
    w.write("UI/efx_ui_up_05",
            jingle({{0.0f, 0.1f, 3}, {0.07f, 0.1f, 7}, {0.14f, 0.1f, 10}, {0.21f, 0.1f, 15}, {0.28f, 0.35f, 19}}, 0.7f, 0.09f, 0.5f));
    w.write("UI/efx_ui_buy_get_10", jingle({{0.0f, 0.15f, 12}, {0.1f, 0.15f, 16}, {0.2f, 0.4f, 19}}, 0.65f, 0.15f, 0.4f, 0.3f));

    w.write("Music/track1", music(132.0f, 4, {0, 0, -4, -2}, {0, 3, 7, 3, 10, 7, 3, -99, 0, 3, 7, 12, 10, 7, 5, 3}, 71, 1.0f));
    w.write("Music/lobby", music(96.0f, 4, {0, -3, -7, -5}, {4, -99, 7, -99, 11, 7, 4, -99, 2, -99, 7, -99, 9, 7, 2, -99}, 73, 0.3f));

    std::printf("soundgen: %d files, %zu bytes in %s\n", w.files, w.bytes, w.dir.string().c_str());
    return w.ok ? 0 : 1;
}

/*
 * Synthesizes short sounds from manifest entries and writes them as WAV files. synthesize picks a
 * recipe, which mixes strikes or parsed notes into a buffer of doubles with no limit on the level,
 * and only at the end scales the whole buffer by its peak. Levels inside a recipe are therefore
 * relative to one another, and the loudness comes from the gain alone. The noise generator starts
 * from a fixed state in each call, so the same entry gives the same samples.
 */
#include "assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace AssetGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency = 0.0; // 0 for a rest
    double beats = 0.0;
};

// "C5", "F#4", "Bb3"; false for anything else.
bool noteFrequency(const std::string& name, double& frequency) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return false;
    }
    // Semitones count from C because octave numbers change at C, not at A.
    int semitone = semitones[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    // Needed for names such as "C#": strtol would read the empty rest as 0 without complaint and
    // the note would pass as octave 0.
    if (i >= name.size()) {
        return false;
    }
    char* end = nullptr;
    const long octave = std::strtol(name.c_str() + i, &end, 10);
    if (*end != '\0' || octave < 0 || octave > 8) {
        return false;
    }
    // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and gives 440 Hz; C5 is 72, about 523.25 Hz. A
    // flat on C simply goes below the octave, so Cb4 is 59, the same as B3.
    const int midi = 12 * (static_cast<int>(octave) + 1) + semitone;
    frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Appends to notes, and on failure leaves those read so far in place along with a message in
// error. Text holding only bar lines counts as having no notes.
bool parseNotes(const std::string& text, std::vector<Note>& notes, std::string& error) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "|") {
            continue; // bar line, for the reader
        }
        const size_t colon = word.find(':');
        Note note;
        char* end = nullptr;
        if (colon == std::string::npos) {
            error = "note '" + word + "' has no length (NAME:BEATS)";
            return false;
        }
        note.beats = std::strtod(word.c_str() + colon + 1, &end);
        const std::string name = word.substr(0, colon);
        // "C5:" has an empty length that strtod reads as 0, so the test for positive beats rejects
        // it. A rest skips noteFrequency and keeps frequency 0, which addNotes takes as silence.
        if (*end != '\0' || note.beats <= 0.0 ||
            (name != "R" && !noteFrequency(name, note.frequency))) {
            error = "bad note '" + word + "'";
            return false;
        }
        notes.push_back(note);
    }
    if (notes.empty()) {
        error = "no notes";
        return false;
    }
    return true;
}

double totalBeats(const std::vector<Note>& notes) {
    double beats = 0.0;
    for (const Note& n : notes) {
        beats += n.beats;
    }
    return beats;
}

// Deterministic white noise in -1..1.
class Noise {
public:
    double next() {
        // A linear congruential generator that relies on unsigned wraparound at 32 bits.
        m_state = m_state * 1664525u + 1013904223u;
        // Uses the upper 24 bits because the low bits of such a generator repeat after short
        // periods. The result can reach -1 but stays just under 1.
        return (m_state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t m_state = 0x1234567u;
};

// A struck wooden body: a few partials that die away fast, plus a tick of noise.
void strike(std::vector<double>& out, int rate, double at, const std::vector<double>& modes,
            const std::vector<double>& decaysMs, double noiseMs, double level, Noise& noise) {
    // Mixes into the buffer from second `at` onward and drops whatever would pass its end.
    // decaysMs must not be empty and needs an entry for each mode.
    const size_t start = static_cast<size_t>(at * rate);
    const double longest = *std::max_element(decaysMs.begin(), decaysMs.end()) / 1000.0;
    // After seven decay times a partial is down to about 0.0009 of its level, so stopping there is
    // inaudible. A longest decay of 22 ms gives 0.154 s, or about 3395 samples at 22050 Hz.
    const size_t length = static_cast<size_t>(longest * 7.0 * rate);
    for (size_t k = 0; k < length && start + k < out.size(); ++k) {
        const double t = static_cast<double>(k) / rate;
        double v = 0.0;
        for (size_t m = 0; m < modes.size(); ++m) {
            // Each partial starts m radians into its cycle and gets weaker as m rises: the second
            // is divided by 1.6, the third by 2.2.
            v += std::sin(2.0 * kPi * modes[m] * t + m) * std::exp(-t * 1000.0 / decaysMs[m]) /
                 (1.0 + m * 0.6);
        }
        v += noise.next() * std::exp(-t * 1000.0 / noiseMs) * 0.6;
        // Since most partials do not start at zero, a 0.6 ms ramp, about 13 samples at 22050 Hz,
        // prevents a jump at the start.
        const double attack = std::min(1.0, t / 0.0006);
        out[start + k] += v * attack * level;
    }
}

// Stops quietly at the first word that is not a number, so "0 0.2 x 0.5" yields only 0 and 0.2.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    double v;
    while (in >> v) {
        values.push_back(v);
    }
    return values;
}

// One voice of a tune or fanfare. Its tone: "bell" (a round, music-box like sound), "bass"
// (soft and low) or "brass" (bright, for the fanfare).
double voiceSample(const std::string& tone, double f, double t, double length) {
    // t counts seconds from the note's own start. A tone name other than "bass" or "brass" falls
    // through to the bell at the end.
    if (tone == "bass") {
        const double env = std::exp(-t / 0.9);
        return (std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t)) * env;
    }
    if (tone == "brass") {
        const double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t);
        double v = 0.0;
        for (int h = 1; h <= 6; ++h) {
            // Harmonic h is weakened by h, and odd ones by a further 1.6, so the first three weigh
            // 0.625, 0.5 and about 0.21.
            v += std::sin(2 * kPi * f * h * vibrato * t) / (h * (h % 2 == 0 ? 1.6 : 1.0));
        }
        const double env = std::min(1.0, t / 0.02) * (t < length ? 1.0 : 0.0);
        return v * 0.6 * env * std::exp(-t / 2.5);
    }
    const double env = std::exp(-t / 0.45);
    // The upper partials fade much faster than the fundamental, so a note starts bright and
    // quickly turns into a nearly pure tone.
    return (std::sin(2 * kPi * f * t) + 0.35 * std::sin(4 * kPi * f * t) * std::exp(-t / 0.12) +
            0.12 * std::sin(6 * kPi * f * t) * std::exp(-t / 0.06)) *
           env;
}

// Adds notes into the buffer from time `at`; with wrap, samples past the end go round to
// the start (a loop). Each note is released smoothly a little after it ends.
void addNotes(std::vector<double>& out, int rate, const std::vector<Note>& notes,
              double secondsPerBeat, const std::string& tone, double level, bool wrap,
              double at = 0.0) {
    double time = at;
    const double release = 0.08;
    for (const Note& n : notes) {
        const double length = n.beats * secondsPerBeat;
        if (n.frequency > 0.0) {
            // Bell and bass notes ring on under the next one: a length of 0.5 s sounds for 0.5 *
            // 1.6 + 0.08 = 0.88 s. The start of the next note depends on length alone.
            const double ring = tone == "brass" ? length + release : length * 1.6 + release;
            const size_t start = static_cast<size_t>(time * rate);
            const size_t count = static_cast<size_t>(ring * rate);
            for (size_t k = 0; k < count; ++k) {
                size_t index = start + k;
                if (index >= out.size()) {
                    if (!wrap) {
                        break;
                    }
                    // The remainder also copes with a tail longer than the whole loop. In a buffer
                    // of 22050 samples, index 22060 becomes 10.
                    index %= out.size();
                }
                const double t = static_cast<double>(k) / rate;
                const double attack = std::min(1.0, t / 0.006);
                // Bell and bass notes are still sounding when their ring ends, so the last 0.08 s
                // ramp down to zero to prevent a click.
                const double fade = t > ring - release ? (ring - t) / release : 1.0;
                out[index] += voiceSample(tone, n.frequency, t, length) * attack * fade * level;
            }
        }
        // Rests advance the time too, though they add no samples.
        time += length;
    }
}

} // namespace

// Returns false with a message naming the entry when the recipe is unknown, its notes are unusable
// or the result is silent.
bool synthesize(const Entry& e, Sound& sound, std::string& error) {
    const int rate = static_cast<int>(e.number("rate", 22050));
    const size_t count = static_cast<size_t>(std::lround(e.seconds * rate));
    std::vector<double> out(count, 0.0);
    Noise noise;
    if (e.recipe == "click") {
        // A piece put down on a wooden board: a bright knock over a short low thump.
        strike(out, rate, 0.0, {820, 1650, 2500, 3700}, {22, 14, 9, 6}, 1.5, 1.0, noise);
        strike(out, rate, 0.0, {170}, {28}, 0.5, 0.5, noise);
    } else if (e.recipe == "tap") {
        for (size_t k = 0; k < out.size(); ++k) {
            const double t = static_cast<double>(k) / rate;
            // f drops from 1600 at the start towards 900 within a few hundredths of a second,
            // giving the tap its falling pitch.
            const double f = 900.0 + 700.0 * std::exp(-t / 0.012);
            out[k] = std::sin(2 * kPi * f * t) * std::exp(-t / 0.025) * std::min(1.0, t / 0.001);
        }
    } else if (e.recipe == "clappers") {
        // Without hits= there is a single strike at time 0. The first strike is the loudest and
        // the later ones play at 0.85.
        const std::vector<double> hits = numbers(e.get("hits", "0"));
        for (size_t i = 0; i < hits.size(); ++i) {
            strike(out, rate, hits[i], {1950, 2700, 3900, 5300}, {75, 50, 32, 18}, 3.0,
                   i == 0 ? 1.0 : 0.85, noise);
        }
    } else if (e.recipe == "fanfare") {
        std::vector<Note> notes;
        if (!parseNotes(e.get("notes"), notes, error)) {
            error = e.name + ": " + error;
            return false;
        }
        const double spb = 60.0 / e.number("bpm", 180.0);
        // Checked beforehand because addNotes without wrap would silently cut off the notes that
        // do not fit.
        if (totalBeats(notes) * spb > e.seconds) {
            error = e.name + ": the notes are longer than the sound";
            return false;
        }
        addNotes(out, rate, notes, spb, "brass", 1.0, false);
        if (e.has("chord")) {
            std::vector<Note> chord;
            // Where the last note begins: notes of 1, 1 and 2 beats at 180 bpm put it at 2 * 60 /
            // 180, about 0.667 s.
            const double lastStart = (totalBeats(notes) - notes.back().beats) * spb;
            std::istringstream in(e.get("chord"));
            std::string name;
            while (in >> name) {
                Note n;
                n.beats = notes.back().beats;
                if (!noteFrequency(name, n.frequency)) {
                    error = e.name + ": bad chord note '" + name + "'";
                    return false;
                }
                // Each chord note goes in through its own call, since notes in one list would
                // follow one another instead of sounding together.
                addNotes(out, rate, {n}, spb, "brass", 0.45, false, lastStart);
            }
        }
    } else if (e.recipe == "tune") {
        std::vector<Note> melody, bass;
        if (!parseNotes(e.get("melody"), melody, error) ||
            !parseNotes(e.get("bass"), bass, error)) {
            error = e.name + ": " + error;
            return false;
        }
        const double beats = totalBeats(melody);
        // The tolerance absorbs rounding from summing fractional beats. Equal lengths are needed
        // because both voices share one tempo and one loop.
        if (std::fabs(totalBeats(bass) - beats) > 1e-9) {
            error = e.name + ": melody and bass differ in length";
            return false;
        }
        // The tempo follows from the length: 32 beats in 16 s make 0.5 s per beat. bpm= is not
        // read for a tune.
        const double spb = e.seconds / beats;
        addNotes(out, rate, melody, spb, "bell", 1.0, true);
        addNotes(out, rate, bass, spb, "bass", 0.55, true);
        if (e.has("wood")) {
            // A soft wood block on every beat named (1-based within each bar of 4).
            const std::vector<double> on = numbers(e.get("wood"));
            for (int beat = 0; beat < static_cast<int>(beats); ++beat) {
                // beat counts from 0, so beat 5 is the second of its bar and matches a 2 in the
                // list. A fraction such as 2.5 never matches.
                if (std::find(on.begin(), on.end(), beat % 4 + 1) != on.end()) {
                    strike(out, rate, beat * spb, {1250, 2300}, {18, 10}, 1.0, 0.12, noise);
                }
            }
        }
    } else {
        error = "'" + e.name + "': unknown sound recipe '" + e.recipe + "'";
        return false;
    }
    double peak = 0.0;
    for (double v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    // Guards the division below. A tune made only of rests parses well but ends here.
    if (peak <= 0.0) {
        error = "'" + e.name + "' came out silent";
        return false;
    }
    // A peak of 2.0 with gain 0.5 gives a factor of 8191.75, which brings the loudest sample to
    // 16384. The gain must not exceed 1, or the peak would not fit in 16 bits.
    const double gain = e.number("gain", 0.5) * 32767.0 / peak;
    // The caller's sound is first touched here, so a failed call leaves it as it was.
    sound.sampleRate = rate;
    sound.samples.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        sound.samples[i] = static_cast<int16_t>(std::lround(out[i] * gain));
    }
    return true;
}

bool writeWav(const std::string& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: 22050 samples of 2 bytes make 44100. The next two fields are the bytes per
    // sample frame and the bits per sample.
    u32(static_cast<uint32_t>(sound.sampleRate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : sound.samples) {
        u16(static_cast<uint16_t>(s));
    }
    // A stream keeps its failed state, so one test here covers the earlier writes too.
    return static_cast<bool>(out);
}

} // namespace AssetGen

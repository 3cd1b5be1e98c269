// Writes the game's own sounds as WAV files: every sound effect, the character's clips and
// footsteps, and a music loop for each environment set, the menus, the tunnel and the
// balloon. Everything is synthesised from the tables below with a fixed random source:
// the same build always writes the same bytes. A world that is downloaded rather than built
// in gets its music and footsteps written into its bundle's folder instead, so they travel
// in its bundle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/wav_file.h"
#include "run/audio_effects.h"
#include "track/prop_sound.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// How a sound is made.
enum class Voice {
  Chime,   // bell partials, pitch gliding from f0 to f1, ringing out
  Blip,    // a soft square tone, short
  Noise,   // a burst of noise, brightness from f0 to f1
  Whoosh,  // noise swept through a resonance from f0 to f1
  Hum,     // a seamless loop: a tone with a slow wobble (f1: wobble rate)
  Thump,   // a low knock with a little noise (impacts, steps)
  Fanfare  // three rising chime notes
};

struct Recipe {
  std::string_view name;
  Voice voice;
  double f0;
  double f1;
  double seconds;
  double gain = 0.7;
};

// One row per effect, in the effects' order; the names are the resource names.
constexpr std::array<Recipe, AudioEffects::kNamed> kEffectRecipes = {{
    {"boostLoop", Voice::Hum, 110, 6, 2.0, 0.5},
    {"coin", Voice::Chime, 1320, 1320, 0.25},
    {"monkeyDie", Voice::Whoosh, 900, 200, 0.6},
    {"monkeys", Voice::Blip, 600, 900, 0.5, 0.4},
    {"qix_MagicMagnet_01", Voice::Hum, 330, 4, 2.0, 0.45},
    {"qix_Poof_activate", Voice::Whoosh, 300, 2400, 0.5},
    {"qix_Poof_deactivate", Voice::Whoosh, 2400, 300, 0.5},
    {"qix_Apprentice_01", Voice::Fanfare, 523, 659, 0.9},
    {"qix_VelsasBubble_01", Voice::Chime, 400, 800, 0.8},
    {"qix_VelsasBubble_off", Voice::Chime, 800, 300, 0.5},
    {"qix_MagicWand_01", Voice::Chime, 1200, 2400, 0.7},
    {"qix_MegaCoin_01", Voice::Fanfare, 784, 988, 0.8},
    {"qix_ScoreMultiplier_01", Voice::Fanfare, 659, 880, 0.8},
    {"qix_TimeClock_01", Voice::Blip, 1000, 1000, 0.6, 0.5},
    {"qix_CountDown_01", Voice::Blip, 880, 880, 0.25, 0.6},
    {"qix_StumbleProof_01", Voice::Hum, 220, 3, 2.0, 0.45},
    {"qix_StumbleProof_deactivate", Voice::Chime, 660, 330, 0.5},
    {"qix_CrystalHit_01", Voice::Chime, 1760, 1700, 0.6},
    {"qix_CrystalHit_02", Voice::Chime, 1975, 1900, 0.6},
    {"qix_CrystalHit_03", Voice::Chime, 2217, 2150, 0.6},
    {"qix_turnBasket_01", Voice::Thump, 160, 120, 0.3},
    {"qix_turnBasket_02", Voice::Thump, 180, 130, 0.3},
    {"qix_BalloonBasketImpact_01", Voice::Thump, 90, 60, 0.5, 0.9},
    {"qix_BalloonMotorLoop", Voice::Hum, 70, 12, 2.0, 0.5},
    {"qix_UI_CoinMeterFull", Voice::Fanfare, 523, 784, 0.9},
    {"qix_UI_gemMeter", Voice::Chime, 988, 1319, 0.5},
    {"qix_UI_levelMultiplier", Voice::Fanfare, 440, 660, 0.9},
    {"qix_UI_Menu", Voice::Blip, 700, 700, 0.12, 0.4},
    {"qix_UI_Menu_back", Voice::Blip, 600, 400, 0.12, 0.4},
    {"qix_UI_Menu_click", Voice::Blip, 1000, 1000, 0.06, 0.4},
    {"qix_UI_Menu_dialogBox", Voice::Chime, 700, 900, 0.4},
    {"qix_UI_Menu_levelMax", Voice::Fanfare, 659, 1047, 1.2},
    {"qix_UI_Menu_levelUp", Voice::Fanfare, 523, 880, 1.0},
    {"qix_UI_Menu_play", Voice::Chime, 523, 1047, 0.6},
    {"qix_UI_Menu_purchase", Voice::Fanfare, 784, 1175, 0.7},
    {"qix_UI_Menu_tab", Voice::Blip, 800, 900, 0.08, 0.4},
    {"qix_UI_meterFull01", Voice::Chime, 660, 700, 0.4},
    {"qix_UI_meterFull02", Voice::Chime, 740, 780, 0.4},
    {"qix_UI_meterFull03", Voice::Chime, 830, 880, 0.4},
    {"qix_UI_scoreTally_fireworks_01", Voice::Noise, 3000, 500, 0.8},
    {"qix_UI_scoreTally_fireworks_02", Voice::Noise, 2500, 400, 0.9},
    {"qix_UI_scoreTally_fireworks_03", Voice::Noise, 2000, 300, 1.0},
    {"qix_firework_big", Voice::Noise, 1800, 150, 1.4, 0.8},
    {"qix_firework1", Voice::Noise, 2800, 400, 0.8},
    {"qix_UI_scoreTallyBar", Voice::Blip, 500, 1500, 0.7, 0.4},
    {"qix_Gatcha_01", Voice::Fanfare, 587, 880, 0.8},
    {"qix_Gatcha_Deal", Voice::Whoosh, 500, 1500, 0.35},
    {"qix_Passfreind", Voice::Fanfare, 698, 932, 0.9},
    {"qix_KestorWings_01", Voice::Whoosh, 250, 600, 0.4},
    {"qix_KestorWings_02", Voice::Whoosh, 280, 650, 0.4},
    {"qix_KestorWings_03", Voice::Whoosh, 300, 700, 0.4},
    {"qix_KestorWings_04", Voice::Whoosh, 320, 750, 0.4},
    {"qix_WandImpact_01", Voice::Thump, 220, 110, 0.4},
    {"BossBaboon", Voice::Blip, 200, 120, 0.9, 0.5},
    {"qix_Poof_loop", Voice::Hum, 440, 7, 2.0, 0.35},
    {"qix_UI_WeeklyChallenge_01", Voice::Fanfare, 494, 740, 1.0},
    {"WhiteOut01", Voice::Whoosh, 200, 4000, 1.5},
    {"Lightning01", Voice::Noise, 6000, 200, 1.2, 0.9},
    {"Gem", Voice::Chime, 1568, 2093, 0.5},
}};

// The other clips the game plays, the character's clips and its footsteps.
constexpr std::array<Recipe, 18> kOtherRecipes = {{
    {"BaboonsFlyIn", Voice::Whoosh, 150, 900, 1.5},
    {"Swish", Voice::Whoosh, 400, 1800, 0.3},
    {"Recharged", Voice::Fanfare, 440, 880, 0.8},
    {"ScoreBlast", Voice::Noise, 2500, 600, 0.9},
    {"AngelWings", Voice::Whoosh, 600, 1400, 0.8},
    {"MusicBox", Voice::Fanfare, 1047, 1319, 1.0, 0.5},
    {"character_jump", Voice::Whoosh, 300, 900, 0.25, 0.5},
    {"character_land", Voice::Thump, 120, 80, 0.2},
    {"character_slide", Voice::Noise, 1200, 400, 0.5, 0.45},
    {"character_turn_right", Voice::Whoosh, 700, 400, 0.2, 0.4},
    {"character_turn_left", Voice::Whoosh, 650, 380, 0.2, 0.4},
    {"character_fail_tree", Voice::Thump, 140, 60, 0.6, 0.9},
    {"character_fail_rock", Voice::Thump, 100, 50, 0.6, 0.9},
    {"character_fail_fall", Voice::Whoosh, 1200, 150, 1.2},
    {"character_activate_kestor", Voice::Fanfare, 392, 587, 0.8},
    {"character_enter_balloon", Voice::Chime, 392, 784, 0.6},
    {"character_baboon_grab", Voice::Blip, 300, 180, 0.5, 0.5},
    {"Music_Launch", Voice::Fanfare, 262, 392, 2.0, 0.6},
}};

// The scenery props' clips, in the props' order: an obstacle springing up, a ledge tile
// crumbling, a tree toppling, a cliff breaking away, a gate dropping.
constexpr std::array<Recipe, PropSound::kClips.size()> kPropRecipes = {{
    {"prop_obstacle_rise", Voice::Whoosh, 180, 700, 0.5, 0.6},
    {"prop_tile_crumble", Voice::Noise, 900, 150, 0.7, 0.6},
    {"prop_tree_fall", Voice::Thump, 110, 45, 0.9, 0.8},
    {"prop_cliff_collapse", Voice::Noise, 600, 80, 1.1, 0.75},
    {"prop_gate_drop", Voice::Thump, 75, 50, 0.6, 0.9},
}};

// Each character's own voice: its jump, its falls and the pack's grab, pitched to suit it.
struct CharacterVoice {
  std::string_view name;
  double pitch;
};
constexpr std::array<CharacterVoice, 5> kCharacterVoices = {{
    {"wren", 1.1}, {"tobin", 0.8}, {"marla", 1.35}, {"ash", 0.95}, {"juniper", 1.2},
}};
// The clips a character voices, as the shared character clips make them at pitch 1.
constexpr std::array<Recipe, 5> kVoicedClips = {{
    {"jump", Voice::Whoosh, 320, 1000, 0.25, 0.5},
    {"fail_tree", Voice::Thump, 150, 60, 0.6, 0.9},
    {"fail_rock", Voice::Thump, 110, 50, 0.6, 0.9},
    {"fail_fall", Voice::Whoosh, 1300, 160, 1.2},
    {"baboon_grab", Voice::Blip, 330, 190, 0.5, 0.5},
}};

// Footsteps: the surface of each set sounds a little different.
struct FootstepSet {
  std::string_view code;
  double frequency;
  double brightness;
};
constexpr std::array<FootstepSet, 4> kFootstepSets = {{
    {"fh", 150, 900},   // grass and earth
    {"df", 110, 600},   // soft forest floor
    {"amb", 190, 1600}, // stone and sand
    {"cv", 170, 2200},  // rock
}};
constexpr int kFootstepsPerSet = 4;

// A music loop: a chord progression with a bass, a pad and a melody drawn from the scale.
struct Tune {
  std::string_view name;
  std::string_view set;  // the code of the set whose music it is; empty for shared music
  int rootMidi;
  bool minor;
  double tempo;
  int bars;
  std::uint32_t seed;
};
constexpr std::array<Tune, 8> kTunes = {{
    {"Music_MainMenu", "", 60, false, 96, 8, 11},
    {"Music_zuvaz", "", 62, false, 120, 8, 21},
    {"Music_fernholt", "fh", 65, false, 116, 8, 31},
    {"Music_darkforest", "df", 57, true, 104, 8, 41},
    {"Music_ambertrail", "amb", 64, false, 124, 8, 51},
    {"Music_corvale", "cv", 59, true, 112, 8, 61},
    {"Music_Tunnel", "", 55, true, 132, 4, 71},
    {"Music_Balloon", "", 67, false, 100, 8, 81},
}};

// The tools' own little random source (a linear congruential generator).
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 16777216.0;
  }
  double Signed() { return Next() * 2.0 - 1.0; }

 private:
  std::uint32_t state_;
};

using Samples = std::vector<double>;

double Envelope(double t, double seconds, double attack = 0.005) {
  if (t < attack) return t / attack;
  const double rest = std::max(seconds - attack, 1e-6);
  return std::pow(1.0 - std::min((t - attack) / rest, 1.0), 2.0);
}

Samples Synthesize(const Recipe& r, std::uint32_t seed) {
  const int n = static_cast<int>(r.seconds * kRate);
  Samples out(n, 0.0);
  Lcg noise(seed);
  double phase = 0.0, low = 0.0, band = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    const double f = r.f0 + (r.f1 - r.f0) * k;
    double v = 0.0;
    switch (r.voice) {
      case Voice::Chime:
        phase += 2.0 * kPi * f / kRate;
        v = (std::sin(phase) + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase)) / 1.6 *
            Envelope(t, r.seconds);
        break;
      case Voice::Blip:
        phase += 2.0 * kPi * f / kRate;
        v = std::tanh(3.0 * std::sin(phase)) * 0.6 * Envelope(t, r.seconds, 0.003);
        break;
      case Voice::Noise: {
        const double cut = std::min(0.99, 2.0 * kPi * f / kRate);
        low += cut * (noise.Signed() - low);
        v = low * 1.5 * Envelope(t, r.seconds, 0.002);
        break;
      }
      case Voice::Whoosh: {
        const double w = 2.0 * std::sin(kPi * std::min(f, kRate * 0.45) / kRate);
        const double hi = noise.Signed() - low - 0.3 * band;
        band += w * hi;
        low += w * band;
        v = band * 0.5 * std::sin(kPi * k);
        break;
      }
      case Voice::Hum: {
        // Whole cycles in the loop's length keep the seam silent.
        const double cycles = std::round(r.f0 * r.seconds);
        const double wobbles = std::round(r.f1 * r.seconds);
        const double base = 2.0 * kPi * cycles * k;
        v = (std::sin(base) + 0.3 * std::sin(2.0 * base) + 0.15 * std::sin(3.0 * base)) *
            (0.75 + 0.25 * std::sin(2.0 * kPi * wobbles * k)) / 1.45;
        break;
      }
      case Voice::Thump:
        phase += 2.0 * kPi * f / kRate;
        v = (std::sin(phase) * 0.8 + noise.Signed() * 0.25 * std::exp(-t * 40.0)) * std::exp(-t * 12.0 / r.seconds);
        break;
      case Voice::Fanfare: {
        const double note = std::floor(k * 3.0);
        const double ratio = note == 0 ? 1.0 : note == 1 ? r.f1 / r.f0 : 2.0;
        const double local = std::fmod(k * 3.0, 1.0) * r.seconds / 3.0;
        phase += 2.0 * kPi * r.f0 * ratio / kRate;
        v = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) / 1.3 * Envelope(local, r.seconds / 3.0);
        break;
      }
    }
    out[i] = v * r.gain;
  }
  return out;
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Samples Compose(const Tune& tune) {
  constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
  constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
  const auto& scale = tune.minor ? kMinor : kMajor;
  // Chord roots as scale degrees: I V vi IV, or i VI III VII in minor.
  constexpr std::array<int, 4> kMajorChords = {0, 4, 5, 3};
  constexpr std::array<int, 4> kMinorChords = {0, 5, 2, 6};
  const auto& chords = tune.minor ? kMinorChords : kMajorChords;
  const double beat = 60.0 / tune.tempo;
  const int beats = tune.bars * 4;
  const int n = static_cast<int>(std::round(beats * beat * kRate));
  Samples out(n, 0.0);
  Lcg melody(tune.seed);
  auto degree = [&](int d) { return tune.rootMidi + 12 * (d / 7) + scale[d % 7]; };
  auto add = [&](double startBeat, double lengthBeats, double hz, double gain, bool soft) {
    const int from = static_cast<int>(startBeat * beat * kRate);
    const int count = static_cast<int>(lengthBeats * beat * kRate);
    for (int i = 0; i < count && from + i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double env = soft ? std::sin(kPi * i / count) : Envelope(t, lengthBeats * beat, 0.01);
      const double p = 2.0 * kPi * hz * t;
      out[from + i] += gain * env * (std::sin(p) + (soft ? 0.2 : 0.35) * std::sin(2.0 * p));
    }
  };
  for (int bar = 0; bar < tune.bars; ++bar) {
    const int chord = chords[bar % 4];
    add(bar * 4.0, 4.0, MidiToHz(degree(chord) - 24), 0.22, true);
    for (int third : {0, 2, 4}) add(bar * 4.0, 4.0, MidiToHz(degree(chord + third) - 12), 0.07, true);
    for (int b = 0; b < 4; ++b) add(bar * 4.0 + b, 0.5, MidiToHz(degree(chord) - 12), 0.12, false);
    for (int step = 0; step < 8; ++step) {
      if (melody.Next() < 0.3) continue;
      const int d = chord + static_cast<int>(melody.Next() * 5.0);
      add(bar * 4.0 + step * 0.5, 0.5, MidiToHz(degree(d)), 0.14, false);
    }
  }
  return out;
}

bool Write(const std::filesystem::path& folder, std::string_view name, const Samples& samples) {
  engine::WavData wav;
  wav.sampleRate = kRate;
  wav.channels = 1;
  wav.frames = static_cast<std::int64_t>(samples.size());
  wav.samples.reserve(samples.size());
  for (double s : samples) {
    wav.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000.0)));
  }
  return engine::WavFile::Write(folder / (std::string(name) + ".wav"), wav);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr std::string_view kSoundFolder = "Qix/KXQixSound";

// Where each sound goes: the built-in sounds folder, or the bundle folder of a set that is
// downloaded. A sound that moved into a bundle leaves no older copy built in, since built-in
// resources are found first.
class Destinations {
 public:
  explicit Destinations(std::filesystem::path builtIn) : builtIn_(std::move(builtIn)) {}
  const std::filesystem::path& BuiltIn() const { return builtIn_; }
  void Route(std::string_view setCode, const std::filesystem::path& bundleFolder) {
    routes_.emplace_back(std::string(setCode), bundleFolder / kSoundFolder);
  }
  bool Prepare() const {
    std::error_code error;
    std::filesystem::create_directories(builtIn_, error);
    for (const auto& [code, folder] : routes_) std::filesystem::create_directories(folder, error);
    return !error;
  }
  const std::filesystem::path& For(std::string_view setCode, std::string_view name) const {
    for (const auto& [code, folder] : routes_) {
      if (!setCode.empty() && code == setCode) {
        std::error_code error;
        std::filesystem::remove(builtIn_ / (std::string(name) + ".wav"), error);
        return folder;
      }
    }
    return builtIn_;
  }

 private:
  std::filesystem::path builtIn_;
  std::vector<std::pair<std::string, std::filesystem::path>> routes_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::cerr << "usage: sound_generator <generated folder> [<set code> <bundle folder>]...\n";
    return 2;
  }
  Destinations destinations(std::filesystem::path(argv[1]) / kSoundFolder);
  for (int i = 2; i + 1 < argc; i += 2) destinations.Route(argv[i], argv[i + 1]);
  if (!destinations.Prepare()) {
    std::cerr << "sound_generator: cannot make the output folders\n";
    return 1;
  }
  const std::filesystem::path& folder = destinations.BuiltIn();
  int written = 0;
  bool ok = true;
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < kEffectRecipes.size(); ++i) {
    // The table is the effects' list: a row out of place would name the wrong sound.
    if (kEffectRecipes[i].name != AudioEffects::Names()[i]) {
      std::cerr << "sound_generator: effect " << i << " is " << AudioEffects::Names()[i] << "\n";
      return 1;
    }
  }
  for (std::span<const Recipe> table : {std::span<const Recipe>(kEffectRecipes), std::span<const Recipe>(kOtherRecipes)}) {
    for (const Recipe& recipe : table) {
      ok = Write(folder, recipe.name, Synthesize(recipe, seed++)) && ok;
      ++written;
    }
  }
  for (const FootstepSet& set : kFootstepSets) {
    for (int n = 1; n <= kFootstepsPerSet; ++n) {
      const Recipe step{"", Voice::Thump, set.frequency * (1.0 + 0.06 * n), set.frequency * 0.7, 0.12, 0.6};
      Samples samples = Synthesize(step, seed++);
      const Samples grit = Synthesize({"", Voice::Noise, set.brightness, set.brightness * 0.5, 0.12, 0.25}, seed++);
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += grit[i];
      const std::string name = "character_footstep_" + std::string(set.code) + "_" + TwoDigits(n);
      ok = Write(destinations.For(set.code, name), name, samples) && ok;
      ++written;
    }
  }
  for (const Tune& tune : kTunes) {
    ok = Write(destinations.For(tune.set, tune.name), tune.name, Compose(tune)) && ok;
    ++written;
  }
  // Last, so the sounds above keep their random draws.
  for (const CharacterVoice& character : kCharacterVoices) {
    for (const Recipe& clip : kVoicedClips) {
      const Recipe voiced{"", clip.voice, clip.f0 * character.pitch, clip.f1 * character.pitch, clip.seconds, clip.gain};
      ok = Write(folder, std::string(character.name) + "_" + std::string(clip.name), Synthesize(voiced, seed++)) && ok;
      ++written;
    }
  }
  // After the voices, so every sound above keeps its random draws.
  for (std::size_t i = 0; i < kPropRecipes.size(); ++i) {
    if (kPropRecipes[i].name != PropSound::kClips[i]) {
      std::cerr << "sound_generator: prop clip " << i << " is " << PropSound::kClips[i] << "\n";
      return 1;
    }
    ok = Write(folder, kPropRecipes[i].name, Synthesize(kPropRecipes[i], seed++)) && ok;
    ++written;
  }
  std::cout << "sounds: " << written << " written\n";
  return ok ? 0 : 1;
}

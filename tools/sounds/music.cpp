// The three background tunes: short, upbeat, distinct loops (menu, round one, round two).
// Each is written as chords, a melody in note names, and drum patterns on a sixteenth grid;
// everything renders into a wrapping buffer so the last bar flows into the first.
#include <cctype>
#include <sstream>

#include "tools/sounds/instruments.h"
#include "tools/sounds/sounds.h"

namespace sb::synth {
namespace {

// "C5", "F#4", "Bb3" -> MIDI number; "-" is a rest (-1).
int ParseNote(const std::string& s) {
  if (s == "-") return -1;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = base[std::toupper(s[0]) - 'A'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') n++, i++;
  else if (i < s.size() && s[i] == 'b') n--, i++;
  int octave = std::stoi(s.substr(i));
  return 12 * (octave + 1) + n;
}

struct Note {
  int step, len, midi;  // in sixteenths; midi -1 = rest
};

// "E5:2 G5:2 -:4" -> notes laid end to end from step 0.
std::vector<Note> ParseLine(const std::string& text) {
  std::vector<Note> out;
  std::istringstream in(text);
  std::string tok;
  int step = 0;
  while (in >> tok) {
    size_t c = tok.find(':');
    int len = std::stoi(tok.substr(c + 1));
    int midi = ParseNote(tok.substr(0, c));
    if (midi >= 0) out.push_back({step, len, midi});
    step += len;
  }
  return out;
}

struct Chord {
  int root;   // MIDI of the bass root (octave 2)
  bool minor;
};

struct Tune {
  double bpm;
  std::vector<Chord> chords;  // one per bar; the melody sets the length
  std::string melody;
  std::string kick, snare, hat, openHat, clap;  // 16 characters: 'x' hits
  std::string bass;                             // 16 characters: 'x' root, 'o' octave up, 'f' fifth
  std::string stab;                             // 16 characters
  bool pad = false;
  bool arpSecondHalf = false;  // bell arpeggio in the second half of the loop
  Wave leadWave = Wave::Pulse25;
  double swing = 0.0;  // fraction of a sixteenth the off-sixteenths are late
};

void ChordNotes(const Chord& c, int out[3]) {
  int r = c.root + 24;  // voiced around middle C
  out[0] = r;
  out[1] = r + (c.minor ? 3 : 4);
  out[2] = r + 7;
  // keep the voicing in one octave band so the changes move smoothly
  for (int k = 0; k < 3; ++k)
    while (out[k] > 67) out[k] -= 12;
}

Buffer Render(const Tune& tune) {
  std::vector<Note> melody = ParseLine(tune.melody);
  int steps = 0;
  for (const Note& n : melody) steps = std::max(steps, n.step + n.len);
  int bars = int(tune.chords.size());
  int totalSteps = std::max(steps, bars * 16);
  double six = 60.0 / tune.bpm / 4.0;  // seconds per sixteenth
  Buffer b(totalSteps * six, /*wrap=*/true);
  auto time = [&](int step) { return step * six + ((step & 1) ? tune.swing * six : 0.0); };

  for (int bar = 0; bar < bars; ++bar) {
    const Chord& ch = tune.chords[size_t(bar)];
    int notes[3];
    ChordNotes(ch, notes);
    bool secondHalf = bar >= bars / 2;
    if (tune.pad) Pad(b, time(bar * 16), 16 * six, notes, 3, 0.10);
    for (int s = 0; s < 16; ++s) {
      int step = bar * 16 + s;
      double t = time(step);
      auto hit = [&](const std::string& p) { return s < int(p.size()) && p[size_t(s)] == 'x'; };
      bool fill = bar == bars - 1 && s >= 12;  // a snare run leads back to the top
      if (hit(tune.kick) && !fill) Kick(b, t, 0.9);
      if (fill) Snare(b, t, 0.25 + 0.06 * (s - 12), uint32_t(90 + s));
      else if (hit(tune.snare)) Snare(b, t, 0.45, uint32_t(5 + bar));
      if (s == 0 && (bar == 0 || bar == bars / 2)) Crash(b, t, 0.22);
      if (hit(tune.clap) && secondHalf) Clap(b, t, 0.35);
      if (hit(tune.hat)) Hat(b, t, (s % 4 == 2) ? 0.22 : 0.13, false, uint32_t(31 + step));
      if (hit(tune.openHat)) Hat(b, t, 0.16, true, uint32_t(57 + step));
      char bs = s < int(tune.bass.size()) ? tune.bass[size_t(s)] : '.';
      if (bs != '.') {
        int midi = ch.root + (bs == 'o' ? 12 : bs == 'f' ? 7 : 0);
        Bass(b, t, six * 1.6, midi, 0.42);
      }
      if (hit(tune.stab)) Stab(b, t, notes, 3, 0.30);
      if (tune.arpSecondHalf && secondHalf && s % 2 == 0) {
        static const int order[] = {0, 1, 2, 1};
        Bell(b, t, notes[order[(s / 2) % 4]] + 12, 0.07, 0.12);
      }
    }
  }
  for (const Note& n : melody) Lead(b, time(n.step), n.len * six * 0.9, n.midi, 0.30, tune.leadWave);
  // a second, quieter voice an octave down in the second half gives the loop somewhere to go
  for (const Note& n : melody)
    if (n.step >= totalSteps / 2) Lead(b, time(n.step), n.len * six * 0.9, n.midi - 12, 0.10, Wave::Triangle);
  Echo(b, six * 3, 0.28, 0.35);
  Normalize(b, 0.70);
  return b;
}

// C major, C G Am F: the friendly main-menu tune.
Tune MenuTune() {
  Tune t;
  t.bpm = 118;
  t.chords = {{36, false}, {43, false}, {45, true}, {41, false}, {36, false}, {43, false}, {45, true}, {41, false}};
  t.melody =
      "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 "
      "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
      "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2 "
      "F5:3 E5:1 D5:2 C5:2 A4:4 -:4 "
      "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4 "
      "B5:2 A5:2 G5:4 D5:2 E5:2 G5:4 "
      "A5:2 G5:2 E5:2 C5:2 D5:2 E5:2 G5:4 "
      "F5:2 E5:2 D5:2 C5:2 D5:4 -:4";
  t.kick = "x.......x.......";
  t.snare = "....x.......x...";
  t.hat = "..x...x...x...x.";
  t.bass = "x.o.x.o.x.o.x.of";
  t.stab = "..x...x...x...x.";
  t.pad = true;
  t.leadWave = Wave::Square;
  t.swing = 0.18;
  return t;
}

// A minor, Am F C G at a driving tempo: round one's bomb tag.
Tune BattleTune() {
  Tune t;
  t.bpm = 138;
  std::vector<Chord> prog = {{45, true}, {41, false}, {36, false}, {43, false}};
  for (int i = 0; i < 4; ++i) t.chords.insert(t.chords.end(), prog.begin(), prog.end());
  std::string line =
      "A4:2 C5:2 E5:2 A5:2 G5:3 E5:1 -:2 E5:2 "
      "F5:2 E5:2 C5:2 A4:2 C5:4 -:4 "
      "G4:2 C5:2 E5:2 G5:2 F5:3 E5:1 -:2 C5:2 "
      "D5:2 B4:2 G4:2 B4:2 D5:4 E5:4 "
      "A5:3 G5:1 E5:2 A5:2 G5:3 E5:1 D5:2 E5:2 "
      "F5:4 A5:4 G5:2 F5:2 E5:4 "
      "E5:2 G5:2 C6:2 B5:2 G5:4 E5:4 "
      "D5:2 E5:2 G5:2 B5:2 A5:4 -:4 ";
  t.melody = line + line;
  t.kick = "x...x...x...x...";
  t.snare = "....x.......x...";
  t.hat = "xxxxxxxxxxxxxxxx";
  t.openHat = "..............x.";
  t.clap = "....x.......x...";
  t.bass = "x.xox.xox.xox.xo";
  t.stab = "";
  t.arpSecondHalf = true;
  return t;
}

// E minor, Em C G D, syncopated and bright: round two's mini-games.
Tune PartyTune() {
  Tune t;
  t.bpm = 150;
  std::vector<Chord> prog = {{40, true}, {36, false}, {43, false}, {38, false}};
  for (int i = 0; i < 4; ++i) t.chords.insert(t.chords.end(), prog.begin(), prog.end());
  std::string line =
      "E5:3 E5:3 G5:2 B5:3 A5:3 G5:2 "
      "E5:2 G5:2 E5:2 C5:2 D5:4 E5:4 "
      "D5:3 D5:3 G5:2 B5:3 A5:3 G5:2 "
      "F#5:2 A5:2 F#5:2 D5:2 E5:4 -:4 "
      "B5:3 A5:3 G5:2 E5:3 G5:3 A5:2 "
      "G5:2 E5:2 C5:2 E5:2 G5:4 C6:4 "
      "B5:3 A5:3 G5:2 D5:3 E5:3 G5:2 "
      "F#5:4 E5:2 D5:2 E5:4 -:4 ";
  t.melody = line + line;
  t.kick = "x.....x...x.....";
  t.snare = "....x.......x..x";
  t.hat = "x.x.x.x.x.x.x.x.";
  t.openHat = "......x.......x.";
  t.clap = "............x...";
  t.bass = "x..x..o.x..x..f.";
  t.stab = "...x..x....x..x.";
  t.leadWave = Wave::Saw;
  return t;
}
}  // namespace

Buffer BackgroundMusic(int which) {
  switch (which) {
    case 1: return Render(MenuTune());
    case 2: return Render(BattleTune());
    default: return Render(PartyTune());
  }
}

}  // namespace sb::synth

// The generator's instruments: each adds one note or hit into a buffer at a time in seconds.
#pragma once

#include "tools/sounds/dsp.h"

namespace sb::synth {

inline long At(double t) { return long(std::lround(t * kRate)); }

inline void Kick(Buffer& b, double t, double gain) {
  Osc o;
  Noise n(77);
  long s0 = At(t);
  for (int i = 0; i < int(0.32 * kRate); ++i) {
    double tt = double(i) / kRate;
    double hz = 48 + 110 * std::exp(-tt / 0.035);
    double v = o.Next(hz) * ExpDecay(tt, 0.12) + n.Next() * 0.3 * ExpDecay(tt, 0.004);
    b.Add(s0 + i, gain * v * std::min(1.0, tt / 0.001));
  }
}

inline void Snare(Buffer& b, double t, double gain, uint32_t seed = 5) {
  Noise n(seed);
  Biquad bp;
  bp.Set(2, 1900, 0.8);
  Osc tone;
  long s0 = At(t);
  for (int i = 0; i < int(0.22 * kRate); ++i) {
    double tt = double(i) / kRate;
    double v = bp.Run(n.Next()) * 1.6 * ExpDecay(tt, 0.06) + tone.Next(185) * 0.5 * ExpDecay(tt, 0.035);
    b.Add(s0 + i, gain * v);
  }
}

inline void Clap(Buffer& b, double t, double gain) {
  Noise n(99);
  Biquad bp;
  bp.Set(2, 1300, 1.2);
  long s0 = At(t);
  for (int i = 0; i < int(0.2 * kRate); ++i) {
    double tt = double(i) / kRate;
    // three quick bursts and a tail, as hands that do not quite meet at once
    double env = tt < 0.03 ? ExpDecay(std::fmod(tt, 0.01), 0.003) : ExpDecay(tt - 0.03, 0.05);
    b.Add(s0 + i, gain * bp.Run(n.Next()) * 2.0 * env);
  }
}

inline void Hat(Buffer& b, double t, double gain, bool open, uint32_t seed = 31) {
  Noise n(seed);
  Biquad hp;
  hp.Set(1, 7000, 0.7);
  long s0 = At(t);
  double tau = open ? 0.11 : 0.022;
  for (int i = 0; i < int((open ? 0.35 : 0.08) * kRate); ++i) {
    double tt = double(i) / kRate;
    b.Add(s0 + i, gain * hp.Run(n.Next()) * ExpDecay(tt, tau));
  }
}

// Crash cymbal: a long, bright wash that marks the top of a section.
inline void Crash(Buffer& b, double t, double gain) {
  Noise n(4711);
  Biquad hp, bp;
  hp.Set(1, 4500, 0.6);
  bp.Set(2, 8000, 0.9);
  long s0 = At(t);
  for (int i = 0; i < int(1.4 * kRate); ++i) {
    double tt = double(i) / kRate;
    double x = n.Next();
    b.Add(s0 + i, gain * (hp.Run(x) * 0.7 + bp.Run(x) * 0.5) * ExpDecay(tt, 0.45) * std::min(1.0, tt / 0.002));
  }
}

// Round synth bass: saw plus a sine an octave down, through a low-pass that closes after the hit.
inline void Bass(Buffer& b, double t, double len, int midi, double gain) {
  Osc saw{Wave::Saw}, sub{Wave::Sine};
  Biquad lp;
  long s0 = At(t);
  double hz = NoteHz(midi);
  for (int i = 0; i < int((len + 0.06) * kRate); ++i) {
    double tt = double(i) / kRate;
    if (i % 32 == 0) lp.Set(0, 350 + 1400 * ExpDecay(tt, 0.07), 1.1);
    double v = lp.Run(saw.Next(hz)) * 0.7 + sub.Next(hz * 0.5) * 0.5;
    b.Add(s0 + i, gain * v * Adsr(tt, 0.004, 0.12, 0.7, len, 0.05));
  }
}

// Lead: a 25 % pulse with a touch of square, vibrato after the attack.
inline void Lead(Buffer& b, double t, double len, int midi, double gain, Wave wave = Wave::Pulse25) {
  Osc a{wave}, c{Wave::Triangle};
  Biquad lp;
  lp.Set(0, 3800, 0.7);
  long s0 = At(t);
  double hz = NoteHz(midi);
  for (int i = 0; i < int((len + 0.1) * kRate); ++i) {
    double tt = double(i) / kRate;
    double vib = 1.0 + 0.006 * std::sin(2 * kPi * 5.5 * tt) * std::min(1.0, std::max(0.0, (tt - 0.12) / 0.1));
    double v = lp.Run(a.Next(hz * vib) * 0.55 + c.Next(hz * vib * 2.0) * 0.25);
    b.Add(s0 + i, gain * v * Adsr(tt, 0.008, 0.1, 0.65, len, 0.09));
  }
}

// Short chord stab: detuned triangles, gone before the next beat.
inline void Stab(Buffer& b, double t, const int* notes, int count, double gain, double len = 0.11) {
  for (int k = 0; k < count; ++k) {
    Osc o1{Wave::Triangle}, o2{Wave::Square};
    Biquad lp;
    lp.Set(0, 2200, 0.7);
    double hz = NoteHz(notes[k]);
    long s0 = At(t);
    for (int i = 0; i < int((len + 0.08) * kRate); ++i) {
      double tt = double(i) / kRate;
      double v = o1.Next(hz) * 0.6 + lp.Run(o2.Next(hz * 1.003)) * 0.25;
      b.Add(s0 + i, gain * v * Adsr(tt, 0.003, 0.05, 0.5, len, 0.07) / count);
    }
  }
}

// Soft pad under the chords: slow attack, long release.
inline void Pad(Buffer& b, double t, double len, const int* notes, int count, double gain) {
  for (int k = 0; k < count; ++k) {
    Osc o1{Wave::Saw}, o2{Wave::Saw};
    Biquad lp;
    lp.Set(0, 900, 0.6);
    double hz = NoteHz(notes[k]);
    long s0 = At(t);
    for (int i = 0; i < int((len + 0.3) * kRate); ++i) {
      double tt = double(i) / kRate;
      double v = lp.Run(o1.Next(hz * 0.997) + o2.Next(hz * 1.004)) * 0.5;
      b.Add(s0 + i, gain * v * Adsr(tt, 0.12, 0.2, 0.8, len, 0.3) / count);
    }
  }
}

// Bell-like pluck for arpeggios and jingles.
inline void Bell(Buffer& b, double t, int midi, double gain, double tau = 0.25) {
  Osc o1, o2, o3;
  long s0 = At(t);
  double hz = NoteHz(midi);
  for (int i = 0; i < int(tau * 5 * kRate); ++i) {
    double tt = double(i) / kRate;
    double v = o1.Next(hz) + 0.5 * o2.Next(hz * 2.0) * ExpDecay(tt, tau * 0.4) + 0.25 * o3.Next(hz * 3.01) * ExpDecay(tt, tau * 0.2);
    b.Add(s0 + i, gain * v * ExpDecay(tt, tau) * std::min(1.0, tt / 0.002));
  }
}

}  // namespace sb::synth

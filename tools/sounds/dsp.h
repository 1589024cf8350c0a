// Small building blocks of the sound generator: a float buffer that can wrap (so loops join
// without a seam), oscillators, envelopes, filters and a deterministic noise source. Everything
// is computed from fixed numbers: the same build always writes the same files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sb::synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A mono buffer. With `wrap` set, writes past the end land at the start: a looping clip's
// release tails and echoes run over into its first bar, so the loop joins seamlessly.
struct Buffer {
  std::vector<float> s;
  bool wrap = false;
  explicit Buffer(double seconds, bool wrapAround = false)
      : s(size_t(std::lround(seconds * kRate)), 0.0f), wrap(wrapAround) {}
  size_t Size() const { return s.size(); }
  void Add(long i, double v) {
    long n = long(s.size());
    if (wrap) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[size_t(i)] += float(v);
  }
};

// Deterministic white noise in -1..1.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed = 12345) : state(seed ? seed : 1) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

// PolyBLEP band-limited step correction: keeps square and saw waves from aliasing harshly.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// One oscillator that keeps its phase between samples (so pitch sweeps stay smooth).
struct Osc {
  Wave wave = Wave::Sine;
  double phase = 0;
  double Next(double hz) {
    double dt = hz / kRate;
    double t = phase;
    double v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(2 * kPi * t); break;
      case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(t - 0.5); break;
      case Wave::Square:
      case Wave::Pulse25: {
        double duty = wave == Wave::Square ? 0.5 : 0.25;
        v = t < duty ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        double t2 = t - duty + (t < duty ? 1.0 : 0.0);
        v -= PolyBlep(t2, dt);
        break;
      }
      case Wave::Saw: v = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
    }
    phase += dt;
    phase -= std::floor(phase);
    return v;
  }
};

// Attack, decay to sustain, release after `hold` seconds. t in seconds from the note start.
inline double Adsr(double t, double a, double d, double sus, double hold, double r) {
  if (t < 0) return 0;
  double level;
  if (t < a) level = t / a;
  else if (t < a + d) level = 1.0 - (1.0 - sus) * (t - a) / d;
  else level = sus;
  if (t > hold) {
    double held = hold < a ? hold / a : (hold < a + d ? 1.0 - (1.0 - sus) * (hold - a) / d : sus);
    double k = (t - hold) / r;
    return k >= 1 ? 0 : held * (1 - k);
  }
  return level;
}

inline double ExpDecay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

// RBJ biquad.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(int kind, double hz, double q) {  // 0 low-pass, 1 high-pass, 2 band-pass
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    if (kind == 0) { b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; }
    else if (kind == 1) { b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; }
    else { b0 = al; b1 = 0; b2 = -al; }
    a1 = -2 * c;
    a2 = 1 - al;
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// Feedback echo over a whole buffer; on a wrapping buffer it runs twice round so the echo tail
// of the last bar continues into the first.
inline void Echo(Buffer& b, double delaySec, double feedback, double mix) {
  size_t n = b.Size(), d = size_t(delaySec * kRate);
  if (d == 0 || d >= n) return;
  std::vector<float> dry = b.s, wet(n, 0.0f);
  size_t passes = b.wrap ? 3 : 1;
  for (size_t p = 0; p < passes; ++p)
    for (size_t i = 0; i < n; ++i) {
      size_t j = i >= d ? i - d : (b.wrap ? i + n - d : n);
      double prev = j < n ? double(dry[j]) + double(wet[j]) : 0.0;
      wet[i] = float(prev * feedback);
    }
  for (size_t i = 0; i < n; ++i) b.s[i] = float(dry[i] + mix * wet[i]);
}

// Scales to a peak level with a gentle soft clip above 0.8 of it.
inline void Normalize(Buffer& b, double peak) {
  double m = 1e-9;
  for (float v : b.s) m = std::max(m, double(std::fabs(v)));
  for (float& v : b.s) {
    double x = v / m;
    double ax = std::fabs(x);
    if (ax > 0.8) x = (x > 0 ? 1 : -1) * (0.8 + 0.2 * std::tanh((ax - 0.8) / 0.2));
    v = float(x * peak);
  }
}

// Short fades at both ends of a one-shot clip so it starts and stops without a click.
inline void FadeEnds(Buffer& b, double inSec, double outSec) {
  size_t n = b.Size(), fi = size_t(inSec * kRate), fo = size_t(outSec * kRate);
  for (size_t i = 0; i < fi && i < n; ++i) b.s[i] *= float(double(i) / double(fi));
  for (size_t i = 0; i < fo && i < n; ++i) b.s[n - 1 - i] *= float(double(i) / double(fo));
}

std::string Wav16(const Buffer& b);

}  // namespace sb::synth

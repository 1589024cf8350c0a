// The game's sound effects, each built from a few synthesized layers.
#include "tools/sounds/instruments.h"
#include "tools/sounds/sounds.h"

namespace sb::synth {

// Three short beeps a second apart, then a long higher "go" (the matchmaking count-in).
Buffer Countdown() {
  Buffer b(3.9);
  for (int k = 0; k < 4; ++k) {
    bool go = k == 3;
    double hz = go ? NoteHz(84) : NoteHz(76);
    double len = go ? 0.6 : 0.16;
    Osc sq{Wave::Square}, si;
    Biquad lp;
    lp.Set(0, 3000, 0.7);
    long s0 = At(k * 1.0);
    for (int i = 0; i < int((len + 0.05) * kRate); ++i) {
      double tt = double(i) / kRate;
      double v = lp.Run(sq.Next(hz)) * 0.4 + si.Next(hz) * 0.6;
      b.Add(s0 + i, v * Adsr(tt, 0.004, 0.05, 0.8, len, 0.05));
    }
  }
  FadeEnds(b, 0.002, 0.05);
  Normalize(b, 0.85);
  return b;
}

// Two footfalls on a loop (left, right) at a running cadence; the loop wraps seamlessly.
Buffer Run() {
  const double step = 0.27;
  Buffer b(2 * step, /*wrap=*/true);
  for (int k = 0; k < 2; ++k) {
    Noise n(uint32_t(200 + k));
    Biquad lp, bp;
    lp.Set(0, k == 0 ? 900 : 1000, 0.8);
    bp.Set(2, k == 0 ? 2400 : 2700, 1.5);
    Osc thump;
    long s0 = At(k * step);
    for (int i = 0; i < int(0.14 * kRate); ++i) {
      double tt = double(i) / kRate;
      double body = thump.Next(k == 0 ? 95 : 105) * ExpDecay(tt, 0.025);
      double scuff = lp.Run(n.Next()) * ExpDecay(tt, 0.018) + bp.Run(n.Next()) * 0.25 * ExpDecay(tt - 0.01, 0.02);
      b.Add(s0 + i, (body * 0.8 + scuff) * std::min(1.0, tt / 0.002));
    }
  }
  Normalize(b, 0.8);
  return b;
}

// A body hitting the water: a noisy crash that darkens, with bubbles rising after it.
Buffer WaterSplash() {
  Buffer b(1.3);
  Noise n(4242);
  Biquad lp;
  for (int i = 0; i < int(1.1 * kRate); ++i) {
    double tt = double(i) / kRate;
    if (i % 32 == 0) lp.Set(0, 300 + 5000 * ExpDecay(tt, 0.15), 0.9);
    double env = std::min(1.0, tt / 0.01) * (ExpDecay(tt, 0.18) * 0.8 + ExpDecay(tt, 0.5) * 0.2);
    b.Add(i, lp.Run(n.Next()) * env);
  }
  Noise r(7);
  for (int k = 0; k < 14; ++k) {
    double start = 0.08 + 0.6 * (r.Next() * 0.5 + 0.5);
    double f0 = 500 + 700 * (r.Next() * 0.5 + 0.5);
    Osc o;
    long s0 = At(start);
    for (int i = 0; i < int(0.06 * kRate); ++i) {
      double tt = double(i) / kRate;
      double hz = f0 * (1.0 + 8.0 * tt);  // a bubble's pitch rises as it shrinks
      b.Add(s0 + i, 0.25 * o.Next(hz) * std::sin(kPi * tt / 0.06) * ExpDecay(start, 0.5));
    }
  }
  FadeEnds(b, 0.001, 0.1);
  Normalize(b, 0.89);
  return b;
}

// A punch landing: a low thud with a sharp slap on top.
Buffer Hit() {
  Buffer b(0.3);
  Osc o;
  Noise n(11);
  Biquad bp;
  bp.Set(2, 1500, 0.9);
  for (int i = 0; i < int(0.3 * kRate); ++i) {
    double tt = double(i) / kRate;
    double hz = 60 + 140 * std::exp(-tt / 0.03);
    double v = o.Next(hz) * ExpDecay(tt, 0.07) + bp.Run(n.Next()) * 1.4 * ExpDecay(tt, 0.018);
    b.Add(i, v * std::min(1.0, tt / 0.0015));
  }
  FadeEnds(b, 0.0005, 0.03);
  Normalize(b, 0.89);
  return b;
}

// Coins: a "ka" of rattling metal, then a bright two-note ring.
Buffer Cash() {
  Buffer b(0.9);
  Noise n(3);
  Biquad hp;
  hp.Set(1, 4000, 0.8);
  for (int i = 0; i < int(0.08 * kRate); ++i) {
    double tt = double(i) / kRate;
    b.Add(i, hp.Run(n.Next()) * 0.5 * ExpDecay(tt, 0.02));
  }
  Bell(b, 0.05, 83, 0.5, 0.12);   // B5
  Bell(b, 0.13, 88, 0.6, 0.22);   // E6
  Bell(b, 0.13, 95, 0.2, 0.15);   // B6 shimmer
  FadeEnds(b, 0.001, 0.08);
  Normalize(b, 0.85);
  return b;
}

// The big blast at the end of a round: a deep boom and a long rumble that darkens.
Buffer Explosion() {
  Buffer b(2.2);
  Noise n(1999);
  Biquad lp, lp2;
  Osc boom;
  for (int i = 0; i < int(2.2 * kRate); ++i) {
    double tt = double(i) / kRate;
    if (i % 32 == 0) lp.Set(0, 150 + 3500 * ExpDecay(tt, 0.12), 0.7);
    lp2.Set(0, 400, 0.7);
    double rumble = lp.Run(n.Next()) * (ExpDecay(tt, 0.35) * 0.8 + ExpDecay(tt, 1.0) * 0.3);
    double sub = boom.Next(40 + 60 * std::exp(-tt / 0.08)) * ExpDecay(tt, 0.4);
    b.Add(i, (rumble * 1.2 + sub) * std::min(1.0, tt / 0.003));
  }
  FadeEnds(b, 0.001, 0.3);
  Normalize(b, 0.89);
  return b;
}

// A smaller, brighter pop with crackle: one fighter blowing up.
Buffer Explode() {
  Buffer b(1.0);
  Noise n(555), c(8);
  Biquad lp;
  Osc boom;
  for (int i = 0; i < int(1.0 * kRate); ++i) {
    double tt = double(i) / kRate;
    if (i % 32 == 0) lp.Set(0, 600 + 6000 * ExpDecay(tt, 0.06), 0.8);
    double v = lp.Run(n.Next()) * ExpDecay(tt, 0.14) + boom.Next(70 + 120 * std::exp(-tt / 0.04)) * 0.7 * ExpDecay(tt, 0.12);
    // sparse crackles in the tail
    if (tt > 0.05 && c.Next() > 0.9985) {
      for (int k = 0; k < 40; ++k) b.Add(i + k, 0.5 * c.Next() * ExpDecay(double(k) / kRate, 0.0008) * ExpDecay(tt, 0.3));
    }
    b.Add(i, v * std::min(1.0, tt / 0.002));
  }
  FadeEnds(b, 0.001, 0.2);
  Normalize(b, 0.89);
  return b;
}

// A springy "boing": the pitch jumps and wobbles down.
Buffer Bounce() {
  Buffer b(0.5);
  Osc o{Wave::Triangle}, s;
  for (int i = 0; i < int(0.5 * kRate); ++i) {
    double tt = double(i) / kRate;
    double hz = 180 + 260 * std::exp(-tt / 0.12);
    hz *= 1.0 + 0.08 * std::sin(2 * kPi * 14 * tt) * ExpDecay(tt, 0.2);
    double v = o.Next(hz) * 0.7 + s.Next(hz * 2) * 0.3;
    b.Add(i, v * ExpDecay(tt, 0.16) * std::min(1.0, tt / 0.003));
  }
  FadeEnds(b, 0.001, 0.05);
  Normalize(b, 0.85);
  return b;
}

// Growing: a quick rising arpeggio over an upward sweep.
Buffer SizeUp() {
  Buffer b(0.9);
  const int arp[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k) Lead(b, 0.07 * k, 0.09, arp[k], 0.5, Wave::Square);
  Osc sw{Wave::Saw};
  Biquad lp;
  lp.Set(0, 2500, 0.7);
  for (int i = 0; i < int(0.55 * kRate); ++i) {
    double tt = double(i) / kRate;
    double hz = 200 * std::pow(2.0, tt * 4.0);
    b.Add(i, 0.2 * lp.Run(sw.Next(hz)) * std::sin(kPi * tt / 0.55));
  }
  Bell(b, 0.36, 96, 0.3, 0.15);
  FadeEnds(b, 0.001, 0.1);
  Normalize(b, 0.85);
  return b;
}

// A purchase confirmed: two warm chimes going up a fourth.
Buffer Buy() {
  Buffer b(0.7);
  Bell(b, 0.0, 76, 0.6, 0.12);  // E5
  Bell(b, 0.1, 81, 0.7, 0.2);   // A5
  Bell(b, 0.1, 88, 0.15, 0.12); // E6 sparkle
  FadeEnds(b, 0.001, 0.08);
  Normalize(b, 0.85);
  return b;
}

// Victory jingle: a rising fanfare that lands on a held major chord.
Buffer Win() {
  Buffer b(2.6);
  const double six = 0.09;
  const int run[] = {67, 72, 76, 79};
  for (int k = 0; k < 4; ++k) Lead(b, k * 2 * six, 1.5 * six, run[k], 0.45, Wave::Square);
  Lead(b, 8 * six, 2.5 * six, 76, 0.4, Wave::Square);
  Lead(b, 11 * six, 10 * six, 84, 0.5, Wave::Square);
  const int chord[] = {60, 64, 67};
  Pad(b, 11 * six, 10 * six, chord, 3, 0.5);
  Bass(b, 11 * six, 10 * six, 36, 0.4);
  Kick(b, 11 * six, 0.6);
  Hat(b, 11 * six, 0.3, true);
  for (int k = 0; k < 4; ++k) Bell(b, 11 * six + k * 0.08, chord[k % 3] + 24, 0.12, 0.2);
  Echo(b, 0.18, 0.25, 0.3);
  FadeEnds(b, 0.001, 0.3);
  Normalize(b, 0.85);
  return b;
}

// Losing: a sad slide down four steps, the last one wobbling out.
Buffer Lose() {
  Buffer b(2.4);
  const int notes[] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    bool last = k == 3;
    double start = k * 0.42, len = last ? 1.1 : 0.36;
    Osc saw{Wave::Saw};
    Biquad lp;
    long s0 = At(start);
    double hz = NoteHz(notes[k] - 12);
    for (int i = 0; i < int((len + 0.1) * kRate); ++i) {
      double tt = double(i) / kRate;
      double wob = last ? 1.0 + 0.03 * std::sin(2 * kPi * 6 * tt) * std::min(1.0, tt / 0.2) : 1.0;
      double bend = last ? std::pow(2.0, -tt * 0.25) : 1.0;
      if (i % 32 == 0) lp.Set(0, 500 + 900 * std::min(1.0, tt / 0.08) * ExpDecay(tt, 0.6), 1.4);
      b.Add(s0 + i, lp.Run(saw.Next(hz * wob * bend)) * Adsr(tt, 0.03, 0.1, 0.8, len, 0.1));
    }
  }
  FadeEnds(b, 0.001, 0.2);
  Normalize(b, 0.85);
  return b;
}

// A button press: a short, soft wooden tick with a bright edge.
Buffer Click() {
  Buffer b(0.08);
  Osc o{Wave::Triangle};
  Noise n(77);
  Biquad bp;
  bp.Set(2, 3200, 1.2);
  for (int i = 0; i < int(0.07 * kRate); ++i) {
    double tt = double(i) / kRate;
    double v = o.Next(1400 - 600 * tt / 0.07) * ExpDecay(tt, 0.012) + bp.Run(n.Next()) * 0.6 * ExpDecay(tt, 0.004);
    b.Add(i, v * std::min(1.0, tt / 0.0008));
  }
  FadeEnds(b, 0.0005, 0.01);
  Normalize(b, 0.7);
  return b;
}

// One flick of the selection wheel: a dry plastic tick, shorter and higher than a click.
Buffer Tick() {
  Buffer b(0.05);
  Noise n(91);
  Biquad hp;
  hp.Set(1, 2500, 0.9);
  Osc o{Wave::Square};
  for (int i = 0; i < int(0.04 * kRate); ++i) {
    double tt = double(i) / kRate;
    double v = hp.Run(n.Next()) * ExpDecay(tt, 0.003) + 0.35 * o.Next(2200) * ExpDecay(tt, 0.006);
    b.Add(i, v * std::min(1.0, tt / 0.0004));
  }
  FadeEnds(b, 0.0003, 0.008);
  Normalize(b, 0.65);
  return b;
}

// The fuse in the last seconds of round one: a hissing spark with a low knock under it.
Buffer Fuse() {
  Buffer b(0.35);
  Noise n(1313);
  Biquad bp;
  Osc knock;
  for (int i = 0; i < int(0.33 * kRate); ++i) {
    double tt = double(i) / kRate;
    if (i % 32 == 0) bp.Set(2, 5000 - 2500 * tt / 0.33, 2.0);
    double hiss = bp.Run(n.Next()) * (0.5 + 0.5 * std::sin(2 * kPi * 31 * tt)) * ExpDecay(tt, 0.12);
    double low = knock.Next(110 + 90 * std::exp(-tt / 0.02)) * ExpDecay(tt, 0.05);
    b.Add(i, (hiss * 0.9 + low * 0.8) * std::min(1.0, tt / 0.002));
  }
  FadeEnds(b, 0.001, 0.05);
  Normalize(b, 0.8);
  return b;
}

// The bomb lands on the player: a falling two-note alarm over a hit of noise, hard to miss.
Buffer Sting() {
  Buffer b(0.8);
  Noise n(606);
  Biquad lp;
  lp.Set(0, 2500, 0.8);
  for (int i = 0; i < int(0.12 * kRate); ++i) {
    double tt = double(i) / kRate;
    b.Add(i, lp.Run(n.Next()) * 0.7 * ExpDecay(tt, 0.03));
  }
  Lead(b, 0.0, 0.16, 81, 0.7, Wave::Square);  // A5
  Lead(b, 0.17, 0.36, 74, 0.7, Wave::Square); // D5
  Bell(b, 0.17, 86, 0.25, 0.2);
  FadeEnds(b, 0.001, 0.1);
  Normalize(b, 0.85);
  return b;
}

}  // namespace sb::synth

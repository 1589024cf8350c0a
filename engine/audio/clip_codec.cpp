// WAV and Ogg Vorbis decoding into 16-bit samples, and 16-bit WAV encoding. Every read of the
// WAV chunk list is bounds-checked: a clip file is data, and bad data is refused, not trusted.
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/audio.h"

namespace sb {
namespace {
// Counts interleaved samples, not time: 57,600,000 of them, so a mono clip at 48000 Hz may run
// twenty minutes. Both decoders check against it.
constexpr size_t kMaxSamples = size_t(48000) * 2 * 600;  // ten minutes of stereo

// Built byte by byte, so the value is little-endian on any host and p needs no alignment; the
// caller must have checked that four bytes are there.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Returns false so a decoder can record the reason and give up in one return statement.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Limits before the cast, because converting an out-of-range double to an integer is undefined;
// fractions are cut toward zero.
int16_t Clamp16(double v) {
  if (v > 32767.0) return 32767;
  if (v < -32768.0) return -32768;
  return int16_t(v);
}

bool DecodeWav(const unsigned char* p, size_t n, ClipData& out, std::string* error) {
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return Fail(error, "not a WAV file");
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataLen = 0;
  size_t at = 12;
  // Guarantees a whole chunk header, which also keeps n - body below from wrapping around.
  while (at + 8 <= n) {
    const unsigned char* id = p + at;
    size_t len = U32(p + at + 4);
    size_t body = at + 8;
    if (len > n - body) len = n - body;  // a truncated last chunk: take what is there
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (len < 16) return Fail(error, "WAV format chunk too short");
      format = U16(p + body);
      channels = U16(p + body + 2);
      rate = U32(p + body + 4);
      bits = U16(p + body + 14);
      if (format == 0xFFFE && len >= 26) format = U16(p + body + 24);  // extensible: the sub-format
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = p + body;
      dataLen = len;
    }
    // Chunks are padded to even length: a body of 5 bytes moves on by 6.
    at = body + len + (len & 1);
  }
  // Checked after the walk, so the chunks may come in either order; a missing format chunk leaves
  // channels at 0 and fails on the next line.
  if (!data) return Fail(error, "WAV file without data");
  if (channels < 1 || channels > 2) return Fail(error, "WAV files must be mono or stereo");
  if (rate < 1000 || rate > 192000) return Fail(error, "WAV sample rate out of range");
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) return Fail(error, "WAV encoding not supported");
  size_t bytesPer = size_t(bits / 8);
  size_t count = dataLen / bytesPer;
  // Drops a half-finished frame: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  count -= count % size_t(channels);
  if (count > kMaxSamples) return Fail(error, "WAV clip too long");
  out.channels = channels;
  out.sampleRate = int(rate);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * bytesPer;
    int16_t v = 0;
    if (flt) {
      float f;
      // Copied out because the sample may not be aligned for a float.
      std::memcpy(&f, s, 4);
      v = Clamp16(double(f) * 32767.0);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      v = int16_t((int(s[0]) - 128) << 8);
    } else {
      v = int16_t(U16(s + bytesPer - 2));  // the two most significant bytes
    }
    out.samples[i] = v;
  }
  return true;
}

bool DecodeOgg(const unsigned char* p, size_t n, ClipData& out, std::string* error) {
  // The decoder takes its length as an int.
  if (n > size_t(INT32_MAX)) return Fail(error, "Ogg file too large");
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  // Returns frames per channel and allocates pcm with malloc, so it is copied below and then freed
  // here, whether or not the clip is accepted.
  int frames = stb_vorbis_decode_memory(p, int(n), &channels, &rate, &pcm);
  if (frames < 0 || !pcm) return Fail(error, "not a readable Ogg Vorbis file");
  bool ok = channels >= 1 && channels <= 2 && size_t(frames) * size_t(channels) <= kMaxSamples;
  if (ok) {
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(pcm, pcm + size_t(frames) * size_t(channels));
  }
  std::free(pcm);
  return ok || Fail(error, "Ogg clip must be mono or stereo and under ten minutes");
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xff);
  s += char(v >> 8);
}
}  // namespace

std::optional<ClipData> DecodeClip(std::string_view bytes, std::string* error) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  ClipData clip;
  bool ok = false;
  if (bytes.size() >= 4 && std::memcmp(p, "RIFF", 4) == 0) ok = DecodeWav(p, bytes.size(), clip, error);
  else if (bytes.size() >= 4 && std::memcmp(p, "OggS", 4) == 0) ok = DecodeOgg(p, bytes.size(), clip, error);
  else ok = Fail(error, "neither a WAV nor an Ogg Vorbis file");
  if (!ok) return std::nullopt;
  return clip;
}

std::string EncodeWav(const ClipData& clip) {
  uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44100 data bytes give 44136.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, uint16_t(clip.channels));
  Put32(s, uint32_t(clip.sampleRate));
  Put32(s, uint32_t(clip.sampleRate * clip.channels * 2));
  Put16(s, uint16_t(clip.channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  // The cast keeps the bit pattern of negative samples: -2 is written as FE FF.
  for (int16_t v : clip.samples) Put16(s, uint16_t(v));
  return s;
}

}  // namespace sb

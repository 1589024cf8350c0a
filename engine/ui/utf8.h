// UTF-8 helpers for text layout and text fields: decoding with a safe path for broken input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sb::utf8 {

// Decodes the code point at `i` and advances `i`. Broken sequences read as U+FFFD, one byte each.
inline uint32_t Next(std::string_view s, size_t& i) {
  unsigned char c = uint8_t(s[i]);
  if (c < 0x80) { ++i; return c; }
  int n = (c >= 0xF0 && c < 0xF5) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC2 && c < 0xE0) ? 1 : -1;
  if (n < 0 || i + size_t(n) >= s.size()) { ++i; return 0xFFFD; }
  uint32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    unsigned char d = uint8_t(s[i + size_t(k)]);
    if ((d & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (d & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += size_t(n) + 1;
  return cp;
}

inline void Append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Number of code points.
inline size_t Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) { Next(s, i); ++n; }
  return n;
}

// Byte offset of code point number `index` (the end when past it).
inline size_t ByteOffset(std::string_view s, size_t index) {
  size_t i = 0;
  for (size_t k = 0; k < index && i < s.size(); ++k) Next(s, i);
  return i;
}

}  // namespace sb::utf8

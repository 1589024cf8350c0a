/*
 * Builds JSON trace lines one event at a time and writes them to a file, standard output or a
 * string in memory. A TraceEvent stamps the frame, time and event name when it is constructed, the
 * chained calls append fields, and Emit closes the object and passes it to WriteLine. Whether a
 * trace is open is decided once, at construction, so an event begun without one stays silent to
 * its end.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sb {
Trace::~Trace() { Close(); }

// The old file is closed first, and failed_ is cleared even when the new one cannot be opened.
// Standard output is borrowed, so ownsFile_ stays false and Close only flushes it.
bool Trace::Open(const std::string& path) {
  Close();
  failed_ = false;
  if (path == "-") {
    file_ = stdout;
    ownsFile_ = false;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  ownsFile_ = file_ != nullptr;
  return file_ != nullptr;
}

void Trace::Close() {
  if (file_) {
    std::fflush(file_);
    if (ownsFile_) std::fclose(file_);
  }
  file_ = nullptr;
  ownsFile_ = false;
}

void Trace::WriteLine(const std::string& line) {
  if (capture_) { captured_ += line; captured_ += '\n'; }
  if (file_) {
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    // Cleared so that an old error is not reported when the write fails without setting errno. The
    // new value is saved before fclose, which may change it.
    errno = 0;
    if (std::fwrite(whole.data(), 1, whole.size(), file_) != whole.size() || std::fflush(file_) != 0) {
      const int err = errno;
      failed_ = true;
      if (ownsFile_) std::fclose(file_);
      file_ = nullptr;
      ownsFile_ = false;
      // The trace is closed first, so this line goes to standard error (and any sink) only.
      LogError("trace", "cannot write the trace (", err ? std::strerror(err) : "write failed", "); tracing stopped");
    }
  }
}

void Trace::CaptureToMemory(bool on) {
  capture_ = on;
  if (!on) captured_.clear();
}

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one.
static size_t Utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bounds test makes a sequence cut off by the end of the text count as malformed.
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  unsigned char c = b(i);
  // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
    if (c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(i + 1) > 0x8F) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

std::string JsonQuote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Text from outside (names, scripts) may not be valid UTF-8; the line must stay JSON.
      size_t n = Utf8Length(s, i);
      // Only the one bad byte is replaced and scanning goes on at the next, so a cut-off E2 82
      // gives two replacements.
      if (n == 0) {
        out += "\\ufffd";
      } else {
        out.append(s.substr(i, n));
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  // Whole numbers keep all their digits: 1234567 stays 1234567, where %.6g would give 1.23457e+06.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

TraceEvent::TraceEvent(std::string_view ev) : TraceEvent(Engine::HasCurrent() ? &Trace::Of(Engine::Current()) : nullptr, ev) {}

TraceEvent::TraceEvent(Trace* trace, std::string_view ev) : trace_(trace), on_(trace && trace->IsOpen()) {
  if (!on_) return;
  line_.reserve(96);
  line_ = "{\"f\":";
  line_ += std::to_string(trace_->Frame());
  line_ += ",\"t\":";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", trace_->RunSeconds());
  line_ += buf;
  line_ += ",\"ev\":";
  line_ += JsonQuote(ev);
}

void TraceEvent::Key(std::string_view key) {
  // The comma needs no test, since "f", "t" and "ev" are already on the line.
  line_ += ',';
  line_ += JsonQuote(key);
  line_ += ':';
}

TraceEvent& TraceEvent::Str(std::string_view key, std::string_view value) {
  if (on_) { Key(key); line_ += JsonQuote(value); }
  return *this;
}
TraceEvent& TraceEvent::Int(std::string_view key, int64_t value) {
  if (on_) { Key(key); line_ += std::to_string(value); }
  return *this;
}
TraceEvent& TraceEvent::Num(std::string_view key, double value) {
  if (on_) { Key(key); line_ += JsonNumber(value); }
  return *this;
}
TraceEvent& TraceEvent::Bool(std::string_view key, bool value) {
  if (on_) { Key(key); line_ += value ? "true" : "false"; }
  return *this;
}
void TraceEvent::Emit() {
  if (!on_) return;
  line_ += '}';
  trace_->WriteLine(line_);
  // From here a second Emit, or a field added late, does nothing.
  on_ = false;
}

}  // namespace sb

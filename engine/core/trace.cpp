#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace sb {
namespace {
FILE* g_file = nullptr;
bool g_ownsFile = false;
bool g_failed = false;
bool g_capture = false;
std::string g_captured;
uint64_t g_frame = 0;
double g_runSeconds = 0;
}  // namespace

bool Trace::Open(const std::string& path) {
  Close();
  g_failed = false;
  if (path == "-") {
    g_file = stdout;
    g_ownsFile = false;
    return true;
  }
  g_file = std::fopen(path.c_str(), "w");
  g_ownsFile = g_file != nullptr;
  return g_file != nullptr;
}

void Trace::Close() {
  if (g_file) {
    std::fflush(g_file);
    if (g_ownsFile) std::fclose(g_file);
  }
  g_file = nullptr;
  g_ownsFile = false;
}

bool Trace::IsOpen() { return g_file != nullptr || g_capture; }
bool Trace::Failed() { return g_failed; }
void Trace::SetClock(uint64_t frame, double runSeconds) { g_frame = frame; g_runSeconds = runSeconds; }
uint64_t Trace::Frame() { return g_frame; }
double Trace::RunSeconds() { return g_runSeconds; }

void Trace::WriteLine(const std::string& line) {
  if (g_capture) { g_captured += line; g_captured += '\n'; }
  if (g_file) {
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    errno = 0;
    if (std::fwrite(whole.data(), 1, whole.size(), g_file) != whole.size() || std::fflush(g_file) != 0) {
      const int err = errno;
      g_failed = true;
      if (g_ownsFile) std::fclose(g_file);
      g_file = nullptr;
      g_ownsFile = false;
      // The trace is closed first, so this line goes to standard error (and any sink) only.
      LogError("trace", "cannot write the trace (", err ? std::strerror(err) : "write failed", "); tracing stopped");
    }
  }
}

void Trace::CaptureToMemory(bool on) { g_capture = on; if (!on) g_captured.clear(); }
const std::string& Trace::Captured() { return g_captured; }
void Trace::ClearCaptured() { g_captured.clear(); }

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one.
static size_t Utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  unsigned char c = b(i);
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
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

TraceEvent::TraceEvent(std::string_view ev) : on_(Trace::IsOpen()) {
  if (!on_) return;
  line_.reserve(96);
  line_ = "{\"f\":";
  line_ += std::to_string(g_frame);
  line_ += ",\"t\":";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", g_runSeconds);
  line_ += buf;
  line_ += ",\"ev\":";
  line_ += JsonQuote(ev);
}

void TraceEvent::Key(std::string_view key) {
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
  Trace::WriteLine(line_);
  on_ = false;
}

}  // namespace sb

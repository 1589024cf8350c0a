/*
 * Reads whole files, tests whether a path opens, and looks up the program's folder and environment
 * variables, reporting failure as false or an empty string.
 */
#include "engine/ui/files.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sb::uifiles {

bool ReadBytes(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  // Replaces what the vector held; when the file does not open, the vector is left untouched.
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

bool Exists(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return bool(f);
}

std::string ExecutableDir() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string p(buf, size_t(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace sb::uifiles

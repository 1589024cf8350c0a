// The few files the UI reads: the system font and the generated sprite set. Kept in one place so
// a phone or browser backend replaces only this (engine/platform has no file API yet).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sb::uifiles {

// Whole file, or false when it cannot be read.
bool ReadBytes(const std::string& path, std::vector<uint8_t>* out);
bool Exists(const std::string& path);
// The folder of the running executable ("" when unknown).
std::string ExecutableDir();
// An environment variable ("" when unset).
std::string Env(const char* name);

}  // namespace sb::uifiles

#include "game/services/state_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace sb::game {
namespace {
constexpr std::string_view kTag = "services";
}

bool StateFolder::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

// ---- memory ----
std::optional<std::string> MemoryStateFolder::ReadText(std::string_view name) {
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}
bool MemoryStateFolder::WriteText(std::string_view name, std::string_view text) {
  if (failWrites || !IsPlainFileName(name)) return false;
  files_[std::string(name)] = std::string(text);
  return true;
}
bool MemoryStateFolder::AppendLine(std::string_view name, std::string_view line) {
  if (failWrites || !IsPlainFileName(name)) return false;
  auto& f = files_[std::string(name)];
  f.append(line);
  f += '\n';
  return true;
}

// ---- disk ----
DiskStateFolder::DiskStateFolder(std::string folder) : folder_(std::move(folder)) {}

bool DiskStateFolder::EnsureFolder() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    LogWarn(kTag, "cannot create the state folder ", folder_, ": ", ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> DiskStateFolder::ReadText(std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::ifstream in(std::filesystem::path(folder_) / std::string(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

bool DiskStateFolder::WriteText(std::string_view name, std::string_view text) {
  if (!IsPlainFileName(name) || !EnsureFolder()) return false;
  auto target = std::filesystem::path(folder_) / std::string(name);
  auto aside = target;
  aside += ".tmp";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    if (!out) {
      LogWarn(kTag, "cannot write ", aside.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(aside, target, ec);
  if (ec) {
    LogWarn(kTag, "cannot move ", aside.string(), " into place: ", ec.message());
    return false;
  }
  return true;
}

bool DiskStateFolder::AppendLine(std::string_view name, std::string_view line) {
  if (!IsPlainFileName(name) || !EnsureFolder()) return false;
  std::ofstream out(std::filesystem::path(folder_) / std::string(name), std::ios::binary | std::ios::app);
  out.write(line.data(), std::streamsize(line.size()));
  out.put('\n');
  out.flush();
  return bool(out);
}

}  // namespace sb::game

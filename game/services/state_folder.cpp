/*
 * Stores small named texts behind one interface, either in a map or as files in a single folder.
 * The disk form checks each name with IsPlainFileName before PathOf joins it to the folder, then
 * leaves the work to the platform's file calls. Failures come back as false or as nothing.
 */
#include "game/services/state_folder.h"

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb::game {

bool StateFolder::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A zero byte is refused too, since a path passed on as a C string would end there and name
  // another file.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

// ---- memory ----
std::optional<std::string> MemoryStateFolder::ReadText(std::string_view name, size_t maxBytes) {
  auto it = files_.find(name);
  // A text of exactly maxBytes is still returned; one byte more gives nothing, not a shortened
  // text.
  if (it == files_.end() || it->second.size() > maxBytes) return std::nullopt;
  return it->second;
}
bool MemoryStateFolder::WriteText(std::string_view name, std::string_view text) {
  if (failWrites || !IsPlainFileName(name)) return false;
  files_[std::string(name)] = std::string(text);
  return true;
}
bool MemoryStateFolder::AppendLine(std::string_view name, std::string_view line) {
  if (failWrites || !IsPlainFileName(name)) return false;
  // The first line appended to an unknown name creates its entry.
  auto& f = files_[std::string(name)];
  f.append(line);
  f += '\n';
  return true;
}
bool MemoryStateFolder::Exists(std::string_view name) { return files_.find(name) != files_.end(); }
std::optional<std::string> MemoryStateFolder::MoveAside(std::string_view name, std::string_view what) {
  auto it = files_.find(name);
  if (failWrites || it == files_.end()) return std::nullopt;
  std::string kept;
  // One counter serves all names, so after "level.txt.damaged-1" the next entry of any name gets
  // 2. The loop passes over names already taken.
  do {
    kept = std::string(name) + "." + std::string(what) + "-" + std::to_string(++asideCount_);
  } while (files_.count(kept));
  // Inserting into a std::map leaves its iterators valid, so it can still be erased afterwards.
  files_[kept] = std::move(it->second);
  files_.erase(it);
  return kept;
}

// ---- disk ----
DiskStateFolder::DiskStateFolder(std::string folder) : folder_(std::move(folder)) {}

std::string DiskStateFolder::PathOf(std::string_view name) const { return Files::Join(folder_, name); }

std::optional<std::string> DiskStateFolder::ReadText(std::string_view name, size_t maxBytes) {
  if (!IsPlainFileName(name)) return std::nullopt;
  return Files::ReadAll(PathOf(name), maxBytes);
}

bool DiskStateFolder::WriteText(std::string_view name, std::string_view text) {
  return IsPlainFileName(name) && Files::WriteAtomic(PathOf(name), text);  // logs its own failure
}

bool DiskStateFolder::AppendLine(std::string_view name, std::string_view line) {
  if (!IsPlainFileName(name)) return false;
  // Line and newline are joined first so that they go out in one Append, not in two that could
  // fail separately.
  std::string whole;
  whole.reserve(line.size() + 1);
  whole.append(line).push_back('\n');
  return Files::Append(PathOf(name), whole);
}

bool DiskStateFolder::Exists(std::string_view name) { return IsPlainFileName(name) && Files::Exists(PathOf(name)); }

std::optional<std::string> DiskStateFolder::MoveAside(std::string_view name, std::string_view what) {
  if (!IsPlainFileName(name)) return std::nullopt;
  auto moved = Files::MoveAside(PathOf(name), what);
  if (!moved) return std::nullopt;
  // Callers get the bare name, not the path. Without a slash, npos + 1 wraps to 0 and the whole
  // string is kept.
  return moved->substr(moved->find_last_of('/') + 1);
}

}  // namespace sb::game

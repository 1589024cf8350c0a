// include_check TARGETS ROOT: enforces the include direction. Every file of a target may include
// headers of its own library and of the libraries it links, directly or through them, and of no
// other. TARGETS is the list the build writes of every target of ours (cmake/TargetList.cmake):
//
//   target NAME TYPE FOLDER       one line per library or executable
//   source NAME FILE              one per source file of the target
//   dep NAME OTHER                one per direct link dependency (generator expressions allowed)
//
// Relative folders and files are taken from ROOT. A library owns the headers of its folder that
// no deeper library folder claims, so folders map to libraries without a hand-kept list: a new
// library folder is checked as soon as the build knows it. Quoted includes are resolved by the
// longest library folder that holds them ("game/minigames/bumper/x.h" belongs to the bumper
// library, not to game/minigames); an include under no library folder (tests, tools) is not
// checked. A header no target lists, in a folder two libraries share, may include what either of
// them may. Prints each violation as FILE:LINE and exits 1 when there is any.
//
// An engine module (a library folder engine/<module>) promises its contract in one public header,
// engine/<module>/<module>.h: outside the module's folder and its own tests and benchmarks
// (tests/<module>/, bench/<module>/) a file includes that header and no other of the module.
//
// include_check TARGETS ROOT KNOWN: KNOWN lists reported violations that are tolerated until
// they are untangled, one a line: a file pattern (fnmatch, '*' within a folder), the included
// path, and the reason. They are printed as known, not counted; a line that no longer matches
// anything is reported as stale, so the list only ever shrinks.
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
  std::string type;
  std::string folder;  // relative to the root; empty when outside it
  std::vector<std::string> sources;
  std::vector<std::string> deps;
  bool IsLibrary() const { return type.find("LIBRARY") != std::string::npos; }
};

// "$<TARGET_NAME_IF_EXISTS:sb_x>" and "$<LINK_ONLY:sb_x>" name sb_x; a plain name names itself.
std::string DepName(std::string d) {
  while (d.rfind("$<", 0) == 0 && !d.empty() && d.back() == '>') {
    size_t colon = d.find(':');
    if (colon == std::string::npos) return "";
    d = d.substr(colon + 1, d.size() - colon - 2);
  }
  return d;
}

// The path relative to the root, with forward slashes; empty when it lies outside.
std::string Relative(const fs::path& root, const std::string& p) {
  fs::path abs = fs::path(p).is_absolute() ? fs::path(p) : root / p;
  fs::path rel = abs.lexically_normal().lexically_relative(root);
  std::string s = rel.generic_string();
  if (s.empty() || s == "." || s.rfind("..", 0) == 0) return "";
  return s;
}

bool Within(const std::string& folder, const std::string& path) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

struct Include {
  int line;
  std::string path;
};

std::vector<Include> QuotedIncludes(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') continue;
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
    size_t open = text.find('"', i + 7);
    if (open == std::string::npos) continue;
    size_t close = text.find('"', open + 1);
    if (close == std::string::npos) continue;
    out.push_back({n, text.substr(open + 1, close - open - 1)});
  }
  return out;
}

// The public header of the engine module `folder` ("engine/render" -> "engine/render/render.h"),
// or empty when the folder is not an engine module.
std::string PublicHeader(const std::string& folder) {
  if (folder.rfind("engine/", 0) != 0) return "";
  std::string module = folder.substr(7);
  if (module.empty() || module.find('/') != std::string::npos) return "";
  return folder + "/" + module + ".h";
}

// True when `file` may see inside the engine module `folder`: its own files, tests and benchmarks.
bool InsideModule(const std::string& folder, const std::string& file) {
  std::string module = folder.substr(7);
  return Within(folder, file) || Within("tests/" + module, file) || Within("bench/" + module, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: include_check TARGETS_FILE SOURCE_ROOT [KNOWN_FILE]\n");
    return 2;
  }
  struct Known {
    std::string pattern, include, reason;
    int used = 0;
  };
  std::vector<Known> known;
  if (argc == 4) {
    std::ifstream in(argv[3]);
    if (!in) {
      std::fprintf(stderr, "include_check: cannot read %s\n", argv[3]);
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      Known k;
      words >> k.pattern >> k.include;
      std::getline(words, k.reason);
      if (!k.include.empty()) known.push_back(k);
    }
  }
  const fs::path root = fs::absolute(argv[2]).lexically_normal();
  std::ifstream list(argv[1]);
  if (!list) {
    std::fprintf(stderr, "include_check: cannot read %s\n", argv[1]);
    return 2;
  }
  std::map<std::string, Target> targets;
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string kind, name, a, b;
    words >> kind >> name >> a;
    if (kind == "target") {
      words >> b;
      targets[name].type = a;
      targets[name].folder = Relative(root, b);
    } else if (kind == "source") {
      targets[name].sources.push_back(a);
    } else if (kind == "dep") {
      targets[name].deps.push_back(DepName(a));
    }
  }

  // Library folders, deepest first, so the first folder that holds a path is its owner.
  std::vector<std::pair<std::string, std::string>> folders;  // folder, library
  for (auto& [name, t] : targets)
    if (t.IsLibrary() && !t.folder.empty()) folders.push_back({t.folder, name});
  std::sort(folders.begin(), folders.end(),
            [](const auto& x, const auto& y) { return x.first.size() != y.first.size() ? x.first.size() > y.first.size() : x < y; });
  auto owners = [&](const std::string& path) {
    std::set<std::string> libs;
    size_t depth = 0;
    for (auto& [folder, lib] : folders) {
      if (!Within(folder, path)) continue;
      if (!libs.empty() && folder.size() < depth) break;
      depth = folder.size();
      libs.insert(lib);
    }
    return libs;
  };

  // What each target may reach: itself and its link dependencies, through every level.
  auto reach = [&](const std::string& start) {
    std::set<std::string> seen{start};
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
      std::string t = todo.back();
      todo.pop_back();
      auto it = targets.find(t);
      if (it == targets.end()) continue;
      for (const std::string& d : it->second.deps)
        if (targets.count(d) && seen.insert(d).second) todo.push_back(d);
    }
    return seen;
  };

  // The files each target answers for: its sources, each on its own; and the headers of a
  // library's folder that no target lists, which answer to the folder's libraries together.
  std::map<std::string, std::set<std::string>> sources, headers;  // relative file -> targets
  for (auto& [name, t] : targets)
    for (const std::string& s : t.sources)
      if (std::string rel = Relative(root, s); !rel.empty()) sources[rel].insert(name);
  for (auto& [name, t] : targets) {
    if (!t.IsLibrary() || t.folder.empty() || !fs::is_directory(root / t.folder)) continue;
    for (auto& e : fs::recursive_directory_iterator(root / t.folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".h") continue;
      std::string rel = Relative(root, e.path().string());
      if (!sources.count(rel) && owners(rel).count(name)) headers[rel].insert(name);
    }
  }

  int violations = 0;
  size_t checked = 0;
  auto check = [&](const std::string& file, const std::vector<std::string>& who) {
    if (!fs::is_regular_file(root / file)) return;
    ++checked;
    std::set<std::string> allowed;
    for (const std::string& t : who) allowed.merge(reach(t));
    std::string names;
    for (const std::string& t : who) names += (names.empty() ? "" : " or ") + t;
    auto excused = [&](const Include& inc) {
      auto k = std::find_if(known.begin(), known.end(), [&](const Known& k) {
        return k.include == inc.path && fnmatch(k.pattern.c_str(), file.c_str(), FNM_PATHNAME) == 0;
      });
      if (k == known.end()) return false;
      ++k->used;
      std::printf("known: %s:%d includes \"%s\" (%s)\n", file.c_str(), inc.line, inc.path.c_str(),
                  k->reason.c_str() + (k->reason.empty() ? 0 : 1));
      return true;
    };
    for (const Include& inc : QuotedIncludes(root / file)) {
      std::set<std::string> libs = owners(inc.path);
      if (libs.empty()) continue;
      if (!std::any_of(libs.begin(), libs.end(), [&](const std::string& l) { return allowed.count(l) > 0; })) {
        if (excused(inc)) continue;
        ++violations;
        std::printf("%s:%d: %s includes \"%s\" of %s, which %s does not depend on\n", file.c_str(), inc.line,
                    names.c_str(), inc.path.c_str(), libs.begin()->c_str(), names.c_str());
        continue;
      }
      const std::string& folder = targets[*libs.begin()].folder;
      std::string header = PublicHeader(folder);
      if (header.empty() || inc.path == header || InsideModule(folder, file) || excused(inc)) continue;
      ++violations;
      std::printf("%s:%d: %s includes \"%s\" from inside %s; outside its folder only \"%s\" is included\n",
                  file.c_str(), inc.line, names.c_str(), inc.path.c_str(), libs.begin()->c_str(), header.c_str());
    }
  };
  for (auto& [file, who] : sources)
    for (const std::string& t : who) check(file, {t});
  for (auto& [file, who] : headers) check(file, std::vector<std::string>(who.begin(), who.end()));
  for (const Known& k : known) {
    if (k.used) continue;
    ++violations;
    std::printf("stale: the known violation \"%s %s\" no longer occurs; take it off the list\n", k.pattern.c_str(),
                k.include.c_str());
  }
  std::printf("include_check: %zu files of %zu targets, %d violation%s\n", checked, targets.size(), violations,
              violations == 1 ? "" : "s");
  return violations ? 1 : 0;
}

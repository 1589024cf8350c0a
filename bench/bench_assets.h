// The benchmarks run the game as the runner does, so they must see the built assets (avatar
// models, sprites, sounds) the runner finds beside itself: a bench binary sits one folder further
// down (build/bench/), so unless SB_ASSET_DIR says otherwise it points at build/assets.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace sb::bench {

inline void UseBuiltAssets() {
  if (std::getenv("SB_ASSET_DIR")) return;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  std::filesystem::path assets = exe.parent_path().parent_path() / "assets";
  if (std::filesystem::is_directory(assets, ec)) setenv("SB_ASSET_DIR", assets.c_str(), 0);
}

}  // namespace sb::bench

// The main of a Google Benchmark program that runs the game: the built assets, then the benchmarks.
#define SB_BENCHMARK_MAIN_WITH_ASSETS()                               \
  int main(int argc, char** argv) {                                    \
    sb::bench::UseBuiltAssets();                                       \
    benchmark::Initialize(&argc, argv);                                \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;  \
    benchmark::RunSpecifiedBenchmarks();                               \
    benchmark::Shutdown();                                             \
    return 0;                                                          \
  }

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include "engine/render/render.h"
int main(int argc, char** argv) {
  std::string shot;
  for (int i = 1; i + 1 < argc; ++i) if (!std::strcmp(argv[i], "--demo-shot")) shot = argv[i + 1];
  if (!shot.empty()) {
    sb::Engine e(1);
    sb::Renderer r;
    sb::RenderConfig c; c.offscreen = true;
    std::string err;
    if (!r.Init(c, &err)) { fprintf(stderr, "%s\n", err.c_str()); return 1; }
    sb::BuildRenderDemo(e);
    r.Install(e);
    for (int i = 0; i < (getenv("NF") ? atoi(getenv("NF")) : 60); ++i) e.Frame(1.0 / 60);
    r.RenderFrame(e);
    return r.SaveScreenshot(shot, &err) ? 0 : 1;
  }
  return 0;
}

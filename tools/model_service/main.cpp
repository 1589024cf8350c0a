// model-service: the avatar model service and sign-in stand-in on the desktop (see
// model_service.h). Serves until SIGINT or SIGTERM.
//
//   model-service [--host 127.0.0.1] [--port N] [--port-file FILE] [--models DIR]
//                 [--fault placeholder|model|token|userdata=FAULT]... [--slow-ms N]
//
// --port 0 (the default) picks a free port; the address is printed, and with --port-file the
// port is written to FILE once the service listens (scripts wait for it).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "tools/model_service/model_service.h"

using namespace sb::tools;

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: model-service [--host H] [--port N] [--port-file FILE] [--models DIR]\n"
               "                     [--fault placeholder|model|token|userdata=FAULT]... [--slow-ms N]\n"
               "faults: slow 404 500 cut-short gzip-bomb not-glb no-avatar-node nothing-drawable missing-bone\n"
               "        wrong-token json-missing json-mistyped\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", portFile;
  int port = 0;
  ModelServiceOptions opt;
  // The generated models beside the executable: build/assets/Models.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  opt.modelsDir = (exe.parent_path() / "assets" / "Models").string();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--host" && (v = value())) host = v;
    else if (a == "--port" && (v = value())) port = std::atoi(v);
    else if (a == "--port-file" && (v = value())) portFile = v;
    else if (a == "--models" && (v = value())) opt.modelsDir = v;
    else if (a == "--slow-ms" && (v = value())) opt.slowMs = std::atoi(v);
    else if (a == "--fault" && (v = value())) {
      std::string s = v;
      size_t eq = s.find('=');
      std::optional<Fault> parsed = eq == std::string::npos ? std::nullopt : ParseFault(s.substr(eq + 1));
      std::string which = s.substr(0, eq);
      if (!parsed) return Usage();
      Fault f = parsed.value_or(Fault::none);
      if (which == "placeholder") opt.placeholderFault = f;
      else if (which == "model") opt.modelFault = f;
      else if (which == "token") opt.tokenFault = f;
      else if (which == "userdata") opt.userDataFault = f;
      else return Usage();
    } else {
      return Usage();
    }
  }
  if (port < 0 || port > 65535) return Usage();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ModelService service(opt);
  int bound = service.Start(port, host);
  if (bound < 0) {
    std::fprintf(stderr, "model-service: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  std::printf("model-service: listening on %s (models from %s)\n", service.BaseUrl().c_str(), opt.modelsDir.c_str());
  std::fflush(stdout);
  if (!portFile.empty()) {
    std::string tmp = portFile + ".tmp";
    std::ofstream(tmp) << bound << "\n";
    std::filesystem::rename(tmp, portFile, ec);
  }
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  service.Stop();
  return 0;
}

/*
 * Serves avatar models, sign-in tokens and user data over HTTP, and spoils the replies on request
 * so that a client's error handling can be exercised. The routes are registered at construction;
 * Start binds the port and runs the server on its own thread, and Stop ends and joins it. An
 * account gets a token from the token route, and that token leads back to the account in the user
 * data and model routes. Models are read from disk and pass through BreakGlb, which rewrites them
 * for some faults. Handlers and outside callers share the faults, tokens, hit counts and last
 * authorization under one mutex.
 */
#include "tools/model_service/model_service.h"

#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace sb::tools {
namespace {

using nlohmann::json;

// ParseFault and FaultName both search this table, so a fault without a row cannot be parsed and
// is named "?".
const std::pair<Fault, std::string_view> kFaultNames[] = {
    {Fault::none, "none"},
    {Fault::slow, "slow"},
    {Fault::notFound, "404"},
    {Fault::serverError, "500"},
    {Fault::cutShort, "cut-short"},
    {Fault::gzipBomb, "gzip-bomb"},
    {Fault::notGlb, "not-glb"},
    {Fault::noAvatarNode, "no-avatar-node"},
    {Fault::nothingDrawable, "nothing-drawable"},
    {Fault::missingBone, "missing-bone"},
    {Fault::wrongToken, "wrong-token"},
    {Fault::jsonMissing, "json-missing"},
    {Fault::jsonMistyped, "json-mistyped"},
};

// 32-bit FNV-1a. The result must stay stable, because avatar ids, and through them the model file
// an account gets, are derived from it.
uint32_t Fnv(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The caller must have checked that four bytes exist at `at`. memcpy copes with any alignment. The
// bytes are taken in host order, which matches GLB's little-endian fields only on a little-endian
// machine.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void PutU32(std::string& b, uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }

std::string Gzip(const std::string& in) {
  z_stream zs{};
  // Window bits 31 are zlib's 15 plus 16, which selects a gzip wrapper instead of a zlib one, as
  // the Content-Encoding sent with the data requires.
  deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single Z_FINISH call below can complete without
  // a loop; the string is then cut to the bytes written.
  std::string out(deflateBound(&zs, uLong(in.size())) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = uInt(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Removes node `child` from the children of whichever node lists it.
void Unhook(json& nodes, int child) {
  for (json& n : nodes) {
    if (!n.contains("children")) continue;
    json kept = json::array();
    for (const json& c : n["children"])
      if (c.get<int>() != child) kept.push_back(c);
    n["children"] = kept;
  }
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
  for (auto& [f, n] : kFaultNames)
    if (n == name) return f;
  return std::nullopt;
}

std::string_view FaultName(Fault f) {
  for (auto& [k, n] : kFaultNames)
    if (k == f) return n;
  return "?";
}

// Takes the JSON chunk out of a GLB, edits it for the three structural faults and builds the file
// again around it. Every other fault returns the input unchanged, but only after the header and
// JSON have been checked; input failing those checks gives an empty string.
std::string BreakGlb(const std::string& glb, Fault fault) {
  if (glb.size() < 20 || U32(glb, 0) != 0x46546C67) return {};
  uint32_t jsonLen = U32(glb, 12);
  // Widened to size_t before adding: in 32 bits a length of 0xFFFFFFF0 plus 20 would wrap to 4 and
  // pass the check.
  if (20 + size_t(jsonLen) > glb.size()) return {};
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  json j = json::parse(glb.substr(20, jsonLen), nullptr, false);
  if (j.is_discarded()) return {};
  // Whatever follows the JSON chunk, chunk headers included, is carried over byte for byte.
  std::string rest = glb.substr(20 + jsonLen);
  switch (fault) {
    case Fault::noAvatarNode:
      for (json& n : j["nodes"])
        if (n.value("name", "") == "AVATAR") n["name"] = "BODY";
      break;
    case Fault::nothingDrawable:
      // glTF defines primitive modes 0 to 6, so 9 leaves the geometry in place with no valid way
      // to draw it.
      for (json& m : j["meshes"])
        for (json& p : m["primitives"]) p["mode"] = 9;
      break;
    case Fault::missingBone: {
      json& nodes = j["nodes"];
      for (size_t i = 0; i < nodes.size(); ++i) {
        // The bones stay in the node array and only lose their parent link. Erasing them would
        // shift the indices by which the rest of the file refers to nodes.
        std::string name = nodes[i].value("name", "");
        if (name == "C_Head" || name == "R_Hand") Unhook(nodes, int(i));
      }
      break;
    }
    default: return glb;
  }
  // The edited JSON may differ in length, so it is padded with spaces to a multiple of four, as
  // GLB chunks need: 101 bytes become 104. Both lengths written below count the padding.
  std::string text = j.dump();
  while (text.size() % 4) text += ' ';
  std::string out;
  PutU32(out, 0x46546C67);
  PutU32(out, 2);
  PutU32(out, uint32_t(12 + 8 + text.size() + rest.size()));
  PutU32(out, uint32_t(text.size()));
  PutU32(out, 0x4E4F534A);
  out += text;
  out += rest;
  return out;
}

struct ModelService::Impl {
  ModelServiceOptions opt;
  httplib::Server svr;
  std::thread thread;
  int port = -1;
  std::string host;
  // Guards the faults in opt, tokens, hits, lastAuth, rng and the filling of bomb. It is not
  // recursive, so FaultOf, Hit and AccountOf must be called without holding it.
  mutable std::mutex m;
  std::map<std::string, std::string> tokens;  // token -> account
  // std::less<> lets Hits look up a string_view without building a string.
  std::map<std::string, int, std::less<>> hits;
  std::string lastAuth;
  std::string bomb;  // made once
  std::atomic<bool> stopping{false};
  std::mt19937_64 rng{std::random_device{}()};

  // Returns a copy, so a request keeps the fault it began with even if SetFaults runs meanwhile.
  Fault FaultOf(Fault ModelServiceOptions::*which) {
    std::lock_guard<std::mutex> lock(m);
    return opt.*which;
  }
  void Hit(const std::string& route) {
    std::lock_guard<std::mutex> lock(m);
    ++hits[route];
  }
  // Waits slowMs in small steps, so a stop is never held up for long.
  void Slow() {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(opt.slowMs);
    while (!stopping && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Gives the account behind the request's bearer token, or nothing when the header is absent, has
  // another scheme or carries a token not recorded here. The prefix match is case-sensitive.
  std::optional<std::string> AccountOf(const httplib::Request& req) {
    std::string auth = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (auth.rfind(kBearer, 0) != 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(m);
    auto it = tokens.find(auth.substr(kBearer.size()));
    if (it == tokens.end()) return std::nullopt;
    return it->second;
  }

  // Sends a model file with `fault` applied.
  void SendModel(httplib::Response& res, const std::string& file, Fault fault) {
    // A slow reply is only delayed; it then goes on to send the intact model.
    if (fault == Fault::slow) Slow();
    if (fault == Fault::notFound) {
      res.status = 404;
      res.set_content("no such avatar", "text/plain");
      return;
    }
    if (fault == Fault::serverError) {
      res.status = 500;
      res.set_content("the avatar service is having trouble", "text/plain");
      return;
    }
    if (fault == Fault::notGlb) {
      res.set_content("<html><body>Sign in to see your avatar</body></html>", "model/gltf-binary");
      return;
    }
    if (fault == Fault::gzipBomb) {
      {
        std::lock_guard<std::mutex> lock(m);
        // 64 MiB of zeros, compressed on first use. The string never changes once filled, which is
        // why it can be read below after the lock is released.
        if (bomb.empty()) bomb = Gzip(std::string(size_t(64) << 20, '\0'));
      }
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "model/gltf-binary");
      return;
    }
    std::optional<std::string> glb = ReadFile(opt.modelsDir + "/" + file);
    if (!glb) {
      res.status = 404;
      res.set_content("the catalogue has no " + file, "text/plain");
      return;
    }
    std::string body = BreakGlb(*glb, fault);
    if (fault == Fault::cutShort) {
      // The provider runs after this handler has returned, so it shares ownership of the body.
      auto shared = std::make_shared<std::string>(std::move(body));
      // The full size is announced but only half is sent. For 1000 bytes the first call writes
      // 500; the next comes with offset 500 and returns false, which ends the connection early.
      res.set_content_provider(shared->size(), "model/gltf-binary",
                               [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= shared->size() / 2) return false;  // closes early
                                 sink.write(shared->data() + offset, shared->size() / 2 - offset);
                                 return true;
                               });
      return;
    }
    res.set_content(body, "model/gltf-binary");
  }

  void Routes() {
    svr.Get("/bitmoji-for-games/default_avatar", [this](const httplib::Request&, httplib::Response& res) {
      Hit("default_avatar");
      SendModel(res, "NpcBitmoji.glb", FaultOf(&ModelServiceOptions::placeholderFault));
    });
    svr.Get("/bitmoji-for-games/model", [this](const httplib::Request& req, httplib::Response& res) {
      Hit("model");
      {
        std::lock_guard<std::mutex> lock(m);
        lastAuth = req.get_header_value("Authorization");
      }
      std::string id = req.get_param_value("avatar_id");
      std::optional<std::string> account = AccountOf(req);
      // The token must belong to the account whose id is asked for. A match also means the id came
      // from AvatarIdFor, so the index below is between 1 and 7.
      if (!account || AvatarIdFor(*account) != id) {
        res.status = 401;
        res.set_content("a valid bearer token for this avatar is needed", "text/plain");
        return;
      }
      int index = AvatarIndexFor(id);
      SendModel(res, "Avatars/Avatar" + std::to_string(index) + ".glb", FaultOf(&ModelServiceOptions::modelFault));
    });
    svr.Get("/snapkit/token", [this](const httplib::Request& req, httplib::Response& res) {
      Hit("token");
      std::string account = req.get_param_value("account");
      Fault f = FaultOf(&ModelServiceOptions::tokenFault);
      if (f == Fault::slow) Slow();
      if (account.empty() || account.size() > 64 || f == Fault::notFound || f == Fault::serverError) {
        // An empty account gives 400 whatever the fault; an overlong one gives 500 unless the
        // fault asks for 404.
        res.status = account.empty() ? 400 : (f == Fault::notFound ? 404 : 500);
        res.set_content("cannot sign in", "text/plain");
        return;
      }
      char buf[40];
      std::string token;
      {
        std::lock_guard<std::mutex> lock(m);
        std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)rng(), (unsigned long long)rng());
        token = buf;
        // With wrongToken the reply looks normal but the token is not recorded, so the model and
        // user data routes later answer it with 401.
        if (f != Fault::wrongToken) tokens[token] = account;
      }
      res.set_content(json{{"access_token", token}, {"token_type", "bearer"}}.dump(), "application/json");
    });
    svr.Get("/snapkit/me", [this](const httplib::Request& req, httplib::Response& res) {
      Hit("me");
      Fault f = FaultOf(&ModelServiceOptions::userDataFault);
      if (f == Fault::slow) Slow();
      std::optional<std::string> account = AccountOf(req);
      // Checked before the other faults, so without a known token the reply is 401 even when a 404
      // or 500 is set.
      if (!account) {
        res.status = 401;
        res.set_content("a valid bearer token is needed", "text/plain");
        return;
      }
      if (f == Fault::serverError || f == Fault::notFound) {
        res.status = f == Fault::notFound ? 404 : 500;
        res.set_content("no user data", "text/plain");
        return;
      }
      std::string id = AvatarIdFor(*account);
      json bitmoji = {{"id", id}, {"selfie", BaseUrlLocked() + "/selfie/" + id + ".png"}};
      json me = {{"displayName", *account}, {"bitmoji", bitmoji}};
      if (f == Fault::jsonMissing) me["bitmoji"].erase("id");
      if (f == Fault::jsonMistyped) {
        me["displayName"] = 42;
        me["bitmoji"]["id"] = json::array({1, 2});
      }
      // The "ios" form nests the same object under data.me; otherwise it is sent bare.
      json reply = req.get_param_value("form") == "ios" ? json{{"data", {{"me", me}}}} : me;
      if (f == Fault::notGlb) {
        res.set_content("{\"displayName\": ", "application/json");  // not JSON at all
        return;
      }
      res.set_content(reply.dump(), "application/json");
    });
  }

  // Takes no lock itself: host and port are set in Start before the server thread exists.
  std::string BaseUrlLocked() const { return "http://" + host + ":" + std::to_string(port); }
};

ModelService::ModelService(ModelServiceOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->opt = std::move(options);
  impl_->Routes();
}

ModelService::~ModelService() { Stop(); }

// Returns the bound port, or -1 when binding fails, in which case no thread is started. Binding
// happens on the caller's thread so that the outcome and a freely picked port are known at once;
// the wait for is_running means the server is up on return.
int ModelService::Start(int port, const std::string& host) {
  impl_->host = host;
  impl_->svr.set_keep_alive_max_count(1);
  impl_->port = port == 0 ? impl_->svr.bind_to_any_port(host) : (impl_->svr.bind_to_port(host, port) ? port : -1);
  if (impl_->port < 0) return -1;
  impl_->thread = std::thread([this] { impl_->svr.listen_after_bind(); });
  while (!impl_->svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return impl_->port;
}

// Raises the stopping flag first, so that handlers waiting in Slow finish early and do not hold up
// the join. Once joined, the thread is no longer joinable, so a second call, such as the
// destructor's, does nothing.
void ModelService::Stop() {
  if (!impl_ || !impl_->thread.joinable()) return;
  impl_->stopping = true;
  impl_->svr.stop();
  impl_->thread.join();
}

std::string ModelService::BaseUrl() const { return impl_->BaseUrlLocked(); }

void ModelService::SetFaults(Fault placeholder, Fault model, Fault token, Fault userData) {
  std::lock_guard<std::mutex> lock(impl_->m);
  impl_->opt.placeholderFault = placeholder;
  impl_->opt.modelFault = model;
  impl_->opt.tokenFault = token;
  impl_->opt.userDataFault = userData;
}

int ModelService::Hits(std::string_view route) const {
  std::lock_guard<std::mutex> lock(impl_->m);
  auto it = impl_->hits.find(route);
  return it == impl_->hits.end() ? 0 : it->second;
}

std::string ModelService::LastModelAuthorization() const {
  std::lock_guard<std::mutex> lock(impl_->m);
  return impl_->lastAuth;
}

// Derives the id from the name alone, so an account keeps its avatar across runs. "a" hashes to
// e40c292c, whose remainder by 7 is 5, giving "bm6-e40c292c".
std::string ModelService::AvatarIdFor(std::string_view account) {
  uint32_t h = Fnv(account);
  char buf[32];
  std::snprintf(buf, sizeof buf, "bm%u-%08x", unsigned(1 + h % 7), h);
  return buf;
}

// Reads the digit AvatarIdFor put in the id: "bm6-e40c292c" gives 6. A digit outside 1 to 7 or a
// missing dash gives -1; what follows the dash is not checked.
int ModelService::AvatarIndexFor(std::string_view id) {
  if (id.size() < 4 || id.substr(0, 2) != "bm" || id[2] < '1' || id[2] > '7' || id[3] != '-') return -1;
  return id[2] - '0';
}

}  // namespace sb::tools

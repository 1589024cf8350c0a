// The HTTP client against servers started by the test on the loopback address: plain, gzip and
// deflate bodies, error statuses, a server that never answers, oversized and truncated bodies,
// the bearer header, and downloads that must not harm the file already in place.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "tests/platform/temp_dir.h"

namespace sb {
namespace {
using test::TempDir;

// zlib's deflate in the zlib wrapper (windowBits 15) or the gzip wrapper (31).
std::string Compress(const std::string& in, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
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

std::string Text(size_t n) {
  std::string s;
  while (s.size() < n) s += "splash brawl " + std::to_string(s.size()) + "\n";
  s.resize(n);
  return s;
}

class HttpServer {
 public:
  HttpServer() {
    svr_.Get("/plain", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello plain", "text/plain"); });
    svr_.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(Compress(Text(100000), 31), "application/octet-stream");
    });
    svr_.Get("/deflate", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "deflate");
      res.set_content(Compress(Text(100000), 15), "application/octet-stream");
    });
    svr_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    svr_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(Text(3 << 20), "application/octet-stream"); });
    // Small on the wire, huge once decoded: the cap is on the decoded size.
    svr_.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(Compress(std::string(8 << 20, 'a'), 31), "application/octet-stream");
    });
    svr_.Get("/auth", [this](const httplib::Request& req, httplib::Response& res) {
      ++authHits;
      res.set_content(req.has_header("Authorization") ? req.get_header_value("Authorization") : "none", "text/plain");
    });
    svr_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/plain"); });
    svr_.set_keep_alive_max_count(1);  // one request a connection: stop() does not wait on idle ones
    port_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpServer() {
    svr_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> authHits{0};

 private:
  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
};

// A raw socket: either never answers (the kernel accepts the connection, nobody reads), or sends
// a reply that promises more bytes than it delivers and hangs up.
class RawServer {
 public:
  explicit RawServer(bool truncate) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (truncate) {
      thread_ = std::thread([this] {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        (void)!::read(c, buf, sizeof buf);
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a few bytes";
        (void)!::write(c, reply, sizeof reply - 1);
        ::close(c);
      });
    }
  }
  ~RawServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Polls as the main loop would, with a generous guard so a broken client fails instead of hanging.
HttpResult Fetch(HttpRequest req) {
  HttpCall call = Http::Get(std::move(req));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!call.Done() && std::chrono::steady_clock::now() < until) {
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(call.Done());
  return call.Result();
}

std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".part-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

TEST(Http, BodiesArePlainOrDecoded) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {{"/plain", "hello plain"}, {"/gzip", Text(100000)}, {"/deflate", Text(100000)}, {"/redirect", "hello plain"}};
  for (const Case& c : cases) {
    HttpResult r = Fetch({.url = server.Url(c.path)});
    EXPECT_TRUE(r.ok) << c.path << ": " << r.error;
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
  }
}

TEST(Http, DownloadGoesIntoPlaceAndMakesTheCacheFolder) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  TempDir dir;
  const std::string target = dir / "cache/ghostBitmoji.glb";  // the folder does not exist yet
  HttpResult r = Fetch({.url = server.Url("/gzip"), .targetPath = target});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.path, target);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(Files::ReadAll(target).value(), Text(100000));
  EXPECT_TRUE(Leftovers(dir / "cache").empty());
}

TEST(Http, FailuresLeaveTheExistingFileUntouched) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  RawServer hang(false), truncated(true);
  TempDir dir;
  const std::string target = dir / "authenticatedBitmoji.glb";
  struct Case {
    std::string url;
    size_t cap;
    long status;
    const char* error;
    int timeoutMs = 20000;
  } cases[] = {
      {server.Url("/missing"), 16u << 20, 404, "HTTP status 404"},
      {server.Url("/big"), 1u << 20, 200, "larger than"},
      {server.Url("/bomb"), 1u << 20, 200, "larger than"},
      {truncated.Url(), 16u << 20, 200, ""},
      {hang.Url(), 16u << 20, 0, "timed out", 1000},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Files::WriteAtomic(target, "the model we had"));
    HttpResult r = Fetch({.url = c.url, .targetPath = target, .totalTimeoutMs = c.timeoutMs, .maxBodyBytes = c.cap});
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << ": " << r.error;
    EXPECT_EQ(Files::ReadAll(target).value(), "the model we had") << c.url;
    EXPECT_TRUE(Leftovers(dir.path).empty()) << c.url;
  }
}

// A downloaded file is checked before it may replace the one in place.
TEST(Http, TheCheckDecidesWhetherTheDownloadReplacesTheFile) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  TempDir dir;
  const std::string target = dir / "ghostBitmoji.glb";
  auto startsWithGlb = [](const std::string& file) {
    auto bytes = Files::ReadAll(file);
    return bytes && bytes->rfind("glTF", 0) == 0 ? std::string() : std::string("not a binary glTF file");
  };
  ASSERT_TRUE(Files::WriteAtomic(target, "glTF the model we had"));
  HttpResult r = Fetch({.url = server.Url("/plain"), .targetPath = target, .check = startsWithGlb});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "the download was refused: not a binary glTF file");
  EXPECT_EQ(Files::ReadAll(target).value(), "glTF the model we had");
  EXPECT_TRUE(Leftovers(dir.path).empty());
  r = Fetch({.url = server.Url("/plain"), .targetPath = target, .check = [](const std::string&) { return std::string(); }});
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Files::ReadAll(target).value(), "hello plain");
}

TEST(Http, BodyAtTheCapIsAccepted) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  HttpResult r = Fetch({.url = server.Url("/gzip"), .maxBodyBytes = 100000});
  EXPECT_TRUE(r.ok) << r.error;
  r = Fetch({.url = server.Url("/gzip"), .maxBodyBytes = 99999});
  EXPECT_FALSE(r.ok);
}

TEST(Http, BearerHeaderOnlyWithAToken) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  EXPECT_EQ(Fetch({.url = server.Url("/auth")}).body, "none");
  EXPECT_EQ(Fetch({.url = server.Url("/auth"), .bearerToken = "tok-123.abc"}).body, "Bearer tok-123.abc");
  EXPECT_EQ(server.authHits.load(), 2);  // sent with the first request, no challenge round
}

TEST(Http, TokenNeverReachesTheLogOrTrace) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  HttpServer server;
  test::LogCatcher log(engine);
  Log::Of(engine).SetLevel(LogLevel::Debug);
  Trace::Of(engine).CaptureToMemory(true);
  Fetch({.url = server.Url("/missing"), .bearerToken = "secret-token-xyz"});
  Log::Of(engine).SetLevel(LogLevel::Info);
  for (const auto& l : log.lines) EXPECT_EQ(l.find("secret-token-xyz"), std::string::npos) << l;
  EXPECT_EQ(Trace::Of(engine).Captured().find("secret-token-xyz"), std::string::npos);
  Trace::Of(engine).CaptureToMemory(false);
}

TEST(Http, CredentialsAndTheAvatarIdAreMaskedInTheLog) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  const std::pair<const char*, const char*> cases[] = {
      {"https://user:pw@host.example/a?b=1", "https://***@host.example/a?b=1"},
      {"https://host.example/model?avatar_id=abc-123&lod=3", "https://host.example/model?avatar_id=***&lod=3"},
      {"http://u@h/x?lod=3&avatar_id=9#frag", "http://***@h/x?lod=3&avatar_id=***#frag"},
      {"https://host.example/a@b?c=d@e", "https://host.example/a@b?c=d@e"},  // '@' after the host is no login
      {"https://host.example/bitmoji-for-games/default_avatar?lod=3", "https://host.example/bitmoji-for-games/default_avatar?lod=3"},
  };
  for (auto [url, masked] : cases) EXPECT_EQ(Http::MaskedUrl(url), masked) << url;

  // A failed request logs its address (debug and failure lines) without either.
  Log::Of(engine).SetLevel(LogLevel::Debug);
  Trace::Of(engine).CaptureToMemory(true);
  Fetch({.url = "http://player:pw-secret@127.0.0.1:9/bitmoji-for-games/model?avatar_id=id-4711&lod=3"});
  Log::Of(engine).SetLevel(LogLevel::Info);
  const std::string& lines = Trace::Of(engine).Captured();
  EXPECT_NE(lines.find("avatar_id=***&lod=3"), std::string::npos) << lines;
  EXPECT_NE(lines.find(" failed: "), std::string::npos) << lines;
  EXPECT_EQ(lines.find("pw-secret"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("id-4711"), std::string::npos) << lines;
  Trace::Of(engine).CaptureToMemory(false);
}

TEST(Http, OfflineAndBadAddressesFailWithoutANetworkCall) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  Device::SetOffline(true);
  HttpResult r = Fetch({.url = "http://127.0.0.1:9/never"});
  Device::SetOffline(false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "offline");
  r = Fetch({.url = "file:///etc/passwd"});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
}

// A task awaits the call; the engine hook delivers it on the main loop.
struct Fetcher : ComponentOf<Fetcher> {
  std::string url;
  HttpResult got;
  bool finished = false;
  Task FetchCr() {
    HttpCall call = Http::Get({.url = url});
    co_await call.Wait();
    got = call.Result();
    finished = true;
  }
};

TEST(Http, ATaskAwaitsTheResultOnTheMainLoop) {
  HttpServer server;
  Engine engine(1);
  Http::InstallHook(engine);
  Object* o = engine.Create("fetcher");
  auto* f = o->Add<Fetcher>();
  f->url = server.Url("/plain");
  f->StartTask(f->FetchCr());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!f->finished && std::chrono::steady_clock::now() < until) {
    engine.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(f->finished);
  EXPECT_TRUE(f->got.ok);
  EXPECT_EQ(f->got.body, "hello plain");
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST(Http, ShutdownCancelsTransfersInFlight) {
  Engine engine;  // the folders, device, store, trace and log here are its own
  RawServer hang(false);
  HttpCall call = Http::Get({.url = hang.Url(), .totalTimeoutMs = 60000});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto t0 = std::chrono::steady_clock::now();
  Http::Shutdown();
  Http::Poll();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));  // not the 60 s time-out
  ASSERT_TRUE(call.Done());
  EXPECT_EQ(call.Result().error, "cancelled");
}

}  // namespace
}  // namespace sb

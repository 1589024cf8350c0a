// The HTTP client: libcurl's multi interface on one worker thread. The main thread queues a
// request and later collects its result in Http::Poll(); the worker never touches game state and
// never logs (the log and the trace belong to the main loop). A body goes to a temporary file
// beside its target and is renamed into place only when the status is 2xx and the body arrived
// complete and under the size cap, so a failed download never harms the file already there.
// The web build swaps the worker for the browser's fetch (http_fetch.h); the rest is shared.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {

struct HttpCall::State {
  HttpRequest request;  // read by the worker only, until delivery
  std::function<void(const HttpResult&)> done;
  HttpResult result;    // main thread only, set at delivery
  bool delivered = false;
};

bool HttpCall::Done() const { return s_ && s_->delivered; }
const HttpResult& HttpCall::Result() const {
  static const HttpResult none{false, 0, "no request", {}, {}};
  return s_ && s_->delivered ? s_->result : none;
}
WaitUntil HttpCall::Wait() const {
  std::shared_ptr<State> s = s_;
  return WaitUntil{[s] { return !s || s->delivered; }};
}

namespace {
constexpr const char* kTag = "http";
}  // namespace

#ifdef __EMSCRIPTEN__
}  // namespace sb
#include "engine/platform/http_fetch.h"
namespace sb {
namespace {
#else
namespace {

struct Transfer {
  std::shared_ptr<HttpCall::State> state;
  CURL* easy = nullptr;
  FILE* file = nullptr;
  std::string tmpPath;
  size_t bytes = 0;
  bool tooBig = false;
  bool writeFailed = false;
  HttpResult result;
  char errbuf[CURL_ERROR_SIZE] = {};
};

bool Is2xx(long status) { return status >= 200 && status < 300; }

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (!Is2xx(status)) return len;  // an error page is not kept
  if (t->bytes + len > t->state->request.maxBodyBytes) {
    t->tooBig = true;
    return 0;  // aborts the transfer
  }
  t->bytes += len;
  if (t->file) {
    if (std::fwrite(data, 1, len, t->file) != len) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->result.body.append(data, len);
  }
  return len;
}

void DropTemp(Transfer& t) {
  if (t.file) std::fclose(t.file);
  t.file = nullptr;
  if (!t.tmpPath.empty()) ::unlink(t.tmpPath.c_str());
  t.tmpPath.clear();
}

// Settles a finished transfer: the file is renamed into place only for a good, complete body.
void Finish(Transfer& t, CURLcode code) {
  const HttpRequest& req = t.state->request;
  HttpResult& r = t.result;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.tooBig) {
    r.error = "the reply is larger than " + std::to_string(req.maxBodyBytes) + " bytes";
  } else if (t.writeFailed) {
    r.error = "cannot write the downloaded file";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = "timed out";
  } else if (code != CURLE_OK) {
    r.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(code);
  } else if (!Is2xx(r.status)) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else if (t.file) {
    bool flushed = std::fflush(t.file) == 0 && ::fsync(::fileno(t.file)) == 0;
    flushed = std::fclose(t.file) == 0 && flushed;
    t.file = nullptr;
    std::string refused;
    if (flushed && req.check) {
      try {
        refused = req.check(t.tmpPath);
      } catch (...) {
        refused = "its check failed";
      }
    }
    if (!refused.empty()) {
      r.error = "the download was refused: " + refused;
    } else if (flushed && ::rename(t.tmpPath.c_str(), req.targetPath.c_str()) == 0) {
      t.tmpPath.clear();
      r.path = req.targetPath;
      r.ok = true;
    } else {
      r.error = "cannot write the downloaded file";
    }
  } else {
    r.ok = true;
  }
  if (!r.ok) r.body.clear();
  DropTemp(t);
}

class Worker {
 public:
  ~Worker() { Stop(); }

  void Submit(std::shared_ptr<HttpCall::State> s) {
    std::lock_guard<std::mutex> lock(m_);
    if (!thread_.joinable()) Start();
    incoming_.push_back(std::move(s));
    curl_multi_wakeup(multi_);
  }

  void Fail(std::shared_ptr<HttpCall::State> s, std::string why) {
    HttpResult r;
    r.error = std::move(why);
    std::lock_guard<std::mutex> lock(m_);
    finished_.push_back({std::move(s), std::move(r)});
  }

  std::vector<std::pair<std::shared_ptr<HttpCall::State>, HttpResult>> TakeFinished() {
    std::lock_guard<std::mutex> lock(m_);
    return std::move(finished_);
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!thread_.joinable()) return;
      stop_ = true;
      curl_multi_wakeup(multi_);
    }
    thread_.join();
    std::lock_guard<std::mutex> lock(m_);
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    stop_ = false;
  }

 private:
  void Start() {
      // libcurl asks for one global init per process before any other call, from one thread: the
    // first worker of any engine does it, on the main thread.
    static bool globalDone = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
    (void)globalDone;
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  bool Setup(Transfer& t) {
    const HttpRequest& req = t.state->request;
    if (!req.targetPath.empty()) {
      std::string dir = Files::Parent(req.targetPath);
      // The cache folder may have been emptied by the system: make it again.
      if (!dir.empty() && !Files::MakeDirs(dir)) {
        t.result.error = "cannot create the folder for the download";
        return false;
      }
      t.tmpPath = req.targetPath + ".part-XXXXXX";
      int fd = ::mkstemp(t.tmpPath.data());
      if (fd < 0) {
        t.tmpPath.clear();
        t.result.error = "cannot create the download file";
        return false;
      }
      ::fchmod(fd, 0644);
      t.file = ::fdopen(fd, "wb");
      if (!t.file) {
        ::close(fd);
        DropTemp(t);
        t.result.error = "cannot create the download file";
        return false;
      }
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
      DropTemp(t);
      t.result.error = "cannot start the transfer";
      return false;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every decoding libcurl has: gzip, deflate
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(req.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(req.totalTimeoutMs));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (!req.bearerToken.empty()) {
      // libcurl copies the token; it keeps it from being sent to another host on a redirect.
      curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_BEARER));
      curl_easy_setopt(e, CURLOPT_XOAUTH2_BEARER, req.bearerToken.c_str());
      std::fill(t.state->request.bearerToken.begin(), t.state->request.bearerToken.end(), '\0');
      t.state->request.bearerToken.clear();
    }
    return true;
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::vector<std::shared_ptr<HttpCall::State>> fresh;
      bool stopping;
      {
        std::lock_guard<std::mutex> lock(m_);
        fresh.swap(incoming_);
        stopping = stop_;
      }
      for (auto& s : fresh) {
        auto t = std::make_unique<Transfer>();
        t->state = std::move(s);
        if (stopping || !Setup(*t)) {
          if (t->result.error.empty()) t->result.error = "cancelled";
          Deliver(*t);
          continue;
        }
        curl_multi_add_handle(multi_, t->easy);
        active.push_back(std::move(t));
      }
      if (stopping) break;
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        Finish(*t, msg->data.result);
        Release(active, t);
      }
      curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
    }
    for (auto& t : active) {
      DropTemp(*t);
      t->result.error = "cancelled";
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
      t->easy = nullptr;
      Deliver(*t);
    }
  }

  void Release(std::vector<std::unique_ptr<Transfer>>& active, Transfer* t) {
    curl_multi_remove_handle(multi_, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    Deliver(*t);
    for (auto it = active.begin(); it != active.end(); ++it) {
      if (it->get() == t) {
        active.erase(it);
        break;
      }
    }
  }

  void Deliver(Transfer& t) {
    std::lock_guard<std::mutex> lock(m_);
    finished_.push_back({std::move(t.state), std::move(t.result)});
  }

  std::mutex m_;
  std::thread thread_;
  CURLM* multi_ = nullptr;
  bool stop_ = false;
  std::vector<std::shared_ptr<HttpCall::State>> incoming_;
  std::vector<std::pair<std::shared_ptr<HttpCall::State>, HttpResult>> finished_;
};

#endif

// One engine's HTTP client: its worker (started on first use, stopped with the engine) and the
// count of calls not yet delivered. Main thread only.
struct HttpState {
  Worker worker;
  size_t pending = 0;
};

HttpState& S() { return Engine::Current().ModuleState<HttpState>(); }
}  // namespace

namespace Http {

HttpCall Get(HttpRequest request, std::function<void(const HttpResult&)> done) {
  HttpState& h = S();
  auto s = std::make_shared<HttpCall::State>();
  s->request = std::move(request);
  s->done = std::move(done);
  ++h.pending;
  // The URL is logged masked, the token never is.
  LogDebug(kTag, "GET ", MaskedUrl(s->request.url), s->request.bearerToken.empty() ? "" : " (with a bearer token)");
  if (!Device::Reachable()) {
    h.worker.Fail(s, "offline");
  } else if (s->request.url.rfind("http://", 0) != 0 && s->request.url.rfind("https://", 0) != 0) {
    h.worker.Fail(s, "not an http or https address");
  } else {
    h.worker.Submit(s);
  }
  return HttpCall(std::move(s));
}

void Poll() {
  HttpState& h = S();
  auto done = h.worker.TakeFinished();
  for (auto& [state, result] : done) {
    if (h.pending) --h.pending;
    if (!result.ok) LogInfo(kTag, "GET ", MaskedUrl(state->request.url), " failed: ", result.error);
    state->result = std::move(result);
    auto cb = std::move(state->done);
    state->delivered = true;
    if (cb) cb(state->result);
  }
}

int InstallHook(Engine& engine) {
  return engine.AddHook(Phase::Input, [](float) { Poll(); });
}

size_t Pending() { return S().pending; }

void Shutdown() { S().worker.Stop(); }

std::string MaskedUrl(std::string_view url) {
  std::string out(url);
  // Credentials: between "scheme://" and an '@' that comes before the path, query or fragment.
  if (size_t scheme = out.find("://"); scheme != std::string::npos) {
    size_t start = scheme + 3;
    size_t end = out.find_first_of("/?#", start);
    size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= start && (end == std::string::npos || at < end))
      out.replace(start, at - start, "***");
  }
  // The avatar id: every "avatar_id=" value in the query, up to the next '&' or '#'.
  size_t query = out.find('?');
  for (size_t pos = query; pos != std::string::npos && pos < out.size();) {
    size_t key = pos + 1;
    size_t next = out.find_first_of("&#", key);
    constexpr std::string_view kKey = "avatar_id=";
    if (out.compare(key, kKey.size(), kKey) == 0) {
      size_t value = key + kKey.size();
      size_t len = (next == std::string::npos ? out.size() : next) - value;
      out.replace(value, len, "***");
      next = out.find_first_of("&#", value);
    }
    if (next == std::string::npos || out[next] == '#') break;
    pos = next;
  }
  return out;
}

}  // namespace Http
}  // namespace sb

// The web form of the HTTP worker (private to engine/platform, included by http.cpp in the web
// build): the browser's fetch through Emscripten's fetch library. The browser runs the transfer
// and decodes gzip and deflate itself; its callbacks arrive on the main thread between frames and
// only queue the result, which Http::Poll() delivers like the desktop worker's. The same rules as
// the desktop: a body reaches its target only for a 2xx status, complete, under the size cap and
// accepted by the request's check, through a temporary file renamed into place.
#pragma once

#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace sb {
namespace {

bool Is2xx(long status) { return status >= 200 && status < 300; }

// Puts a finished body in place (or in result.body) by the request's rules.
void SettleBody(const HttpRequest& req, const char* data, size_t n, HttpResult& r) {
  if (n > req.maxBodyBytes) {
    r.error = "the reply is larger than " + std::to_string(req.maxBodyBytes) + " bytes";
    return;
  }
  if (req.targetPath.empty()) {
    r.body.assign(data, n);
    r.ok = true;
    return;
  }
  std::string dir = Files::Parent(req.targetPath);
  if (!dir.empty() && !Files::MakeDirs(dir)) {
    r.error = "cannot create the folder for the download";
    return;
  }
  std::string tmp = req.targetPath + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  bool written = f && std::fwrite(data, 1, n, f) == n;
  if (f) written = std::fclose(f) == 0 && written;
  std::string refused;
  if (written && req.check) {
    try {
      refused = req.check(tmp);
    } catch (...) {
      refused = "its check failed";
    }
  }
  if (!written) {
    r.error = "cannot write the downloaded file";
  } else if (!refused.empty()) {
    r.error = "the download was refused: " + refused;
  } else if (std::rename(tmp.c_str(), req.targetPath.c_str()) == 0) {
    r.path = req.targetPath;
    r.ok = true;
    return;
  } else {
    r.error = "cannot write the downloaded file";
  }
  std::remove(tmp.c_str());
}

class Worker {
 public:
  // The browser may answer after the worker is gone (its engine ended): each transfer's ticket
  // keeps only a weak hold on what it reports to.
  struct Book {
    std::map<uint32_t, std::shared_ptr<HttpCall::State>> active;
    std::vector<std::pair<std::shared_ptr<HttpCall::State>, HttpResult>> finished;
  };
  struct Ticket {
    std::weak_ptr<Book> book;
    uint32_t id;
  };

  void Submit(std::shared_ptr<HttpCall::State> s) {
    HttpRequest& req = s->request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = (unsigned long)(std::max(req.totalTimeoutMs, 1));
    attr.onsuccess = &OnDone;
    attr.onerror = &OnDone;
    std::string auth;
    const char* headers[] = {"Authorization", nullptr, nullptr};
    if (!req.bearerToken.empty()) {
      auth = "Bearer " + req.bearerToken;
      headers[1] = auth.c_str();
      attr.requestHeaders = headers;
    }
    uint32_t id = ++lastId_;
    auto* ticket = new Ticket{book_, id};
    attr.userData = ticket;
    book_->active[id] = s;
    // The headers are copied into the browser's request here; the token is then wiped.
    emscripten_fetch_t* f = emscripten_fetch(&attr, req.url.c_str());
    std::fill(auth.begin(), auth.end(), '\0');
    std::fill(req.bearerToken.begin(), req.bearerToken.end(), '\0');
    req.bearerToken.clear();
    // A fetch that did not start and never called back still holds its ticket and its entry.
    if (!f && book_->active.erase(id)) {
      delete ticket;
      Fail(std::move(s), "cannot start the transfer");
    }
  }

  void Fail(std::shared_ptr<HttpCall::State> s, std::string why) {
    HttpResult r;
    r.error = std::move(why);
    book_->finished.push_back({std::move(s), std::move(r)});
  }

  std::vector<std::pair<std::shared_ptr<HttpCall::State>, HttpResult>> TakeFinished() {
    return std::move(book_->finished);
  }

  // Transfers still running are cancelled: their results arrive as failures.
  void Stop() {
    for (auto& [id, s] : book_->active) Fail(s, "cancelled");
    book_->active.clear();
  }

 private:
  static void OnDone(emscripten_fetch_t* f);

  uint32_t lastId_ = 0;
  std::shared_ptr<Book> book_ = std::make_shared<Book>();
};

void Worker::OnDone(emscripten_fetch_t* f) {
  auto* ticket = static_cast<Ticket*>(f->userData);
  std::shared_ptr<Book> book = ticket->book.lock();
  auto it = book ? book->active.find(ticket->id) : std::map<uint32_t, std::shared_ptr<HttpCall::State>>::iterator{};
  if (book && it != book->active.end()) {  // else cancelled by Stop() (already delivered) or its engine is gone
    std::shared_ptr<HttpCall::State> s = std::move(it->second);
    book->active.erase(it);
    HttpResult r;
    r.status = long(f->status);
    if (r.status == 0) r.error = "no answer (offline, refused, timed out or not allowed by the server)";
    else if (!Is2xx(r.status)) r.error = "HTTP status " + std::to_string(r.status);
    else SettleBody(s->request, f->data, size_t(f->numBytes), r);
    book->finished.push_back({std::move(s), std::move(r)});
  }
  delete ticket;
  emscripten_fetch_close(f);
}

}  // namespace
}  // namespace sb

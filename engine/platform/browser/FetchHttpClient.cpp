// The page's HTTP client: the browser's own fetch (emscripten's Fetch API), which keeps to
// the page's origin rules and the browser's own TLS. The desktop's is CurlHttpClient.cpp.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/TextFile.h"
#include "engine/platform/HttpClient.h"

namespace hr {
namespace {

// One request, started by the constructor. The callbacks set the state as the browser reports, and
// poll() only reads it, so a caller polls until the state leaves Running.
class BrowserFetch : public HttpFetch {
 public:
  explicit BrowserFetch(const HttpRequest& r) : maxBytes_(r.maxBytes), url_(r.url) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Whole milliseconds: 2.5 seconds becomes 2500.
    attr.timeoutMSecs = static_cast<unsigned long>(r.totalSeconds * 1000);
    // The callbacks get only the fetch and find this object through it, so the object must stay at
    // its address while the request runs.
    attr.userData = this;
    attr.onsuccess = &BrowserFetch::done;
    attr.onerror = &BrowserFetch::failed;
    attr.onprogress = &BrowserFetch::progress;
    fetch_ = emscripten_fetch(&attr, r.url.c_str());
  }
  ~BrowserFetch() override {
    if (fetch_) emscripten_fetch_close(fetch_);
  }
  State poll() override { return state_; }
  size_t received() const override { return received_; }
  size_t expected() const override { return expected_; }
  int status() const override { return status_; }
  const std::string& body() const override { return body_; }
  const std::string& error() const override { return error_; }

 private:
  static void done(emscripten_fetch_t* f) {
    auto* self = static_cast<BrowserFetch*>(f->userData);
    self->status_ = f->status;
    // Only 200 counts as success; another 2xx answer, such as 204, ends as Failed.
    if (f->status != 200) {
      self->fail("answered HTTP " + std::to_string(f->status));
    } else if (f->numBytes > self->maxBytes_) {
      // Checked once the whole body is in; a body of exactly maxBytes_ still passes.
      self->fail("is larger than the " + std::to_string(self->maxBytes_) + "-byte limit");
    } else {
      // Copied out, because release() closes the fetch and its data goes with it.
      self->body_.assign(f->data, static_cast<size_t>(f->numBytes));
      self->received_ = self->body_.size();
      self->state_ = State::Done;
    }
    self->release(f);
  }
  static void failed(emscripten_fetch_t* f) {
    auto* self = static_cast<BrowserFetch*>(f->userData);
    self->status_ = f->status;
    // Status 0 means that no HTTP answer came at all.
    self->fail(f->status ? "answered HTTP " + std::to_string(f->status) : "could not be reached");
    self->release(f);
  }
  static void progress(emscripten_fetch_t* f) {
    auto* self = static_cast<BrowserFetch*>(f->userData);
    self->received_ = static_cast<size_t>(f->dataOffset + f->numBytes);
    // 0 when the server does not give a length.
    self->expected_ = static_cast<size_t>(f->totalBytes);
  }
  void release(emscripten_fetch_t* f) {
    // Cleared so that the destructor does not close it again.
    if (fetch_ == f) fetch_ = nullptr;
    emscripten_fetch_close(f);
  }
  void fail(const std::string& why) {
    error_ = OneLine(url_) + ": " + why;
    state_ = State::Failed;
  }

  emscripten_fetch_t* fetch_ = nullptr;
  size_t maxBytes_;
  std::string url_, body_, error_;
  size_t received_ = 0, expected_ = 0;
  int status_ = 0;
  State state_ = State::Running;
};

class BrowserClient : public HttpClient {
 public:
  // The request is already under way when this returns.
  std::unique_ptr<HttpFetch> get(const HttpRequest& request) override { return std::make_unique<BrowserFetch>(request); }
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Platform() { return std::make_unique<BrowserClient>(); }

}  // namespace hr

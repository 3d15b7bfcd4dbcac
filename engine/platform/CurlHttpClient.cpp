// The desktop's HTTP client on libcurl: Debian's maintained, security-patched transfer
// library, with non-blocking multi transfers (one poll a frame), timeouts, size limits and a
// protocol allow-list built in. The browser's is browser/FetchHttpClient.cpp.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <mutex>

#include "engine/core/BuildStamp.h"
#include "engine/core/TextFile.h"
#include "engine/platform/HttpClient.h"

namespace hr {
namespace {

// One GET on its own multi handle. The constructor sets the transfer up, each poll pushes it on
// without waiting, write collects the body and finish turns libcurl's result into a State. Once
// state_ leaves Running, poll just returns it. libcurl holds pointers to this object and to
// errbuf_, so it must stay at one address while the handles live.
class CurlFetch : public HttpFetch {
 public:
  explicit CurlFetch(const HttpRequest& r) : maxBytes_(r.maxBytes), url_(r.url) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
      // The Failed state keeps poll from ever using a null handle.
      fail("the HTTP client could not start");
      return;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, r.url.c_str());
    // Only the web: no file://, no other scheme a redirect might name.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 3L);
    // Stops libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectSeconds * 1000));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalSeconds * 1000));
    // Refuses a body whose announced length is too big; write catches one that grows past the
    // limit unannounced.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlFetch::write);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    agent_ = "hillrush/" + BuildStamp::current().version();
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent_.c_str());
    curl_multi_add_handle(multi_, easy_);
  }
  ~CurlFetch() override {
    // The easy handle has to leave the multi handle before either is cleaned up.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
  }

  State poll() override {
    if (state_ != State::Running) return state_;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      fail("the transfer broke off");
      return state_;
    }
    curl_off_t length = -1;
    // libcurl reports -1 for an unknown length, and expected_ then stays 0.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      expected_ = static_cast<size_t>(length);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      finish(m->data.result);
    }
    return state_;
  }
  size_t received() const override { return body_.size(); }
  size_t expected() const override { return expected_; }
  int status() const override { return status_; }
  const std::string& body() const override { return body_; }
  const std::string& error() const override { return error_; }

 private:
  // Called by libcurl during curl_multi_perform with each chunk. Taking fewer bytes than offered
  // is an error to libcurl. With a limit of 10 and 8 bytes held, 2 more fit exactly, while 3 more
  // end the transfer.
  static size_t write(char* data, size_t size, size_t n, void* self) {
    auto* f = static_cast<CurlFetch*>(self);
    if (f->body_.size() + size * n > f->maxBytes_) {
      f->tooLarge_ = true;
      return 0;  // aborts the transfer
    }
    f->body_.append(data, size * n);
    return size * n;
  }
  void finish(CURLcode rc) {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    status_ = static_cast<int>(code);
    // Tested first: after write refuses a chunk, rc is a plain write error, and tooLarge_ alone
    // tells the real reason.
    if (tooLarge_ || rc == CURLE_FILESIZE_EXCEEDED)
      fail("is larger than the " + std::to_string(maxBytes_) + "-byte limit");
    else if (rc == CURLE_OPERATION_TIMEDOUT)
      fail("timed out");
    else if (rc != CURLE_OK)
      fail(std::string(errbuf_[0] ? errbuf_ : curl_easy_strerror(rc)));
    else if (code != 200)
      fail("answered HTTP " + std::to_string(code));
    else
      state_ = State::Done;
  }
  // Clears the body too, so received() drops back to 0 after a failure and no partial data is left
  // to read.
  void fail(const std::string& why) {
    error_ = OneLine(url_) + ": " + OneLine(why);
    state_ = State::Failed;
    body_.clear();
  }

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  size_t maxBytes_;
  std::string url_, agent_, body_, error_;
  char errbuf_[CURL_ERROR_SIZE] = {};
  size_t expected_ = 0;
  int status_ = 0;
  bool tooLarge_ = false;
  State state_ = State::Running;
};

class CurlClient : public HttpClient {
 public:
  std::unique_ptr<HttpFetch> get(const HttpRequest& request) override {
    // libcurl's global setup must come before its other calls; doing it on the first get, under a
    // once flag, keeps it to a single run even if several threads ask together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_unique<CurlFetch>(request);
  }
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Platform() { return std::make_unique<CurlClient>(); }

}  // namespace hr
#endif

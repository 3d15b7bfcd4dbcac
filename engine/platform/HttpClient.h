#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace hr {

// One GET over HTTP(S).
struct HttpRequest {
  std::string url;
  // The body is refused past this many bytes (a server cannot fill memory).
  size_t maxBytes = 1u << 20;
  double connectSeconds = 5.0;  // to reach the server
  double totalSeconds = 30.0;   // the whole transfer
};

// A transfer under way. Nothing blocks: poll() moves it on from the frame loop and says
// where it stands. Only http and https are followed, redirects included.
class HttpFetch {
 public:
  enum class State { Running, Done, Failed };
  virtual ~HttpFetch() = default;
  virtual State poll() = 0;
  // Bytes so far, and the body's announced length (0 when the server did not say).
  virtual size_t received() const = 0;
  virtual size_t expected() const = 0;
  // Once Done: the HTTP status and the body. Once Failed: one line saying why (no server,
  // a timeout, a body over the limit, a status other than 200).
  virtual int status() const = 0;
  virtual const std::string& body() const = 0;
  virtual const std::string& error() const = 0;
};

// Starts transfers: libcurl on the desktop, the browser's own fetch in a page.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::unique_ptr<HttpFetch> get(const HttpRequest& request) = 0;
  static std::unique_ptr<HttpClient> Platform();
};

}  // namespace hr

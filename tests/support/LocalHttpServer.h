/*
 * Listens on a loopback socket while a worker thread takes connections one at a time, answering
 * each before the next. The test's thread and the worker share the bodies and the request list
 * under one mutex, and an atomic flag ends the worker's loop. A test sets bodies by path, fetches
 * from url() and then reads back what was asked for.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.0 server on 127.0.0.1 and a free port, on its own thread, for tests of the
// game's downloads: it serves the bodies set by path (404 for others) and records the paths
// asked for. One request a connection, closed after the answer.
class LocalHttpServer {
 public:
  LocalHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~LocalHttpServer() {
    // An idle worker sees the flag within about 50 ms; joining before the close keeps it off a
    // closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void serve(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> g(m_);
    bodies_[path] = std::move(body);
  }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> g(m_);
    return requests_;
  }
  void clearRequests() {
    std::lock_guard<std::mutex> g(m_);
    requests_.clear();
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      answer(c);
      ::close(c);
    }
  }
  void answer(int c) {
    std::string req;
    char buf[4096];
    // A request may come in pieces, so read on to the blank line that ends the headers; 2 s of
    // silence drops the client.
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      req.append(buf, static_cast<size_t>(n));
    }
    // The path lies between the first two spaces: "GET /a HTTP/1.1" gives sp1 = 3, sp2 = 6 and
    // "/a".
    const size_t sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
    const std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string head, body;
    {
      // The body is copied under the lock, so the slow sending below doesn't hold up serve() or
      // requests().
      std::lock_guard<std::mutex> g(m_);
      requests_.push_back(path);
      auto it = bodies_.find(path);
      if (it == bodies_.end()) {
        body = "not found";
        head = "HTTP/1.0 404 Not Found\r\n";
      } else {
        body = it->second;
        head = "HTTP/1.0 200 OK\r\n";
      }
    }
    head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string out = head + body;
    // send may take only part of a large body; MSG_NOSIGNAL makes a closed peer an error, not a
    // SIGPIPE.
    for (size_t sent = 0; sent < out.size();) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex m_;
  std::map<std::string, std::string> bodies_;
  std::vector<std::string> requests_;
};

#pragma once
// A small HTTP server for tests, on 127.0.0.1 at a port the system chooses. It answers from a
// table of routes, records every request target, and stops by itself: when destroyed, after a
// number of requests, or after a lifetime. A "silent" route accepts the connection and never
// answers. A body may name the server itself through HOST. Also: pictures encoded in memory,
// and a loop that polls the HTTP session.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_session.h"

namespace testing_support {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;
    bool sendLength = true;  // false: the body ends when the connection closes
    bool silent = false;     // never answers
  };
  using Routes = std::map<std::string, Reply>;  // by path, the query left out
  // Written in a body, stands for the server's own address ("http://127.0.0.1:PORT").
  static inline const std::string HOST = "@HOST@";

  static Reply ok(std::string body) {
    Reply reply;
    reply.body = std::move(body);
    return reply;
  }
  static Reply status(int code) {
    Reply reply;
    reply.status = code;
    return reply;
  }
  static Reply redirect(const std::string& location) {
    Reply reply = status(302);
    reply.headers.push_back("Location: " + location);
    return reply;
  }
  static Reply unannounced(std::string body) {
    Reply reply = ok(std::move(body));
    reply.sendLength = false;
    return reply;
  }
  static Reply silent() {
    Reply reply;
    reply.silent = true;
    return reply;
  }

  explicit LoopbackHttpServer(Routes routes, int maxRequests = 64,
                              std::chrono::seconds lifetime = std::chrono::seconds(30))
      : routes_(std::move(routes)), maxRequests_(maxRequests), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int held : held_) close(held);
    close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int requestsFor(const std::string& path) const {
    int count = 0;
    for (const std::string& target : requests()) count += target.substr(0, target.find('?')) == path;
    return count;
  }

 private:
  void serve() {
    int served = 0;
    while (!stop_ && served < maxRequests_ && std::chrono::steady_clock::now() < deadline_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ++served;
      answer(connection);
    }
  }

  void answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 2000) <= 0) break;
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(target);
    }
    auto route = routes_.find(target.substr(0, target.find('?')));
    Reply reply = route == routes_.end() ? status(404) : route->second;
    for (size_t at; (at = reply.body.find(HOST)) != std::string::npos;) reply.body.replace(at, HOST.size(), url(""));
    if (reply.silent) {
      held_.push_back(connection);
      return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nConnection: close\r\n";
    if (reply.sendLength) response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const std::string& header : reply.headers) response += header + "\r\n";
    response += "\r\n" + reply.body;
    for (size_t sent = 0; sent < response.size();) {
      const ssize_t wrote = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) break;
      sent += static_cast<size_t>(wrote);
    }
    close(connection);
  }

  Routes routes_;
  int maxRequests_;
  std::chrono::steady_clock::time_point deadline_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;  // silent connections, closed when the server stops
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Polls the HTTP session until `done` holds, at most `maxPolls` times a few milliseconds apart.
template <class Done>
bool pollNetworkUntil(Done done, int maxPolls = 2000) {
  for (int i = 0; i < maxPolls; ++i) {
    platform::net::HttpSession::instance().poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A PNG of one colour (0xRRGGBB, opaque).
inline std::string solidPng(int width, int height, uint32_t rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels;
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                 static_cast<unsigned char>(rgb)});
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

}  // namespace testing_support

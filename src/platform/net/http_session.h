#pragma once
// HTTP transfers through one shared session, never blocking: transfers start at once and make
// progress only when poll() runs, once a tick, on the game thread; their notices come from there.
//
// Only http and https are spoken, redirects included. Every transfer has a connect timeout, a
// total timeout and a cap on the bytes received; TLS certificates and host names are verified.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

struct HttpSettings {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  size_t maxBytes = 8u << 20;
  int maxRedirects = 5;
};

struct HttpResult {
  bool ok = false;
  long status = 0;     // the HTTP status of the last response, 0 when none came
  std::string body;    // what arrived, also on failure
  std::string error;   // why it failed
};

struct HttpCallbacks {
  std::function<void(uint64_t bytesLoaded, uint64_t bytesTotal)> progress;  // bytesTotal 0: unknown
  std::function<void(const HttpResult&)> done;
};

class HttpSession {
 public:
  using TransferId = uint64_t;

  static HttpSession& instance();
  // The session as a weak handle, which expires when the session ends at exit.
  static std::weak_ptr<HttpSession> handle();
  struct Slot;
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Read when a transfer starts.
  HttpSettings settings;

  // Starts fetching the address. The callbacks run from poll(), never from inside start().
  TransferId start(const std::string& address, HttpCallbacks callbacks);
  // Drops a transfer; its callbacks do not run. Unknown ids are ignored.
  void cancel(TransferId id);
  // Moves every transfer on without waiting, then reports progress and completions.
  void poll();
  bool idle() const { return transfers_.empty(); }

 private:
  struct Transfer;
  struct MultiHandle;
  HttpSession();
  void finish(TransferId id, HttpResult result);
  void reportProgress();

  std::unique_ptr<MultiHandle> multi_;
  std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<TransferId, HttpResult>> refused_;  // failed before starting; told at the next poll
  TransferId nextId_ = 1;
};

// Owns one transfer: dropping it cancels the transfer (a transfer outliving the session, as in
// the objects destroyed at exit, has nothing left to cancel).
class HttpTransfer {
 public:
  HttpTransfer() = default;
  HttpTransfer(const std::string& address, HttpCallbacks callbacks);
  ~HttpTransfer();
  HttpTransfer(HttpTransfer&& other) noexcept;
  HttpTransfer& operator=(HttpTransfer&& other) noexcept;
  void cancel();

 private:
  std::weak_ptr<HttpSession> session_;
  HttpSession::TransferId id_ = 0;
};

}  // namespace platform::net

/*
 * Runs HTTP transfers on curl's multi interface without waiting. start() configures an easy handle
 * and files a Transfer under a fresh id; poll() then drives curl, reports progress and passes each
 * ending through finish(), which calls done. Since callbacks may start or cancel transfers, poll()
 * keeps ids and looks each one up again. HttpTransfer pairs an id with a weak handle, so it can be
 * dropped after the session has gone.
 */
#include "platform/net/http_session.h"

#include <curl/curl.h>

#include "platform/context.h"

#include <utility>


namespace platform::net {

namespace {

constexpr const char* PROTOCOLS = "http,https";

HttpResult failure(std::string error) {
  HttpResult result;
  result.error = std::move(error);
  return result;
}

bool hasAllowedScheme(const std::string& address) {
  auto startsWith = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
  return startsWith("http://") || startsWith("https://");
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

struct HttpSession::MultiHandle {
  struct Deleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  std::unique_ptr<CURLM, Deleter> handle{curl_multi_init()};
};

// Curl keeps raw pointers to this object and its errorText, so a Transfer must stay at one heap
// address while it is attached; moving the unique_ptr that owns it does not disturb that.
struct HttpSession::Transfer {
  std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
  HttpCallbacks callbacks;
  std::string body;
  size_t maxBytes = 0;
  bool overCap = false;
  uint64_t reportedBytes = 0;
  char errorText[CURL_ERROR_SIZE] = {};

  // Counts the bytes as they arrive; returning less than given aborts the transfer.
  static size_t write(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // The chunk that would pass the cap is dropped whole: with a cap of 100 and 90 bytes held, 10
    // more are taken and 11 are refused, leaving the 90. overCap tells poll() why curl then
    // reports a write error.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
      transfer.overCap = true;
      return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
  }
};

namespace {

}  // namespace

// The context's session, shared so that handles can tell when it has ended.
struct HttpSession::Slot {
  std::shared_ptr<HttpSession> session{new HttpSession};
};

namespace {

std::shared_ptr<HttpSession>& theSession() { return Context::current().service<HttpSession::Slot>().session; }

}  // namespace

HttpSession& HttpSession::instance() { return *handle().lock(); }

std::weak_ptr<HttpSession> HttpSession::handle() {
  return theSession();
}

HttpSession::HttpSession() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = std::make_unique<MultiHandle>();
}

HttpSession::~HttpSession() {
  // Easy handles are detached and freed before the multi handle, and global cleanup comes last. No
  // done callback runs for transfers dropped here.
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_->handle.get(), transfer->easy.get());
  transfers_.clear();
  multi_.reset();
  curl_global_cleanup();
}

HttpSession::TransferId HttpSession::start(const std::string& address, HttpCallbacks callbacks) {
  const TransferId id = nextId_++;
  if (!hasAllowedScheme(address)) {
    // The result waits in refused_ until poll(), while the entry in transfers_ holds the callbacks
    // that finish() will look up and lets cancel() drop the refusal.
    refused_.push_back({id, failure("only http and https addresses are fetched")});
    transfers_.emplace(id, std::make_unique<Transfer>()).first->second->callbacks = std::move(callbacks);
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->callbacks = std::move(callbacks);
  transfer->maxBytes = settings.maxBytes;
  CURL* easy = transfer->easy.get();
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, PROTOCOLS);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, PROTOCOLS);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
  // Lets curl give up early when the announced length is over the cap; write() also counts bodies
  // whose length is not announced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  if (curl_multi_add_handle(multi_->handle.get(), easy) != CURLM_OK)
    refused_.push_back({id, failure("the transfer could not be started")});
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void HttpSession::cancel(TransferId id) {
  auto found = transfers_.find(id);
  if (found == transfers_.end()) return;
  curl_multi_remove_handle(multi_->handle.get(), found->second->easy.get());
  transfers_.erase(found);
}

void HttpSession::poll() {
  // The list is taken out first, so a refusal added by a callback waits for the next poll.
  for (auto& [id, result] : std::exchange(refused_, {})) finish(id, std::move(result));
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_->handle.get(), &running);
  reportProgress();
  int queued = 0;
  // Endings are collected before any is handled, because finish() detaches handles, which
  // invalidates curl's message, and runs callbacks that may change transfers_.
  std::vector<std::pair<TransferId, CURLcode>> ended;
  while (CURLMsg* message = curl_multi_info_read(multi_->handle.get(), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* id = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &id);
    ended.push_back({static_cast<TransferId>(reinterpret_cast<uintptr_t>(id)), message->data.result});
  }
  for (const auto& [id, code] : ended) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;
    Transfer& transfer = *found->second;
    HttpResult result;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    result.body = std::move(transfer.body);
    // The cap is tested first, as curl's code for an aborted write would not name it. A 404 is
    // CURLE_OK to curl and so needs its own test below; its body is kept.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "more than " + std::to_string(transfer.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      result.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    } else if (result.status >= 400) {
      result.error = "HTTP status " + std::to_string(result.status);
    } else {
      result.ok = true;
    }
    finish(id, std::move(result));
  }
}

// Reports only transfers whose body has grown since the last report. A length curl does not know
// is -1 and becomes 0: 3000 bytes so far are told as (3000, 0).
void HttpSession::reportProgress() {
  std::vector<std::pair<TransferId, std::pair<uint64_t, uint64_t>>> moved;
  for (auto& [id, transfer] : transfers_) {
    if (!transfer->easy || transfer->body.size() == transfer->reportedBytes) continue;
    transfer->reportedBytes = transfer->body.size();
    curl_off_t total = -1;
    curl_easy_getinfo(transfer->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    moved.push_back({id, {transfer->reportedBytes, total > 0 ? static_cast<uint64_t>(total) : 0}});
  }
  // A progress listener may cancel transfers, so each is looked up again.
  for (const auto& [id, bytes] : moved) {
    auto found = transfers_.find(id);
    if (found != transfers_.end() && found->second->callbacks.progress)
      found->second->callbacks.progress(bytes.first, bytes.second);
  }
}

void HttpSession::finish(TransferId id, HttpResult result) {
  auto found = transfers_.find(id);
  if (found == transfers_.end()) return;
  // Taken out of the map before done runs, so the callback may cancel this id or start another
  // transfer; the local pointer keeps the callback alive until it returns.
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  if (transfer->easy) curl_multi_remove_handle(multi_->handle.get(), transfer->easy.get());
  if (transfer->callbacks.done) transfer->callbacks.done(result);
}

HttpTransfer::HttpTransfer(const std::string& address, HttpCallbacks callbacks)
    : session_(HttpSession::handle()), id_(HttpSession::instance().start(address, std::move(callbacks))) {}

HttpTransfer::~HttpTransfer() { cancel(); }

// Zeroing the source's id keeps its destructor from cancelling the moved transfer.
HttpTransfer::HttpTransfer(HttpTransfer&& other) noexcept
    : session_(std::move(other.session_)), id_(std::exchange(other.id_, 0)) {}

HttpTransfer& HttpTransfer::operator=(HttpTransfer&& other) noexcept {
  if (this != &other) {
    cancel();
    session_ = std::move(other.session_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void HttpTransfer::cancel() {
  // The id is cleared first, making a second call do nothing; 0 means no transfer, since ids start
  // at 1.
  const HttpSession::TransferId id = std::exchange(id_, 0);
  if (auto session = session_.lock(); session && id != 0) session->cancel(id);
}

}  // namespace platform::net

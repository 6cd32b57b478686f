#pragma once
// Loads a text over HTTP and tells its listeners: ProgressEvent::PROGRESS as bytes arrive,
// Event::COMPLETE with data() filled, or ErrorEvent::IO_ERROR with the reason. Notices come from
// the session's poll, once a tick. Dropping the loader cancels its transfer.

#include <string>

#include "platform/events/event_dispatcher.h"
#include "platform/net/http_session.h"

namespace platform::net {

class UrlLoader : public EventDispatcher {
 public:
  // Starts loading; a load already running is cancelled.
  void load(const std::string& address);
  void close() { transfer_.cancel(); }
  const std::string& data() const { return data_; }

 private:
  HttpTransfer transfer_;
  std::string data_;
};

// The notices shared by the text and picture loaders.
void dispatchProgress(EventDispatcher& target, uint64_t loaded, uint64_t total);
void dispatchIoError(EventDispatcher& target, const std::string& address, const std::string& reason);

}  // namespace platform::net

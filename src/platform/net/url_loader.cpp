/*
 * Loads a body over HTTP and reports its progress and ending as events; the two dispatch helpers
 * also serve PictureLoader, so both word their errors alike.
 */
#include "platform/net/url_loader.h"

#include "platform/events/event.h"

namespace platform::net {

void dispatchProgress(EventDispatcher& target, uint64_t loaded, uint64_t total) {
  ProgressEvent progress(ProgressEvent::PROGRESS, loaded, total);
  target.dispatchEvent(progress);
}

void dispatchIoError(EventDispatcher& target, const std::string& address, const std::string& reason) {
  ErrorEvent error(ErrorEvent::IO_ERROR, "loading " + address + " failed: " + reason);
  target.dispatchEvent(error);
}

void UrlLoader::load(const std::string& address) {
  data_.clear();
  // The new transfer starts before the assignment cancels the previous one, whose callbacks then
  // no longer run. The lambdas capture this, which holds because transfer_ is a member and cancels
  // when the loader is destroyed.
  transfer_ = HttpTransfer(address, {.progress = [this](uint64_t loaded,
                                                        uint64_t total) { dispatchProgress(*this, loaded, total); },
                                     .done = [this, address](const HttpResult& result) {
                                       if (!result.ok) return dispatchIoError(*this, address, result.error);
                                       data_ = result.body;
                                       Event complete(Event::COMPLETE);
                                       dispatchEvent(complete);
                                     }});
}

}  // namespace platform::net

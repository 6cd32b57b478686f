#pragma once
// Loads a PNG or JPEG picture over HTTP and decodes it: ProgressEvent::PROGRESS as bytes arrive,
// then Event::COMPLETE with bitmapData() set, or ErrorEvent::IO_ERROR when the transfer or the
// decoding failed. Dropping the loader cancels its transfer.

#include <string>

#include "platform/display/shape.h"
#include "platform/events/event_dispatcher.h"
#include "platform/net/http_session.h"

namespace platform::net {

class PictureLoader : public EventDispatcher {
 public:
  void load(const std::string& address);
  // The decoded picture once complete; null before.
  const BitmapDataPtr& bitmapData() const { return bitmapData_; }

 private:
  HttpTransfer transfer_;
  BitmapDataPtr bitmapData_;
};

}  // namespace platform::net

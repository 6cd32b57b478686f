/*
 * Fetches a picture through one HttpTransfer and turns its outcome into events on the loader. The
 * body is decoded inside the done callback, so decoding runs within the session's poll(), and a
 * decoding failure takes the same path as a failed transfer.
 */
#include "platform/net/picture_loader.h"

#include "platform/events/event.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/url_loader.h"

namespace platform::net {

void PictureLoader::load(const std::string& address) {
  // The old picture goes at once, so bitmapData() is null while loading and after a failure.
  bitmapData_.reset();
  transfer_ = HttpTransfer(address, {.progress = [this](uint64_t loaded,
                                                        uint64_t total) { dispatchProgress(*this, loaded, total); },
                                     .done = [this, address](const HttpResult& result) {
                                       if (!result.ok) return dispatchIoError(*this, address, result.error);
                                       DecodedPicture picture = decodePicture(result.body);
                                       if (!picture.bitmap) return dispatchIoError(*this, address, picture.error);
                                       bitmapData_ = std::move(picture.bitmap);
                                       Event complete(Event::COMPLETE);
                                       dispatchEvent(complete);
                                     }});
}

}  // namespace platform::net

#pragma once
// Records the addresses the game asks to open, instead of opening them, while it lives.

#include <string>
#include <vector>

#include "platform/os/url.h"

namespace testing_support {

class LinkRecorder {
 public:
  LinkRecorder()
      : previous_(platform::setUrlOpener([this](const std::string& address) {
          opened.push_back(address);
          return true;
        })) {}
  ~LinkRecorder() { platform::setUrlOpener(previous_); }
  LinkRecorder(const LinkRecorder&) = delete;
  LinkRecorder& operator=(const LinkRecorder&) = delete;

  std::vector<std::string> opened;

 private:
  platform::UrlOpener previous_;
};

}  // namespace testing_support

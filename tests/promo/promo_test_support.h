#pragma once
// What the promotion tests share: the settings they change put back afterwards, a fresh feed,
// and an opener that records the addresses it was asked to open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/http_session.h"
#include "platform/os/trace_recorder.h"
#include "platform/os/url.h"
#include "promo/thumb_loader.h"
#include "shell/const.h"
#include "support/loopback_http_server.h"

namespace promo_test {

class PromoTest : public testing::Test {
 protected:
  PromoTest()
      : savedSettings_(platform::net::HttpSession::instance().settings),
        savedConst_{odelia::Const::FEED_VARIANT, odelia::Const::THUMB_URL_GOOGLE, odelia::Const::ADVERT_SERVER,
                    odelia::Const::ALTERNATE_LINK},
        previousOpener_(platform::setUrlOpener([this](const std::string& address) {
          opened.push_back(address);
          return true;
        })) {
    odelia::ThumbLoader::resetSingleton();
  }
  ~PromoTest() override {
    odelia::ThumbLoader::resetSingleton();
    platform::net::HttpSession::instance().settings = savedSettings_;
    odelia::Const::FEED_VARIANT = savedConst_[0];
    odelia::Const::THUMB_URL_GOOGLE = savedConst_[1];
    odelia::Const::ADVERT_SERVER = savedConst_[2];
    odelia::Const::ALTERNATE_LINK = savedConst_[3];
    platform::setUrlOpener(previousOpener_);
  }

  // Makes the feed address of the build the given one.
  static void useFeedAddress(const std::string& address) {
    odelia::Const::FEED_VARIANT = "google";
    odelia::Const::THUMB_URL_GOOGLE = address;
  }
  static bool networkIdle() { return platform::net::HttpSession::instance().idle(); }

  testing_support::TraceRecorder trace;
  std::vector<std::string> opened;

 private:
  platform::net::HttpSettings savedSettings_;
  std::array<std::string, 4> savedConst_;
  platform::UrlOpener previousOpener_;
};

}  // namespace promo_test

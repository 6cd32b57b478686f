#pragma once
// What the promotion tests share: the settings they change put back afterwards, a fresh feed,
// and an opener that records the addresses it was asked to open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/const.h"
#include "platform/net/http_session.h"
#include "platform/os/trace_recorder.h"
#include "platform/os/url.h"
#include "promo/thumb_loader.h"
#include "support/link_recorder.h"
#include "support/loopback_http_server.h"

namespace promo_test {

class PromoTest : public testing::Test {
 protected:
  // Links are recorded, not opened, while the test runs, and go straight out: the grown-ups'
  // gate in front of them has tests of its own.
  PromoTest() { odelia::Const::values().GROWN_UPS_GATE = false; }

  // Makes the feed address of the build the given one.
  static void useFeedAddress(const std::string& address) {
    odelia::Const::values().FEED_VARIANT = "google";
    odelia::Const::values().THUMB_URL_GOOGLE = address;
  }
  static bool networkIdle() { return platform::net::HttpSession::instance().idle(); }

  testing_support::TraceRecorder trace;
  testing_support::LinkRecorder links_;
  std::vector<std::string>& opened = links_.opened;
};

}  // namespace promo_test

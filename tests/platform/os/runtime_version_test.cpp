/*
 * Matches the whole version text, so extra words fail, and takes the major number from the first
 * group.
 */
#include "platform/os/runtime_version.h"

#include <gtest/gtest.h>

#include <regex>


TEST(RuntimeVersion, IsASystemWordThenCommaSeparatedNumbersFromMajorTenOn) {
  std::smatch match;
  std::string text = platform::runtimeVersionText();
  ASSERT_TRUE(std::regex_match(text, match, std::regex("[A-Z]+ ([0-9]+)(,[0-9]+)+"))) << text;
  EXPECT_GE(std::stoi(match[1]), 10) << text;
}


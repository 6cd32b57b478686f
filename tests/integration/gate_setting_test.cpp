// The program's environment setting for the grown-ups' gate: the real binary, run headless on
// the title, clicks the more-games button; its trace tells whether the link went out at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(GateSetting, TheEnvironmentTurnsTheGateOff) {
  struct Case {
    const char* environment;
    bool opensAtOnce;
  };
  const Case cases[] = {{"", false}, {"ODELIA_GROWN_UPS_GATE=on", false}, {"ODELIA_GROWN_UPS_GATE=off", true},
                        {"ODELIA_GROWN_UPS_GATE=0", true}};
  const testing_support::TempFolder folder("odelia-gate-setting");
  const auto script = folder / "click.txt";
  std::ofstream(script) << "at 70 click @games_button\n";
  for (const Case& c : cases) {
    const auto trace = folder / "trace.txt";
    const std::string command = std::string("env -u ODELIA_GROWN_UPS_GATE ") + c.environment + " " + ODELIA_BINARY +
                                " --headless --screen Titlescreen --ticks 100 --trace --input " + script.string() +
                                " >/dev/null 2>" + trace.string();
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << command;
    std::stringstream text;
    text << std::ifstream(trace).rdbuf();
    EXPECT_EQ(text.str().find("not opening https://") != std::string::npos, c.opensAtOnce) << c.environment;
  }
}

}  // namespace

#pragma once
// A private X server for tests that open windows: Xvfb on a free display, stopped at the end.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {

class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "1280x1024x24") {
    for (int display = 140; display < 200 && pid_ <= 0; ++display) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) continue;
      start(display, screen);
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  void start(int number, const std::string& screen) {
    std::string name = ":" + std::to_string(number);
    pid_t pid = fork();
    if (pid == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        display_ = name;
        setenv("DISPLAY", name.c_str(), 1);
        return;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;  // that display was taken
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }

  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support

// The game in a real window on a private X server: the picture, the pointer and touch.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/app/desktop_window.h"
#include "platform/render/graphics.h"
#include "support/leak_check_pause.h"
#include "support/picture_compare.h"
#include "support/temp_folder.h"
#include "support/test_graphics.h"
#include "support/xvfb.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const std::string STILL = std::string(ODELIA_TEST_DATA) + "/still/still.xml --root DemoScene";

std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) text += buffer.data();
    pclose(pipe);
  }
  return text;
}

// A file in this run's own folder, removed when the program ends.
fs::path scratch(const std::string& name) {
  static const testing_support::TempFolder folder("odelia-desktop");
  return folder / name;
}

// The game started in the background with its standard error in a file.
class GameProcess {
 public:
  // `environment`: assignments put before the command, for this run only.
  explicit GameProcess(const std::string& arguments, const std::string& environment = "")
      : log_(scratch("game.log")) {
    std::system((environment + " " + ODELIA_BINARY + " " + arguments + " 2>" + log_.string() + " & echo $! >" +
                 scratch("pid").string()).c_str());
    std::ifstream(scratch("pid")) >> pid_;
  }
  ~GameProcess() { kill(pid_, SIGTERM); }
  // Stops the game for a while, as a machine that falls behind would.
  void freeze(std::chrono::milliseconds duration) const {
    kill(pid_, SIGSTOP);
    std::this_thread::sleep_for(duration);
    kill(pid_, SIGCONT);
  }
  // The game's window, once it shows (empty when it never does).
  std::string window() const {
    for (int i = 0; i < 100; ++i) {
      std::string id = output("xdotool search --name \"Odelia's Big Day\" 2>/dev/null | head -n 1");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }
  // The files the running game has mapped (empty once it has ended).
  std::string mappedFiles() const {
    std::stringstream text;
    text << std::ifstream("/proc/" + std::to_string(pid_) + "/maps").rdbuf();
    return text.str();
  }
  // Waits for the game to end by itself, then returns what it wrote to the trace.
  std::string finish() const {
    for (int i = 0; i < 150 && kill(pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::stringstream text;
    text << std::ifstream(log_).rdbuf();
    return text.str();
  }

 private:
  fs::path log_;
  pid_t pid_ = 0;
};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

// The numbers of every match of `pattern` in `text`, each match's groups in order.
std::vector<std::vector<double>> numbersOf(const std::string& text, const std::string& pattern) {
  std::vector<std::vector<double>> found;
  const std::regex expression(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
    std::vector<double> groups;
    for (size_t i = 1; i < it->size(); ++i) groups.push_back(std::stod((*it)[i].str()));
    found.push_back(groups);
  }
  return found;
}

}  // namespace

TEST(DesktopWindow, ShowsWhatTheHeadlessRunShowsAtAnySize) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  struct Size {
    int width, height;
    double scale;
    int offsetX;
  };
  for (Size size : {Size{800, 600, 1.0, 0}, Size{1280, 720, 1.2, 160}}) {
    GameProcess game("--windowed --library " + STILL + " --ticks 90");
    std::string window = game.window();
    ASSERT_FALSE(window.empty());
    output("xdotool windowmove " + window + " 0 0 windowsize " + window + " " + std::to_string(size.width) + " " +
           std::to_string(size.height));
    settle();
    fs::path shot = scratch("window.png"), stage = scratch("stage.png"), headless = scratch("headless.png");
    output("import -window " + window + " " + shot.string());
    game.finish();
    std::ostringstream crop;
    crop << "convert " << shot << " -crop " << int(800 * size.scale) << "x" << int(600 * size.scale) << "+"
         << size.offsetX << "+0 +repage " << stage;
    output(crop.str());
    output(std::string(ODELIA_BINARY) + " --library " + STILL + " --headless --scale " + std::to_string(size.scale) +
           " --screenshot " + headless.string());
    auto d = testing_support::comparePictures(*readPngFile(stage.string()), *readPngFile(headless.string()));
    EXPECT_TRUE(d.sameSize) << size.width;
    EXPECT_LT(d.meanChannelDifference, 2.0) << size.width;
    EXPECT_LT(d.shareOfPixelsOff, 0.02) << size.width;
  }
}

TEST(DesktopWindow, TheAudioBackEndKeepsItsMessagesOffStandardError) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  // ALSA, the back end of a desktop without a sound server: on a machine without a sound card,
  // libasound has its say; the player's terminal must not hear of it.
  // In a sanitizer build the leak checker is off for this run: libasound loads plugins for the
  // failed open and unloads them, leaving allocations it can no longer name.
  const std::string suiteDriver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  GameProcess game("--windowed --library " + STILL + " --ticks 30", "ASAN_OPTIONS=detect_leaks=0");
  setenv("SDL_AUDIODRIVER", suiteDriver.c_str(), 1);
  EXPECT_EQ(game.finish(), "");
}

TEST(DesktopWindow, AClickInTheLetterboxedWindowReachesTheObjectUnderIt) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  GameProcess game("--windowed --library " + STILL + " --ticks 75 --trace");
  std::string window = game.window();
  ASSERT_FALSE(window.empty());
  output("xdotool windowmove " + window + " 0 0 windowsize " + window + " 1280 720");
  settle();
  // The target sits at (560, 380) on the stage: 1.2 times that, 160 pixels in, in this window.
  output("xdotool mousemove --window " + window + " 832 456 click 1");
  output("xdotool mousemove --window " + window + " 100 300 click 1");  // the sky: not the target
  std::string trace = game.finish();
  EXPECT_NE(trace.find("click: target\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("click: target\n"), trace.rfind("click: target\n")) << trace;
}

TEST(DesktopWindow, TheTraceTellsTheFirstFrameAndEveryStallAsItHappensThenTheLongest) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  const auto launched = std::chrono::steady_clock::now();
  GameProcess game("--windowed --library " + STILL + " --ticks 90 --trace");
  ASSERT_FALSE(game.window().empty()) << "no window; the game's trace:\n" << game.finish();
  settle();
  constexpr std::chrono::milliseconds STALL(300);
  game.freeze(STALL);
  const std::string trace = game.finish();
  const double mostSinceLaunch =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();

  const auto first = numbersOf(trace, R"(first frame: ([0-9.]+) ms after launch, on tick [0-9]+\n)");
  ASSERT_EQ(first.size(), 1u) << trace;
  EXPECT_GT(first[0][0], 0) << trace;
  EXPECT_LT(first[0][0], mostSinceLaunch) << "the game had ended by then: " << trace;

  const auto gaps = numbersOf(trace, R"(frame gap: ([0-9.]+) ms, ending on tick ([0-9]+) \(its ticks [0-9.]+ ms, )"
                                     R"(composing [0-9.]+ ms, presenting [0-9.]+ ms\)\n)");
  ASSERT_FALSE(gaps.empty()) << trace;
  std::vector<double> longest = gaps[0];
  for (const auto& gap : gaps) {
    EXPECT_GT(gap[0], 100) << trace;
    if (gap[0] > longest[0]) longest = gap;
  }
  EXPECT_GE(longest[0], double(STALL.count())) << trace;
  EXPECT_GT(longest[1], 0) << trace;

  const auto summary = numbersOf(trace, R"(windowed run: ([0-9]+) frames; work per frame: median [0-9.]+ ms, p99 )"
                                        R"([0-9.]+ ms; present: median [0-9.]+ ms, p99 [0-9.]+ ms, ([0-9]+)% of the )"
                                        R"(work; dropped [0-9.]+ s; first frame ([0-9.]+) ms after launch; longest )"
                                        R"(gap ([0-9.]+) ms, ending on tick ([0-9]+); slowest answer to input [0-9.]+ ms, ending on tick )"
                                        R"([0-9]+\n)");
  ASSERT_EQ(summary.size(), 1u) << trace;
  EXPECT_GT(summary[0][0], 0) << trace;
  EXPECT_LE(summary[0][1], 100) << trace;
  EXPECT_EQ(summary[0][2], first[0][0]) << trace;
  EXPECT_EQ(summary[0][3], longest[0]) << trace;
  EXPECT_EQ(summary[0][4], longest[1]) << trace;
}

TEST(DesktopWindow, WithoutAGpuItDrawsWithSdlsSoftwareRendererNotEmulatedGl) {
  testing_support::Xvfb x;  // Mesa's llvmpipe is the only GL here
  ASSERT_TRUE(x.running());
  GameProcess game("--windowed --library " + STILL + " --ticks 90 --trace");
  ASSERT_FALSE(game.window().empty()) << "no window; the game's trace:\n" << game.finish();
  // The GL driver was asked its name by a child process: none of it stays in the game's memory.
  const std::string mapped = game.mappedFiles();
  ASSERT_NE(mapped.find("libSDL2"), std::string::npos) << "the game ended before its memory was read";
  EXPECT_EQ(mapped.find("_dri.so"), std::string::npos) << mapped;
  EXPECT_EQ(mapped.find("libLLVM"), std::string::npos) << mapped;
  const std::string trace = game.finish();
  EXPECT_NE(trace.find("the GL driver 'llvmpipe"), std::string::npos) << trace;
  EXPECT_NE(trace.find("renderer: software\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("renderer: opengl"), std::string::npos) << trace;
}

TEST(DesktopWindow, TheWindowsClassIsTheOneTheDesktopEntryNames) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  GameProcess game("--windowed --library " + STILL + " --ticks 150");
  const std::string window = game.window();
  ASSERT_FALSE(window.empty());
  std::string byClass;
  for (int i = 0; i < 50 && byClass.empty(); ++i) {  // the class may come a moment after the title
    byClass = output("xdotool search --class odelia-big-day 2>/dev/null");
    if (byClass.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(byClass, "") << "StartupWMClass=odelia-big-day finds no window";
  game.finish();
}

TEST(DesktopWindow, TwoFingersPinchAsZoomGesturesWithBothScaleFactors) {
  testing_support::Xvfb x;
  ASSERT_TRUE(x.running());
  Runtime runtime;
  auto surface = testing_support::box({0, 0, 800, 600}, "surface");
  auto holder = testing_support::sprite("holder");
  holder->addChild(surface);
  runtime.stage().addChild(holder);
  std::vector<std::array<double, 2>> zooms;
  std::vector<std::string> pointer;
  Listener onZoom = makeListenerFor<TransformGestureEvent>([&](TransformGestureEvent& e) {
    if (e.phase == TransformGestureEvent::Phase::Update) zooms.push_back({e.scaleX, e.scaleY});
  });
  Listener onPointer = makeListener([&](Event& e) { pointer.push_back(e.type()); });
  holder->addEventListener(TransformGestureEvent::GESTURE_ZOOM, onZoom);
  for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP}) holder->addEventListener(type, onPointer);

  DesktopOptions options;
  options.ticks = 5;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");  // input mapping is what is tested here
  [[maybe_unused]] testing_support::LeakCheckPause pause;
  DesktopWindow window(runtime, options);
  auto finger = [](Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 1, 0.3f, 0.3f);
  finger(SDL_FINGERDOWN, 2, 0.5f, 0.6f);
  finger(SDL_FINGERMOTION, 2, 0.7f, 0.6f);  // twice as wide, as tall as before
  finger(SDL_FINGERMOTION, 1, 0.3f, 0.15f);  // half again taller, as wide
  finger(SDL_FINGERUP, 2, 0.7f, 0.6f);
  finger(SDL_FINGERUP, 1, 0.3f, 0.15f);
  window.run();
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_NEAR(zooms[0][0], 2.0, 1e-4);
  EXPECT_NEAR(zooms[0][1], 1.0, 1e-4);
  EXPECT_NEAR(zooms[1][0], 1.0, 1e-4);
  EXPECT_NEAR(zooms[1][1], 1.5, 1e-4);
  EXPECT_EQ(pointer, (std::vector<std::string>{"mouseDown", "mouseUp"}));  // the first finger is the pointer
}

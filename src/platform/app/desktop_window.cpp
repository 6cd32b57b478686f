#include "platform/app/desktop_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/frame_pacer.h"
#include "platform/app/frame_stats.h"
#include "platform/app/letterbox.h"
#include "platform/app/pinch_tracker.h"
#include "platform/app/process_age.h"
#include "platform/app/sdl_keys.h"
#include "platform/display/shape.h"
#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/draw_to_bitmap.h"
#include "platform/render/handles.h"
#include "platform/trace.h"

namespace platform {

namespace {

constexpr const char* TITLE = "Odelia's Big Day";
// The window's class: the desktop entry's StartupWMClass, so that docks show the game's own icon.
constexpr const char* WINDOW_CLASS = "odelia-big-day";
constexpr int ICON_SIZE = 64;
constexpr Uint8 BARS[3] = {0x3B, 0x26, 0x2E};  // a deep rose-brown around the stage

struct SdlVideo {
  SdlVideo() {
    // Touch fingers are read as fingers; no pointer events made up from them, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A window drawn in software goes to the screen as it is (shared memory on X11), not through a
    // GL texture: where the game draws in software, GL is missing or rasterises on the processor
    // too, and that texture's upload and draw cost more than the frame itself; nor does SDL load
    // the GL driver to decide it (Mesa's rasteriser would stay in memory). A setting the user made
    // in the environment stays.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL reads the class from the environment; a value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    // Without a display SDL falls back on a driver that shows nothing: a window nobody can see
    // would run for ever. Only a driver asked for by name may be one of those.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool invisible = driver == "offscreen" || driver == "dummy";
    if (invisible && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error("no display to show it on; --headless runs without one");
    }
  }
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, WindowDeleter>;

// The GL renderer's own name ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD Graphics"), or ""
// when the renderer does not draw with GL.
std::string glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterisers that run on the CPU: SDL's own software renderer draws the same frames several times
// faster than GL emulated on the processor.
bool rasterisesOnCpu(const std::string& glName) {
  std::string lower(glName.size(), ' ');
  std::transform(glName.begin(), glName.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

// How long the parent waits for the child that names the GL renderer (loading a driver takes a
// fraction of a second; a child that hangs is ended).
constexpr int GL_PROBE_TIMEOUT_MS = 5000;
constexpr size_t GL_NAME_MOST_BYTES = 256;

template <class Function>
Function* eglFunction(void* egl, const char* name) {
  return reinterpret_cast<Function*>(dlsym(egl, name));
}

// In the child: makes a GL context on a one-pixel EGL surface of the default display, writes the
// renderer's name to `out` and ends. Only EGL, loaded here: the parent's SDL state is not the
// child's to touch.
[[noreturn]] void answerGlRendererName(int out) {
  using Display = void*;
  using Config = void*;
  using Surface = void*;
  using GlContext = void*;
  constexpr int NONE = 0x3038, SURFACE_TYPE = 0x3033, PBUFFER_BIT = 0x0001, RENDERABLE_TYPE = 0x3040,
                OPENGL_BIT = 0x0008, WIDTH = 0x3057, HEIGHT = 0x3056;
  constexpr unsigned OPENGL_API = 0x30A2, GL_RENDERER_NAME = 0x1F01;
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!egl) _exit(1);
  auto getDisplay = eglFunction<Display(void*)>(egl, "eglGetDisplay");
  auto initialize = eglFunction<unsigned(Display, int*, int*)>(egl, "eglInitialize");
  auto bindApi = eglFunction<unsigned(unsigned)>(egl, "eglBindAPI");
  auto chooseConfig = eglFunction<unsigned(Display, const int*, Config*, int, int*)>(egl, "eglChooseConfig");
  auto createSurface = eglFunction<Surface(Display, Config, const int*)>(egl, "eglCreatePbufferSurface");
  auto createContext = eglFunction<GlContext(Display, Config, GlContext, const int*)>(egl, "eglCreateContext");
  auto makeCurrent = eglFunction<unsigned(Display, Surface, Surface, GlContext)>(egl, "eglMakeCurrent");
  auto procAddress = eglFunction<void*(const char*)>(egl, "eglGetProcAddress");
  if (!getDisplay || !initialize || !bindApi || !chooseConfig || !createSurface || !createContext || !makeCurrent ||
      !procAddress)
    _exit(1);
  Display display = getDisplay(nullptr);
  int major = 0, minor = 0, found = 0;
  Config config = nullptr;
  const int configWanted[] = {SURFACE_TYPE, PBUFFER_BIT, RENDERABLE_TYPE, OPENGL_BIT, NONE};
  const int size[] = {WIDTH, 1, HEIGHT, 1, NONE};
  if (!display || !initialize(display, &major, &minor) || !bindApi(OPENGL_API) ||
      !chooseConfig(display, configWanted, &config, 1, &found) || found < 1)
    _exit(1);
  Surface surface = createSurface(display, config, size);
  GlContext context = createContext(display, config, nullptr, nullptr);
  if (!surface || !context || !makeCurrent(display, surface, surface, context)) _exit(1);
  auto getString = reinterpret_cast<const char* (*)(unsigned)>(procAddress("glGetString"));
  const char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
  if (!name) _exit(1);
  const size_t length = std::min(std::strlen(name), GL_NAME_MOST_BYTES);
  _exit(write(out, name, length) == ssize_t(length) ? 0 : 1);
}

// The name of the GL renderer this display gives, asked of a child process: a GL driver loaded to
// answer stays mapped in the process that loaded it (Mesa's processor rasteriser alone keeps some
// 60 MB resident), so the game only loads one it will draw with. None when the child cannot tell.
std::optional<std::string> probeGlRendererName() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    answerGlRendererName(pipeEnds[1]);
  }
  close(pipeEnds[1]);
  std::string name;
  bool complete = false;
  for (char bytes[GL_NAME_MOST_BYTES]; child > 0 && name.size() <= GL_NAME_MOST_BYTES;) {
    pollfd ready{pipeEnds[0], POLLIN, 0};
    if (poll(&ready, 1, GL_PROBE_TIMEOUT_MS) <= 0) break;
    const ssize_t got = read(pipeEnds[0], bytes, sizeof bytes);
    if (got <= 0) {
      complete = got == 0;
      break;
    }
    name.append(bytes, size_t(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && !complete) kill(child, SIGKILL);
  if (child > 0) waitpid(child, &status, 0);
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || name.empty()) {
    Trace::write("renderer: the GL driver could not be named from a child process; asking in this one");
    return std::nullopt;
  }
  return name;
}

// The accelerated renderer, unless it would rasterise on the processor. The GL driver is named first
// from a child process; when that fails the renderer is made here and dropped if it is one of those.
render::RendererPtr acceleratedRenderer(SDL_Window* window) {
  if (std::optional<std::string> probed = probeGlRendererName(); probed && rasterisesOnCpu(*probed)) {
    Trace::write("the GL driver '" + *probed + "' rasterises on the processor; drawing in software");
    return nullptr;
  }
  render::RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) {
    Trace::write(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
  } else if (const std::string glName = glRendererName(renderer.get()); rasterisesOnCpu(glName)) {
    Trace::write("the GL driver '" + glName + "' rasterises on the processor; drawing in software");
    renderer.reset();
  }
  return renderer;
}

render::RendererPtr openRenderer(SDL_Window* window) {
  render::RendererPtr renderer = acceleratedRenderer(window);
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer.get(), &info) == 0) Trace::write(std::string("renderer: ") + info.name);
  return renderer;
}

// The window icon, drawn from the game's icon artwork.
void setIcon(SDL_Window* window, const DisplayObject& icon) {
  Rect b = icon.localBounds();
  if (b.isEmpty()) return;
  BitmapData pixels(ICON_SIZE, ICON_SIZE);
  double s = ICON_SIZE / std::max(b.width, b.height);
  drawToBitmap(icon, pixels, Matrix{s, 0, 0, s, -b.x * s, -b.y * s});
  for (int i = 0; i < ICON_SIZE * ICON_SIZE; ++i) pixels.data()[i] = render::unpremultiply(pixels.data()[i]);
  render::SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ICON_SIZE, ICON_SIZE, 32,
                                                                    ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888));
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

double secondsNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// An event's time (SDL's milliseconds since it started) on secondsNow's clock.
double secondsAt(Uint32 sdlTicks) { return secondsNow() - double(SDL_GetTicks() - sdlTicks) / 1000; }

// A button, finger or key going down or up: what a player waits to see answered.
bool isPressOrRelease(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return !e.key.repeat;
    default: return false;
  }
}

// When the process started, on secondsNow's clock; the window's opening when the kernel does not say.
double launchedAt() {
  const double now = secondsNow();
  if (const std::optional<double> age = processAgeSeconds()) return now - *age;
  Trace::write("the process's start is unknown: the first frame is timed from the window's opening");
  return now;
}

}  // namespace

struct DesktopWindow::Parts {
  Parts(Runtime& runtime, const DesktopOptions& options) : runtime(runtime), options(options) {}

  Runtime& runtime;
  DesktopOptions options;
  SdlVideo video;
  WindowPtr window;
  render::RendererPtr renderer;
  std::unique_ptr<Compositor> compositor;
  CursorPtr arrow{SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)};
  CursorPtr hand{SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)};
  bool handShown = false;
  FramePacer pacer{Runtime::TICK_SECONDS};
  PinchTracker fingers;
  Letterbox box;
  bool running = true;
  double lastStep = secondsNow();
  uint64_t ticksRun = 0;
  bool swallowEnterUp = false;
  FrameStats stats{launchedAt()};

  void open();
  void handleEvents();
  void runTicks(int count);
  void toggleFullscreen();
  void handle(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleWindow(const SDL_WindowEvent& w);
  Point stagePointFromWindow(int x, int y) const;
  Point stagePointFromTouch(float x, float y) const;
  void queueAll(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) runtime.input().queue(e);
  }
  bool hidden() const { return SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }
  // Draws the stage; returns when the picture is composed, before it is presented.
  void compose();
  // Composes and presents the stage, a frame whose work (its ticks, when it has any) began at
  // `ticksStart`. `whole`: the window lost its picture (exposed, resized), so all of it is shown.
  void draw(double ticksStart, bool whole = false);
  // Shows what the last composition changed: only its rectangles where the compositor knows them
  // (drawn straight into the window's surface), the whole frame otherwise.
  void present(bool whole);
  void updateCursor();
};

DesktopWindow::DesktopWindow(Runtime& runtime, const DesktopOptions& options)
    : parts_(std::make_unique<Parts>(runtime, options)) {
  parts_->open();
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::Parts::open() {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window.reset(SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                flags));
  if (!window) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window.get(), Stage::WIDTH / 4, Stage::HEIGHT / 4);
  if (options.icon) setIcon(window.get(), *options.icon);
  renderer = openRenderer(window.get());
  compositor = std::make_unique<Compositor>(renderer.get());
}

void DesktopWindow::run() {
  while (step()) {
    if (!parts_->hidden() && parts_->pacer.untilNextTick() > 0)
      SDL_Delay(static_cast<Uint32>(std::clamp(parts_->pacer.untilNextTick() * 1000, 1.0, 10.0)));
  }
  const std::string summary = parts_->stats.summary(parts_->pacer.droppedSeconds());
  if (!summary.empty()) Trace::write(summary);
}

bool DesktopWindow::step() {
  Parts& p = *parts_;
  if (p.hidden()) {
    // Nothing to show: sleep on the event queue instead of spinning, and let the time go.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) p.handle(event);
    p.lastStep = secondsNow();
    p.stats.pause();
  }
  p.handleEvents();
  double now = secondsNow();
  int due = p.hidden() ? 0 : p.pacer.ticksDue(now - p.lastStep);
  p.lastStep = now;
  p.runTicks(due);
  if (due > 0) p.draw(now);
  return p.running;
}

void DesktopWindow::frame() {
  Parts& p = *parts_;
  p.handleEvents();
  const double start = secondsNow();
  p.runTicks(1);
  p.draw(start);
  p.lastStep = secondsNow();
}

const FrameStats& DesktopWindow::frameStats() const { return parts_->stats; }

void DesktopWindow::Parts::handleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void DesktopWindow::Parts::runTicks(int count) {
  for (int i = 0; i < count && running; ++i) {
    runtime.tick();
    if (options.ticks && ++ticksRun >= *options.ticks) running = false;
  }
}

// The work of a frame: its ticks, its composition and presenting it (where SDL's software
// renderer does its drawing).
void DesktopWindow::Parts::draw(double ticksStart, bool whole) {
  FrameStats::FrameTimes times{ticksStart, secondsNow()};
  updateCursor();
  compose();
  // The software renderer draws what it was given only when made to: flushed here, that drawing
  // counts as composing, and the present is only the picture's way to the screen.
  SDL_RenderFlush(renderer.get());
  times.presentStart = secondsNow();
  present(whole);
  times.presentedAt = secondsNow();
  stats.presented(times, runtime.ticks());
}

void DesktopWindow::Parts::present(bool whole) {
  const auto& changed = compositor->changedLastDraw();
  if (whole || !changed) {
    SDL_RenderPresent(renderer.get());
    return;
  }
  if (!changed->empty()) SDL_UpdateWindowSurfaceRects(window.get(), changed->data(), int(changed->size()));
}

void DesktopWindow::Parts::handle(const SDL_Event& e) {
  InputRouter& input = runtime.input();
  if (isPressOrRelease(e)) stats.inputCame(secondsAt(e.common.timestamp), runtime.ticks());
  switch (e.type) {
    case SDL_QUIT: running = false; break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.queue(InputEvent::at(InputEvent::Kind::PointerMove, stagePointFromWindow(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.queue(InputEvent::at(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                                   stagePointFromWindow(e.button.x, e.button.y)));
      break;
    case SDL_FINGERDOWN:
      queueAll(fingers.fingerDown(e.tfinger.fingerId, stagePointFromTouch(e.tfinger.x, e.tfinger.y)));
      break;
    case SDL_FINGERMOTION:
      queueAll(fingers.fingerMove(e.tfinger.fingerId, stagePointFromTouch(e.tfinger.x, e.tfinger.y)));
      break;
    case SDL_FINGERUP:
      queueAll(fingers.fingerUp(e.tfinger.fingerId, stagePointFromTouch(e.tfinger.x, e.tfinger.y)));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(e.key); break;
    case SDL_WINDOWEVENT: handleWindow(e.window); break;
    default: break;
  }
}

void DesktopWindow::Parts::handleKey(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  SDL_Keycode sym = key.keysym.sym;
  bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  // F11 and Alt+Enter belong to the window; the game sees neither.
  if (down && !key.repeat && (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT)))) {
    toggleFullscreen();
    swallowEnterUp = enter;
    return;
  }
  if (sym == SDLK_F11) return;
  if (!down && enter && swallowEnterUp) {
    swallowEnterUp = false;
    return;
  }
  if (unsigned code = classicKeyCode(sym))
    runtime.input().queue(InputEvent::key(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, code));
}

void DesktopWindow::Parts::handleWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_LEAVE: runtime.input().queue(InputEvent::plain(InputEvent::Kind::PointerLeave)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: runtime.input().queue(InputEvent::plain(InputEvent::Kind::FocusLost)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.input().queue(InputEvent::plain(InputEvent::Kind::FocusGained)); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: draw(secondsNow(), true); break;
    default: break;
  }
}

void DesktopWindow::Parts::toggleFullscreen() {
  bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Trace::write(std::string("fullscreen toggle failed: ") + SDL_GetError());
}

// Mouse positions come in window points; the drawable may have more pixels (HiDPI).
Point DesktopWindow::Parts::stagePointFromWindow(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window.get(), &ww, &wh);
  SDL_GetRendererOutputSize(renderer.get(), &dw, &dh);
  return box.toStage({x * double(dw) / std::max(ww, 1), y * double(dh) / std::max(wh, 1)});
}

// Finger positions come normalised to the window.
Point DesktopWindow::Parts::stagePointFromTouch(float x, float y) const {
  int dw = 1, dh = 1;
  SDL_GetRendererOutputSize(renderer.get(), &dw, &dh);
  return box.toStage({x * double(dw), y * double(dh)});
}

void DesktopWindow::Parts::compose() {
  int dw = 1, dh = 1;
  SDL_GetRendererOutputSize(renderer.get(), &dw, &dh);
  box = Letterbox::fit(dw, dh);
  compositor->draw(runtime.stage(), box.stageToPixels(), SDL_Color{BARS[0], BARS[1], BARS[2], 255});
}

void DesktopWindow::Parts::updateCursor() {
  bool wantHand = runtime.input().handCursorWanted();
  if (wantHand != handShown) {
    SDL_SetCursor(wantHand ? hand.get() : arrow.get());
    handShown = wantHand;
  }
  bool pointerVisible = runtime.stage().systemPointerVisible();
  if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != pointerVisible) SDL_ShowCursor(pointerVisible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform

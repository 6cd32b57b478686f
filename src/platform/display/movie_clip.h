#pragma once
// A container with a timeline: numbered and labelled frames whose keyframes place instances of
// library symbols, played one frame per tick, with frame scripts.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/container.h"
#include "platform/library/symbol_def.h"

namespace platform {

class SymbolLibrary;

class MovieClip : public DisplayObjectContainer {
 public:
  MovieClip();
  ~MovieClip() override;

  int currentFrame() const { return currentFrame_; }
  int totalFrames() const;
  // The label of the current frame, or of the nearest labelled frame before it; "" if none.
  std::string currentLabel() const;
  // The label on exactly the current frame; "" if none.
  std::string currentFrameLabel() const;
  const std::vector<FrameLabel>& labels() const;
  std::optional<int> frameOfLabel(const std::string& label) const;
  bool isPlaying() const { return playing_; }

  virtual void play();
  virtual void stop();
  // From code, a goto builds the destination frame and runs its script before returning. Called
  // by the clip on itself from its own frame script, it waits until the script returns (a later
  // one replaces it). An unknown label is written to the trace and ignored.
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void nextFrame();
  void prevFrame();

  // One script per frame; attaching another replaces it, an empty function removes it.
  void addFrameScript(int frame, std::function<void()> script);

  // The symbol this clip was built from, if any.
  const SymbolDef* symbol() const { return def_; }
  // The library this clip was built from, if any: game code builds further symbols from it by name.
  const std::shared_ptr<const SymbolLibrary>& library() const { return library_; }

  // Frame lifecycle, driven by the frame loop for clips on the stage.
  void advancePlayhead();          // moves a playing clip on; removes children absent on the new frame
  void constructPendingChildren();  // builds instances new on the frame, then sends their added notifications
  void runPendingFrameScript();     // the script of a frame entered since it last ran

 private:
  friend class SymbolLibrary;
  enum class Announce { None, AddedOnly, Full };
  // An instance the timeline placed: which layer and span of keyframes it belongs to.
  struct PlacedChild {
    std::weak_ptr<DisplayObject> object;
    int layer;
    int spanStart;     // first frame of the run of keyframes that place this same instance
    std::string identity;
    int depth;
    int appliedKeyframe = -1;  // the keyframe (and tween position) whose transform was applied last
    double appliedTween = -1;
  };
  struct Wanted;  // an instance the current frame places

  void bindTimeline(const SymbolDef* def, std::shared_ptr<const SymbolLibrary> library);
  void buildInitialFrame();
  void goTo(int frame, bool andPlay);
  std::vector<Wanted> wantedOn(int frame) const;
  // Makes the children match the current frame: removes instances absent from it and updates
  // the transforms of persisting ones. New instances are built by buildMissing.
  void syncChildren();
  void buildMissing(Announce announce);
  int insertionIndexFor(int depth) const;
  void runScriptNow();

  const SymbolDef* def_ = nullptr;
  std::shared_ptr<const SymbolLibrary> library_;
  int currentFrame_ = 1;
  bool playing_ = true;
  bool scriptPending_ = true;
  bool buildPending_ = false;  // the playhead moved; instances new on the frame wait for step 5
  bool inScript_ = false;
  std::optional<std::pair<int, bool>> queuedGoto_;
  std::map<int, std::function<void()>> scripts_;
  std::vector<PlacedChild> placed_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform

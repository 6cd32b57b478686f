/*
 * Plays a timeline by working out which instances the current frame places, making the clip's
 * children agree, and then running that frame's script. On a tick this takes three calls in order:
 * advance the playhead, build pending children, run the pending script; buildPending_ and
 * scriptPending_ carry the work from one to the next. A goto does all three at once, unless the
 * clip's own script is running, when it is queued. placed_ records what the timeline has put in,
 * so that instances persist across keyframes and children added by code are left alone.
 */
#include "platform/display/movie_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/library/symbol_library.h"
#include "platform/misuse.h"
#include "platform/trace.h"
#include "platform/tween/easing.h"

namespace platform {

// Worked out afresh for each frame and not stored; the placement pointers lead into the timeline
// of def_.
struct MovieClip::Wanted {
  int layer;
  int keyframe;
  const Placement* placement;
  const Placement* tweenTo;  // the next keyframe's placement of the same instance, when tweening
  double tween;              // eased progress towards it
  std::string identity;
  int spanStart;
  int depth;
};

namespace {

const std::vector<FrameLabel> NO_LABELS;

// The same instance across keyframes: same name and symbol, or for unnamed instances the same
// symbol at the same place among the keyframe's unnamed instances of that symbol.
std::string identityOf(const Keyframe& keyframe, size_t index) {
  const Placement& p = keyframe.placements[index];
  if (!p.name.empty()) return "n:" + p.name + "|" + p.symbol;
  // The second unnamed "Leaf" in a keyframe becomes "u:Leaf#1", whatever other symbols lie between
  // the two.
  int ordinal = 0;
  for (size_t i = 0; i < index; ++i)
    if (keyframe.placements[i].name.empty() && keyframe.placements[i].symbol == p.symbol) ++ordinal;
  return "u:" + p.symbol + "#" + std::to_string(ordinal);
}

const Placement* findIdentity(const Keyframe& keyframe, const std::string& identity) {
  for (size_t i = 0; i < keyframe.placements.size(); ++i)
    if (identityOf(keyframe, i) == identity) return &keyframe.placements[i];
  return nullptr;
}

// The first frame of the unbroken run of keyframes, ending at `index`, that place the instance.
int spanStartOf(const Layer& layer, size_t index, const std::string& identity) {
  while (index > 0 && findIdentity(layer.keyframes[index - 1], identity)) --index;
  // With keyframes at 1, 10 and 20 and the instance missing from 10, the span at 20 starts at 20,
  // not 1. The differing start makes it a new instance instead of the earlier one carried on.
  return layer.keyframes[index].frame;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Rotation turns the short way round.
double lerpDegrees(double a, double b, double t) {
  // From 170 to -170 the difference of -340 becomes +20, so halfway is 180 rather than 0.
  double delta = std::remainder(b - a, 360.0);
  return a + delta * t;
}

// Layer 2, placement 3 gets depth 20003. A layer must stay below this many placements per
// keyframe, or its depths run into the next layer's.
constexpr int DEPTHS_PER_LAYER = 10000;

}  // namespace

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

// At least 1 even for an empty timeline, which keeps the clamp in goTo valid and the modulo in
// advancePlayhead away from zero.
int MovieClip::totalFrames() const { return def_ ? std::max(1, def_->timeline.totalFrames) : 1; }

const std::vector<FrameLabel>& MovieClip::labels() const { return def_ ? def_->timeline.labels : NO_LABELS; }

std::optional<int> MovieClip::frameOfLabel(const std::string& label) const {
  for (const FrameLabel& l : labels())
    if (l.name == label) return l.frame;
  return std::nullopt;
}

std::string MovieClip::currentLabel() const {
  // The last match in list order wins, so this is the nearest label only while the labels are
  // sorted by frame.
  std::string found;
  for (const FrameLabel& l : labels())
    if (l.frame <= currentFrame_) found = l.name;
  return found;
}

std::string MovieClip::currentFrameLabel() const {
  for (const FrameLabel& l : labels())
    if (l.frame == currentFrame_) return l.name;
  return "";
}

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndPlay(int frame) { goTo(frame, true); }
void MovieClip::gotoAndStop(int frame) { goTo(frame, false); }

void MovieClip::gotoAndPlay(const std::string& label) {
  if (auto frame = frameOfLabel(label)) goTo(*frame, true);
  else Misuse::report("gotoAndPlay: clip '" + name() + "' has no frame label '" + label + "'");
}

void MovieClip::gotoAndStop(const std::string& label) {
  if (auto frame = frameOfLabel(label)) goTo(*frame, false);
  else Misuse::report("gotoAndStop: clip '" + name() + "' has no frame label '" + label + "'");
}

void MovieClip::nextFrame() { goTo(currentFrame_ + 1, false); }
void MovieClip::prevFrame() { goTo(currentFrame_ - 1, false); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (script) scripts_[frame] = std::move(script);
  else scripts_.erase(frame);
}

void MovieClip::goTo(int frame, bool andPlay) {
  // Nothing moves until the script returns, so two nextFrame() calls in one script both queue the
  // same frame and advance the clip by one.
  if (inScript_) {
    queuedGoto_ = std::make_pair(frame, andPlay);
    return;
  }
  // Holds the clip alive in case a listener or script run below drops the last other reference to
  // it.
  std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
  frame = std::clamp(frame, 1, totalFrames());
  playing_ = andPlay;
  // A goto to the current frame only changes whether the clip plays; children stay and the script
  // does not run again.
  if (frame == currentFrame_) return;
  currentFrame_ = frame;
  buildPending_ = false;
  syncChildren();
  buildMissing(Announce::Full);
  scriptPending_ = true;
  runPendingFrameScript();
}

void MovieClip::advancePlayhead() {
  // A clip whose frame has not had its script phase yet (a new clip) stays for this tick.
  if (!playing_ || scriptPending_ || totalFrames() <= 1) return;
  // Wraps round: frame 5 of 5 gives 5 % 5 + 1 = 1.
  currentFrame_ = currentFrame_ % totalFrames() + 1;
  scriptPending_ = true;
  buildPending_ = true;
  syncChildren();
}

void MovieClip::constructPendingChildren() {
  if (!buildPending_) return;
  buildPending_ = false;
  buildMissing(Announce::Full);
}

void MovieClip::runPendingFrameScript() {
  if (!scriptPending_) return;
  scriptPending_ = false;
  runScriptNow();
}

void MovieClip::runScriptNow() {
  std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
  inScript_ = true;
  try {
    // Stop frames are applied before the script, so a script on the same frame can still call
    // play() and win.
    if (def_ && std::count(def_->timeline.stopFrames.begin(), def_->timeline.stopFrames.end(), currentFrame_))
      stop();
    if (auto it = scripts_.find(currentFrame_); it != scripts_.end()) {
      // Runs a copy, because the script may replace or remove itself through addFrameScript, which
      // would destroy the function while it executes.
      std::function<void()> script = it->second;
      script();
    }
  } catch (const std::exception& e) {
    Misuse::report("frame script of '" + name() + "' frame " + std::to_string(currentFrame_) + " failed: " + e.what());
  }
  inScript_ = false;
  // Runs even when the script threw. inScript_ must already be false, or goTo would queue the
  // request again; the queue is emptied first because the destination's script may queue another
  // goto.
  if (queuedGoto_) {
    auto [frame, andPlay] = *queuedGoto_;
    queuedGoto_.reset();
    goTo(frame, andPlay);
  }
}

void MovieClip::bindTimeline(const SymbolDef* def, std::shared_ptr<const SymbolLibrary> library) {
  // Held as a plain pointer, so the definition must outlive the clip's use of it; the library is
  // shared.
  def_ = def;
  library_ = std::move(library);
}

void MovieClip::buildInitialFrame() {
  currentFrame_ = 1;
  buildMissing(Announce::AddedOnly);
  // The script is left for the script phase, and until then advancePlayhead holds the clip on
  // frame 1.
  scriptPending_ = true;
}

std::vector<MovieClip::Wanted> MovieClip::wantedOn(int frame) const {
  std::vector<Wanted> wanted;
  if (!def_) return wanted;
  const auto& layers = def_->timeline.layers;
  for (size_t li = 0; li < layers.size(); ++li) {
    const auto& keys = layers[li].keyframes;
    // Needs keyframes sorted by frame. With keys at 1 and 10, frame 9 finds the key at 10 and
    // steps back to the one at 1; a layer whose first key is still ahead places nothing.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    if (after == keys.begin()) continue;
    size_t ki = static_cast<size_t>(after - keys.begin()) - 1;
    const Keyframe& key = keys[ki];
    for (size_t pi = 0; pi < key.placements.size(); ++pi) {
      Wanted w{int(li), int(ki), &key.placements[pi], nullptr, 0, identityOf(key, pi), 0,
               int(li) * DEPTHS_PER_LAYER + int(pi)};
      w.spanStart = spanStartOf(layers[li], ki, w.identity);
      if (!key.tweenEase.empty() && ki + 1 < keys.size()) {
        const Keyframe& next = keys[ki + 1];
        if ((w.tweenTo = findIdentity(next, w.identity))) {
          // The next key lies beyond the current frame, so the divisor is positive and t stays in
          // [0, 1): frame 10 between keys 5 and 15 gives 0.5.
          double t = double(frame - key.frame) / double(next.frame - key.frame);
          w.tween = applyEase(easeByName(key.tweenEase), t);
        }
      }
      wanted.push_back(std::move(w));
    }
  }
  return wanted;
}

namespace {
void applyPlacement(DisplayObject& object, const Placement& p, const Placement* to, double t) {
  if (to) {
    object.setX(lerp(p.x, to->x, t));
    object.setY(lerp(p.y, to->y, t));
    object.setScaleX(lerp(p.scaleX, to->scaleX, t));
    object.setScaleY(lerp(p.scaleY, to->scaleY, t));
    object.setRotation(lerpDegrees(p.rotation, to->rotation, t));
    object.setAlpha(lerp(p.alpha, to->alpha, t));
  } else {
    object.setX(p.x);
    object.setY(p.y);
    object.setScaleX(p.scaleX);
    object.setScaleY(p.scaleY);
    object.setRotation(p.rotation);
    object.setAlpha(p.alpha);
  }
  // Visibility and filters are not interpolated; during a tween they keep the starting keyframe's
  // values.
  object.setVisible(p.visible);
  object.setFilters(p.filters);
}
}  // namespace

void MovieClip::syncChildren() {
  const std::vector<Wanted> wanted = wantedOn(currentFrame_);
  std::vector<DisplayObjectPtr> leaving;
  std::vector<std::pair<DisplayObjectPtr, const Wanted*>> updating;
  // Only sorts entries into lists here. Objects are changed and removed afterwards, so nothing
  // that removal sets off can meet placed_ half erased.
  std::erase_if(placed_, [&](PlacedChild& entry) {
    auto it = std::find_if(wanted.begin(), wanted.end(), [&](const Wanted& w) {
      return w.layer == entry.layer && w.identity == entry.identity && w.spanStart == entry.spanStart;
    });
    DisplayObjectPtr object = entry.object.lock();
    // An instance that code removed keeps its entry until its span ends, which stops buildMissing
    // from creating it again on the next frame.
    bool removedByCode = !object || object->parent() != this;
    if (it == wanted.end()) {
      if (!removedByCode) leaving.push_back(std::move(object));
      return true;
    }
    entry.depth = it->depth;
    // Transforms are applied only when the keyframe or tween position changes, so a position set
    // by code survives while the clip stays within a keyframe that does not tween.
    if (!removedByCode && (entry.appliedKeyframe != it->keyframe || entry.appliedTween != it->tween)) {
      entry.appliedKeyframe = it->keyframe;
      entry.appliedTween = it->tween;
      updating.emplace_back(std::move(object), &*it);
    }
    return false;
  });
  for (auto& [object, w] : updating) applyPlacement(*object, *w->placement, w->tweenTo, w->tween);
  for (const DisplayObjectPtr& object : leaving) removeChild(object.get());
}

// Goes just below the first timeline child of greater depth, or else just above the last timeline
// child. Children added by code are skipped: with depth 0 followed by a code-added child, depth 1
// gets index 1, beneath the added one.
int MovieClip::insertionIndexFor(int depth) const {
  int lastPlaced = -1;
  for (int i = 0; i < numChildren(); ++i) {
    const DisplayObject* child = children()[static_cast<size_t>(i)].get();
    auto entry = std::find_if(placed_.begin(), placed_.end(),
                              [&](const PlacedChild& p) { return p.object.lock().get() == child; });
    if (entry == placed_.end()) continue;
    if (entry->depth > depth) return i;
    lastPlaced = i;
  }
  return lastPlaced + 1;
}

void MovieClip::buildMissing(Announce announce) {
  if (!def_ || !library_) return;
  std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
  const std::vector<Wanted> wanted = wantedOn(currentFrame_);
  std::vector<DisplayObjectPtr> built;
  for (const Wanted& w : wanted) {
    bool present = std::any_of(placed_.begin(), placed_.end(), [&](const PlacedChild& p) {
      return p.layer == w.layer && p.identity == w.identity && p.spanStart == w.spanStart;
    });
    if (present) continue;
    try {
      // The callback sets the transform, inserts the object and records it, so it is findable in
      // placed_ as soon as it is a child. One instance that throws is traced and the rest are
      // still built; if it failed before the callback, it has no entry and a later build tries
      // again.
      built.push_back(library_->createPlaced(*w.placement, [&](const DisplayObjectPtr& object) {
        applyPlacement(*object, *w.placement, w.tweenTo, w.tween);
        insertQuietly(object, insertionIndexFor(w.depth));
        placed_.push_back({object, w.layer, w.spanStart, w.identity, w.depth, w.keyframe, w.tween});
      }));
    } catch (const std::exception& e) {
      Trace::write("clip '" + name() + "' frame " + std::to_string(currentFrame_) + ": " + e.what());
    }
  }
  // Waits until all instances are built, since a mask may sit in a later layer than the object it
  // masks. Persisting instances are linked again too, as their mask may have been replaced.
  for (const Wanted& w : wanted) {
    if (w.placement->maskName.empty()) continue;
    if (auto object = getChildByName(w.placement->name); object && !w.placement->name.empty())
      object->setMask(getChildByName(w.placement->maskName));
  }
  for (const DisplayObjectPtr& object : built) {
    // A listener for an earlier object may already have taken this one out.
    if (object->parent() != this) continue;
    if (announce == Announce::Full) {
      announceAdded(object);
    } else if (announce == Announce::AddedOnly) {
      Event added(Event::ADDED, true);
      object->dispatchEvent(added);
    }
  }
}

}  // namespace platform

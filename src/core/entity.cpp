/*
 * Runs a clip's create and destroy as it enters and leaves the stage, and drops its recorded
 * listeners in between. ensureCreated subscribes the handler for leaving and ensureDestroyed the
 * one for entering. The listening helpers all end in listenWhileVisible, which subscribes and
 * records. The stopping ones end in stopListeningAt, which undoes both. The lifecycle's own
 * subscriptions stay out of the registry, so removeAllListeners leaves them in place.
 */
#include "core/entity.h"

namespace odelia {

using platform::Event;

// The clip's weak pointer has expired by now, so entries on the clip itself are only forgotten,
// while those on other living dispatchers are unsubscribed.
Entity::~Entity() { removeAllListeners(); }

// Must run once a shared_ptr owns the clip, because every handler made here binds to it through
// owned().
void Entity::construct() {
  addedToStage_ = listener(&Entity::handleAddedToStage);
  publishedOnStage_ = listener(&Entity::handlePublishedOnStage);
  removedFromStage_ = listener(&Entity::handleRemovedFromStage);
  render_ = listener(&Entity::handleRender);
  reverse_ = listener(&Entity::reverse);
  // A clip placed by a frame being shown is already on the stage: it is created at the next
  // render, once everything placed with it has been built and announced.
  addEventListener(Event::ADDED_TO_STAGE, stage() ? publishedOnStage_ : addedToStage_);
}

std::shared_ptr<Entity> Entity::owned() {
  auto self = std::static_pointer_cast<Entity>(weak_from_this().lock());
  if (!self)
    platform::Trace::write("Entity '" + name() + "': listener made before the clip is owned; it will never run");
  return self;
}

// ---- Lifecycle ----

void Entity::handleAddedToStage(Event&) { ensureCreated(); }

// Puts creation off to the next render, then swaps the handlers so that later stays create at
// once.
void Entity::handlePublishedOnStage(Event&) {
  if (platform::Stage* stage = this->stage()) {
    stage->invalidate();
    stage->addEventListener(Event::RENDER, render_, false, 0, true);
    // Remembered because the clip may have left this stage by the time the render comes, and
    // stage() would no longer lead to it.
    renderStage_ = std::static_pointer_cast<platform::Stage>(stage->weak_from_this().lock());
  }
  removeEventListener(Event::ADDED_TO_STAGE, publishedOnStage_);
  addEventListener(Event::ADDED_TO_STAGE, addedToStage_);
}

void Entity::handleRender(Event&) {
  if (auto stage = renderStage_.lock()) stage->removeEventListener(Event::RENDER, render_);
  renderStage_.reset();
  // A clip that left before the render is not created now; addedToStage_ is already subscribed for
  // its next arrival.
  if (stage()) ensureCreated();
}

void Entity::handleRemovedFromStage(Event&) { ensureDestroyed(); }

void Entity::ensureCreated() {
  if (created_ || disabled_) return;
  // Set before create() so that a nested call cannot run it twice.
  created_ = true;
  create();
  addEventListener(Event::REMOVED_FROM_STAGE, removedFromStage_);
}

void Entity::ensureDestroyed() {
  if (!created_ || disabled_) return;
  addEventListener(Event::ADDED_TO_STAGE, addedToStage_);
  // Comes before destroy(), so no registered listener is left when a subclass takes its state
  // apart.
  removeAllListeners();
  destroy();
  created_ = false;
}

// ---- Registry ----

void Entity::listenWhileVisible(const DispatcherRef& dispatcher, const std::string& type,
                                const platform::Listener& listener, bool useCapture, int priority,
                                bool useWeakReference) {
  if (!dispatcher || !listener) return;
  dispatcher.get()->addEventListener(type, listener, useCapture, priority, useWeakReference);
  // The path holds all that is needed to unsubscribe; the 1.0 only fills the leaf.
  listeningTo_.store({dispatcher.get(), type, listener, useCapture}, 1.0);
}

platform::Listener Entity::listenOnceWhileVisible(const DispatcherRef& dispatcher, const std::string& type,
                                                  platform::ListenerFn listener, bool useCapture, int priority) {
  if (!listener) return nullptr;
  return listenNTimesWhileVisible(
      1, dispatcher, type, [listener = std::move(listener)](Event& event, int) { listener(event); }, useCapture,
      priority);
}

void Entity::listenWhileVisibleEx(const DispatcherRef& dispatcher, const std::string& type,
                                  const platform::Listener& listener, bool useCapture, int priority) {
  // Asks the dispatcher, not the registry, so a listener added by other code also counts.
  if (dispatcher && !dispatcher.get()->hasEventListener(type))
    listenWhileVisible(dispatcher, type, listener, useCapture, priority);
}

platform::Listener Entity::listenNTimesWhileVisible(int n, const DispatcherRef& dispatcher, const std::string& type,
                                                    CountedListener listener, bool useCapture, int priority) {
  if (n <= 0 || !dispatcher || !listener) return nullptr;
  // The wrapper finds its own handle through a weak slot, so that it holds no reference to itself.
  auto handle = std::make_shared<std::weak_ptr<const platform::ListenerFn>>();
  platform::Listener wrapper = guarded<Event>(
      std::weak_ptr<Entity>(owned()),
      [handle, dispatcherKey = DictionaryKey(dispatcher.get()), type, useCapture, n, calls = 0,
       listener = std::move(listener)](Entity& entity, Event& event) mutable {
        const platform::Listener self = handle->lock();  // keeps the wrapper alive while it runs
        // With n = 2 the listener is told 0, then 1; after the second call 1 + 1 reaches n and the
        // wrapper is stopped.
        const int earlierCalls = calls++;
        listener(event, earlierCalls);
        if (earlierCalls + 1 >= n && self) entity.stopListeningAt({dispatcherKey, type, self, useCapture});
      });
  *handle = wrapper;
  listenWhileVisible(dispatcher, type, wrapper, useCapture, priority);
  return wrapper;
}

void Entity::stopListening(const DispatcherRef& dispatcher, const std::string& type,
                           const platform::Listener& listener, bool useCapture) {
  if (dispatcher && listener) stopListeningAt({dispatcher.get(), type, listener, useCapture});
}

// Needs the full path of four keys. For a dead dispatcher there is nothing to unsubscribe, but its
// key still matches and the entry is removed.
void Entity::stopListeningAt(const DictionaryTree::Path& path) {
  if (path.size() != 4) return;
  const auto dispatcher = path[0].dispatcher();  // null once the dispatcher is gone
  const std::string* type = path[1].string();
  const platform::Listener listener = path[2].listener();
  const std::optional<bool> useCapture = path[3].boolean();
  if (dispatcher && type && listener && useCapture) dispatcher->removeEventListener(*type, listener, *useCapture);
  listeningTo_.remove(path);
}

// Each step deletes from the registry being walked, which works because forEach visits a copy of
// the leaves.
void Entity::removeAllListeners() {
  listeningTo_.forEach(
      [this](const DictionaryTree::Path& path, const DictionaryTree::Value&) { stopListeningAt(path); });
}

void Entity::removeListenersFrom(const DispatcherRef& dispatcher, const std::optional<std::string>& type) {
  if (!dispatcher) return;
  DictionaryTree::Path prefix{dispatcher.get()};
  if (type) prefix.emplace_back(*type);
  // The entry shares ownership of the branch, keeping it alive while the calls below prune it from
  // the registry.
  const DictionaryTree::Entry entry = listeningTo_.retrieve(prefix);
  const auto* branch = std::get_if<std::shared_ptr<const DictionaryTree>>(&entry);
  if (!branch) return;
  (*branch)->forEach([&](const DictionaryTree::Path& rest, const DictionaryTree::Value&) {
    // The walk starts at the branch, so it gives only the rest of the path: listener and flag
    // after a type, or type, listener and flag without one. The prefix makes it four keys again.
    DictionaryTree::Path full = prefix;
    full.insert(full.end(), rest.begin(), rest.end());
    stopListeningAt(full);
  });
}

// ---- Clip helpers ----

void Entity::playReverse() {
  // Has to come first, as stop() removes the very listener added next.
  stop();
  listenWhileVisible(this, Event::ENTER_FRAME, reverse_);
}

// A clip of 10 frames standing on 3 goes to 2, 1, then 10.
void Entity::reverse(Event&) { gotoAndStop(currentFrame() == 1 ? totalFrames() : currentFrame() - 1); }

// reverse_ is null until construct() has run, so an earlier play() or stop() passes through here
// without effect.
void Entity::endReversePlay() {
  if (reverse_) stopListening(this, Event::ENTER_FRAME, reverse_);
}

void Entity::play() {
  endReversePlay();
  MovieClip::play();
}

void Entity::stop() {
  endReversePlay();
  MovieClip::stop();
}

}  // namespace odelia

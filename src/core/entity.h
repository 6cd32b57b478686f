#pragma once
// The base of every scripted clip. Ties the clip's life to its stays on the stage, create when it
// comes on, destroy when it leaves, and keeps a registry of the listeners it registers through
// listenWhileVisible and its variants: they are all removed when the clip leaves the stage,
// before destroy runs.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/dictionary_tree.h"
#include "core/util.h"
#include "platform/display/movie_clip.h"
#include "platform/display/stage.h"
#include "platform/misuse.h"
#include "platform/trace.h"

namespace odelia {

// A dispatcher given by raw or shared pointer. Objects are always owned by shared_ptr; a raw
// pointer to one that is not (or a null one) counts as no dispatcher.
class DispatcherRef {
 public:
  DispatcherRef(std::nullptr_t) {}
  DispatcherRef(platform::EventDispatcher* dispatcher)
      : dispatcher_(dispatcher ? dispatcher->weak_from_this().lock() : nullptr) {}
  template <std::derived_from<platform::EventDispatcher> D>
  DispatcherRef(const std::shared_ptr<D>& dispatcher) : dispatcher_(dispatcher) {}

  const std::shared_ptr<platform::EventDispatcher>& get() const { return dispatcher_; }
  explicit operator bool() const { return dispatcher_ != nullptr; }

 private:
  std::shared_ptr<platform::EventDispatcher> dispatcher_;
};

class Entity : public platform::MovieClip {
 public:
  // A listener told how many times it was called before (0, 1, 2, ...).
  using CountedListener = std::function<void(platform::Event& event, int earlierCalls)>;

  // Unsubscribes whatever is still registered, so no listener outlives its clip on a dispatcher.
  ~Entity() override;

  // Subclasses that override it call Entity::construct() first.
  void construct() override;

  // While disabled, neither create nor destroy runs.
  bool disabled() const { return disabled_; }
  void setDisabled(bool disabled) { disabled_ = disabled; }
  // True from just before create runs until destroy has returned.
  bool created() const { return created_; }
  // The registry: one entry per listener, under dispatcher, type, listener, capture flag.
  const DictionaryTree& listeningTo() const { return listeningTo_; }

  // ---- Listeners that end with the stay on the stage ----
  // Null dispatchers are ignored. Wrappers made here never run once the clip is gone.

  // Subscribes and records the listener; the same four again leave one subscription and entry.
  // The registry holds the listener, so even a weak subscription lasts until it is stopped.
  void listenWhileVisible(const DispatcherRef& dispatcher, const std::string& type, const platform::Listener& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false);
  // Calls the listener on the first notification only. Returns the wrapper that is registered.
  platform::Listener listenOnceWhileVisible(const DispatcherRef& dispatcher, const std::string& type,
                                            platform::ListenerFn listener, bool useCapture = false, int priority = 0);
  // Registers only if the dispatcher has no listener at all for the type, whoever registered it.
  void listenWhileVisibleEx(const DispatcherRef& dispatcher, const std::string& type,
                            const platform::Listener& listener, bool useCapture = false, int priority = 0);
  // Calls the listener on the first n notifications (none when n <= 0). Returns the registered
  // wrapper, or null when nothing was registered.
  platform::Listener listenNTimesWhileVisible(int n, const DispatcherRef& dispatcher, const std::string& type,
                                              CountedListener listener, bool useCapture = false, int priority = 0);
  // Unsubscribes and forgets the listener; harmless when it is not registered.
  void stopListening(const DispatcherRef& dispatcher, const std::string& type, const platform::Listener& listener,
                     bool useCapture = false);
  void removeAllListeners();
  // Every registered listener of the dispatcher, or only those for the type, both capture flags.
  void removeListenersFrom(const DispatcherRef& dispatcher, const std::optional<std::string>& type = std::nullopt);

  // ---- Listeners bound to this clip (from construct() on) ----
  // They hold the clip weakly: they never keep it alive and do nothing once it is gone.

  template <class Self, class E>
    requires std::derived_from<Self, Entity> && std::derived_from<E, platform::Event>
  platform::Listener listener(void (Self::*method)(E&)) {
    return guarded<E>(std::weak_ptr<Self>(std::dynamic_pointer_cast<Self>(owned())),
                      [method](Self& self, E& event) { (self.*method)(event); });
  }
  // A function of the event (capturing `this` is safe: it is not called once the clip is gone).
  template <class E = platform::Event, class F>
    requires std::derived_from<E, platform::Event> && std::invocable<F&, E&>
  platform::Listener listener(F function) {
    return guarded<E>(std::weak_ptr<Entity>(owned()),
                      [function = std::move(function)](Entity&, E& event) mutable { function(event); });
  }

  // ---- Clip helpers ----

  // Takes the clip out of its parent. The event form serves directly as a listener.
  void remove() { Util::remove(this); }
  void remove(platform::Event&) { remove(); }
  template <class P>
  void setPos(const P& point) {
    Util::setPos(*this, point);
  }
  // Sets the rotation from degrees brought into [0, 360).
  void setRot(double degrees) { Util::setRot(*this, degrees); }
  // Stops, then steps one frame back on every frame tick, from frame 1 to the last: a backward loop.
  void playReverse();
  // Both end a reverse play first.
  void play() override;
  void stop() override;

 protected:
  // Runs when the clip comes onto the stage; subclasses call the base first.
  virtual void create() {}
  // Runs when the clip leaves the stage, after its registered listeners were removed.
  virtual void destroy() {}
  void ensureCreated();
  void ensureDestroyed();
  // One frame back and stopped there; from frame 1 to the last frame.
  void reverse(platform::Event& event);

 private:
  template <class E, class Owner, class Call>
  static platform::Listener guarded(std::weak_ptr<Owner> owner, Call call) {
    return platform::makeListener([owner = std::move(owner), call = std::move(call)](platform::Event& event) mutable {
      auto self = owner.lock();
      if (!self) return;
      if (auto* typed = dynamic_cast<E*>(&event))
        call(*self, *typed);
      else
        platform::Misuse::report("listener for '" + event.type() + "' was given another class of event");
    });
  }
  // This clip as its owner holds it; null, with a trace line, before it is owned.
  std::shared_ptr<Entity> owned();
  void handleAddedToStage(platform::Event& event);
  void handlePublishedOnStage(platform::Event& event);
  void handleRemovedFromStage(platform::Event& event);
  void handleRender(platform::Event& event);
  void endReversePlay();
  // Unsubscribes the entry at a registry path (dispatcher, type, listener, capture) and forgets it.
  void stopListeningAt(const DictionaryTree::Path& path);

  bool disabled_ = false;
  bool created_ = false;
  DictionaryTree listeningTo_;
  // The lifecycle's own subscriptions, made directly on the dispatchers.
  platform::Listener addedToStage_;
  platform::Listener publishedOnStage_;
  platform::Listener removedFromStage_;
  platform::Listener render_;  // registered weakly on the stage; this handle keeps it alive
  std::weak_ptr<platform::Stage> renderStage_;
  platform::Listener reverse_;
};

}  // namespace odelia

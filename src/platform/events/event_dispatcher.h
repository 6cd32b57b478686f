#pragma once
// Listener registration and dispatch with capture, target and bubble phases.
//
// Listeners have identity: a Listener is a shared handle, and two registrations are the same
// when they name the same handle, type and capture flag. Keep the handle to remove it later.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/event.h"

namespace platform {

using ListenerFn = std::function<void(Event&)>;
using Listener = std::shared_ptr<const ListenerFn>;

inline Listener makeListener(ListenerFn fn) { return std::make_shared<const ListenerFn>(std::move(fn)); }

// A listener for one event class; the event is cast for it.
template <class E>
Listener makeListenerFor(std::function<void(E&)> fn) {
  return makeListener([fn = std::move(fn)](Event& e) { fn(static_cast<E&>(e)); });
}

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  // Higher priority runs first; equal priorities run in registration order. Registering the
  // same (type, listener, capture) again changes nothing. A weak registration does not keep the
  // listener alive: it ends when the last other handle to the listener is gone.
  void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
  bool hasEventListener(const std::string& type) const;
  // True if this object or an object on its propagation path listens for the type.
  bool willTrigger(const std::string& type) const;

  // Sends the event through capture (ancestors, outermost first), target and, if it bubbles,
  // bubble phase. A listener removed during the dispatch still runs in it; one added does not.
  // Returns false if a listener prevented the default.
  bool dispatchEvent(Event& event);

  // Broadcast types (enter frame, frame constructed, exit frame, render, activate, deactivate) go
  // to every listening dispatcher, on the stage or not, in the order they first listened.
  static bool isBroadcastType(const std::string& type);
  static void broadcast(Event& event);

 protected:
  // The ancestors that take part in capture and bubbling, nearest first. Empty for plain
  // dispatchers; display objects return their parents.
  virtual std::vector<std::shared_ptr<EventDispatcher>> propagationParents() const { return {}; }
  // Hook for display objects to fill in per-target fields (a pointer event's local position).
  virtual void prepareForListeners(Event&) const {}

 private:
  struct Registration {
    std::weak_ptr<const ListenerFn> weak;
    Listener strong;  // empty for a weak registration
    bool useCapture;
    int priority;
    uint64_t order;
    Listener lock() const { return strong ? strong : weak.lock(); }
  };
  void notify(Event& event, bool capturePhase);
  void pruneExpired(const std::string& type);
  std::map<std::string, std::vector<Registration>> listeners_;
};

}  // namespace platform

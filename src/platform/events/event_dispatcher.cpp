/*
 * Keeps each dispatcher's listeners by type in priority order and delivers events to them in two
 * ways. dispatchEvent walks a chain of ancestors fixed at the start, while broadcast goes through
 * a registry, held by the context, of the dispatchers listening for a broadcast type. Both end in
 * notify, which copies the matching handles before it calls them. Adding a listener for a
 * broadcast type enlists the dispatcher, and losing the last one in pruneExpired delists it. The
 * destructor must also remove it, because the registry holds raw pointers.
 */
#include "platform/events/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/context.h"

namespace platform {

namespace {


// Dispatchers that listen for a broadcast type, in the order they first listened. Each entry
// carries a serial so that a dispatcher destroyed during a broadcast (and a new one at the same
// address) is recognised.
class BroadcastRegistry {
 public:
  static BroadcastRegistry& instance() { return Context::current().service<BroadcastRegistry>(); }
  // The registry if the current context has one: a dispatcher may outlive its context.
  static BroadcastRegistry* existing() {
    return Context::exists() ? Context::current().find<BroadcastRegistry>() : nullptr;
  }
  // Registrations of every dispatcher are numbered in one sequence, so equal priorities run in the
  // order they were registered.
  uint64_t nextRegistrationOrder() { return ++lastOrder_; }
  void enlist(const std::string& type, EventDispatcher* d) {
    auto& list = byType_[type];
    for (const Entry& e : list)
      if (e.dispatcher == d) return;
    list.push_back({d, serialOf(d)});
  }
  void delist(const std::string& type, EventDispatcher* d) {
    auto it = byType_.find(type);
    if (it == byType_.end()) return;
    // The serial stays, so a dispatcher that leaves and listens again during a broadcast still
    // matches its snapshot entry.
    std::erase_if(it->second, [d](const Entry& e) { return e.dispatcher == d; });
  }
  void forget(EventDispatcher* d) {
    for (auto& [type, list] : byType_) std::erase_if(list, [d](const Entry& e) { return e.dispatcher == d; });
    serials_.erase(d);
  }
  void broadcast(Event& event, const std::function<void(EventDispatcher&, Event&)>& send) {
    auto it = byType_.find(event.type());
    if (it == byType_.end()) return;
    // Listeners may enlist or delist dispatchers meanwhile, which could invalidate iterators into
    // the live list. A dispatcher that first joins now waits for the next broadcast of this type.
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) {
      // Must come before the pointer is dereferenced, since an earlier listener may have destroyed
      // this dispatcher.
      if (!stillListed(event.type(), e)) continue;
      // Keep the dispatcher alive while its listeners run.
      std::shared_ptr<EventDispatcher> keep = e.dispatcher->weak_from_this().lock();
      send(*e.dispatcher, event);
    }
  }

 private:
  struct Entry {
    EventDispatcher* dispatcher;
    uint64_t serial;
  };
  uint64_t serialOf(EventDispatcher* d) {
    auto [it, inserted] = serials_.try_emplace(d, 0);
    // Serials only count up. If a dispatcher with serial 5 dies and a new one gets its address,
    // the new one receives a higher number, so an old entry with 5 no longer matches.
    if (inserted) it->second = ++lastSerial_;
    return it->second;
  }
  bool stillListed(const std::string& type, const Entry& e) const {
    auto it = serials_.find(e.dispatcher);
    if (it == serials_.end() || it->second != e.serial) return false;
    // The lookup finds its key because delist and forget empty the lists but leave the keys in
    // byType_.
    const auto& list = byType_.at(type);
    return std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.dispatcher == e.dispatcher; });
  }
  std::unordered_map<std::string, std::vector<Entry>> byType_;
  std::unordered_map<EventDispatcher*, uint64_t> serials_;
  uint64_t lastSerial_ = 0;
  uint64_t lastOrder_ = 0;
};

}  // namespace

EventDispatcher::~EventDispatcher() {
  if (BroadcastRegistry* registry = BroadcastRegistry::existing()) registry->forget(this);
}

bool EventDispatcher::isBroadcastType(const std::string& type) {
  return type == Event::ENTER_FRAME || type == Event::EXIT_FRAME || type == Event::FRAME_CONSTRUCTED ||
         type == Event::RENDER || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, bool useCapture,
                                       int priority, bool useWeakReference) {
  if (!listener) return;
  auto& list = listeners_[type];
  for (const Registration& r : list)
    if (r.useCapture == useCapture && r.lock() == listener) return;
  // The weak handle is set for both kinds of registration, so expiry can be tested on it alone; a
  // strong handle keeps it from expiring.
  Registration reg{listener, useWeakReference ? nullptr : listener, useCapture, priority, BroadcastRegistry::instance().nextRegistrationOrder()};
  // Inserting before the first lower priority keeps the list sorted and puts equals in
  // registration order: with 5, 0, 0 a new 5 lands at index 1 and a new 0 at the end.
  auto at = std::find_if(list.begin(), list.end(), [&](const Registration& r) { return r.priority < priority; });
  list.insert(at, std::move(reg));
  if (isBroadcastType(type)) BroadcastRegistry::instance().enlist(type, this);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  std::erase_if(it->second, [&](const Registration& r) {
    return r.useCapture == useCapture && r.lock() == listener;
  });
  pruneExpired(type);
}

void EventDispatcher::pruneExpired(const std::string& type) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  // Weak registrations whose listener is gone are dropped here, on a removal for the same type.
  // The delisting below must wait until no registration of either capture kind is left.
  std::erase_if(it->second, [](const Registration& r) { return r.weak.expired(); });
  if (it->second.empty()) {
    listeners_.erase(it);
    if (isBroadcastType(type)) BroadcastRegistry::instance().delist(type, this);
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  // The list may still hold expired weak registrations, so its presence alone proves nothing.
  return std::any_of(it->second.begin(), it->second.end(), [](const Registration& r) { return !r.weak.expired(); });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  for (const auto& parent : propagationParents())
    if (parent->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::notify(Event& event, bool capturePhase) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return;
  event.currentTarget_ = this;
  prepareForListeners(event);
  // A snapshot: listeners removed meanwhile still run, listeners added meanwhile do not.
  std::vector<Listener> toCall;
  for (const Registration& r : it->second)
    if (r.useCapture == capturePhase)
      if (Listener l = r.lock()) toCall.push_back(std::move(l));
  // The copied handles keep each function alive even when it removes itself while running.
  for (const Listener& l : toCall) {
    (*l)(event);
    if (event.stoppedNow_) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
  event.target_ = this;
  // Cleared so that an event object can be sent again after an earlier dispatch was stopped or
  // prevented.
  event.stopped_ = event.stoppedNow_ = event.prevented_ = false;
  // Taken once, before any listener runs: changes to the tree do not alter the route, and the
  // shared handles keep the ancestors alive.
  const auto parents = propagationParents();
  for (auto it = parents.rbegin(); it != parents.rend() && !event.stopped_; ++it) {
    event.phase_ = EventPhase::Capturing;
    (*it)->notify(event, true);
  }
  if (!event.stopped_) {
    event.phase_ = EventPhase::AtTarget;
    // Capture listeners registered on the target itself do not run; they serve only events aimed
    // at its descendants.
    notify(event, false);
  }
  if (event.bubbles_) {
    for (auto it = parents.begin(); it != parents.end() && !event.stopped_; ++it) {
      event.phase_ = EventPhase::Bubbling;
      (*it)->notify(event, false);
    }
  }
  event.phase_ = EventPhase::None;
  event.currentTarget_ = nullptr;
  return !event.prevented_;
}

void EventDispatcher::broadcast(Event& event) {
  BroadcastRegistry::instance().broadcast(event, [](EventDispatcher& d, Event& e) {
    e.target_ = &d;
    // Reset for each dispatcher, so stopping the event in one does not withhold it from the next.
    e.stopped_ = e.stoppedNow_ = false;
    e.phase_ = EventPhase::AtTarget;
    d.notify(e, false);
    e.phase_ = EventPhase::None;
  });
}

}  // namespace platform

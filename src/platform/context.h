#pragma once
// The runtime context: owner of every piece of state the platform and the game would otherwise keep
// for the whole process (the tween clock, the broadcast registry, the trace sink, the class
// registry, the audio system, the HTTP session, fonts, randomness, the game's registries and
// singletons). One context is made with the game and destroyed with it; each test makes its own, so
// nothing one run leaves behind reaches the next.
//
// Services are made on first use and destroyed with the context, the latest made first. A service
// that another one's destructor still asks for is made again and destroyed in a further round.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class Context {
 public:
  // Makes this context the current one until it is destroyed (the previous one is current again).
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The current context. Asking with none is a programming error (a misuse, see misuse.h); the
  // release build then goes on with a context kept for the rest of the process.
  static Context& current();
  static bool exists();

  template <class T>
  T& service() {
    for (const Slot& slot : slots_)
      if (slot.type == typeid(T)) return *static_cast<T*>(slot.object.get());
    // Not make_shared: a service may keep its constructor for its friends, this class among them.
    std::shared_ptr<T> made(new T);
    T& ref = *made;
    slots_.push_back({typeid(T), std::move(made)});
    return ref;
  }
  // The service if it was made, without making it.
  template <class T>
  T* find() {
    for (const Slot& slot : slots_)
      if (slot.type == typeid(T)) return static_cast<T*>(slot.object.get());
    return nullptr;
  }

 private:
  struct Slot {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  std::vector<Slot> slots_;
  Context* previous_;
};

}  // namespace platform

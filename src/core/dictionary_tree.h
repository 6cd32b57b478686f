#pragma once
// A map keyed by paths of keys: each level maps a key to a nested tree (a branch) or to a value
// (a leaf). Entity keeps its listener registry in one.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/events/event_dispatcher.h"

namespace odelia {

// A key of a DictionaryTree. Strings, numbers and booleans compare by value; dispatchers and
// listeners by identity. A dispatcher is held weakly (a registry never keeps an object alive, and
// an object listening to itself makes no cycle); its identity survives the object's death, so an
// entry for a dead dispatcher can still be found and removed. A listener is held strongly.
// Keys convert implicitly, so that paths read as braced lists: {dispatcher, type, listener, true}.
class DictionaryKey {
 public:
  DictionaryKey(bool value) : key_(value) {}
  DictionaryKey(double value) : key_(value) {}
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  DictionaryKey(I value) : key_(static_cast<double>(value)) {}
  DictionaryKey(std::string value) : key_(std::move(value)) {}
  DictionaryKey(const char* value) : key_(std::string(value)) {}
  DictionaryKey(std::weak_ptr<platform::EventDispatcher> dispatcher) : key_(std::move(dispatcher)) {}
  template <std::derived_from<platform::EventDispatcher> D>
  DictionaryKey(const std::shared_ptr<D>& dispatcher)
      : key_(std::weak_ptr<platform::EventDispatcher>(dispatcher)) {}
  DictionaryKey(platform::Listener listener) : key_(std::move(listener)) {}

  // Each accessor gives nothing when the key is of another kind.
  std::optional<bool> boolean() const;
  std::optional<double> number() const;
  const std::string* string() const;
  // Null also when the dispatcher no longer exists.
  std::shared_ptr<platform::EventDispatcher> dispatcher() const;
  platform::Listener listener() const;

  friend bool operator<(const DictionaryKey& a, const DictionaryKey& b);
  friend bool operator==(const DictionaryKey& a, const DictionaryKey& b) { return !(a < b) && !(b < a); }

 private:
  std::variant<bool, double, std::string, std::weak_ptr<platform::EventDispatcher>, platform::Listener> key_;
};

class DictionaryTree {
 public:
  using Path = std::vector<DictionaryKey>;
  using Value = std::variant<bool, double, std::string>;
  // What stands at a path: nothing, a leaf's value, or a branch.
  using Entry = std::variant<std::monostate, Value, std::shared_ptr<const DictionaryTree>>;
  // Called with a fresh copy of the full path from the walked tree down to the leaf.
  using Visitor = std::function<void(const Path& path, const Value& value)>;

  DictionaryTree() = default;
  DictionaryTree(const DictionaryTree&) = delete;
  DictionaryTree& operator=(const DictionaryTree&) = delete;
  virtual ~DictionaryTree() = default;

  // Paths are taken by value: the caller's list is never changed. An empty path stores nothing,
  // retrieves nothing and removes nothing.

  // Stores the value at the path, replacing a leaf or a whole branch at its end; a leaf standing
  // where the path needs a branch is replaced by one.
  void store(Path path, Value value);
  Entry retrieve(Path path) const;
  // Removes what stands at the path (flushing a branch), then every branch left empty on the way.
  void remove(Path path);
  bool isEmpty() const { return storage_.empty(); }
  // Flushes every branch and deletes every key.
  void flush();

  // Every leaf whose value passes this tree's filter, depth first in key order, nested leaves
  // included. The leaves are gathered before the first call, so the visitor may change the tree:
  // it sees the leaves as they stood when the walk began.
  void forEach(const Visitor& visit) const;
  std::vector<Value> values() const;

  // Which leaves forEach and values report; every one in the base.
  virtual bool filter(const Value& value) const;

 private:
  using Node = std::variant<Value, std::shared_ptr<DictionaryTree>>;
  struct Leaf {
    Path path;
    Value value;
  };
  using Keys = std::span<const DictionaryKey>;
  void storeAt(Keys keys, Value value);
  Entry retrieveAt(Keys keys) const;
  void removeAt(Keys keys);
  void gatherLeaves(const DictionaryTree& filterOwner, Path& current, std::vector<Leaf>& out) const;
  std::vector<Leaf> leaves() const;

  std::map<DictionaryKey, Node> storage_;
};

}  // namespace odelia

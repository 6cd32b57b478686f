/*
 * Keeps values under paths of keys in nested ordered maps, one map per level. The public calls
 * turn away an empty path, then hand the rest to a recursive partner that uses up one key per
 * level, so each partner may read the front key unchecked. Lookup and walking order both rest on
 * the ordering of DictionaryKey. Walks copy the leaves out first and visit them afterwards.
 */
#include "core/dictionary_tree.h"

#include <cmath>

namespace odelia {

namespace {

// Numbers by value, with every NaN one key (placed after all other numbers) and 0 equal to -0.
bool numberBefore(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// Joins several lambdas into one callable, so that std::visit picks the comparison by the kinds of
// both keys.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::optional<bool> DictionaryKey::boolean() const {
  if (const bool* b = std::get_if<bool>(&key_)) return *b;
  return std::nullopt;
}

// Integer keys come back here too, as they are stored as doubles: the key 3 gives 3.0.
std::optional<double> DictionaryKey::number() const {
  if (const double* d = std::get_if<double>(&key_)) return *d;
  return std::nullopt;
}

const std::string* DictionaryKey::string() const { return std::get_if<std::string>(&key_); }

std::shared_ptr<platform::EventDispatcher> DictionaryKey::dispatcher() const {
  if (const auto* weak = std::get_if<std::weak_ptr<platform::EventDispatcher>>(&key_)) return weak->lock();
  return nullptr;
}

platform::Listener DictionaryKey::listener() const {
  if (const auto* listener = std::get_if<platform::Listener>(&key_)) return *listener;
  return nullptr;
}

// Keys of different kinds are ordered by their place in the variant, so any number sorts before
// any string, even 5 before "1".
bool operator<(const DictionaryKey& a, const DictionaryKey& b) {
  if (a.key_.index() != b.key_.index()) return a.key_.index() < b.key_.index();
  return std::visit(
      Overloaded{
          [](bool x, bool y) { return x < y; },
          [](double x, double y) { return numberBefore(x, y); },
          [](const std::string& x, const std::string& y) { return x < y; },
          [](const std::weak_ptr<platform::EventDispatcher>& x, const std::weak_ptr<platform::EventDispatcher>& y) {
            // Compares ownership, not the object, so the order stays the same after the dispatcher
            // dies. Comparing locked pointers would make all dead keys equal and upset the map.
            return x.owner_before(y);
          },
          [](const platform::Listener& x, const platform::Listener& y) { return std::less<>{}(x.get(), y.get()); },
          [](const auto&, const auto&) { return false; },  // kinds differ: ordered by index above
      },
      a.key_, b.key_);
}

void DictionaryTree::store(Path path, Value value) {
  if (!path.empty()) storeAt(path, std::move(value));
}

DictionaryTree::Entry DictionaryTree::retrieve(Path path) const {
  if (path.empty()) return std::monostate{};
  return retrieveAt(path);
}

void DictionaryTree::remove(Path path) {
  if (!path.empty()) removeAt(path);
}

void DictionaryTree::storeAt(Keys keys, Value value) {
  const DictionaryKey& key = keys.front();
  if (keys.size() == 1) {
    storage_.insert_or_assign(key, std::move(value));
    return;
  }
  auto it = storage_.find(key);
  // With 1 stored at {a}, storing 2 at {a, b} drops the 1 and puts a new branch in its place.
  if (it == storage_.end() || !std::holds_alternative<std::shared_ptr<DictionaryTree>>(it->second))
    it = storage_.insert_or_assign(key, std::make_shared<DictionaryTree>()).first;
  std::get<std::shared_ptr<DictionaryTree>>(it->second)->storeAt(keys.subspan(1), std::move(value));
}

DictionaryTree::Entry DictionaryTree::retrieveAt(Keys keys) const {
  auto it = storage_.find(keys.front());
  if (it == storage_.end()) return std::monostate{};
  const auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&it->second);
  if (keys.size() == 1) {
    // Hands out the live branch, not a copy, so later changes to it show through the entry.
    if (branch) return std::shared_ptr<const DictionaryTree>(*branch);
    return std::get<Value>(it->second);
  }
  if (!branch) return std::monostate{};
  return (*branch)->retrieveAt(keys.subspan(1));
}

void DictionaryTree::removeAt(Keys keys) {
  auto it = storage_.find(keys.front());
  if (it == storage_.end()) return;
  auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&it->second);
  if (keys.size() == 1) {
    // Emptied before it is erased, because an entry from retrieve may still share this branch.
    if (branch) (*branch)->flush();
    storage_.erase(it);
    return;
  }
  if (!branch) return;
  (*branch)->removeAt(keys.subspan(1));
  // Pruning happens on the way back up: if {a, b, c} is the only leaf, c goes first, then b, then
  // a.
  if ((*branch)->isEmpty()) storage_.erase(it);
}

void DictionaryTree::flush() {
  for (auto& [key, node] : storage_)
    if (auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node)) (*branch)->flush();
  storage_.clear();
}

bool DictionaryTree::filter(const Value&) const { return true; }

// The filter asked is that of the tree where the walk began, since nested branches are plain trees
// whose own filter passes everything. One path is shared by the whole walk, so each push needs its
// pop.
void DictionaryTree::gatherLeaves(const DictionaryTree& filterOwner, Path& current, std::vector<Leaf>& out) const {
  for (const auto& [key, node] : storage_) {
    current.push_back(key);
    if (const auto* branch = std::get_if<std::shared_ptr<DictionaryTree>>(&node))
      (*branch)->gatherLeaves(filterOwner, current, out);
    else if (const Value& value = std::get<Value>(node); filterOwner.filter(value))
      out.push_back({current, value});
    current.pop_back();
  }
}

std::vector<DictionaryTree::Leaf> DictionaryTree::leaves() const {
  std::vector<Leaf> out;
  Path current;
  gatherLeaves(*this, current, out);
  return out;
}

void DictionaryTree::forEach(const Visitor& visit) const {
  for (const Leaf& leaf : leaves()) visit(leaf.path, leaf.value);
}

std::vector<DictionaryTree::Value> DictionaryTree::values() const {
  std::vector<Value> out;
  for (Leaf& leaf : leaves()) out.push_back(std::move(leaf.value));
  return out;
}

}  // namespace odelia

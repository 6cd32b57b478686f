#include "platform/library/reference_checker.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/library/symbol_library.h"

namespace platform {

namespace {

class ReferenceChecker {
 public:
  explicit ReferenceChecker(const std::map<std::string, SymbolDef>& symbols) : symbols_(symbols) {}

  void check() {
    for (const auto& [name, def] : symbols_) {
      if (!def.className.empty() && !ClassRegistry::instance().has(def.className)) {
        throw AssetError(def.sourceFile, def.name, "unknown class '" + def.className + "'");
      }
      for (const Layer& layer : def.timeline.layers) {
        for (const Keyframe& key : layer.keyframes) checkKeyframe(def, layer, key);
      }
    }
    for (const auto& [name, def] : symbols_) checkNoCycleFrom(def);
  }

 private:
  void checkKeyframe(const SymbolDef& def, const Layer& layer, const Keyframe& key) const {
    for (const Placement& placement : key.placements) {
      auto fault = [&](const std::string& what) {
        std::string instance = placement.name.empty() ? "an instance" : "instance '" + placement.name + "'";
        throw AssetError(
            def.sourceFile, def.name,
            "layer '" + layer.name + "', frame " + std::to_string(key.frame) + ": " + instance + " " + what);
      };
      if (!symbols_.count(placement.symbol)) fault("places unknown symbol '" + placement.symbol + "'");
      if (placement.maskName.empty()) continue;
      if (placement.maskName == placement.name) fault("masks itself");
      if (!isPlacedAt(def.timeline, placement.maskName, key.frame)) {
        fault("is masked by '" + placement.maskName + "', which is no instance beside it on that frame");
      }
    }
  }

  static bool isPlacedAt(const TimelineDef& timeline, const std::string& name, int frame) {
    for (const Layer& layer : timeline.layers) {
      const Keyframe* active = nullptr;
      for (const Keyframe& key : layer.keyframes) {
        if (key.frame <= frame) active = &key;
      }
      if (!active) continue;
      for (const Placement& placement : active->placements) {
        if (placement.name == name) return true;
      }
    }
    return false;
  }

  // In placement order, so that the cycle reported does not depend on where symbols are in memory.
  std::vector<const SymbolDef*> placedSymbols(const SymbolDef& def) const {
    std::vector<const SymbolDef*> placed;
    for (const Layer& layer : def.timeline.layers) {
      for (const Keyframe& key : layer.keyframes) {
        for (const Placement& placement : key.placements) {
          const SymbolDef* symbol = &symbols_.at(placement.symbol);
          if (std::find(placed.begin(), placed.end(), symbol) == placed.end()) placed.push_back(symbol);
        }
      }
    }
    return placed;
  }

  // Depth first without recursion, so that a long chain of nested clips cannot exhaust the stack.
  void checkNoCycleFrom(const SymbolDef& root) {
    if (finished_.count(&root)) return;
    struct Step {
      const SymbolDef* def;
      std::vector<const SymbolDef*> children;
      size_t next = 0;
    };
    std::vector<Step> path{{&root, placedSymbols(root)}};
    std::set<const SymbolDef*> onPath{&root};
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == step.children.size()) {
        onPath.erase(step.def);
        finished_.insert(step.def);
        path.pop_back();
        continue;
      }
      const SymbolDef* child = step.children[step.next++];
      if (onPath.count(child)) throw cycleFault(path, child);
      if (finished_.count(child)) continue;
      onPath.insert(child);
      path.push_back({child, placedSymbols(*child)});
    }
  }

  template <class Path>
  static AssetError cycleFault(const Path& path, const SymbolDef* repeated) {
    std::string chain;
    bool inCycle = false;
    for (const auto& step : path) {
      inCycle = inCycle || step.def == repeated;
      if (inCycle) chain += step.def->name + " -> ";
    }
    return AssetError(repeated->sourceFile, repeated->name, "the clip contains itself: " + chain + repeated->name);
  }

  const std::map<std::string, SymbolDef>& symbols_;
  std::set<const SymbolDef*> finished_;
};

}  // namespace

void checkReferences(const std::map<std::string, SymbolDef>& symbols) { ReferenceChecker(symbols).check(); }

}  // namespace platform

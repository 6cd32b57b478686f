/*
 * Checks the links between the symbols of a library and throws an AssetError at the first fault. A
 * first pass over the map checks the classes, placements and masks. A second walks the placements
 * from each symbol, looking for cycles and excessive nesting. The second relies on the first,
 * because it looks up placed symbols with at() and needs the names to resolve. Findings are stored
 * in depth_ by the address of the definition, so the map must not change during a check.
 */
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
      // Always throws, so the tests below may rely on the earlier ones having passed.
      auto fault = [&](const std::string& what) {
        std::string instance = placement.name.empty() ? "an instance" : "instance '" + placement.name + "'";
        throw AssetError(
            def.sourceFile, def.name,
            "layer '" + layer.name + "', frame " + std::to_string(key.frame) + ": " + instance + " " + what);
      };
      if (!symbols_.count(placement.symbol)) fault("places unknown symbol '" + placement.symbol + "'");
      if (placement.maskName.empty()) continue;
      // Must precede isPlacedAt, which would find the placement itself on that frame and accept
      // it.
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
        // Takes the last keyframe that starts at or before `frame`, which relies on ascending
        // order. With keyframes at 1 and 10, frame 5 uses the first and frame 10 the second. A
        // layer that starts later contributes nothing.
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
          // Keeps a child once however often it is placed, so the walk follows it a single time
          // per parent.
          if (std::find(placed.begin(), placed.end(), symbol) == placed.end()) placed.push_back(symbol);
        }
      }
    }
    return placed;
  }

  // Depth first without recursion, so that a long chain of nested clips cannot exhaust the stack.
  // Finds cycles, and chains of placements deeper than a picture can be built.
  void checkNoCycleFrom(const SymbolDef& root) {
    // Symbols finished under an earlier root are not walked again.
    if (depth_.count(&root)) return;
    std::vector<Step> path{{&root, placedSymbols(root)}};
    // The same symbols as `path`, kept as a set for quick lookup; the two must change together.
    std::set<const SymbolDef*> onPath{&root};
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == step.children.size()) {
        // `step` refers into `path`, so its uses must come before pop_back.
        finish(step);
        onPath.erase(step.def);
        path.pop_back();
        continue;
      }
      // `next` advances before the descent, so the walk resumes at the following child when this
      // one is popped.
      const SymbolDef* child = step.children[step.next++];
      if (onPath.count(child)) throw cycleFault(path, child);
      if (auto known = depth_.find(child); known != depth_.end()) {
        // The symbols on the path plus the levels the child is known to build: 3 on the path and a
        // child of 2 levels make 5. Without this test, a deep chain finished under another root
        // would go unnoticed.
        if (path.size() + known->second.levels > MAX_PLACEMENT_DEPTH) throw depthFault(path, child);
        continue;
      }
      // A child not yet checked would become level path.size() + 1. A chain of exactly the limit
      // is allowed.
      if (path.size() == MAX_PLACEMENT_DEPTH) throw depthFault(path, child);
      onPath.insert(child);
      path.push_back({child, placedSymbols(*child)});
    }
  }

  struct Step {
    const SymbolDef* def;
    std::vector<const SymbolDef*> children;
    size_t next = 0;
  };
  // How many levels of symbols a symbol builds, itself included, and the child on its deepest chain.
  struct Depth {
    size_t levels = 1;
    const SymbolDef* deepest = nullptr;
  };

  void finish(const Step& step) {
    Depth depth;
    for (const SymbolDef* child : step.children) {
      // Each child has its entry by now, as it was either known already or finished before its
      // parent. Children of 1 and 3 levels give 4, with the second as deepest; on a tie the first
      // child stays.
      const Depth& below = depth_.at(child);
      if (below.levels + 1 > depth.levels) depth = {below.levels + 1, child};
    }
    depth_[step.def] = depth;
  }

  // Names the chain from the first symbol of the path down its deepest placements, shortened in
  // the middle.
  AssetError depthFault(const std::vector<Step>& path, const SymbolDef* child) const {
    std::vector<const SymbolDef*> chain;
    for (const Step& step : path) chain.push_back(step.def);
    // Follows the deepest links below the child. A child that is not yet in depth_ ends the chain
    // itself.
    for (const SymbolDef* next = child; next; next = depth_.count(next) ? depth_.at(next).deepest : nullptr)
      chain.push_back(next);
    constexpr size_t SHOWN_AT_EACH_END = 3;
    std::string names;
    for (size_t i = 0; i < chain.size(); ++i) {
      // Of 10 names, 0 to 2 and 7 to 9 appear, with "..." standing at index 3. Up to six names are
      // shown in full.
      bool shown = i < SHOWN_AT_EACH_END || i + SHOWN_AT_EACH_END >= chain.size();
      if (shown) names += (i ? " -> " : "") + chain[i]->name;
      else if (i == SHOWN_AT_EACH_END) names += " -> ...";
    }
    const SymbolDef& top = *chain.front();
    return AssetError(top.sourceFile, top.name,
                      "places symbols more than " + std::to_string(MAX_PLACEMENT_DEPTH) + " deep: " + names);
  }

  template <class Path>
  static AssetError cycleFault(const Path& path, const SymbolDef* repeated) {
    std::string chain;
    bool inCycle = false;
    for (const auto& step : path) {
      // Leaves out the symbols that merely lead to the cycle: on the path A, B, C, where C places
      // B, the message gives "B -> C -> B".
      inCycle = inCycle || step.def == repeated;
      if (inCycle) chain += step.def->name + " -> ";
    }
    return AssetError(repeated->sourceFile, repeated->name, "the clip contains itself: " + chain + repeated->name);
  }

  const std::map<std::string, SymbolDef>& symbols_;
  std::map<const SymbolDef*, Depth> depth_;  // the symbols checked so far
};

}  // namespace

// A new checker for each call, so no depths from an earlier state of the map carry over.
void checkReferences(const std::map<std::string, SymbolDef>& symbols) { ReferenceChecker(symbols).check(); }

}  // namespace platform

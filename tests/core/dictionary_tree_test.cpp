/*
 * Exercises a tree that stores values under paths of mixed keys, from storing and looking up to
 * removing and walking. The small helpers sort a lookup's result into its three outcomes: a value,
 * a branch or nothing. Several tests hold on to a branch or remove entries in the middle of a
 * walk, because callers may do both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/dictionary_tree.h"
#include "platform/display/stage.h"

using namespace odelia;
using Path = DictionaryTree::Path;
using Value = DictionaryTree::Value;

namespace {

bool isLeaf(const DictionaryTree::Entry& entry, const Value& value) {
  const auto* found = std::get_if<Value>(&entry);
  return found && *found == value;
}
bool isBranch(const DictionaryTree::Entry& entry) {
  return std::holds_alternative<std::shared_ptr<const DictionaryTree>>(entry);
}
bool isNothing(const DictionaryTree::Entry& entry) { return std::holds_alternative<std::monostate>(entry); }

// Walks with forEach, so the result follows the tree's own order and leaves out what its filter
// rejects.
std::vector<Path> pathsOf(const DictionaryTree& tree) {
  std::vector<Path> paths;
  tree.forEach([&](const Path& path, const Value&) { paths.push_back(path); });
  return paths;
}

TEST(DictionaryTreeTest, LeafAndBranchReplaceEachOther) {
  DictionaryTree tree;
  tree.store({"a"}, 1.0);
  tree.store({"a", "b"}, 2.0);  // the leaf at a becomes a branch
  EXPECT_TRUE(isBranch(tree.retrieve({"a"})));
  EXPECT_TRUE(isLeaf(tree.retrieve({"a", "b"}), 2.0));

  tree.store({"a"}, std::string("flat"));  // and the whole branch becomes a leaf again
  EXPECT_TRUE(isLeaf(tree.retrieve({"a"}), std::string("flat")));
  // The old path under "a" gives nothing, because lookup cannot go on through a leaf.
  EXPECT_TRUE(isNothing(tree.retrieve({"a", "b"})));
}

TEST(DictionaryTreeTest, RetrieveOfMissingPathsGivesNothing) {
  DictionaryTree tree;
  tree.store({"a", "b"}, 1.0);
  // In turn: an unknown first key, an unknown key under a branch, a path running on past a leaf, a
  // key that exists only deeper down, and the empty path.
  for (const Path& missing : {Path{"x"}, Path{"a", "x"}, Path{"a", "b", "c"}, Path{"b"}, Path{}})
    EXPECT_TRUE(isNothing(tree.retrieve(missing)));
}

TEST(DictionaryTreeTest, RemovePrunesBranchesLeftEmptyAndFlushesARemovedBranch) {
  DictionaryTree tree;
  tree.store({"a", "b", "c"}, 1.0);
  tree.store({"a", "d"}, 2.0);
  // Branch "b" is left empty and goes too, while "a" stays because "d" still hangs there. Removing
  // "d" then empties the whole tree.
  tree.remove({"a", "b", "c"});
  EXPECT_TRUE(isNothing(tree.retrieve({"a", "b"})));
  EXPECT_TRUE(isLeaf(tree.retrieve({"a", "d"}), 2.0));
  tree.remove({"a", "d"});
  EXPECT_TRUE(tree.isEmpty());

  tree.store({"k", "x"}, 1.0);
  // Held from outside to show that removal empties the branch itself and does not merely detach
  // it.
  auto held = std::get<std::shared_ptr<const DictionaryTree>>(tree.retrieve({"k"}));
  tree.remove({"k"});
  EXPECT_TRUE(tree.isEmpty());
  EXPECT_TRUE(held->isEmpty());
  tree.remove({"never", "there"});  // harmless
}

TEST(DictionaryTreeTest, PathsAreNotChangedForTheCaller) {
  DictionaryTree tree;
  Path path{"a", "b"};
  tree.store(path, 1.0);
  EXPECT_EQ(path.size(), 2u);
  EXPECT_TRUE(isLeaf(tree.retrieve(path), 1.0));
}

TEST(DictionaryTreeTest, KeysCompareByValueOrByIdentity) {
  auto stage = std::make_shared<platform::Stage>();
  auto other = std::make_shared<platform::Stage>();
  std::shared_ptr<platform::EventDispatcher> sameStage = stage;
  auto fn = [](platform::Event&) {};
  // Two listeners made from the same function are still different keys: a listener counts by
  // identity.
  auto listener = platform::makeListener(fn), twin = platform::makeListener(fn);
  struct Case {
    DictionaryKey a, b;
    bool same;
  };
  // Numbers compare by value across int and double, with both zeros equal and NaN equal to itself.
  // A bool is never the number 1, and strings compare by content. Objects compare by identity,
  // even through a base pointer.
  const Case cases[] = {
      {"1", 1, false},          {1, 1.0, true},           {true, 1, false},
      {0.0, -0.0, true},        {NAN, NAN, true},         {NAN, 1, false},
      {"a", std::string("a"), true},
      {stage, sameStage, true}, {stage, other, false},    {listener, listener, true},
      {listener, twin, false},  {stage, "stage", false},
  };
  for (const Case& c : cases) {
    DictionaryTree tree;
    tree.store({c.a}, 1.0);
    tree.store({c.b}, 2.0);
    // Equal keys make the second store replace the first, leaving one value; different keys leave
    // two.
    EXPECT_EQ(tree.values().size(), c.same ? 1u : 2u);
  }
}

TEST(DictionaryTreeTest, EntryOfADeadDispatcherCanStillBeRemoved) {
  DictionaryTree tree;
  auto dispatcher = std::make_shared<platform::EventDispatcher>();
  tree.store({dispatcher, "type"}, 1.0);
  // The key does not keep its dispatcher alive. It reads as null afterwards, yet the path handed
  // out by the walk still finds the entry to remove.
  dispatcher.reset();
  tree.forEach([&](const Path& path, const Value&) {
    EXPECT_EQ(path[0].dispatcher(), nullptr);
    tree.remove(path);
  });
  EXPECT_TRUE(tree.isEmpty());
}

TEST(DictionaryTreeTest, WalkHandsFullPathCopiesAndSurvivesRemovalsOnTheWay) {
  DictionaryTree tree;
  tree.store({"a", 1}, 1.0);
  tree.store({"a", 2}, 2.0);
  tree.store({"b"}, 3.0);
  std::vector<Path> seen;
  tree.forEach([&](const Path& path, const Value&) {
    seen.push_back(path);
    // Removing the last leaf under "a" prunes that branch during the walk, and "b" must still be
    // reached.
    tree.remove(path);  // as removeAllListeners does
  });
  EXPECT_EQ(seen, (std::vector<Path>{{"a", 1}, {"a", 2}, {"b"}}));
  EXPECT_TRUE(tree.isEmpty());
}

// Reports only leaves holding true.
class TrueOnly : public DictionaryTree {
 public:
  bool filter(const Value& value) const override { return value == Value(true); }
};

TEST(DictionaryTreeTest, FilterOfTheWalkedTreeAppliesAtEveryDepth) {
  TrueOnly tree;
  tree.store({"top"}, true);
  tree.store({"deep", "yes"}, true);
  tree.store({"deep", "no"}, false);
  tree.store({"deep", "number"}, 1.0);
  // "deep" comes before "top" although it was stored later: the walk follows key order, not the
  // order of storing.
  EXPECT_EQ(pathsOf(tree), (std::vector<Path>{{"deep", "yes"}, {"top"}}));
  EXPECT_EQ(tree.values(), (std::vector<Value>{true, true}));
}

TEST(DictionaryTreeTest, FlushEmptiesEveryBranch) {
  DictionaryTree tree;
  tree.store({"a", "b"}, 1.0);
  auto held = std::get<std::shared_ptr<const DictionaryTree>>(tree.retrieve({"a"}));
  tree.flush();
  // Both the root and the branch held from outside must be empty, so flushing goes down into the
  // branches.
  EXPECT_TRUE(tree.isEmpty());
  EXPECT_TRUE(held->isEmpty());
}

}  // namespace

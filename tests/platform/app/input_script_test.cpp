/*
 * Checks the parser that turns a text script into a list of timed actions, first from strings and
 * then from files on disk. Small builders make the expected actions, which are compared whole,
 * source line and tick included. The tests fix how ticks are counted, how actions are sorted, and
 * how errors begin with the script's name and line number.
 */
#include "platform/app/input_script.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Kind = ScriptAction::Kind;

// Base of the other builders. Fields not set here or by a caller keep their defaults, so a parser
// that filled in a field the action does not use would fail the comparison.
ScriptAction action(std::size_t line, std::uint64_t tick, Kind kind) {
  ScriptAction made;
  made.line = line;
  made.tick = tick;
  made.kind = kind;
  return made;
}

ScriptAction at(std::size_t line, std::uint64_t tick, Kind kind, Point point) {
  ScriptAction made = action(line, tick, kind);
  made.point = point;
  return made;
}

// The path is expected without the leading @ of the script, but a slash after it stays:
// "@/game/title/play_button" becomes "/game/title/play_button".
ScriptAction on(std::size_t line, std::uint64_t tick, Kind kind, std::string path) {
  ScriptAction made = action(line, tick, kind);
  made.objectPath = std::move(path);
  return made;
}

ScriptAction key(std::size_t line, std::uint64_t tick, Kind kind, unsigned code) {
  ScriptAction made = action(line, tick, kind);
  made.keyCode = code;
  return made;
}

TEST(InputScript, ParsesEveryAction) {
  const std::string text =
      "# a journey\r\n"
      "\n"
      "at 10 move 400 300   # to the middle\n"
      "at 12 press 400.5 -3\n"
      "after 1 release @play_button\r\n"
      "  at 20\tclick @/game/title/play_button\n"
      "at 30 keydown LEFT\n"
      "after 1 keyup LEFT\n"
      "after 1 key p\n"
      "at 40 leave\n"
      "at 41 blur\n"
      "at 42 focus\n"
      "at 50 zoom 1.5 0.5 400 300\n"
      "at 51 zoom 2 2 @wardrobe/body\n"
      "at 60 screenshot shots/title.png\n"
      "at 0 tree trees/start.txt";
  Parsed<std::vector<ScriptAction>> parsed = parseInputScript(text, "journey.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error();

  ScriptAction zoomAtPoint = at(13, 50, Kind::Zoom, {400, 300});
  zoomAtPoint.scaleX = 1.5;
  zoomAtPoint.scaleY = 0.5;
  ScriptAction zoomOnObject = on(14, 51, Kind::Zoom, "wardrobe/body");
  zoomOnObject.scaleX = zoomOnObject.scaleY = 2;
  ScriptAction screenshot = action(15, 60, Kind::Screenshot);
  screenshot.file = "shots/title.png";
  ScriptAction tree = action(16, 0, Kind::Tree);
  tree.file = "trees/start.txt";
  // The tree action stands on the last line of the script but leads here, because its tick is 0.
  // An "after" is already resolved to an absolute tick: "after 1" following "at 12" gives 13.
  const std::vector<ScriptAction> expected{
      tree,
      at(3, 10, Kind::Move, {400, 300}),
      at(4, 12, Kind::Press, {400.5, -3}),
      on(5, 13, Kind::Release, "play_button"),
      on(6, 20, Kind::Click, "/game/title/play_button"),
      key(7, 30, Kind::KeyDown, 37),
      key(8, 31, Kind::KeyUp, 37),
      key(9, 32, Kind::KeyStroke, 80),
      action(10, 40, Kind::Leave),
      action(11, 41, Kind::Blur),
      action(12, 42, Kind::Focus),
      zoomAtPoint,
      zoomOnObject,
      screenshot,
  };
  EXPECT_EQ(parsed.value(), expected);
}

TEST(InputScript, SortsByTickKeepingLineOrderAndCountsAfterFromThePreviousLine) {
  // "after" counts from the line above it in the text, not from the latest tick so far: "after 0"
  // follows "at 10" and gives 10, then "after 15" gives 25 although the first line is at 20. The
  // three actions on tick 10 stay in line order.
  Parsed<std::vector<ScriptAction>> parsed = parseInputScript(
      "at 20 move 1 1\n"
      "at 10 press 1 1\n"
      "after 0 release 1 1\n"
      "after 15 leave\n"
      "at 10 blur\n",
      "order.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  std::vector<std::pair<std::uint64_t, Kind>> order;
  for (const ScriptAction& a : parsed.value()) order.emplace_back(a.tick, a.kind);
  EXPECT_EQ(
      order,
      (std::vector<std::pair<std::uint64_t, Kind>>{
          {10, Kind::Press}, {10, Kind::Release}, {10, Kind::Blur}, {20, Kind::Move}, {25, Kind::Leave}}));
}

TEST(InputScript, AnEmptyScriptHasNoActions) {
  for (const char* text : {"", "\n\n", "# nothing yet\n   \n"}) {
    Parsed<std::vector<ScriptAction>> parsed = parseInputScript(text, "empty.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_TRUE(parsed.value().empty());
  }
}

struct BadLine {
  const char* line;
  const char* mentioned;  // the message says this
};

TEST(InputScript, RejectsBadLinesNamingTheLineAndTheFault) {
  // 18446744073709551615 is the largest 64-bit unsigned value. After the good first line at tick
  // 1, "after" that many would overflow, and it is refused as an absolute tick too. Tick 0 is
  // refused for a move or a key, though the tree action above is accepted there. Action names are
  // case-sensitive.
  const std::vector<BadLine> cases{
      {"move 1 2", "'at TICK'"},
      {"at", "tick count"},
      {"at x move 1 2", "'x'"},
      {"at -1 move 1 2", "'-1'"},
      {"at 1.5 move 1 2", "'1.5'"},
      {"after 18446744073709551615 leave", "after 18446744073709551615"},
      {"at 18446744073709551615 leave", "at 18446744073709551615"},
      {"at 0 move 1 2", "tick 0"},
      {"at 0 key A", "tick 0"},
      {"at 1", "action"},
      {"at 1 jump", "'jump'"},
      {"at 1 Move 1 2", "'Move'"},
      {"at 1 move 1", "move X Y"},
      {"at 1 move 1 y", "'y'"},
      {"at 1 move 1 inf", "'inf'"},
      {"at 1 move 1 2 3", "'3'"},
      {"at 1 press", "press X Y"},
      {"at 1 click @", "'@'"},
      {"at 1 click @/", "'@/'"},
      {"at 1 click @a//b", "'@a//b'"},
      {"at 1 click @a/", "'@a/'"},
      {"at 1 keydown LEFTT", "'LEFTT'"},
      {"at 1 keyup", "keyup KEY"},
      {"at 1 key A B", "'B'"},
      {"at 1 leave now", "'now'"},
      {"at 1 zoom 0 1 2 3", "'0'"},
      {"at 1 zoom 1 -1 2 3", "'-1'"},
      {"at 1 zoom 1 1 2", "zoom SCALE_X"},
      {"at 1 screenshot", "screenshot FILE.png"},
      {"at 1 screenshot shot.jpg", "'shot.jpg'"},
      {"at 1 tree", "tree FILE"},
  };
  for (const BadLine& bad : cases) {
    Parsed<std::vector<ScriptAction>> parsed =
        parseInputScript(std::string("at 1 move 0 0\n") + bad.line + "\nat 2 leave\n", "bad.txt");
    ASSERT_FALSE(parsed.ok()) << bad.line;
    EXPECT_TRUE(parsed.error().starts_with("bad.txt:2: ")) << parsed.error();
    EXPECT_NE(parsed.error().find(bad.mentioned), std::string::npos) << parsed.error();
  }
}

TEST(InputScript, LoadsAFileAndNamesItInErrors) {
  const testing_support::TempFolder temporary("odelia-script");
  const std::filesystem::path folder = temporary.path();
  std::filesystem::path good = folder / "input_script_good.txt";
  std::filesystem::path bad = folder / "input_script_bad.txt";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(good) << "at 3 key SPACE\n";
  std::ofstream(bad) << "\nat 3 key SPAC\n";

  Parsed<std::vector<ScriptAction>> loaded = loadInputScript(good.string());
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.value(), std::vector<ScriptAction>{key(1, 3, Kind::KeyStroke, 32)});

  Parsed<std::vector<ScriptAction>> failed = loadInputScript(bad.string());
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().starts_with(bad.string() + ":2: ")) << failed.error();

  // The folder itself is tried as well, since on some systems a directory can be opened as a file
  // and fails only when read.
  for (std::filesystem::path unreadable : {folder / "input_script_missing.txt", folder}) {
    Parsed<std::vector<ScriptAction>> missing = loadInputScript(unreadable.string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find(unreadable.string()), std::string::npos) << missing.error();
  }
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

}  // namespace
}  // namespace platform

/*
 * Feeds argument lists to the command-line parser and checks what comes back: a whole options
 * record on success, an error text on failure. Good cases are compared with a default record to
 * which the case has applied its own changes, so an option that disturbed an unrelated field would
 * show up as well. Bad cases check only that the message contains a given option or argument. The
 * last test searches the help text for a line per option.
 */
#include "platform/app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace platform {
namespace {

// Takes the list by value, so putting the program name in front, where argv[0] belongs, leaves the
// case's own list as it was for the failure message. The array has no closing null pointer; the
// count alone bounds it.
Parsed<CommandLine> parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "odelia");
  return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

struct GoodCase {
  std::vector<const char*> arguments;
  std::function<void(CommandLine&)> expect;  // changes from the defaults
};

TEST(CommandLine, AcceptsEveryOptionWithItsValue) {
  using Mode = CommandLine::WindowMode;
  // Values come both as the next argument and after an equals sign, and both spellings must fill
  // the same fields. Repeating --windowed is accepted, while the pair --windowed and --fullscreen
  // is refused in the test of bad arguments.
  const std::vector<GoodCase> cases{
      {{}, [](CommandLine&) {}},
      {{"--windowed", "--windowed"}, [](CommandLine& c) { c.windowMode = Mode::Windowed; }},
      {{"--fullscreen", "--mute", "--help", "--version", "--trace"},
       [](CommandLine& c) {
         c.windowMode = Mode::Fullscreen;
         c.mute = c.help = c.version = c.trace = true;
       }},
      {{"--variant", "ios", "--screen=Wardrobe", "--seed", "4294967295"},
       [](CommandLine& c) {
         c.variant = "ios";
         c.screen = "Wardrobe";
         // The largest 32-bit unsigned value; one more, 4294967296, is among the rejected cases.
         c.seed = 4294967295u;
       }},
      {{"--seed=0", "--ticks", "0"},
       [](CommandLine& c) {
         c.seed = 0;
         c.ticks = 0;
       }},
      {{"--headless", "--ticks", "900", "--input", "journey.txt", "--screenshot", "end.png", "--audio-out",
        "mix.WAV", "--tree", "end.txt"},
       [](CommandLine& c) {
         c.headless = true;
         c.ticks = 900;
         c.input = "journey.txt";
         c.screenshot = "end.png";
         // An upper-case extension is accepted and the path keeps its spelling.
         c.audioOut = "mix.WAV";
         c.tree = "end.txt";
       }},
      {{"--render-symbol", "Title", "--frame", "3", "--out", "title.png", "--scale", "2", "--library",
        "a.xml"},
       [](CommandLine& c) {
         c.renderSymbol = "Title";
         c.frame = 3;
         c.out = "title.png";
         c.scale = 2;
         c.library = "a.xml";
       }},
      {{"--contact-sheet", "sheets", "--scale", "0.25"},
       [](CommandLine& c) {
         c.contactSheet = "sheets";
         c.scale = 0.25;
       }},
      {{"--headless", "--screenshot", "big.png", "--scale=8"},
       [](CommandLine& c) {
         c.headless = true;
         c.screenshot = "big.png";
         // The upper end of the accepted range: 8.5 is refused below, as is 0.05 at the lower end.
         c.scale = 8;
       }},
  };
  for (const GoodCase& good : cases) {
    CommandLine expected;
    good.expect(expected);
    Parsed<CommandLine> parsed = parse(good.arguments);
    // The assertion ends the test here on a failed parse, before value() is asked of a result that
    // has none.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value(), expected) << testing::PrintToString(good.arguments);
  }
}

struct BadCase {
  std::vector<const char*> arguments;
  // Not always an argument that was typed: when a needed companion is absent, it is the absent
  // option, as with "--out x.png", where the message must name --render-symbol.
  const char* named;  // the message names it
};

TEST(CommandLine, RejectsBadArgumentsNamingTheOption) {
  const std::vector<BadCase> cases{
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--seed"}, "--seed"},
      {{"--screenshot", "--headless"}, "--screenshot"},
      {{"--variant="}, "--variant"},
      {{"--mute=yes"}, "--mute"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--ticks", "-1"}, "--ticks"},
      {{"--ticks", " 5"}, "--ticks"},
      {{"--frame", "0", "--render-symbol", "X", "--out", "x.png"}, "--frame"},
      {{"--scale", "0.05"}, "--scale"},
      {{"--scale", "8.5"}, "--scale"},
      {{"--scale", "nan"}, "--scale"},
      {{"--screenshot", "shot.jpg"}, "--screenshot"},
      {{"--out", ".png", "--render-symbol", "X"}, "--out"},
      {{"--windowed", "--fullscreen"}, "--fullscreen"},
      {{"--render-symbol", "X"}, "--out"},
      {{"--out", "x.png"}, "--render-symbol"},
      {{"--frame", "2"}, "--render-symbol"},
      {{"--render-symbol", "X", "--out", "x.png", "--contact-sheet", "d"}, "--contact-sheet"},
      {{"--audio-out", "mix.wav"}, "--headless"},
      // What only a headless run does is refused without one, not ignored.
      {{"--input", "script.txt"}, "--headless"},
      {{"--screenshot", "shot.png"}, "--headless"},
      {{"--tree", "tree.txt"}, "--headless"},
  };
  for (const BadCase& bad : cases) {
    Parsed<CommandLine> parsed = parse(bad.arguments);
    ASSERT_FALSE(parsed.ok()) << testing::PrintToString(bad.arguments);
    EXPECT_NE(parsed.error().find(bad.named), std::string::npos) << parsed.error();
  }
}

TEST(CommandLine, HelpGivesEveryOptionALine) {
  // The added newline lets an option on the very first line match the same pattern as the later
  // ones.
  std::string help = "\n" + helpText();
  for (const char* option : {"--windowed",
                             "--fullscreen",
                             "--mute",
                             "--help",
                             "--version",
                             "--trace",
                             "--variant NAME",
                             "--seed N",
                             "--screen LABEL",
                             "--headless",
                             "--ticks N",
                             "--screenshot FILE.png",
                             "--input FILE",
                             "--audio-out FILE.wav",
                             "--tree FILE",
                             "--render-symbol NAME",
                             "--frame N",
                             "--out FILE.png",
                             "--contact-sheet DIR",
                             "--scale F",
                             "--library FILE"}) {
    // The newline and two spaces tie the match to the start of a line, and the closing space ends
    // the value's name, so "--input FILE" would not be satisfied by "--input FILE.txt".
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace platform

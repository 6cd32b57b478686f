/*
 * Turns the program's arguments into a CommandLine or a single error message, and prints nothing
 * itself. One table of options drives both the parsing and the help text, so a new option is
 * mostly a new row. The parser walks the arguments from left to right, letting each matched row
 * store its value and noting which options were given. Rules between options are checked after the
 * last argument, and the first error ends the parse.
 */
#include "platform/app/command_line.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The string views don't own their text, so a row has to be built from literals or other text that
// lives as long as the table. The expected text is a real string because text() assembles it.
struct Option {
  std::string_view name;
  std::string_view valueName;  // empty for a switch
  std::string_view help;
  std::string expected;  // what a good value looks like, for error messages
  // Stores the value; false when the value is not acceptable.
  std::function<bool(CommandLine&, std::string_view value)> apply;

  bool takesValue() const { return !valueName.empty(); }
};

// The pointer to member lets one function serve each on/off field. No expected text is needed,
// since apply accepts every time.
Option toggle(std::string_view name, std::string_view help, bool CommandLine::*field) {
  return {name, {}, help, {}, [field](CommandLine& line, std::string_view) {
            line.*field = true;
            return true;
          }};
}

// Both window options write the same field, so without the rule that excludes the pair the later
// one would quietly win.
Option windowMode(std::string_view name, std::string_view help, CommandLine::WindowMode mode) {
  return {name, {}, help, {}, [mode](CommandLine& line, std::string_view) {
            line.windowMode = mode;
            return true;
          }};
}

// A non-empty value, with the given extension when there is one.
Option text(std::string_view name, std::string_view valueName, std::string_view help,
            std::string CommandLine::*field, std::string_view extension = {}) {
  std::string expected =
      extension.empty() ? "a non-empty value" : concat({"a file name ending in ", extension});
  return {name, valueName, help, std::move(expected),
          [field, extension](CommandLine& line, std::string_view value) {
            // Stored before it is checked. That does no harm, as a refused value makes the whole
            // parse fail and the half-filled line is not returned.
            line.*field = value;
            return extension.empty() ? !value.empty() : hasExtension(value, extension);
          }};
}

bool applySeed(CommandLine& line, std::string_view value) {
  // The field is optional, so a seed of 0 stays distinct from no seed at all.
  line.seed = parseWholeNumber<std::uint32_t>(value);
  return line.seed.has_value();
}

bool applyTicks(CommandLine& line, std::string_view value) {
  // Zero ticks is a valid request and differs from leaving the option out, where the run picks its
  // own length.
  line.ticks = parseWholeNumber<std::uint64_t>(value);
  return line.ticks.has_value();
}

bool applyFrame(CommandLine& line, std::string_view value) {
  std::optional<unsigned> frame = parseWholeNumber<unsigned>(value);
  // Frames count from 1, so 0 is refused although it parses as a whole number.
  if (!frame || *frame < 1) return false;
  line.frame = *frame;
  return true;
}

bool applyScale(CommandLine& line, std::string_view value) {
  std::optional<double> scale = parseFiniteNumber(value);
  // Both limits are themselves accepted. A NaN would slip through these comparisons, so the test
  // relies on the parser letting only finite numbers in.
  if (!scale || *scale < 0.0625 || *scale > 8) return false;
  line.scale = *scale;
  return true;
}

const std::vector<Option>& options() {
  using Mode = CommandLine::WindowMode;
  // Built on the first call and kept until the program ends, which matters because findOption
  // returns pointers into it and given_ holds views of its names. Help lists the options in this
  // order.
  static const std::vector<Option> all{
      windowMode("--windowed", "play in a window (F11 or Alt+Enter toggles fullscreen)", Mode::Windowed),
      windowMode("--fullscreen", "play fullscreen", Mode::Fullscreen),
      toggle("--mute", "play without sound", &CommandLine::mute),
      toggle("--help", "print this help and exit", &CommandLine::help),
      toggle("--version", "print the version and exit", &CommandLine::version),
      toggle("--trace", "write the debug trace to standard error", &CommandLine::trace),
      text("--variant", "NAME", "run as this platform variant", &CommandLine::variant),
      {"--seed", "N", "seed the random numbers, for repeatable runs", "a whole number from 0 to 4294967295",
       applySeed},
      text("--screen", "LABEL", "start the game clip on this frame label", &CommandLine::screen),
      toggle("--headless", "run without a window, on a virtual clock", &CommandLine::headless),
      {"--ticks", "N", "stop after N ticks (30 a second)", "a whole number, 0 or more", applyTicks},
      text("--screenshot", "FILE.png", "save a picture of the stage at the end", &CommandLine::screenshot,
           ".png"),
      text("--input", "FILE", "play this timed input script", &CommandLine::input),
      text("--audio-out", "FILE.wav", "write the sound mix of a headless run to this file",
           &CommandLine::audioOut, ".wav"),
      text("--tree", "FILE", "write the display tree of the stage at the end, as text", &CommandLine::tree),
      text("--render-symbol", "NAME", "render this symbol of the library into --out",
           &CommandLine::renderSymbol),
      {"--frame", "N", "frame of --render-symbol to render (default 1)", "a whole number, 1 or more",
       applyFrame},
      text("--out", "FILE.png", "picture file of --render-symbol", &CommandLine::out, ".png"),
      text("--contact-sheet", "DIR", "write contact sheets of the library into this folder",
           &CommandLine::contactSheet),
      {"--scale", "F", "scale of screenshots and rendered symbols, 0.0625 to 8 (default 1)",
       "a number from 0.0625 to 8", applyScale},
      text("--library", "FILE", "load this symbol library instead of the game's own", &CommandLine::library),
      text("--root", "SYMBOL", "put this symbol on the stage instead of the game's root", &CommandLine::root),
  };
  return all;
}

// Names must match exactly, with no abbreviations; null means there is no such option.
const Option* findOption(std::string_view name) {
  auto found = std::find_if(options().begin(), options().end(),
                            [name](const Option& option) { return option.name == name; });
  return found == options().end() ? nullptr : &*found;
}

// Options that only make sense with another one, or never with another one.
struct Rule {
  // Needs works one way, so a pair that must come together takes two rules, as --render-symbol and
  // --out do. Excludes holds whichever option is typed first, so one rule is enough.
  enum class Relation { Needs, Excludes };
  std::string_view option;
  Relation relation;
  std::string_view other;
};

// Names must be spelled as in the option table, or the rule never applies. When several rules are
// broken, the earliest here is the one reported.
constexpr std::array RULES{
    Rule{"--windowed", Rule::Relation::Excludes, "--fullscreen"},
    Rule{"--render-symbol", Rule::Relation::Needs, "--out"},
    Rule{"--out", Rule::Relation::Needs, "--render-symbol"},
    Rule{"--frame", Rule::Relation::Needs, "--render-symbol"},
    Rule{"--render-symbol", Rule::Relation::Excludes, "--contact-sheet"},
    Rule{"--audio-out", Rule::Relation::Needs, "--headless"},
    Rule{"--input", Rule::Relation::Needs, "--headless"},
    Rule{"--screenshot", Rule::Relation::Needs, "--headless"},
    Rule{"--tree", Rule::Relation::Needs, "--headless"},
};

// Good for one run: the position, the line and the set of given options are not reset.
class Parser {
 public:
  explicit Parser(std::vector<std::string_view> arguments) : arguments_(std::move(arguments)) {}

  Parsed<CommandLine> run() {
    while (next_ < arguments_.size()) {
      if (std::optional<std::string> error = takeOption()) return Parsed<CommandLine>::failure(*error);
    }
    // Checked last so that the order of options doesn't matter: --out a.png may come before the
    // --render-symbol it needs.
    if (std::optional<std::string> error = brokenRule()) return Parsed<CommandLine>::failure(*error);
    return Parsed<CommandLine>::success(line_);
  }

 private:
  // Reads the next option and its value; the error message when that fails.
  std::optional<std::string> takeOption() {
    std::string_view argument = arguments_[next_++];
    // Only the first equals sign splits, so --input=a=b has the value a=b. Without one, find
    // returns npos and substr takes the whole argument as the name.
    std::size_t equals = argument.find('=');
    const Option* option = findOption(argument.substr(0, equals));
    if (!option) {
      std::string_view what = argument.starts_with('-') ? "unknown option '" : "unexpected argument '";
      return concat({what, argument, "' (see --help)"});
    }
    std::optional<std::string_view> value;
    // An empty value after the sign still counts as a value, so --mute= is refused as a switch
    // with a value, and --input= reaches apply, which rejects it.
    if (equals != std::string_view::npos) value = argument.substr(equals + 1);
    if (!option->takesValue() && value) return concat({option->name, " takes no value"});
    if (option->takesValue() && !value) {
      value = takeSeparateValue();
      if (!value) return concat({option->name, " needs a value: ", option->name, " ", option->valueName});
    }
    // Switches come here without a value and get an empty one. Reading *value in the message is
    // sound because the switches' apply functions never return false.
    if (!option->apply(line_, value.value_or(""))) {
      return concat({option->name, " expects ", option->expected, ", not '", *value, "'"});
    }
    // Repeating an option is allowed; the later value replaces the earlier, so --seed 1 --seed 2
    // leaves 2.
    given_.insert(option->name);
    return std::nullopt;
  }

  // The next argument as a value, unless it is the next option.
  std::optional<std::string_view> takeSeparateValue() {
    // A single dash is let through, so -5 reaches apply as a value. A value that begins with two
    // dashes has to be attached with an equals sign.
    if (next_ == arguments_.size() || arguments_[next_].starts_with("--")) return std::nullopt;
    return arguments_[next_++];
  }

  std::optional<std::string> brokenRule() const {
    for (const Rule& rule : RULES) {
      if (!given_.contains(rule.option)) continue;
      bool otherGiven = given_.contains(rule.other);
      if (rule.relation == Rule::Relation::Needs && !otherGiven)
        return concat({rule.option, " needs ", rule.other});
      if (rule.relation == Rule::Relation::Excludes && otherGiven) {
        return concat({rule.option, " and ", rule.other, " cannot be used together"});
      }
    }
    return std::nullopt;
  }

  // Views into argv, which has to stay alive while the parser runs.
  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
  CommandLine line_;
  std::set<std::string_view> given_;
};

std::string synopsis(const Option& option) {
  return option.takesValue() ? concat({option.name, " ", option.valueName}) : std::string(option.name);
}

}  // namespace

Parsed<CommandLine> parseCommandLine(int argc, const char* const argv[]) {
  std::vector<std::string_view> arguments;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Parser(std::move(arguments)).run();
}

std::string helpText() {
  std::size_t width = 0;
  // A first pass finds the widest left column, so the descriptions line up in the second.
  for (const Option& option : options()) width = std::max(width, synopsis(option).size());
  std::string help = "Usage: odelia [options]\n";
  for (const Option& option : options()) {
    std::string left = synopsis(option);
    // The widest entry, --screenshot FILE.png, has 21 characters and gets two spaces; --mute has 6
    // and gets 17. As width is the maximum, the subtraction can't wrap below zero.
    help += concat({"  ", left, std::string(width + 2 - left.size(), ' '), option.help, "\n"});
  }
  return help;
}

}  // namespace platform

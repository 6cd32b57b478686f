/*
 * Reads a text of timed actions into a list sorted by tick. Each line is split into words, its
 * tick is worked out, and its action word picks a row of a syntax table that says which arguments
 * follow. Helpers report a fault by throwing a LineError, which the parse loop turns into a failed
 * result with the source name and line number; the first fault ends the parse. Relative ticks
 * depend on the order of the lines, so sorting waits until all are read.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/app/key_names.h"

namespace platform {

namespace {

using Kind = ScriptAction::Kind;

// What follows an action's word.
enum class Arguments { None, Target, Key, Zoom, Picture, File };

// One row of the action table; usage is quoted in messages about missing or surplus words.
struct Syntax {
  std::string_view word;
  Kind kind;
  Arguments arguments;
  std::string_view usage;
};

// The lookup, the list of known actions and the usage messages all draw on this table. A new kind
// of action needs a row here and a case in HeadlessRunner::perform.
constexpr std::array SYNTAXES{
    Syntax{"move", Kind::Move, Arguments::Target, "move X Y | move @PATH"},
    Syntax{"press", Kind::Press, Arguments::Target, "press X Y | press @PATH"},
    Syntax{"release", Kind::Release, Arguments::Target, "release X Y | release @PATH"},
    Syntax{"click", Kind::Click, Arguments::Target, "click X Y | click @PATH"},
    Syntax{"keydown", Kind::KeyDown, Arguments::Key, "keydown KEY"},
    Syntax{"keyup", Kind::KeyUp, Arguments::Key, "keyup KEY"},
    Syntax{"key", Kind::KeyStroke, Arguments::Key, "key KEY"},
    Syntax{"leave", Kind::Leave, Arguments::None, "leave"},
    Syntax{"blur", Kind::Blur, Arguments::None, "blur"},
    Syntax{"focus", Kind::Focus, Arguments::None, "focus"},
    Syntax{"zoom", Kind::Zoom, Arguments::Zoom, "zoom SCALE_X SCALE_Y X Y | zoom SCALE_X SCALE_Y @PATH"},
    Syntax{"screenshot", Kind::Screenshot, Arguments::Picture, "screenshot FILE.png"},
    Syntax{"tree", Kind::Tree, Arguments::File, "tree FILE"},
};

// A fault in the line being read; parseInputScript adds where it is.
struct LineError {
  std::string what;
};

// The reference points into the constant table, so it stays valid for the whole program.
const Syntax& syntaxFor(std::string_view word) {
  auto found = std::find_if(SYNTAXES.begin(), SYNTAXES.end(),
                            [word](const Syntax& syntax) { return syntax.word == word; });
  if (found != SYNTAXES.end()) return *found;
  std::string known;
  for (const Syntax& syntax : SYNTAXES) known += concat({known.empty() ? "" : ", ", syntax.word});
  throw LineError{concat({"unknown action '", word, "' (known: ", known, ")"})};
}

// The words of one line, up to a word that starts with '#'.
class Words {
 public:
  // "at 5 click @menu/play # start" gives four words. A '#' inside a word is kept, so "shot#1.png"
  // stays whole. Counting '\r' as a space lets lines with Windows endings read the same.
  explicit Words(std::string_view line) {
    constexpr std::string_view SPACES = " \t\r";
    std::size_t start = line.find_first_not_of(SPACES);
    while (start != std::string_view::npos && line[start] != '#') {
      // With no space after the word the search gives npos, which min turns into the end of the
      // line.
      std::size_t end = std::min(line.find_first_of(SPACES, start), line.size());
      words_.push_back(line.substr(start, end - start));
      start = line.find_first_not_of(SPACES, end);
    }
  }

  bool empty() const { return words_.empty(); }

  // Hands out the next word, or throws the caller's message when none is left.
  std::string_view take(std::string_view whenMissing) {
    if (next_ == words_.size()) throw LineError{std::string(whenMissing)};
    return words_[next_++];
  }

  void expectEnd(const Syntax& syntax) const {
    if (next_ < words_.size()) {
      throw LineError{concat({"unexpected '", words_[next_], "' (expected ", syntax.usage, ")"})};
    }
  }

 private:
  // Views into the line, so the script text must outlive this object.
  std::vector<std::string_view> words_;
  std::size_t next_ = 0;
};

// Negative values pass, since a point may lie off the stage.
double coordinate(std::string_view word) {
  std::optional<double> number = parseFiniteNumber(word);
  if (!number) throw LineError{concat({"'", word, "' is not a number"})};
  return *number;
}

double scaleFactor(std::string_view word) {
  std::optional<double> number = parseFiniteNumber(word);
  if (!number || *number <= 0)
    throw LineError{concat({"'", word, "' is not a scale factor (a number above 0)"})};
  return *number;
}

// Child names separated by '/', with an optional leading '/'.
bool isObjectPath(std::string_view path) {
  // Only one leading '/' is dropped: "/menu/play" passes, while "/", "//menu", "menu/" and
  // "menu//play" are refused.
  if (path.starts_with('/')) path.remove_prefix(1);
  return !path.empty() && !path.starts_with('/') && !path.ends_with('/') &&
         path.find("//") == std::string_view::npos;
}

// "X Y" or "@PATH".
void readTarget(Words& words, std::string_view expected, ScriptAction& action) {
  std::string_view first = words.take(expected);
  if (!first.starts_with('@')) {
    // Braces evaluate from left to right, so a bad X is reported before a missing Y.
    action.point = {coordinate(first), coordinate(words.take(expected))};
    return;
  }
  if (!isObjectPath(first.substr(1))) {
    throw LineError{concat({"'", first, "' is not an object path (@NAME, @NAME/NAME or @/NAME/NAME)"})};
  }
  // Only the '@' is removed. A '/' after it must stay, because it tells the lookup to start from
  // the stage.
  action.objectPath = first.substr(1);
}

void readArguments(Words& words, const Syntax& syntax, ScriptAction& action) {
  std::string expected = concat({"expected ", syntax.usage});
  switch (syntax.arguments) {
    case Arguments::None:
      break;
    case Arguments::Target:
      readTarget(words, expected, action);
      break;
    case Arguments::Key: {
      std::string_view name = words.take(expected);
      std::optional<unsigned> code = keyCodeForName(name);
      if (!code) throw LineError{concat({"unknown key '", name, "'"})};
      action.keyCode = *code;
      break;
    }
    case Arguments::Zoom:
      // The factors come before the target: "zoom 2 1.5 100 50" scales by 2 across and 1.5 down at
      // the point (100, 50).
      action.scaleX = scaleFactor(words.take(expected));
      action.scaleY = scaleFactor(words.take(expected));
      readTarget(words, expected, action);
      break;
    case Arguments::Picture:
      action.file = words.take(expected);
      if (!hasExtension(action.file, ".png"))
        throw LineError{concat({"'", action.file, "' does not end in .png"})};
      break;
    case Arguments::File:
      action.file = words.take(expected);
      break;
  }
  // Checked for each action, so a surplus word is a fault even after one that takes no arguments.
  words.expectEnd(syntax);
}

// Reads lines in order; "after N" counts from the tick of the previous action line.
class LineReader {
 public:
  std::optional<ScriptAction> read(std::string_view line, std::size_t number) {
    Words words(line);
    // Blank and comment lines give no action and leave the tick that "after" counts from
    // unchanged.
    if (words.empty()) return std::nullopt;
    ScriptAction action;
    action.line = number;
    action.tick = readTick(words);
    const Syntax& syntax = syntaxFor(words.take("expected an action after the tick"));
    action.kind = syntax.kind;
    readArguments(words, syntax, action);
    // Has to wait for the kind, because tick 0 is allowed for records alone.
    if (action.tick == 0 && !action.isRecord()) {
      throw LineError{"tick 0 is before the run and takes only a screenshot or a tree; input starts at tick 1"};
    }
    // Follows the order of lines, not of ticks: after "at 10", "after 5" means 15; if "at 3" comes
    // next, a following "after 1" means 4.
    previousTick_ = action.tick;
    return action;
  }

 private:
  std::uint64_t readTick(Words& words) {
    constexpr std::string_view EXPECTED_ANCHOR = "expected 'at TICK' or 'after TICKS' at the start of the line";
    std::string_view anchor = words.take(EXPECTED_ANCHOR);
    if (anchor != "at" && anchor != "after") throw LineError{std::string(EXPECTED_ANCHOR)};
    std::string_view count = words.take(concat({"expected a tick count after '", anchor, "'"}));
    std::optional<std::uint64_t> ticks = parseWholeNumber<std::uint64_t>(count);
    if (!ticks) throw LineError{concat({"'", count, "' is not a tick count (a whole number, 0 or more)"})};
    // previousTick_ is at most LAST_TICK, so the subtraction cannot wrap. Comparing this way also
    // keeps the sum below from overflowing.
    bool reachable = anchor == "at" ? *ticks <= LAST_TICK : *ticks <= LAST_TICK - previousTick_;
    if (!reachable) throw LineError{concat({"'", anchor, " ", count, "' goes past the last tick a run can reach"})};
    return anchor == "at" ? *ticks : previousTick_ + *ticks;
  }

  // A run lasts one tick past its last action, and its length must stay a count of ticks.
  static constexpr std::uint64_t LAST_TICK = std::numeric_limits<std::uint64_t>::max() - 1;

  // Starts at 0, so "after 5" on the first action line means the same as "at 5".
  std::uint64_t previousTick_ = 0;
};

}  // namespace

Parsed<std::vector<ScriptAction>> parseInputScript(std::string_view text, std::string_view sourceName) {
  std::vector<ScriptAction> actions;
  LineReader reader;
  std::size_t number = 1;
  // The bound lets start equal the size, so empty text or text ending in a newline yields one last
  // empty line, which gives no action. After the last line, end + 1 passes the size and ends the
  // loop.
  for (std::size_t start = 0; start <= text.size(); ++number) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    try {
      if (std::optional<ScriptAction> action = reader.read(text.substr(start, end - start), number)) {
        actions.push_back(std::move(*action));
      }
    } catch (const LineError& error) {
      return Parsed<std::vector<ScriptAction>>::failure(
          concat({sourceName, ":", std::to_string(number), ": ", error.what}));
    }
    start = end + 1;
  }
  // The sort must be stable, as actions of one tick are played in line order: a press written
  // before a release has to stay before it.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.tick < b.tick; });
  return Parsed<std::vector<ScriptAction>>::success(std::move(actions));
}

Parsed<std::vector<ScriptAction>> loadInputScript(const std::string& path) {
  std::error_code fault;
  std::ifstream file(path, std::ios::binary);
  // The error code keeps the check from throwing. Testing for a regular file also turns away
  // directories, which some systems let a stream open.
  if (!std::filesystem::is_regular_file(path, fault) || !file) {
    return Parsed<std::vector<ScriptAction>>::failure(concat({"cannot read input script '", path, "'"}));
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The actions hold their own copies of paths and file names, so the text may go when this
  // returns.
  return parseInputScript(text, path);
}

}  // namespace platform

// The real program at its edges: options it cannot honour, broken files, a disk that fills up.
// Every fault ends the run with a message on standard error and a status that says so, and leaves
// no partial output behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/asset_path.h"
#include "platform/render/graphics.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using platform::BitmapData;
using platform::readPngFile;

namespace {

// Runs the built program as a separate process in a temporary folder and judges it by its exit
// status, its messages and the files it leaves. One helper builds the shell command, drops
// standard output and catches standard error in a file; the tests write the broken or oversized
// input it needs into the same folder first. Refused options, full disks and bad libraries must
// end in a failing status, while bad sounds and missing fonts must be reported without stopping
// the game.
struct Outcome {
  int status = -1;
  std::string errors;  // standard error
};

// Runs the binary in `folder` through the shell; `prefix` goes before it (environment, limits).
Outcome run(const testing_support::TempFolder& folder, const std::string& arguments, const std::string& prefix = "") {
  fs::path errors = folder / "stderr.txt";
  // The prefix stands before timeout in the same shell, so variables, traps and limits set there
  // pass on to the program. A run that hangs is ended after 60 seconds and gives timeout's own
  // status, 124.
  std::string command = "cd '" + folder.string() + "' && " + prefix + " timeout 60 " + ODELIA_BINARY + " " +
                        arguments + " >/dev/null 2>'" + errors.string() + "'";
  // The command uses single quotes inside because it is wrapped in double quotes here.
  int raw = std::system(("sh -c \"" + command + "\"").c_str());
  std::ostringstream text;
  text << std::ifstream(errors).rdbuf();
  // The file is removed once read, so later checks on the folder do not meet it.
  fs::remove(errors);
  // system returns a wait status, from which the exit code must be taken; -1 stands for a shell
  // that did not exit normally.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, hidden ones too.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Folder iteration has no fixed order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string chainOfClips(int count) {
  // Each clip places the next and the last places the dot: a count of 3 gives C0, C1, C2, Dot.
  std::string text = "<library><shape name='Dot'><svg viewBox='0 0 4 4'><rect width='4' height='4'/></svg></shape>";
  for (int i = 0; i < count; ++i)
    text += "<clip name='C" + std::to_string(i) + "'><layer><place symbol='" +
            (i + 1 < count ? "C" + std::to_string(i + 1) : std::string("Dot")) + "'/></layer></clip>";
  return text + "</library>";
}

const std::string DEMO = "--library " + platform::assetPath("demo/demo.xml") + " --root DemoScene";

struct Refusal {
  const char* what;
  std::string arguments;
  std::string prefix;
  int status;
  const char* message;  // a part of standard error
};

TEST(Edges, WhatARunCannotHonourIsRefusedWithAMessageAndAFailingStatus) {
  const testing_support::TempFolder folder("odelia-edges");
  write(folder / "deep.xml", chainOfClips(20000));
  // The text begins with the PNG signature, so the file looks like a PNG at its start and fails in
  // what follows.
  write(folder / "bad.png", "\x89PNG\r\n\x1a\nnot the rest of a picture");
  write(folder / "photo.xml",
        "<library><bitmap name='Photo' file='bad.png'/>"
        "<clip name='Scene'><layer><place symbol='Photo'/></layer></clip></library>");
  // This is 2^64 - 1, the largest value of an unsigned 64-bit number.
  write(folder / "last_tick.txt", "at 18446744073709551615 leave\n");
  // 60000 x 45000 pixels at 4 bytes each are 10.8 billion bytes, or about 10300 MB of 1048576
  // bytes, the figure expected in the message below.
  write(folder / "huge.xml",
        "<library><shape name='Huge'><svg width='60000' height='45000'><rect width='60000' height='45000'/></svg>"
        "</shape></library>");
  // Status 2 goes with options, names or script lines that cannot be honoured as given; status 1
  // goes with a missing display and with faults in the library or its pictures.
  const std::vector<Refusal> cases{
      {"no display", "--ticks 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1, "no display"},
      {"a script without a headless run", "--input missing.txt", "", 2, "--input needs --headless"},
      {"a screenshot without a headless run", "--screenshot shot.png", "", 2, "--screenshot needs --headless"},
      {"an unknown screen", "--headless --screen Nowhere", "", 2,
       "no screen 'Nowhere'; the screens are Titlescreen, RaceGame,"},
      {"an unknown root", "--headless --root NoSuchSymbol", "", 2, "no symbol 'NoSuchSymbol'"},
      {"a tick no run reaches", "--headless --input last_tick.txt", "", 2, "past the last tick"},
      {"symbols placed 20000 deep", "--headless --library deep.xml --root C0", "", 1,
       "symbol 'C0': places symbols more than 100 deep: C0 -> C1 -> C2 -> ..."},
      {"a picture past the memory budget", "--library huge.xml --render-symbol Huge --out huge.png", "", 1,
       "cannot render symbol 'Huge': a picture of 60000 x 45000 pixels would take 10300 MB, more than the 1024 MB"},
      {"a damaged picture", "--headless --library photo.xml --root Scene", "", 1,
       "bad.png: cannot read PNG: the file is damaged or not a PNG picture"},
  };
  for (const Refusal& refusal : cases) {
    Outcome outcome = run(folder, refusal.arguments, refusal.prefix);
    EXPECT_EQ(outcome.status, refusal.status) << refusal.what << ": " << outcome.errors;
    EXPECT_NE(outcome.errors.find(refusal.message), std::string::npos) << refusal.what << ": " << outcome.errors;
    // The program must refuse for the stated reason and not because an allocation failed.
    EXPECT_EQ(outcome.errors.find("out of memory"), std::string::npos) << refusal.what << ": " << outcome.errors;
  }
  EXPECT_FALSE(fs::exists(folder / "huge.png"));
}

TEST(Edges, AShapeBlownUpAThousandfoldIsDrawnOnlyWhereItShows) {
  const testing_support::TempFolder folder("odelia-edges");
  // The scales multiply to 100 x 10 = 1000, so the circle's centre at 20 lands at 20000. The
  // offsets -19600 and -19700 bring it to 400, 300, the pixel tested below.
  write(folder / "blown.xml",
        "<library><shape name='Dot'><svg viewBox='0 0 40 40'><circle cx='20' cy='20' r='20' fill='#3060C0'/></svg>"
        "</shape><clip name='Hundredfold'><layer><place symbol='Dot' scale='100'/></layer></clip>"
        "<clip name='Scene'><layer><place symbol='Hundredfold' x='-19600' y='-19700' scale='10'/></layer></clip>"
        "</library>");
  Outcome outcome = run(folder, "--headless --library blown.xml --root Scene --ticks 1 --screenshot shot.png");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  BitmapData shot = *readPngFile((folder / "shot.png").string());
  // Inside the circle, 40 000 pixels across: the raster of its few thousand pixels is stretched
  // only where it shows.
  EXPECT_EQ(shot.pixel(400, 300) & 0xFFFFFF, 0x3060C0u);
}

TEST(Edges, AScreenOrARootFromTheWholeLibraryIsFoundThoughTheBootFileLacksIt) {
  const testing_support::TempFolder folder("odelia-edges");
  for (const char* arguments : {"--headless --root RaceGame --ticks 2", "--headless --screen FlowerShop --ticks 2"}) {
    Outcome outcome = run(folder, arguments);
    EXPECT_EQ(outcome.status, 0) << arguments << ": " << outcome.errors;
  }
}

struct Output {
  const char* what;
  std::string arguments;
};

// A file-size limit stands in for a full disk: past it every write fails, as on a disk with no
// room left, and it needs no privileges to set up.
TEST(Edges, OnAFullDiskEveryOutputFailsWithAMessageAndLeavesNothing) {
  // The scripted screenshot takes its path from script.txt, and the others take theirs from the
  // options; all of them write into the folder out.
  const std::vector<Output> outputs{
      {"screenshot", "--headless " + DEMO + " --ticks 2 --screenshot out/shot.png"},
      {"scripted screenshot", "--headless " + DEMO + " --input script.txt"},
      {"rendered symbol", DEMO + " --render-symbol DemoScene --out out/scene.png"},
      {"contact sheets", DEMO + " --contact-sheet out"},
      {"sound mix", "--headless " + DEMO + " --ticks 30 --audio-out out/mix.wav"},
      {"display tree", "--headless " + DEMO + " --ticks 2 --tree out/tree.txt"},
  };
  for (const Output& output : outputs) {
    // A new folder for each output keeps one case's files out of the next one's count.
    const testing_support::TempFolder folder("odelia-full");
    fs::create_directories(folder / "out");
    write(folder / "script.txt", "at 2 screenshot out/scripted.png\n");
    // Going past the limit normally kills the process with XFSZ. With that signal ignored, which
    // the program inherits, the write fails with an error the program can report.
    Outcome full = run(folder, output.arguments, "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(full.status, 1) << output.what << ": " << full.errors;
    EXPECT_NE(full.errors.find("File too large"), std::string::npos) << output.what << ": " << full.errors;
    // Hidden names count too, so a leftover temporary file would also fail this.
    EXPECT_EQ(namesIn(folder / "out"), std::vector<std::string>{}) << output.what;

    // The same arguments without the limit must succeed and give one file, which shows that the
    // limit caused the failure above.
    Outcome roomy = run(folder, output.arguments);
    EXPECT_EQ(roomy.status, 0) << output.what << ": " << roomy.errors;
    EXPECT_EQ(namesIn(folder / "out").size(), 1u) << output.what;
  }
}

TEST(Edges, SoundsAndFontsThatFailAreNamedOnceAndTheGamePlaysOn) {
  const testing_support::TempFolder folder("odelia-edges");
  fs::path assets = folder / "assets";
  // The sounds are damaged in a copy, so the assets used by other tests stay whole.
  fs::copy(platform::assetPath(""), assets, fs::copy_options::recursive);
  write(assets / "sounds/Click.ogg", "");
  // Three kinds of bad sound are covered: an empty file, one that has the Ogg marker and no valid
  // data, and one that is missing.
  write(assets / "sounds/Cling.ogg", "OggS but nothing of a sound after it");
  fs::remove(assets / "sounds/Music2.ogg");
  // The relative asset folder works because the helper changes into the test folder before it
  // starts the program.
  Outcome sounds = run(folder, "--headless --screen Titlescreen --ticks 30", "ODELIA_ASSET_DIR=assets");
  EXPECT_EQ(sounds.status, 0) << sounds.errors;
  for (const char* file : {"Click.ogg", "Cling.ogg", "Music2.ogg"}) {
    size_t first = sounds.errors.find(file);
    EXPECT_NE(first, std::string::npos) << file << ": " << sounds.errors;
    // Searching again from one past the first hit finds a second mention. If there was no first
    // hit, npos + 1 wraps to 0 and the search merely repeats from the start.
    EXPECT_EQ(sounds.errors.find(file, first + 1), std::string::npos) << file << " once: " << sounds.errors;
  }
  // An intact sound must not be named, so the messages point to the bad files alone.
  EXPECT_EQ(sounds.errors.find("CollectCoin.ogg"), std::string::npos) << sounds.errors;

  // The word is placed twice, so the notice must come once for the font and not once for each text
  // on the stage.
  write(folder / "fonts.xml",
        "<library><text name='Word' font='No Such Family Anywhere' size='20' width='200' height='40'>Hello</text>"
        "<clip name='Scene'><layer><place symbol='Word' name='a'/><place symbol='Word' name='b' y='50'/></layer>"
        "</clip></library>");
  Outcome fonts = run(folder, "--headless --library fonts.xml --root Scene --ticks 2 --screenshot shot.png");
  EXPECT_EQ(fonts.status, 0) << fonts.errors;
  const std::string notice = "font 'No Such Family Anywhere' is not installed";
  size_t first = fonts.errors.find(notice);
  EXPECT_NE(first, std::string::npos) << fonts.errors;
  EXPECT_EQ(fonts.errors.find(notice, first + 1), std::string::npos) << fonts.errors;
}

TEST(Edges, TheDisplayTreeListsEveryObjectIndentedUnderItsParent) {
  const testing_support::TempFolder folder("odelia-edges");
  // One tree is written by the script at tick 0 and one by the option at the end, and both must
  // pass the same checks.
  write(folder / "script.txt", "at 0 tree start.txt\n");
  Outcome outcome = run(folder, "--headless " + DEMO + " --ticks 3 --input script.txt --tree end.txt");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"start.txt", "end.txt"}) {
    std::ifstream tree(folder / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(tree, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u) << file;
    // rfind from position 0 gives 0 just when the line starts with the text. The stage stands at
    // the margin, and each level below it is indented by two more spaces.
    EXPECT_EQ(lines[0].rfind("- symbol=- class=platform::Stage visible=true alpha=1 x=0 y=0 scale=1,1", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("  - symbol=DemoScene class=platform::MovieClip frame=1/1 label=\"\" visible=true", 0),
              0u)
        << lines[1];
    auto spinner = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("    spinner symbol=DemoSpinner ", 0) == 0; });
    // This has to stop the test on failure, because the lines below read through the iterator.
    ASSERT_NE(spinner, lines.end()) << file;
    EXPECT_NE(spinner->find(" x=650 y=465 "), std::string::npos) << *spinner;
    EXPECT_NE(spinner->find(" bounds="), std::string::npos) << *spinner;
  }
}

}  // namespace

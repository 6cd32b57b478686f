// Loading files with includes: each file read once, progress in bytes, nothing added on a fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "library_files.h"
#include "platform/display/shape.h"
#include "platform/library/symbol_library.h"
#include "platform/render/graphics.h"

namespace platform {
namespace {

// Builds a small tree of library files on disk and loads it in different orders, watching which
// symbols appear and what progress is reported. The fixture's game.xml includes two files, one of
// which includes the other again, so the shared file is reached by two routes. The tests share
// that tree and load it into a library that is new for each test.
const char* DOT_SVG = "<svg viewBox='0 0 4 4'><rect width='4' height='4'/></svg>";

class Loading : public LibraryFiles {
 protected:
  void SetUp() override {
    LibraryFiles::SetUp();
    game = write("game.xml",
                 "<library>\n<include file='shared/buttons.xml'/>\n<include file='screens/title.xml'/>\n"
                 "<clip name='Game'><layer><place symbol='Title'/></layer></clip>\n</library>");
    // The series counts i from 1, so its three stamps define Button1, Button2 and Button3.
    write("shared/buttons.xml",
          std::string("<library>\n<template name='Button' params='n'>\n<shape name='Button${n}'>") + DOT_SVG +
              "</shape></template>\n<series count='3'><stamp template='Button' n='${i}'/>"
              "</series>\n</library>");
    // Both paths are relative to screens/, where this file lies: the include climbs out of it, and
    // photo.png is written into it below.
    write("screens/title.xml", std::string("<library><include file='../shared/buttons.xml'/>\n") +
                                   "<bitmap name='Photo' file='photo.png'/>\n<clip name='Title'><layer>"
                                   "<place symbol='Button1'/><place symbol='Photo'/></layer></clip></library>");
    ASSERT_TRUE(writePngFile(BitmapData(8, 8, 0xFFFFFFFF), path("screens/photo.png")));
  }

  uint64_t sizeOf(const std::string& name) const { return std::filesystem::file_size(path(name)); }

  // Collects each (loaded, total) pair in the order the loader reports it.
  std::vector<std::pair<uint64_t, uint64_t>> loadWithProgress(const std::string& file) {
    std::vector<std::pair<uint64_t, uint64_t>> reports;
    library.loadFile(file, [&](uint64_t loaded, uint64_t total) { reports.emplace_back(loaded, total); });
    return reports;
  }

  std::string game;
  SymbolLibrary library;
};

// Reading shared/buttons.xml a second time would define its three buttons twice, which is a fault,
// so a load that succeeds shows that it was read once.
TEST_F(Loading, ReadsEveryIncludedFileOnce) {
  library.loadFile(game);
  EXPECT_EQ(library.symbolNames(),
            (std::vector<std::string>{"Button1", "Button2", "Button3", "Game", "Photo", "Title"}));
  EXPECT_EQ(library.find("Button2")->sourceFile, path("shared/buttons.xml"));
  EXPECT_EQ(library.find("Title")->sourceFile, path("screens/title.xml"));
  EXPECT_NO_THROW(library.validate());
}

TEST_F(Loading, ProgressRisesFromZeroToTheTotalOfFilesAndBitmaps) {
  std::vector<std::pair<uint64_t, uint64_t>> reports = loadWithProgress(game);
  // The shared file counts once although two files include it, and the bitmap counts along with
  // the XML.
  uint64_t total =
      sizeOf("game.xml") + sizeOf("shared/buttons.xml") + sizeOf("screens/title.xml") + sizeOf("screens/photo.png");
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front(), std::make_pair(uint64_t{0}, total));
  EXPECT_EQ(reports.back(), std::make_pair(total, total));
  for (size_t i = 1; i < reports.size(); ++i) {
    // Strictly greater: no report may repeat the one before it.
    EXPECT_GT(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports[i].second, total);
  }
}

TEST_F(Loading, FileLoadedBeforeAddsNothingAndLendsItsTemplates) {
  library.loadFile(path("shared/buttons.xml"));
  library.loadFile(game);
  EXPECT_EQ(library.symbolNames().size(), 6u);
  std::vector<std::pair<uint64_t, uint64_t>> reports = loadWithProgress(game);
  // With everything loaded already there is nothing to read, yet one report still comes, with a
  // total of zero.
  EXPECT_EQ(reports, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));

  library.loadText("<library><stamp template='Button' n='Big'/></library>", path("extra.xml"));
  EXPECT_NE(library.find("ButtonBig"), nullptr);
}

TEST_F(Loading, FailedLoadLeavesTheLibraryAsItWas) {
  library.loadFile(path("shared/buttons.xml"));
  // Fine and Later stand before the faulty clip, so both have been met by the time frames='0'
  // stops the load.
  write("broken.xml", std::string("<library><shape name='Fine'>") + DOT_SVG +
                          "</shape><template name='Later'/><clip name='Bad' frames='0'/></library>");
  EXPECT_THROW(library.loadFile(path("broken.xml")), AssetError);
  EXPECT_EQ(library.find("Fine"), nullptr);
  EXPECT_THROW(library.loadText("<library><stamp template='Later'/></library>", path("x.xml")), AssetError);

  // The same path is loaded again with the fault gone. If the failed load had marked the file as
  // loaded, it would be skipped and Fine would stay missing.
  write("broken.xml", std::string("<library><shape name='Fine'>") + DOT_SVG + "</shape></library>");
  library.loadFile(path("broken.xml"));
  EXPECT_NE(library.find("Fine"), nullptr);
}

}  // namespace
}  // namespace platform

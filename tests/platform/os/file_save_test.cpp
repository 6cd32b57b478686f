#include "platform/os/file_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/trace_recorder.h"

namespace fs = std::filesystem;

namespace {

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("odelia-save-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    return names;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
  const std::vector<uint8_t> bytes_{'J', 'P', 'E', 'G', 0, 1, 2};
};

}  // namespace

TEST_F(FileSaveTest, WritesTheWholeFileAndLeavesNoTemporaryBehind) {
  fs::path target = folder_ / "picture.jpg";
  std::ofstream(target) << "an older picture";
  ASSERT_TRUE(platform::writeFileAtomically(target.string(), bytes_));
  EXPECT_EQ(contents(target), std::string(bytes_.begin(), bytes_.end()));
  EXPECT_EQ(entries(), std::vector<std::string>{"picture.jpg"});
}

TEST_F(FileSaveTest, AFolderThatCannotBeWrittenLeavesNoFileAndATraceLine) {
  std::ofstream(folder_ / "not-a-folder") << "x";
  for (const fs::path& target : {folder_ / "missing" / "picture.jpg", folder_ / "not-a-folder" / "picture.jpg"}) {
    testing_support::TraceRecorder trace;
    EXPECT_FALSE(platform::writeFileAtomically(target.string(), bytes_)) << target;
    EXPECT_TRUE(trace.has(target.string())) << target;
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"not-a-folder"});
}

/*
 * Runs the two file writers against a real temporary folder and then reads back both the bytes and
 * the folder's listing. writeFileAtomically replaces what stands under the target name, while
 * writeNewFile moves on to a free name and returns the path it used. The listing is what reveals a
 * leftover temporary file, so tests compare it whole after writing. Failures are checked by the
 * result and by a trace line naming the target.
 */
#include "platform/os/file_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/os/trace_recorder.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileSaveTest : public ::testing::Test {
 protected:
  // Sorted because a directory iterator gives its entries in no set order.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
  // string.
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  testing_support::TempFolder temp_{"odelia-save"};
  // Must stay declared after temp_, since members are initialised in that order and this one reads
  // its path.
  const fs::path folder_ = temp_.path();
  // The zero byte in the middle would cut the file short if the data were ever handled as a C
  // string.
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
  // Two ways for the parent to be unusable: it does not exist, or it is a plain file.
  for (const fs::path& target : {folder_ / "missing" / "picture.jpg", folder_ / "not-a-folder" / "picture.jpg"}) {
    testing_support::TraceRecorder trace;
    EXPECT_FALSE(platform::writeFileAtomically(target.string(), bytes_)) << target;
    EXPECT_TRUE(trace.has(target.string())) << target;
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"not-a-folder"});
}

TEST_F(FileSaveTest, AnyNameTheFolderAcceptsCanBeWritten) {
  const long longest = ::pathconf(folder_.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  // With a limit of 255 these are names of 246, 251 and 255 bytes. A temporary name made by adding
  // a suffix to the target's would pass the limit at the longest, though the target itself fits.
  for (const long length : {longest - 9, longest - 4, longest}) {
    const std::string name = std::string(static_cast<size_t>(length) - 4, 'p') + ".jpg";
    EXPECT_TRUE(platform::writeFileAtomically((folder_ / name).string(), bytes_)) << length << " bytes";
    EXPECT_EQ(contents(folder_ / name), std::string(bytes_.begin(), bytes_.end())) << length << " bytes";
    // The name must be free again, or writeNewFile would choose a numbered one.
    fs::remove(folder_ / name);
    const std::optional<std::string> written = platform::writeNewFile((folder_ / name).string(), bytes_);
    EXPECT_EQ(written, (folder_ / name).string()) << length << " bytes";
    fs::remove(folder_ / name);
  }
  EXPECT_TRUE(entries().empty()) << "no temporary left behind";
}

TEST_F(FileSaveTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  std::ofstream(folder_ / "picture.jpg") << "someone else's";
  std::ofstream(folder_ / "picture-2.jpg") << "someone else's too";
  const std::optional<std::string> first = platform::writeNewFile((folder_ / "picture.jpg").string(), bytes_);
  const std::optional<std::string> second = platform::writeNewFile((folder_ / "picture.jpg").string(), bytes_);
  // The plain name and -2 are taken, so the first call gets -3. That file then counts as taken
  // too, which sends the second call to -4.
  EXPECT_EQ(first, (folder_ / "picture-3.jpg").string());
  EXPECT_EQ(second, (folder_ / "picture-4.jpg").string());
  EXPECT_EQ(contents(folder_ / "picture.jpg"), "someone else's");
  EXPECT_EQ(contents(folder_ / "picture-2.jpg"), "someone else's too");
  EXPECT_EQ(contents(folder_ / "picture-3.jpg"), std::string(bytes_.begin(), bytes_.end()));
  // The plain name sorts last because '-' comes before '.' in ASCII.
  EXPECT_EQ(entries(), (std::vector<std::string>{"picture-2.jpg", "picture-3.jpg", "picture-4.jpg", "picture.jpg"}));
}

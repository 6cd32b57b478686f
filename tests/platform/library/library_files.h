#pragma once
// A scratch folder of library files for one test, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

class LibraryFiles : public ::testing::Test {
 protected:
  // Writes `text` to `name` inside the folder and returns its path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string file = path(name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // The path of `name` inside the folder, with the folders it needs made.
  std::string path(const std::string& name) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    return (dir_ / name).string();
  }

 private:
  testing_support::TempFolder folder_{"odelia-library"};
  const std::filesystem::path dir_ = folder_.path();
};

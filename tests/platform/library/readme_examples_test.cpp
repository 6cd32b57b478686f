// The complete examples of assets/README.md load: the documentation stays true to the loader.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/library/symbol_library.h"

namespace platform {
namespace {

// The ```xml blocks that hold library content: symbols, templates and generators, none elided.
std::vector<std::string> completeExamples(const std::string& markdown) {
  std::vector<std::string> examples;
  const std::string open = "```xml\n";
  for (size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
    at += open.size();
    size_t end = markdown.find("```", at);
    std::string block = markdown.substr(at, end - at);
    bool isContent = false;
    for (const char* start : {"<clip", "<shape", "<text", "<series", "<template", "<stamp"}) {
      isContent = isContent || block.rfind(start, 0) == 0;
    }
    if (isContent && block.find("...") == std::string::npos) examples.push_back(block);
    at = end;
  }
  return examples;
}

TEST(ReadmeExamples, CompleteExamplesLoad) {
  std::ifstream file(ODELIA_ASSET_DIR "/README.md");
  std::stringstream markdown;
  markdown << file.rdbuf();
  std::vector<std::string> examples = completeExamples(markdown.str());
  EXPECT_GE(examples.size(), 6u);
  for (const std::string& example : examples) {
    SymbolLibrary library;
    EXPECT_NO_THROW(library.loadText("<library>" + example + "</library>", "README.md")) << example;
  }
}

}  // namespace
}  // namespace platform

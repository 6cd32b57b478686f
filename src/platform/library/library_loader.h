#pragma once
// Loading library files: following includes, expanding series and templates, reading the
// symbols, reporting progress. Platform-internal.
//
// A load first reads and parses every file it needs (the file and the files it includes, each
// once) and expands their generators, so that it knows the total: the bytes of those files and
// of the bitmaps they name. It then reads the symbols in order, included files first, reporting
// the bytes of each file as its symbols are read and each bitmap's bytes as it is decoded.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/library/series_expander.h"
#include "platform/library/symbol_library.h"

namespace platform {

struct LibrarySources {
  std::set<std::string> files;  // canonical paths of the files loaded, each loaded once
  Templates templates;
};

// What one load adds to a library.
struct LoadedLibrary {
  std::vector<SymbolDef> symbols;
  std::shared_ptr<const LibrarySources> sources;  // the earlier loads' and this one's
};

class LibraryLoader {
 public:
  static constexpr uint64_t MAX_FILE_BYTES = 64u << 20;

  // `previous`: what earlier loads read (null for none); `defined`: the symbols already known.
  LibraryLoader(std::shared_ptr<const LibrarySources> previous, const std::map<std::string, SymbolDef>& defined);
  ~LibraryLoader();

  // Both throw AssetError. A file that an earlier load read already adds nothing.
  LoadedLibrary loadFile(const std::string& path, const LoadProgress& progress);
  LoadedLibrary loadText(const std::string& text, const std::string& sourceName);

 private:
  struct SourceFile;
  struct ExpandedFile;
  struct OpenFile {
    std::string key;
    std::string path;
  };

  void addSource(const std::string& path, const std::string& key, std::string bytes);
  void parse(SourceFile& source);
  void include(const SourceFile& includer, pugi::xml_node element);
  void collectTemplate(const SourceFile& source, pugi::xml_node element);
  bool isLoaded(const std::string& key) const;
  LoadedLibrary build(const LoadProgress& progress);
  ExpandedFile expand(const SourceFile& source, SeriesExpander& expander) const;
  SymbolDef readOne(pugi::xml_node element, const SourceFile& source,
                    const std::map<std::string, std::string>& added) const;

  std::shared_ptr<const LibrarySources> previous_;
  const std::map<std::string, SymbolDef>& defined_;
  std::vector<std::unique_ptr<SourceFile>> files_;  // included files before the file that includes them
  std::vector<OpenFile> opening_;                   // the chain of includes being read
  std::set<std::string> read_;                      // keys of the files this load read
  Templates templates_;
};

}  // namespace platform

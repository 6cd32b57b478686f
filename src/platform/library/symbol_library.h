#pragma once
// The symbol library: symbol definitions loaded from the asset files, the registry that links
// symbols to C++ classes, and the building of instances.
//
// Construction order of an instance: the object is made by its linked class; when a timeline
// places it, it goes into its parent (without notifications); its frame-1 children are built the
// same way; then its construct() runs. Added notifications follow, sent by whoever placed it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/library/symbol_def.h"

namespace platform {

struct LibrarySources;  // the files and templates loaded so far (library_loader.h)
struct LoadedLibrary;   // what one load adds (library_loader.h)

// A fault in an asset file: names the file, the symbol and what is wrong.
class AssetError : public std::runtime_error {
 public:
  AssetError(const std::string& file, const std::string& symbol, const std::string& fault);
  std::string file, symbol, fault;
};

class ClassRegistry {
 public:
  using Factory = std::function<DisplayObjectPtr()>;
  static ClassRegistry& instance();
  void define(const std::string& className, Factory factory);
  template <class T>
  void define(const std::string& className) {
    define(className, [] { return std::make_shared<T>(); });
  }
  bool has(const std::string& className) const { return factories_.count(className) != 0; }
  DisplayObjectPtr make(const std::string& className) const;  // null when unknown

 private:
  std::map<std::string, Factory> factories_;
};

// Reports loading: bytes read so far of the total of every file to load.
using LoadProgress = std::function<void(uint64_t bytesLoaded, uint64_t bytesTotal)>;

class SymbolLibrary : public std::enable_shared_from_this<SymbolLibrary> {
 public:
  // Loads a library file (and the files it includes), throwing AssetError on any fault.
  void loadFile(const std::string& path, const LoadProgress& progress = {});
  // Parses library text as if read from `sourceName`.
  void loadText(const std::string& text, const std::string& sourceName);
  // Adds a definition made in code; replaces one of the same name.
  void add(SymbolDef def);
  // Checks every reference (placed symbols, masks, linked classes); throws AssetError.
  void validate() const;

  const SymbolDef* find(const std::string& name) const;
  std::vector<std::string> symbolNames() const;

  // Builds an instance that is not on any display list yet. Throws AssetError for an unknown
  // symbol.
  DisplayObjectPtr create(const std::string& symbol) const;
  template <class T>
  std::shared_ptr<T> createAs(const std::string& symbol) const {
    return std::dynamic_pointer_cast<T>(create(symbol));
  }
  // Builds an instance placed by a timeline: makes the object, gives it the placement's name,
  // transform, filters and properties, hands it to `attach` (which puts it into its parent
  // without notifications), then builds its children and runs its construct().
  DisplayObjectPtr createPlaced(const Placement& placement,
                                const std::function<void(const DisplayObjectPtr&)>& attach) const;

 private:
  DisplayObjectPtr makeObject(const SymbolDef& def) const;
  void build(const DisplayObjectPtr& object, const SymbolDef& def) const;
  void commit(LoadedLibrary loaded);
  std::map<std::string, SymbolDef> symbols_;
  std::shared_ptr<const LibrarySources> sources_;  // replaced, never changed, by each load
};

using SymbolLibraryPtr = std::shared_ptr<const SymbolLibrary>;

}  // namespace platform

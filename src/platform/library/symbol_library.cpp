#include "platform/library/symbol_library.h"

#include <malloc.h>

#include "platform/context.h"

#include "platform/library/library_loader.h"
#include "platform/library/reference_checker.h"

namespace platform {

namespace {

std::string assetMessage(const std::string& file, const std::string& symbol, const std::string& fault) {
  std::string message;
  if (!file.empty()) message += file + ": ";
  if (!symbol.empty()) message += "symbol '" + symbol + "': ";
  return message + fault;
}

}  // namespace

AssetError::AssetError(const std::string& file, const std::string& symbol, const std::string& fault)
    : std::runtime_error(assetMessage(file, symbol, fault)), file(file), symbol(symbol), fault(fault) {}

ClassRegistry& ClassRegistry::instance() { return Context::current().service<ClassRegistry>(); }

void ClassRegistry::define(const std::string& className, Factory factory) {
  factories_[className] = std::move(factory);
}

DisplayObjectPtr ClassRegistry::make(const std::string& className) const {
  auto found = factories_.find(className);
  return found == factories_.end() ? nullptr : found->second();
}

void SymbolLibrary::loadFile(const std::string& path, const LoadProgress& progress) {
  commit(LibraryLoader(sources_, symbols_).loadFile(path, progress));
  // The parsed and expanded files, ten times their size in small blocks, are gone: give their
  // memory back rather than keep it for pictures that may never come.
  malloc_trim(0);
}

void SymbolLibrary::loadText(const std::string& text, const std::string& sourceName) {
  commit(LibraryLoader(sources_, symbols_).loadText(text, sourceName));
}

// A load that fails adds nothing: its symbols arrive here only once every file has been read.
void SymbolLibrary::commit(LoadedLibrary loaded) {
  for (SymbolDef& def : loaded.symbols) {
    std::string name = def.name;
    symbols_.insert_or_assign(std::move(name), std::move(def));
  }
  sources_ = std::move(loaded.sources);
}

void SymbolLibrary::add(SymbolDef def) {
  std::string name = def.name;
  symbols_.insert_or_assign(std::move(name), std::move(def));
}

void SymbolLibrary::validate() const { checkReferences(symbols_); }

const SymbolDef* SymbolLibrary::find(const std::string& name) const {
  auto found = symbols_.find(name);
  return found == symbols_.end() ? nullptr : &found->second;
}

std::vector<std::string> SymbolLibrary::symbolNames() const {
  std::vector<std::string> names;
  names.reserve(symbols_.size());
  for (const auto& [name, def] : symbols_) names.push_back(name);
  return names;
}

}  // namespace platform

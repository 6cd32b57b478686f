#pragma once
// Turns one expanded symbol element (<clip>, <shape>, <text>, <bitmap>) into its definition.
// Platform-internal.

#include <pugixml.hpp>
#include <string>

#include "platform/library/element_reader.h"
#include "platform/library/symbol_def.h"

namespace platform {

struct SymbolSource {
  std::string file;       // as named in messages
  std::string directory;  // where bitmap files are looked up
};

// Throws LibraryFault naming what is wrong.
SymbolDef readSymbol(pugi::xml_node element, const SymbolSource& source);

// The timeline of a <clip>: its frames attribute and its labels, stops and layers.
TimelineDef readTimeline(pugi::xml_node clip, ElementReader& attributes);

// A path written in a library file, taken relative to the file's directory.
std::string resolveBeside(const std::string& directory, const std::string& path);

}  // namespace platform

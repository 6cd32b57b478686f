#pragma once
// The cross references between symbols, checked once everything is loaded. Platform-internal.

#include <map>
#include <string>

#include "platform/library/symbol_def.h"

namespace platform {

// Deeper nesting is no artwork: building, drawing and freeing such a tree would exhaust the stack.
constexpr size_t MAX_PLACEMENT_DEPTH = 100;

// Throws AssetError naming the first fault: a placed symbol that does not exist, a mask that is
// no instance beside the one it masks, a linked class the registry does not know, a clip that
// contains itself, a chain of symbols placing one another deeper than MAX_PLACEMENT_DEPTH (the
// symbol at the top counts as one level).
void checkReferences(const std::map<std::string, SymbolDef>& symbols);

}  // namespace platform

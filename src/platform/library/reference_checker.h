#pragma once
// The cross references between symbols, checked once everything is loaded. Platform-internal.

#include <map>
#include <string>

#include "platform/library/symbol_def.h"

namespace platform {

// Throws AssetError naming the first fault: a placed symbol that does not exist, a mask that is
// no instance beside the one it masks, a linked class the registry does not know, a clip that
// contains itself.
void checkReferences(const std::map<std::string, SymbolDef>& symbols);

}  // namespace platform

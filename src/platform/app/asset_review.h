#pragma once
// Pictures of library symbols for reviewing the artwork.

#include <string>

#include "platform/library/symbol_library.h"

namespace platform {

// Renders one symbol at a frame into a PNG sized to its bounds at the scale, on transparency.
// Returns false (with a message on standard error) when the symbol or the file fails.
bool renderSymbolToPng(const SymbolLibrary& library, const std::string& symbol, int frame, double scale,
                       const std::string& out);

// Writes contact sheets of every symbol into the folder: a grid of named cells, frame 1 of each.
// Returns the number of sheets written, or -1 on failure.
int writeContactSheets(const SymbolLibrary& library, const std::string& folder, double scale);

}  // namespace platform

#pragma once
// Graphics the symbol library builds from asset files. Platform-internal.

#include <cstddef>
#include <string>

#include "platform/display/graphic.h"
#include "platform/display/shape.h"

namespace platform {

// Vector artwork from an SVG document. Throws std::runtime_error naming the fault when the
// document does not parse or has no drawable size.
GraphicPtr makeSvgGraphic(const std::string& svgDocument, const std::string& sourceName);
// How many SVG documents are parsed and kept now: those most recently drawn, a few dozen at most.
size_t parsedSvgDocuments();

// Reads a PNG file into premultiplied pixels; throws std::runtime_error naming the fault.
BitmapDataPtr readPngFile(const std::string& path);
// Writes pixels as a PNG file; returns false (and writes the trace) on failure.
bool writePngFile(const BitmapData& bitmap, const std::string& path);

}  // namespace platform

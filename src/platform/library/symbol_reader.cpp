/*
 * Turns one library element into a SymbolDef. readSymbol() takes the attributes common to all
 * kinds, then the element's name picks the reader that fills the fields of that kind. One
 * ElementReader is shared by them and finished after the last attribute has been read. Runtime
 * errors raised while making an SVG graphic or reading a PNG are rethrown as LibraryFault with the
 * context added.
 */
#include "platform/library/symbol_reader.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/display/shape.h"
#include "platform/library/library_fault.h"
#include "platform/render/graphics.h"

namespace platform {

namespace {

constexpr const char* SVG_NAMESPACE = "http://www.w3.org/2000/svg";
constexpr const char* XLINK_NAMESPACE = "http://www.w3.org/1999/xlink";
constexpr double MAX_TEXT_SIZE = 1000;
// Limits the sides of text boxes and rectangles; a rectangle's x and y are not bounded by it.
constexpr double MAX_BOX_SIZE = 10000;

// The shape's single <svg> element as a document of its own, with the SVG namespaces declared so
// that artists need not write them.
std::string svgDocument(pugi::xml_node shape) {
  std::vector<pugi::xml_node> children = childElements(shape);
  if (children.size() != 1 || std::string_view(children.front().name()) != "svg") {
    throw LibraryFault("a shape holds exactly one <svg> element");
  }
  pugi::xml_node svg = children.front();
  // Writes into the element's own document, since `svg` is a handle and not a copy. A declaration
  // already there is kept, so a second call adds nothing.
  if (!svg.attribute("xmlns")) svg.append_attribute("xmlns") = SVG_NAMESPACE;
  if (!svg.attribute("xmlns:xlink")) svg.append_attribute("xmlns:xlink") = XLINK_NAMESPACE;
  std::ostringstream document;
  // Raw format adds no indentation or line breaks, which could otherwise end up inside SVG text.
  svg.print(document, "", pugi::format_raw);
  return document.str();
}

// The graphic names its symbol in the trace if it cannot paint; its faults name it already too,
// which the loader's message says first.
GraphicPtr readShape(pugi::xml_node element, const SymbolSource& source, const std::string& name) {
  std::string svg = svgDocument(element);
  std::string sourceName = source.file + ": symbol '" + name + "'";
  try {
    return makeSvgGraphic(svg, sourceName);
  } catch (const std::runtime_error& error) {
    std::string fault = error.what();
    // With the source name "a.xml: symbol 'x'", the fault "a.xml: symbol 'x': bad path" becomes
    // "bad path"; the extra 2 drops the colon and the space. A fault without that prefix is left
    // whole.
    if (fault.rfind(sourceName + ": ", 0) == 0) fault.erase(0, sourceName.size() + 2);
    throw LibraryFault("broken SVG: " + fault);
  }
}

// A plain upright rectangle, "x y width height", in one colour: as a mask it clips directly,
// without a raster of what it masks.
GraphicPtr readRectangle(pugi::xml_node element, ElementReader& attributes) {
  if (!childElements(element).empty()) throw LibraryFault("a rectangle shape holds no elements");
  std::istringstream words(attributes.required("rect"));
  std::vector<double> values;
  for (std::string word; words >> word;) {
    auto value = parseNumber(word);
    if (!value) throw LibraryFault("rect: '" + word + "' is not a number");
    values.push_back(*value);
  }
  // The count is tested first, so the indexing after it stays in bounds. x and y may be negative,
  // while a width or height of 0 is refused.
  if (values.size() != 4 || values[2] <= 0 || values[3] <= 0 || values[2] > MAX_BOX_SIZE || values[3] > MAX_BOX_SIZE)
    throw LibraryFault("rect: four numbers, x y width height, with a width and height above 0");
  return makeRectGraphic({values[0], values[1], values[2], values[3]}, attributes.colour("color", 0x000000),
                         attributes.number("alpha", 1, 0, 1));
}

// Removes '\r' too, so that text with CRLF line ends keeps none of it.
std::string trimmedLine(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The element's text with every line trimmed and blank lines at either end dropped, so that text
// can be indented with the markup around it.
std::string textContent(pugi::xml_node element) {
  // Joins the text and CDATA pieces before splitting into lines, so a comment in the middle of a
  // line does not break it.
  std::string raw;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_element) {
      throw LibraryFault("a text symbol holds only text, not <" + std::string(child.name()) + ">");
    }
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) raw += child.value();
  }
  std::vector<std::string> lines;
  std::istringstream stream(raw);
  for (std::string line; std::getline(stream, line);) lines.push_back(trimmedLine(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Blank lines between others survive: an indented "Hello", a blank line and "World" give three
  // lines, the middle one empty. If every line is blank, the list is empty by now and the text
  // comes out as "".
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  std::string text;
  for (size_t i = first; i < lines.size(); ++i) text += (i > first ? "\n" : "") + lines[i];
  return text;
}

// The spelling must match exactly, including lower case.
TextAlign readAlign(const std::string& align) {
  if (align == "left") return TextAlign::Left;
  if (align == "center") return TextAlign::Center;
  if (align == "right") return TextAlign::Right;
  throw LibraryFault("<text> attribute 'align': '" + align + "' is not left, center or right");
}

// Each default is the value already in `def`, so a missing attribute leaves the definition's own
// setting, such as the 100 by 30 box. Alignment is the exception: it falls back to left here.
void readText(pugi::xml_node element, ElementReader& attributes, SymbolDef& def) {
  TextFormat& format = def.textFormat;
  format.font = attributes.text("font", format.font);
  if (format.font.empty()) throw LibraryFault("<text> attribute 'font' is empty");
  format.size = attributes.number("size", format.size, 1, MAX_TEXT_SIZE);
  format.color = attributes.colour("color", format.color);
  format.align = readAlign(attributes.text("align", "left"));
  format.bold = attributes.flag("bold", format.bold);
  def.textWidth = attributes.number("width", def.textWidth, 1, MAX_BOX_SIZE);
  def.textHeight = attributes.number("height", def.textHeight, 1, MAX_BOX_SIZE);
  def.wordWrap = attributes.flag("wrap", def.wordWrap);
  def.text = textContent(element);
}

// Opens the resolved path but reports the file as the attribute wrote it, which is the text to
// look for in the library.
BitmapDataPtr readBitmap(ElementReader& attributes, const SymbolSource& source) {
  std::string file = attributes.required("file");
  std::string path = resolveBeside(source.directory, file);
  std::error_code error;
  // The overload with an error code returns false when the path cannot be examined, where the
  // other one would throw a filesystem error past the fault below.
  if (!std::filesystem::is_regular_file(path, error)) {
    throw LibraryFault("bitmap file '" + file + "' is missing or not a regular file");
  }
  try {
    return readPngFile(path);
  } catch (const std::runtime_error& fault) {
    throw LibraryFault("bitmap file '" + file + "': " + fault.what());
  }
}

}  // namespace

// Works on the text of the path alone: the file need not exist and symbolic links are not
// followed. "../img/a.png" beside "assets/ui" gives "assets/img/a.png"; an absolute path ignores
// the directory.
std::string resolveBeside(const std::string& directory, const std::string& path) {
  std::filesystem::path written(path);
  if (written.is_absolute() || directory.empty()) return written.lexically_normal().string();
  return (std::filesystem::path(directory) / written).lexically_normal().string();
}

SymbolDef readSymbol(pugi::xml_node element, const SymbolSource& source) {
  ElementReader attributes(element);
  SymbolDef def;
  def.name = attributes.required("name");
  if (def.name.empty()) throw LibraryFault("a symbol with an empty name");
  def.sourceFile = source.file;
  def.className = attributes.text("class");
  std::string_view kind = element.name();
  if (kind == "clip") {
    def.kind = SymbolKind::Clip;
    def.timeline = readTimeline(element, attributes);
  } else if (kind == "shape") {
    def.kind = SymbolKind::Shape;
    // The `rect` attribute decides the form: with it the shape must have no child elements,
    // without it exactly one <svg>.
    def.graphic = attributes.has("rect") ? readRectangle(element, attributes) : readShape(element, source, def.name);
  } else if (kind == "text") {
    def.kind = SymbolKind::Text;
    readText(element, attributes, def);
  } else if (kind == "bitmap") {
    def.kind = SymbolKind::Bitmap;
    if (!childElements(element).empty()) throw LibraryFault("a bitmap holds no elements");
    def.bitmap = readBitmap(attributes, source);
  } else {
    throw LibraryFault("unknown element <" + std::string(kind) + ">");
  }
  // Must stay after the branches, because each kind reads its own attributes through the same
  // reader.
  attributes.finish();
  return def;
}

}  // namespace platform

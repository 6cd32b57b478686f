#pragma once
// Generators of library text: <series> stamps its content once per index (with lists of values),
// <stamp> fills a <template> in with parameters. Both may stand anywhere: among symbols, layers,
// keys, placements or inside a shape's SVG. Expansion copies the source into a new document with
// every "${...}" substituted. Platform-internal.

#include <cstddef>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/library/substitution.h"

namespace platform {

struct TemplateDef {
  std::string name;
  std::vector<std::string> params;
  std::string file;                                    // where it was defined
  std::shared_ptr<const pugi::xml_document> document;  // owns `element`
  pugi::xml_node element;                              // the <template>, whose children are the body
};

using Templates = std::map<std::string, TemplateDef>;

// Reads a <template name="..." params="a b"> element; throws LibraryFault.
TemplateDef readTemplate(pugi::xml_node element, const std::string& file,
                         std::shared_ptr<const pugi::xml_document> document);

class SeriesExpander {
 public:
  static constexpr int MAX_SERIES_COUNT = 10000;
  static constexpr int MAX_DEPTH = 200;
  static constexpr size_t MAX_NODES = 1'000'000;  // per load, so that no input grows without bound
  static constexpr size_t MAX_BYTES = 64u << 20;

  explicit SeriesExpander(const Templates& templates) : templates_(templates) {}

  // Appends the expansion of `source` to the children of `target`. Throws LibraryFault.
  void expand(pugi::xml_node source, pugi::xml_node target);
  // The name of the symbol being expanded when a fault was thrown; "" before the first one.
  const std::string& currentSymbol() const { return currentSymbol_; }

 private:
  void expandNode(pugi::xml_node source, pugi::xml_node target, const Variables& variables, int depth);
  void expandChildren(pugi::xml_node source, pugi::xml_node target, const Variables& variables, int depth);
  void expandSeries(pugi::xml_node series, pugi::xml_node target, const Variables& variables, int depth);
  void expandStamp(pugi::xml_node stamp, pugi::xml_node target, const Variables& variables, int depth);
  void copyElement(pugi::xml_node source, pugi::xml_node target, const Variables& variables, int depth);
  std::string substituted(const char* text, const Variables& variables);
  void spend(size_t bytes);
  [[noreturn]] static void overspent();

  const Templates& templates_;
  std::vector<std::string> stamping_;  // templates being filled in, outermost first
  pugi::xml_node root_;
  std::string currentSymbol_;
  size_t nodes_ = 0;
  size_t bytes_ = 0;
};

}  // namespace platform

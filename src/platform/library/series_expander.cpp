/*
 * Walks a source tree and builds a copy of it, carrying down the variables in scope and the
 * nesting depth. A series walks its children again for each index with the index and list values
 * added to the scope, a stamp walks a template's body with the stamp's parameters as the whole
 * scope, and neither leaves an element of its own in the copy. Other elements are copied, their
 * attributes and text substituted. The work is charged to counters that expand() does not reset,
 * so several calls on one expander share one budget.
 */
#include "platform/library/series_expander.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "platform/library/element_reader.h"
#include "platform/library/library_fault.h"

namespace platform {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An empty separator splits at runs of whitespace and may give no values. Any other separator
// keeps empty pieces: "a,,b" split at "," gives "a", "" and "b", and an empty text gives one empty
// value.
std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
  if (separator.empty()) return splitWords(text);
  std::vector<std::string> values;
  for (size_t at = 0;;) {
    size_t next = text.find(separator, at);
    values.push_back(trimmed(text.substr(at, next == std::string::npos ? std::string::npos : next - at)));
    if (next == std::string::npos) return values;
    at = next + separator.size();
  }
}

long long wholeNumber(const std::string& text, const char* what, long long min, long long max) {
  std::optional<double> value = parseNumber(text);
  if (!value || *value != std::floor(*value)) {
    throw LibraryFault("<series> attribute '" + std::string(what) + "': '" + text + "' is not a whole number");
  }
  // Compared while still a double, so that the cast below cannot overflow; an infinite value
  // passes the floor test above and is refused here.
  if (*value < static_cast<double>(min) || *value > static_cast<double>(max)) {
    throw LibraryFault("<series> attribute '" + std::string(what) + "': '" + text + "' is not between " +
                       std::to_string(min) + " and " + std::to_string(max));
  }
  return static_cast<long long>(*value);
}

std::string checkedName(const std::string& name, const std::string& what) {
  if (!isIdentifier(name)) throw LibraryFault(what + " '" + name + "' is not a name (letters, digits, '_')");
  return name;
}

// What a <series> element asks for, its attributes already substituted.
struct SeriesSpec {
  // Bounds `from` on both sides of zero, which keeps sums such as from - 1 + max far inside long
  // long.
  static constexpr long long NUMBER_LIMIT = 1'000'000'000;
  std::string indexName = "i";
  long long from = 1;
  long long count = 0;
  // In name order, as the attribute map yields them. read() refuses an empty list, and
  // variablesAt() relies on that when it divides by the list's size.
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;

  // Every attribute besides the five known ones is taken as a list of values named after it. The
  // order matters: `from` and the lists must be in place before readCount() runs, since it uses
  // both.
  static SeriesSpec read(const std::map<std::string, std::string>& attributes) {
    SeriesSpec spec;
    auto value = [&](const char* name) -> std::optional<std::string> {
      auto found = attributes.find(name);
      return found == attributes.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    if (auto var = value("var")) spec.indexName = checkedName(*var, "series variable");
    if (auto from = value("from")) spec.from = wholeNumber(*from, "from", -NUMBER_LIMIT, NUMBER_LIMIT);
    std::string separator = value("sep").value_or("");
    for (const auto& [name, text] : attributes) {
      if (name == "var" || name == "from" || name == "count" || name == "to" || name == "sep") continue;
      // variablesAt() sets the index first and the lists after it, so a list of the same name
      // would overwrite the index.
      if (checkedName(name, "series list") == spec.indexName) {
        throw LibraryFault("series list '" + name + "' has the name of the index");
      }
      spec.lists.emplace_back(name, splitList(text, separator));
      if (spec.lists.back().second.empty()) throw LibraryFault("series list '" + name + "' is empty");
    }
    spec.count = spec.readCount(value("count"), value("to"));
    return spec;
  }

  // An explicit count lets lists of unequal length cycle; without count or `to`, the lists must
  // agree on one length, which becomes the count. `to` is inclusive: from 3 to 7 gives 7 - 3 + 1 =
  // 5 runs, and to = from - 1, the lowest value accepted, gives none.
  long long readCount(const std::optional<std::string>& count, const std::optional<std::string>& to) const {
    const long long max = SeriesExpander::MAX_SERIES_COUNT;
    if (count && to) throw LibraryFault("<series> takes either count or to, not both");
    if (count) return wholeNumber(*count, "count", 0, max);
    if (to) return wholeNumber(*to, "to", from - 1, from - 1 + max) - from + 1;
    if (lists.empty()) throw LibraryFault("<series> needs count, to or a list of values");
    size_t length = lists.front().second.size();
    for (const auto& [name, values] : lists) {
      if (values.size() != length) {
        throw LibraryFault("series lists '" + lists.front().first + "' and '" + name +
                           "' differ in length; give count to cycle them");
      }
    }
    if (length > static_cast<size_t>(max))
      throw LibraryFault("series lists hold more than " + std::to_string(max) + " values");
    return static_cast<long long>(length);
  }

  // Takes the outer variables by value, so each index starts from the same scope and an inner name
  // hides an outer one. With from = 1 and a list of three values, index 4 sets the index variable
  // to "5" and the list's name to its second value, as 4 % 3 = 1.
  Variables variablesAt(long long index, Variables variables) const {
    variables[indexName] = std::to_string(from + index);
    for (const auto& [name, values] : lists) variables[name] = values[static_cast<size_t>(index) % values.size()];
    return variables;
  }
};

// Both stop at SIZE_MAX instead of wrapping round, so a huge estimate still compares as above the
// limit.
size_t saturatingAdd(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }
size_t saturatingMultiply(size_t a, size_t b) { return b != 0 && a > SIZE_MAX / b ? SIZE_MAX : a * b; }

// How many times a series runs whatever the variables around it; 0 when that depends on them.
size_t fixedCount(pugi::xml_node series) {
  std::map<std::string, std::string> attributes;
  for (pugi::xml_attribute attribute : series.attributes()) {
    // One substitution in any attribute, even in a list, may change the count. Answering 0 keeps
    // the estimate a lower bound, so that no expansion that would fit is refused early.
    if (std::string_view(attribute.value()).find("${") != std::string_view::npos) return 0;
    attributes[attribute.name()] = attribute.value();
  }
  try {
    return static_cast<size_t>(SeriesSpec::read(attributes).count);
  } catch (const LibraryFault&) {
    return 0;  // the expansion reports it
  }
}

// The fewest nodes a source node expands to (templates counted as none), so that a series sure to
// go past the limit is refused before any of it is expanded. Deeper than the nesting limit counts
// as none: the expansion refuses it.
size_t fewestNodes(pugi::xml_node node, int depth) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return 1;
  std::string_view name = node.name();
  if (node.type() != pugi::node_element || name == "stamp" || depth > SeriesExpander::MAX_DEPTH) return 0;
  size_t inside = 0;
  for (pugi::xml_node child : node.children()) inside = saturatingAdd(inside, fewestNodes(child, depth + 1));
  // A series adds no element of its own, so it only multiplies what is inside. A <g> with two
  // empty children counts 3, and a series of 100 around it 300. Attributes are left out although
  // expansion charges for them, so the real cost may be higher.
  return name == "series" ? saturatingMultiply(fixedCount(node), inside) : saturatingAdd(1, inside);
}

}  // namespace

// Leaves the body as it stands: its "${...}" are substituted at each stamp, when the parameters
// have values.
TemplateDef readTemplate(pugi::xml_node element, const std::string& file,
                         std::shared_ptr<const pugi::xml_document> document) {
  ElementReader attributes(element);
  TemplateDef def;
  def.name = attributes.required("name");
  if (def.name.empty()) throw LibraryFault("a template without a name");
  std::set<std::string> seen;
  for (const std::string& param : splitWords(attributes.text("params"))) {
    // <stamp> names its template in an attribute of this name, which expandStamp() skips when it
    // collects parameters.
    if (param == "template") throw LibraryFault("template parameter 'template' is reserved");
    if (!seen.insert(checkedName(param, "template parameter")).second) {
      throw LibraryFault("template parameter '" + param + "' is listed twice");
    }
    def.params.push_back(param);
  }
  attributes.finish();
  def.file = file;
  // `element` is a mere handle into the document, so sharing ownership keeps the body alive for as
  // long as the definition.
  def.document = std::move(document);
  def.element = element;
  return def;
}

// Remembers the target so that copyElement() can tell a top-level element from a nested one. The
// walk starts with no variables.
void SeriesExpander::expand(pugi::xml_node source, pugi::xml_node target) {
  root_ = target;
  currentSymbol_.clear();
  expandNode(source, target, {}, 0);
}

void SeriesExpander::expandNode(pugi::xml_node source, pugi::xml_node target, const Variables& variables,
                                int depth) {
  // Depth grows by one in each expandChildren(), so levels of <series> and of stamped templates
  // count as well as those of copied elements. This bounds the recursion.
  if (depth > MAX_DEPTH) throw LibraryFault("elements nested more than " + std::to_string(MAX_DEPTH) + " deep");
  switch (source.type()) {
    case pugi::node_element:
      if (std::string_view(source.name()) == "series") {
        expandSeries(source, target, variables, depth);
      } else if (std::string_view(source.name()) == "stamp") {
        expandStamp(source, target, variables, depth);
      } else {
        copyElement(source, target, variables, depth);
      }
      break;
    case pugi::node_pcdata:
    case pugi::node_cdata: {
      std::string text = substituted(source.value(), variables);
      target.append_child(source.type()).set_value(text.c_str());
      break;
    }
    default:
      break;  // comments, declarations, processing instructions
  }
}

void SeriesExpander::expandChildren(pugi::xml_node source, pugi::xml_node target, const Variables& variables,
                                    int depth) {
  for (pugi::xml_node child : source.children()) expandNode(child, target, variables, depth + 1);
}

// The attributes are substituted in the outer scope, so they can use the index of an enclosing
// series but not their own.
void SeriesExpander::expandSeries(pugi::xml_node series, pugi::xml_node target, const Variables& variables,
                                  int depth) {
  std::map<std::string, std::string> attributes;
  for (pugi::xml_attribute attribute : series.attributes()) {
    attributes[attribute.name()] = substituted(attribute.value(), variables);
  }
  SeriesSpec spec = SeriesSpec::read(attributes);
  size_t fewestEach = 0;
  for (pugi::xml_node child : series.children()) fewestEach = saturatingAdd(fewestEach, fewestNodes(child, depth + 1));
  // Refuses before copying anything: a count of 10000 with at least 101 nodes per run comes to
  // 1,010,000, above MAX_NODES. What passes here is still charged node by node, since the estimate
  // may be too low.
  if (saturatingAdd(nodes_, saturatingMultiply(static_cast<size_t>(spec.count), fewestEach)) > MAX_NODES) overspent();
  for (long long index = 0; index < spec.count; ++index) {
    expandChildren(series, target, spec.variablesAt(index, variables), depth);
  }
}

void SeriesExpander::expandStamp(pugi::xml_node stamp, pugi::xml_node target, const Variables& variables,
                                 int depth) {
  // The name may itself hold "${...}", so a series can pick a template per index. A missing
  // attribute reads as "" and ends in the same fault as an empty one.
  std::string name = substituted(stamp.attribute("template").value(), variables);
  if (name.empty()) throw LibraryFault("missing attribute 'template' on <stamp>");
  auto found = templates_.find(name);
  if (found == templates_.end()) throw LibraryFault("unknown template '" + name + "'");
  const TemplateDef& def = found->second;
  // Looks through the whole chain of open stamps, not just the innermost, so A stamping B stamping
  // A is caught too.
  if (std::find(stamping_.begin(), stamping_.end(), name) != stamping_.end()) {
    throw LibraryFault("template '" + name + "' stamps itself");
  }
  // Starts empty: the body sees its parameters and nothing of the scope around the stamp. The
  // values are substituted in that outer scope first, which is how an index is handed in.
  Variables params;
  for (pugi::xml_attribute attribute : stamp.attributes()) {
    std::string param = attribute.name();
    if (param == "template") continue;
    if (std::find(def.params.begin(), def.params.end(), param) == def.params.end()) {
      throw LibraryFault("template '" + name + "' has no parameter '" + param + "'");
    }
    params[param] = substituted(attribute.value(), variables);
  }
  // Together with the check above, the stamp must give exactly the declared parameters; there are
  // no defaults.
  for (const std::string& param : def.params) {
    if (!params.count(param))
      throw LibraryFault("stamp of template '" + name + "' lacks parameter '" + param + "'");
  }
  stamping_.push_back(name);
  withContext("template '" + name + "'", [&] { expandChildren(def.element, target, params, depth); });
  stamping_.pop_back();
}

void SeriesExpander::copyElement(pugi::xml_node source, pugi::xml_node target, const Variables& variables,
                                 int depth) {
  // Compares the target rather than the depth, because a series or stamp at the top passes the
  // root on and the elements it generates there are symbols too.
  bool isSymbol = target == root_;
  // Cleared before the attributes are substituted, so that a fault in them is not blamed on the
  // previous symbol.
  if (isSymbol) currentSymbol_.clear();
  pugi::xml_node copy = target.append_child(source.name());
  spend(std::strlen(source.name()));
  for (pugi::xml_attribute attribute : source.attributes()) {
    std::string value = substituted(attribute.value(), variables);
    copy.append_attribute(attribute.name()).set_value(value.c_str());
  }
  // Read from the copy, where the name is already substituted, and set before the children so that
  // their faults can be tied to it.
  if (isSymbol) currentSymbol_ = copy.attribute("name").value();
  expandChildren(source, copy, variables, depth);
}

// Each call costs one node plus the bytes of its result, so an element with three attributes is
// charged as four nodes, and the attributes of <series> and <stamp> count as well.
std::string SeriesExpander::substituted(const char* text, const Variables& variables) {
  std::string result = substitute(text, variables);
  spend(result.size());
  return result;
}

void SeriesExpander::spend(size_t bytes) {
  ++nodes_;
  bytes_ += bytes;
  // Reaching a limit exactly is still allowed.
  if (nodes_ > MAX_NODES || bytes_ > MAX_BYTES) overspent();
}

void SeriesExpander::overspent() {
  throw LibraryFault("series and templates expand to more than " + std::to_string(MAX_NODES) + " nodes or " +
                     std::to_string(MAX_BYTES >> 20) + " MiB");
}

}  // namespace platform

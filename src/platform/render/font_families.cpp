/*
 * Turns a requested font family into one that fontconfig can match by name, and remembers the
 * answer. A first request tests the family itself, then its listed alternatives in order; later
 * requests are answered from the map without asking fontconfig again.
 */
#include "platform/render/font_families.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "platform/context.h"
#include "platform/trace.h"

#include <memory>
#include <vector>

namespace platform::render {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const std::map<std::string, std::vector<std::string>>& alternatives() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"Lobster", {"Lobster Two"}},
      {"Comfortaa", {"Quicksand"}},
      {"Quicksand", {"Comfortaa"}},
  };
  return table;
}

// Whether fontconfig's best match for the family is a font of that family.
bool isInstalled(const std::string& family) {
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The configuration's substitutions and the defaults must be applied before matching, as
  // FcFontMatch expects a prepared pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return false;
  FcChar8* name = nullptr;
  // FcFontMatch returns the closest font even when the family is absent, so its names decide. A
  // font can carry several family names, hence the loop; case is ignored.
  for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  return false;
}

std::string firstInstalled(const std::string& family) {
  if (isInstalled(family)) return family;
  auto it = alternatives().find(family);
  if (it != alternatives().end())
    for (const std::string& other : it->second)
      if (isInstalled(other)) return other;
  Trace::notice("font '" + family + "' is not installed; its texts show in another font");
  return family;
}

}  // namespace

FontFamilies& FontFamilies::instance() { return Context::current().service<FontFamilies>(); }

const std::string& FontFamilies::resolve(const std::string& family) {
  auto it = resolved_.find(family);
  // A family that was not found is stored too, so its notice is written once per instance.
  if (it == resolved_.end()) it = resolved_.emplace(family, firstInstalled(family)).first;
  return it->second;
}

}  // namespace platform::render

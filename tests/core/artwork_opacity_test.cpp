// The game's artwork gives translucency to a shape that paints only a fill or only a stroke through
// fill-opacity or stroke-opacity: librsvg draws an element carrying `opacity` through a layer of its
// own, which costs a raster per element, while the two paint opacities draw the same pixels directly.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Paints {
  std::string fill = "#000000";
  std::string stroke = "none";
};

const std::set<std::string> SINGLE_SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"};

bool paintsOne(const Paints& paints) { return (paints.fill == "none") != (paints.stroke == "none"); }

// Shapes with no children, one paint (own or inherited) and `opacity`, below `node`.
void collectNeedlessLayers(const pugi::xml_node& node, Paints inherited, const std::string& where,
                           std::vector<std::string>& found) {
  if (const pugi::xml_attribute fill = node.attribute("fill")) inherited.fill = fill.value();
  if (const pugi::xml_attribute stroke = node.attribute("stroke")) inherited.stroke = stroke.value();
  const bool leaf = !node.first_child();
  if (leaf && SINGLE_SHAPES.count(node.name()) && node.attribute("opacity") && paintsOne(inherited) &&
      !node.attribute("style") && !node.attribute("filter") && !node.attribute("mask")) {
    found.push_back(where + ": <" + node.name() + " opacity=\"" + node.attribute("opacity").value() + "\">");
  }
  for (const pugi::xml_node& child : node.children()) collectNeedlessLayers(child, inherited, where, found);
}

std::vector<std::filesystem::path> libraryFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ODELIA_ASSET_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  return files;
}

TEST(ArtworkOpacity, SinglePaintShapesUsePaintOpacityInsteadOfALayer) {
  const std::vector<std::filesystem::path> files = libraryFiles();
  ASSERT_FALSE(files.empty()) << "no library files under " << ODELIA_ASSET_DIR;
  std::vector<std::string> found;
  for (const std::filesystem::path& file : files) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(file.c_str())) << file;
    // Shapes and templates each start from the SVG defaults.
    for (const pugi::xpath_node& root : document.select_nodes("//svg | //template[not(ancestor::svg)]")) {
      collectNeedlessLayers(root.node(), Paints{}, file.string(), found);
    }
  }
  for (const std::string& use : found) ADD_FAILURE() << use << " paints one colour: give it fill-opacity or stroke-opacity";
}

// The check itself finds what it is there to find, and passes what draws the same only with a layer.
TEST(ArtworkOpacity, CheckTellsSinglePaintFromOverlappingPaints) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<svg>
      <circle r="4" fill="#F07F86" opacity="0.5"/>
      <g fill="none" stroke="#FFFFFF"><path d="M 0 0 L 4 4" opacity="0.7"/></g>
      <circle r="4" fill="#F07F86" stroke="#B24F76" opacity="0.5"/>
      <g stroke="#B24F76"><ellipse rx="3" ry="2" fill="#FFFFFF" opacity="0.5"/></g>
      <g opacity="0.5"><rect width="2" height="2"/></g>
      <rect width="2" height="2" fill="#FFFFFF" fill-opacity="0.5"/>
    </svg>)"));
  std::vector<std::string> found;
  collectNeedlessLayers(document.child("svg"), Paints{}, "fixture", found);
  EXPECT_EQ(found, (std::vector<std::string>{"fixture: <circle opacity=\"0.5\">", "fixture: <path opacity=\"0.7\">"}));
}

}  // namespace

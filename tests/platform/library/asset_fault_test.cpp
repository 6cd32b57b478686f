// Every fault in library text is an AssetError naming the file, the symbol and what is wrong.

#include <gtest/gtest.h>

#include "library_files.h"
#include "platform/library/reference_checker.h"
#include "platform/library/symbol_library.h"

namespace platform {
namespace {

// Feeds faulty library texts through SymbolLibrary and checks the AssetError that comes out. Small
// builders put the XML together, and the parameterised test runs each table row through loadText
// and, where the row asks for it, validate. The tests after it cover what the table does not: the
// exact depth limit, and faults in files on disk that include each other. This name is handed to
// loadText as the source of the text and must come back in error.file.
const char* FILE_NAME = "assets/faults.xml";

struct BadInput {
  const char* what;
  // A std::string because one row has a NUL byte inside and gives its length of 25 outright; built
  // from the bare literal, the text would end at the 'a'.
  std::string text;  // the content of <library>, unless it starts with "<?"
  // Must equal error.symbol; empty where the fault belongs to no symbol, as with a bad include.
  const char* symbol;
  // Sought with find and not compared whole, so a row may leave out the lead-in, such as "layer
  // 'layer1': ".
  const char* fault;  // a part of the fault
  // True where the text must load without a fault and validate() must find it: unknown symbols and
  // classes, masks, cycles and placement depth.
  bool onValidate = false;
};

// The name is pasted in as it stands, so a "${n}" in it reaches the loader and is substituted
// there.
std::string clip(const std::string& name, const std::string& body) {
  return "<clip name='" + name + "'>" + body + "</clip>";
}
std::string dot(const std::string& name = "Dot") {
  return "<shape name='" + name + "'><svg viewBox='0 0 4 4'><rect width='4' height='4'/></svg></shape>";
}
// nested("g", 2) gives <g><g></g></g>, so the tags stay balanced at any depth; a depth of zero
// gives empty text.
std::string nested(const std::string& element, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<" + element + ">";
  for (int i = 0; i < depth; ++i) text += "</" + element + ">";
  return text;
}
// Clips PREFIX0, PREFIX1, ... (two digits up to 100 clips, so that they sort in order) each
// placing the next, the last placing `last`.
std::string chain(const std::string& prefix, int count, const std::string& last) {
  std::string text;
  // Pads one-digit numbers when count is 11 to 100: of 60 clips, number 5 is P05. A chain of 20000
  // is not padded, so it starts at C0 and not C00.
  auto name = [&](int i) { return prefix + (i < 10 && count > 10 && count <= 100 ? "0" : "") + std::to_string(i); };
  // Clip i places clip i + 1: chain("P", 3, "Dot") links P0 -> P1 -> P2 -> Dot. The caller has to
  // define `last` itself for the reference to resolve.
  for (int i = 0; i < count; ++i)
    text += clip(name(i), "<layer><place symbol='" + (i + 1 < count ? name(i + 1) : last) + "'/></layer>");
  return text;
}
// Adds Dot beside the scene, so that in rows that reach validate() the placed symbol is known and
// the mask is what is wrong. The layer has no name, hence the 'layer1' in the faults.
std::string place(const std::string& attributes) {
  return clip("Scene", "<layer><place symbol='Dot' " + attributes + "/></layer>") + dot();
}

const BadInput BAD_INPUTS[] = {
    {"malformed XML", "<?xml version='1.0'?>\n<library>\n<clip name='A'>\n</library>", "",
     "malformed XML at line 4"},
    {"not UTF-8", "<text name='T'>\n caf\xE9 </text>", "", "not UTF-8 text at line 2"},
    {"a NUL byte", std::string("<text name='T'>a\0b</text>", 25), "", "not UTF-8 text at line 1"},
    {"not a library", "<?xml version='1.0'?><shapes/>", "", "one <library> element"},
    {"text in the library", "hello", "", "unexpected text 'hello'"},
    {"unknown symbol kind", "<sound name='Click'/>", "Click", "unknown element <sound> in <library>"},
    {"symbol without a name", "<clip/>", "", "missing attribute 'name' on <clip>"},
    {"missing attribute", clip("Scene", "<layer><place x='1'/></layer>"), "Scene",
     "layer 'layer1': missing attribute 'symbol' on <place>"},
    {"bad number", place("name='ball' x='12px'"), "Scene",
     "layer 'layer1': instance 'ball': <place> attribute 'x': '12px' is not a number"},
    {"number out of range", place("alpha='1.5'"), "Scene",
     "<place> attribute 'alpha': '1.5' is not between 0 and 1"},
    {"not a number at all", place("rotation='nan'"), "Scene", "'nan' is not a number"},
    {"misspelt attribute", place("rotaton='4'"), "Scene", "unknown attribute 'rotaton' on <place>"},
    {"bad flag", place("visible='yes'"), "Scene", "'yes' is neither true nor false"},
    {"bad colour", clip("Scene", "<layer><place symbol='Dot'><glow color='white'/></place></layer>") + dot(),
     "Scene", "<glow> attribute 'color': 'white' is not a colour (#RRGGBB)"},
    {"property of two kinds",
     clip("Scene",
          "<layer><place symbol='Dot'><prop name='a' string='x' number='1'/>"
          "</place></layer>"),
     "Scene", "<prop> 'a' takes exactly one of string, number or bool"},
    {"property set twice",
     clip("Scene",
          "<layer><place symbol='Dot'><prop name='a' bool='true'/>"
          "<prop name='a' bool='false'/></place></layer>"),
     "Scene", "property 'a' is set twice"},
    {"unknown ease", clip("Scene", "<layer><key frame='1' tween='wobble'/></layer>"), "Scene",
     "layer 'layer1': key at frame 1: unknown tween ease 'wobble'"},
    {"frame zero", clip("Scene", "<layer><key frame='0'/></layer>"), "Scene", "'0' is not between 1 and 100000"},
    {"two keys on a frame", clip("Scene", "<layer><key frame='2'/><key frame='2'/></layer>"), "Scene",
     "two keys at frame 2"},
    {"keys and places mixed", clip("Scene", "<layer><key frame='2'/><place symbol='Dot'/></layer>"), "Scene",
     "a layer holds either keys or places, not both"},
    {"key beyond the frames", "<clip name='Scene' frames='3'><layer><key frame='4'/></layer></clip>", "Scene",
     "frame 4 lies beyond the clip's 3 frames"},
    {"two instances of a name",
     clip("Scene",
          "<layer><key frame='1'><place symbol='Dot' name='a'/><place symbol='Dot' name='a'/></key></layer>"),
     "Scene", "two instances are named 'a'"},
    {"label twice", clip("Scene", "<label name='go' frame='1'/><label name='go' frame='2'/>"), "Scene",
     "two labels are named 'go'"},
    {"two labels on a frame", clip("Scene", "<label name='a' frame='2'/><label name='b' frame='2'/>"), "Scene",
     "frame 2 has two labels, 'a' and 'b'"},
    {"unknown child of a clip", clip("Scene", "<frame/>"), "Scene", "unknown element <frame> in <clip>"},
    {"duplicate symbol", dot() + dot(), "Dot", "the symbol is defined twice (first in assets/faults.xml)"},
    {"shape without SVG", "<shape name='Blob'/>", "Blob", "a shape holds exactly one <svg> element"},
    {"broken SVG", "<shape name='Blob'><svg><rect width='4' height='4'/></svg></shape>", "Blob", "broken SVG"},
    {"rectangle of three numbers", "<shape name='Box' rect='0 0 4'/>", "Box", "rect: four numbers"},
    {"rectangle of no width", "<shape name='Box' rect='0 0 0 4'/>", "Box", "rect: four numbers"},
    {"rectangle with words", "<shape name='Box' rect='0 0 four 4'/>", "Box", "'four' is not a number"},
    {"rectangle holding SVG", "<shape name='Box' rect='0 0 4 4'><svg/></shape>", "Box", "holds no elements"},
    {"text holding markup", "<text name='T'>Hi <b>there</b></text>", "T", "holds only text, not <b>"},
    {"text alignment", "<text name='T' align='middle'/>", "T", "'middle' is not left, center or right"},
    {"missing bitmap", "<bitmap name='Photo' file='photo.png'/>", "Photo",
     "bitmap file 'photo.png' is missing or not a regular file"},
    {"bitmap from a device", "<bitmap name='Zero' file='/dev/zero'/>", "Zero", "not a regular file"},
    {"include without a file", "<include/>", "", "missing attribute 'file' on <include>"},
    {"missing include", "<include file='shared/none.xml'/>", "", "include 'shared/none.xml': no such file"},
    {"include of a folder", "<include file='/tmp'/>", "", "include '/tmp': not a regular file"},
    {"unknown variable", "<series count='2'>" + dot("Dot_${j}") + "</series>", "", "unknown variable 'j'"},
    {"division by zero", "<series count='2'>" + dot("Dot_${1 / (i - 1)}") + "</series>", "",
     "'${1 / (i - 1)}': division by zero"},
    {"unclosed substitution", dot("Dot_${i"), "", "'${' without a closing '}'"},
    {"bad expression", "<series count='1'>" + dot("Dot_${i +}") + "</series>", "", "missing a value"},
    {"non-numeric arithmetic", "<series count='1' c='red'>" + dot("Dot_${c + 1}") + "</series>", "",
     "variable 'c' is 'red', not a number"},
    {"series without a count", "<series>" + dot() + "</series>", "", "<series> needs count, to or a list"},
    {"series lists of two lengths", "<series a='1 2' b='1 2 3'/>", "", "series lists 'a' and 'b' differ in length"},
    {"series too long", "<series count='10001'/>", "", "'10001' is not between 0 and 10000"},
    {"series count and to", "<series count='2' to='3'/>", "", "either count or to, not both"},
    {"series bad variable", "<series var='2x' count='1'/>", "", "series variable '2x' is not a name"},
    {"unknown template", "<stamp template='Nope'/>", "", "unknown template 'Nope'"},
    {"template twice", "<template name='T'/><template name='T'/>", "", "template 'T' is defined twice"},
    {"missing parameter", "<template name='T' params='a b'/><stamp template='T' a='1'/>", "",
     "stamp of template 'T' lacks parameter 'b'"},
    {"extra parameter", "<template name='T' params='a'/><stamp template='T' a='1' c='2'/>", "",
     "template 'T' has no parameter 'c'"},
    {"self-stamping template", "<template name='T'><stamp template='T'/></template><stamp template='T'/>", "",
     "template 'T': template 'T' stamps itself"},
    {"fault inside a stamped symbol",
     "<template name='T' params='n'>" + clip("C${n}", "<layer x='1'/>") + "</template><stamp template='T' n='7'/>",
     "C7", "layer 'layer1': unknown attribute 'x' on <layer>"},
    {"expansion without end", "<series count='10000'><series count='10000'><a/></series></series>", "",
     "expand to more than"},
    // Refused before any of it is expanded: the first pass would reach the unknown template.
    {"expansion sure to go past the limit",
     "<series count='10000'><series count='10000'><a/></series><stamp template='Nowhere'/></series>", "",
     "expand to more than"},
    {"elements nested deeply", "<shape name='Deep'><svg viewBox='0 0 1 1'>" + nested("g", 300) + "</svg></shape>",
     "Deep", "elements nested more than 200 deep"},
    {"unknown placed symbol", clip("Scene", "<layer><place symbol='Ghost' name='g'/></layer>"), "Scene",
     "layer 'layer1', frame 1: instance 'g' places unknown symbol 'Ghost'", true},
    {"unknown class", "<clip name='Scene' class='NoSuchClass'/>", "Scene", "unknown class 'NoSuchClass'", true},
    {"mask that is not beside", place("name='a' mask='b'"), "Scene",
     "instance 'a' is masked by 'b', which is no instance beside it on that frame", true},
    {"mask that comes later",
     clip("Scene",
          "<layer><place symbol='Dot' name='a' mask='b'/></layer>"
          "<layer><key frame='2'><place symbol='Dot' name='b'/></key></layer>") +
         dot(),
     "Scene", "is masked by 'b'", true},
    {"mask of itself", place("name='a' mask='a'"), "Scene", "instance 'a' masks itself", true},
    {"clip inside itself",
     clip("A", "<layer><place symbol='B'/></layer>") +
         clip("B", "<layer><key frame='3'><place symbol='A'/></key></layer>"),
     "A", "the clip contains itself: A -> B -> A", true},
    {"placements nested deeply", chain("C", 20000, "Dot") + dot(), "C0",
     "places symbols more than 100 deep: C0 -> C1 -> C2 -> ... -> C98 -> C99 -> C100", true},
    // P00 is checked first and is deep enough alone; R00 goes past the limit through it.
    {"placements nested deeply through a symbol checked before", chain("P", 60, "Dot") + chain("R", 50, "P00") + dot(),
     "R00", "places symbols more than 100 deep: R00 -> R01 -> R02 -> ... -> P58 -> P59 -> Dot", true},
};

// Uses WithParamInterface and not TestWithParam, because LibraryFiles already derives from
// ::testing::Test and a second Test base would clash.
class AssetFault : public LibraryFiles, public ::testing::WithParamInterface<BadInput> {};

TEST_P(AssetFault, NamesFileSymbolAndFault) {
  const BadInput& input = GetParam();
  // rfind at position 0 is a starts-with test. A row that begins with "<?" is a whole document and
  // is not wrapped, since an XML declaration may stand only at the very start; "hello" becomes
  // <library>hello</library>.
  std::string text = input.text.rfind("<?", 0) == 0 ? input.text : "<library>" + input.text + "</library>";
  SymbolLibrary library;
  try {
    library.loadText(text, FILE_NAME);
    if (input.onValidate) library.validate();
    // FAIL() returns from the test, so the check after the catch is not run.
    FAIL() << "no fault for: " << input.what;
  } catch (const AssetError& error) {
    EXPECT_EQ(error.file, FILE_NAME);
    EXPECT_EQ(error.symbol, input.symbol);
    EXPECT_NE(error.fault.find(input.fault), std::string::npos) << error.fault;
    // what() must be built from the same parts: file, symbol and fault where there is a symbol,
    // file and fault alone where there is none.
    std::string symbolPart = error.symbol.empty() ? "" : "symbol '" + error.symbol + "': ";
    EXPECT_EQ(std::string(error.what()), std::string(FILE_NAME) + ": " + symbolPart + error.fault);
  }
  // Some rows hold a good symbol before the bad one, such as the first of two Dots, and it must
  // not stay behind. Rows for validate() are left out, since their load succeeded and its symbols
  // remain.
  if (!input.onValidate) {
    EXPECT_TRUE(library.symbolNames().empty()) << "a failed load adds nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(BadInputs, AssetFault, ::testing::ValuesIn(BAD_INPUTS),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // each name once, so "not UTF-8" becomes not_UTF_8. Two descriptions
                           // that differ only in punctuation would collide.
                           std::string name;
                           for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

TEST(PlacementDepth, AChainAsDeepAsTheLimitIsArtwork) {
  SymbolLibrary library;
  // The limit counts symbols along the path: MAX_PLACEMENT_DEPTH - 1 clips and Dot reach it
  // exactly. At the 100 named in the faults above, that is C00 to C98 and then Dot.
  library.loadText("<library>" + chain("C", MAX_PLACEMENT_DEPTH - 1, "Dot") + dot() + "</library>", FILE_NAME);
  EXPECT_NO_THROW(library.validate());
  // A second load into the same library puts Top above the chain, one symbol too many. The name
  // C00 relies on chain() padding its numbers, which it does for 11 to 100 clips.
  library.loadText("<library>" + clip("Top", "<layer><place symbol='C00'/></layer>") + "</library>", FILE_NAME);
  EXPECT_THROW(library.validate(), AssetError);
}

// path() makes the folder but not the file. The fault is compared whole: a file asked for directly
// has no "include" lead-in.
TEST_F(LibraryFiles, MissingFileNamesIt) {
  SymbolLibrary library;
  try {
    library.loadFile(path("nowhere.xml"));
    FAIL();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.file, path("nowhere.xml"));
    EXPECT_EQ(error.fault, "no such file");
  }
}

// The error must name the file and symbol that hold the bad attribute, not title.xml, where the
// load started.
TEST_F(LibraryFiles, FaultInAnIncludedFileNamesThatFile) {
  write("shared/buttons.xml", "<library><clip name='PlayButton' frames='x'/></library>");
  std::string title = write("title.xml", "<library><include file='shared/buttons.xml'/></library>");
  SymbolLibrary library;
  try {
    library.loadFile(title);
    FAIL();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.file, path("shared/buttons.xml"));
    EXPECT_EQ(error.symbol, "PlayButton");
    EXPECT_EQ(error.fault, "<clip> attribute 'frames': 'x' is not a whole number");
  }
}

// The include in sub/b.xml closes the cycle, so that file is named. Its "../a.xml" must be
// recognised as the a.xml the load began with, and the message shows the plain path, not
// sub/../a.xml.
TEST_F(LibraryFiles, IncludeCycleIsAFault) {
  write("a.xml", "<library><include file='sub/b.xml'/></library>");
  write("sub/b.xml", "<library><include file='../a.xml'/></library>");
  SymbolLibrary library;
  try {
    library.loadFile(path("a.xml"));
    FAIL();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.file, path("sub/b.xml"));
    EXPECT_EQ(error.fault, "include cycle: " + path("a.xml") + " -> " + path("sub/b.xml") + " -> " + path("a.xml"));
  }
}

// The include stands before title.xml's own Dot, so the copy in shared.xml counts as the first and
// the error falls on title.xml.
TEST_F(LibraryFiles, SymbolDefinedInTwoFilesNamesBoth) {
  write("shared.xml", "<library>" + dot() + "</library>");
  write("title.xml", "<library><include file='shared.xml'/>" + dot() + "</library>");
  SymbolLibrary library;
  try {
    library.loadFile(path("title.xml"));
    FAIL();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.file, path("title.xml"));
    EXPECT_EQ(error.fault, "the symbol is defined twice (first in " + path("shared.xml") + ")");
  }
}

}  // namespace
}  // namespace platform

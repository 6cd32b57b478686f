/*
 * Reads library files into symbol definitions in two stages. addSource parses a file, follows its
 * includes recursively and gathers templates, filling files_ with included files first. build then
 * expands each file into a new document and turns the resulting elements into SymbolDefs.
 * LibraryFaults from the readers are caught on the way and rethrown as AssetErrors with the file
 * and, where known, the symbol. The earlier sources and known symbols are only read, so a failed
 * load leaves them unchanged. A loader serves one load, as files_ and read_ are not cleared.
 */
#include "platform/library/library_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/library/element_reader.h"
#include "platform/library/library_fault.h"
#include "platform/library/symbol_reader.h"

namespace fs = std::filesystem;

namespace platform {

struct LibraryLoader::SourceFile {
  std::string path;  // as named in messages
  std::string key;   // canonical, to know a file met twice
  std::string bytes;
  // The nodes in `elements` are handles into this document and are valid only while it lives. It
  // is shared because readTemplate receives it too.
  std::shared_ptr<pugi::xml_document> document;
  std::vector<pugi::xml_node> elements;  // the children of <library>

  // Includes and bitmaps are resolved against this. "lib/main.xml" gives "lib", a bare "main.xml"
  // gives an empty string.
  std::string directory() const { return fs::path(path).parent_path().string(); }
};

namespace {

bool isSymbolElement(std::string_view name) {
  return name == "clip" || name == "shape" || name == "text" || name == "bitmap";
}

// weakly_canonical accepts paths that do not exist, which loadText needs, since its source name
// may be no file. Where it fails, the absolute path tidied as text serves as the key.
std::string canonicalKey(const std::string& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  if (error) canonical = fs::absolute(path, error).lexically_normal();
  return canonical.string();
}

// The faults carry no path; the callers add it, each in its own wording.
std::string readBytes(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) throw LibraryFault("no such file");
  if (!fs::is_regular_file(status)) throw LibraryFault("not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LibraryFault("cannot open the file");
  std::string bytes;
  char buffer[1 << 16];
  // The last read usually falls short and fails, yet gcount still holds its bytes. A file of
  // 100000 bytes comes as 65536 and then 34464; the next read gives 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    // Checked after each block rather than from the file size, so memory stays within one block of
    // the limit even if the file grows meanwhile. A file of exactly the limit passes.
    if (bytes.size() > LibraryLoader::MAX_FILE_BYTES) {
      throw LibraryFault("larger than " + std::to_string(LibraryLoader::MAX_FILE_BYTES >> 20) + " MiB");
    }
  }
  // The loop ends the same way at the end of the file and on a read error; bad() tells them apart,
  // so a partly read file is not taken for a whole one.
  if (in.bad()) throw LibraryFault("cannot read the file");
  return bytes;
}

int lineAt(const std::string& bytes, ptrdiff_t offset) {
  size_t end = std::min(bytes.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

// The offset of the first byte that is not part of valid UTF-8 text (a NUL counts as invalid),
// or npos. Text goes on to librsvg and Pango, which expect UTF-8.
size_t firstInvalidUtf8(const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = byte(at);
    // The high bits of the lead byte give the length of the sequence. Length 0 marks a byte that
    // cannot start one, such as a stray continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (lead == 0 || length == 0 || at + length > bytes.size()) return at;
    // The mask keeps the payload bits of the lead, 0x1F for two bytes. For C3 A9 that leaves 3,
    // and the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
      if ((byte(at + i) & 0xC0) != 0x80) return at;
      code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The smallest code that needs each length, indexed by length. It rejects overlong forms: C0
    // 80 decodes to 0, below 0x80, and would otherwise bring in a NUL unseen.
    static constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return at;
    at += length;
  }
  return std::string::npos;
}

// Serves progress only, so a bitmap file that is absent or cannot be measured counts as 0 instead
// of raising a fault here.
uint64_t bitmapBytes(pugi::xml_node element, const std::string& directory) {
  if (std::string_view(element.name()) != "bitmap" || !element.attribute("file")) return 0;
  std::error_code error;
  std::string path = resolveBeside(directory, element.attribute("file").value());
  if (!fs::is_regular_file(path, error)) return 0;
  uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

std::string firstDefinedIn(const std::string& file) {
  return file.empty() ? "it was added by code" : "first in " + file;
}

}  // namespace

// A file's symbols after expansion, grouped by the top-level element of the source they came
// from, with the source offset where that element ends (for progress).
struct LibraryLoader::ExpandedFile {
  struct Symbol {
    pugi::xml_node element;
    uint64_t bitmapBytes = 0;
  };
  struct Chunk {
    std::vector<Symbol> symbols;
    uint64_t sourceEnd = 0;
  };
  const SourceFile* source = nullptr;
  // Held by pointer so that moving an ExpandedFile into a vector leaves the document in place, and
  // the nodes in `chunks` stay valid.
  std::unique_ptr<pugi::xml_document> document = std::make_unique<pugi::xml_document>();
  std::vector<Chunk> chunks;

  // A bitmap file named by two symbols counts twice, just as build adds it once for each symbol;
  // the two must agree for progress to end at the total.
  uint64_t totalBytes() const {
    uint64_t total = source->bytes.size();
    for (const Chunk& chunk : chunks) {
      for (const Symbol& symbol : chunk.symbols) total += symbol.bitmapBytes;
    }
    return total;
  }
};

// `defined` is kept by reference and must outlive the loader.
LibraryLoader::LibraryLoader(std::shared_ptr<const LibrarySources> previous,
                             const std::map<std::string, SymbolDef>& defined)
    : previous_(std::move(previous)), defined_(defined) {
  // Starting from the earlier templates lets new files use them, and makes a second definition
  // under an old name a fault.
  if (previous_) templates_ = previous_->templates;
}

// Defined here because files_ holds unique_ptrs to SourceFile, which is incomplete in the header.
LibraryLoader::~LibraryLoader() = default;

LoadedLibrary LibraryLoader::loadFile(const std::string& path, const LoadProgress& progress) {
  std::string key = canonicalKey(path);
  // When the file is already loaded, files_ stays empty: build reports 0 of 0 and returns no
  // symbols.
  if (!isLoaded(key)) {
    std::string bytes;
    try {
      bytes = readBytes(path);
    } catch (const LibraryFault& fault) {
      throw AssetError(path, "", fault.what());
    }
    addSource(path, key, std::move(bytes));
  }
  return build(progress);
}

// The name serves in messages, as the base for relative includes and as the key, so an include of
// that same path counts as this text.
LoadedLibrary LibraryLoader::loadText(const std::string& text, const std::string& sourceName) {
  addSource(sourceName, canonicalKey(sourceName), text);
  return build({});
}

bool LibraryLoader::isLoaded(const std::string& key) const {
  return read_.count(key) || (previous_ && previous_->files.count(key));
}

void LibraryLoader::addSource(const std::string& path, const std::string& key, std::string bytes) {
  auto source = std::make_unique<SourceFile>();
  source->path = path;
  source->key = key;
  source->bytes = std::move(bytes);
  parse(*source);
  // Marked as read before its includes are followed, so a file is in read_ and opening_ together
  // while it is being processed.
  read_.insert(key);
  opening_.push_back({key, path});
  for (pugi::xml_node element : source->elements) {
    std::string_view kind = element.name();
    if (kind == "include") include(*source, element);
    if (kind == "template") collectTemplate(*source, element);
  }
  opening_.pop_back();
  // Added only after its includes have been, which gives the order of files_: if main includes a
  // and a includes b, the result is b, a, main. Templates are all gathered by then as well, so a
  // symbol may use one defined further down.
  files_.push_back(std::move(source));
}

void LibraryLoader::parse(SourceFile& source) {
  size_t invalid = firstInvalidUtf8(source.bytes);
  if (invalid != std::string::npos) {
    throw AssetError(source.path, "", "not UTF-8 text at line " + std::to_string(lineAt(source.bytes, invalid)));
  }
  source.document = std::make_shared<pugi::xml_document>();
  // parse_ws_pcdata keeps whitespace-only text as nodes; childElements passes over them.
  pugi::xml_parse_result parsed = source.document->load_buffer(
      source.bytes.data(), source.bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    throw AssetError(source.path, "",
                     "malformed XML at line " + std::to_string(lineAt(source.bytes, parsed.offset)) + ": " +
                         parsed.description());
  }
  pugi::xml_node library = source.document->document_element();
  auto elements = source.document->children();
  // The parser accepts several top-level elements, and document_element returns just the first,
  // hence the count.
  if (std::string_view(library.name()) != "library" ||
      std::count_if(elements.begin(), elements.end(),
                    [](pugi::xml_node n) { return n.type() == pugi::node_element; }) != 1) {
    throw AssetError(source.path, "", "the file must hold one <library> element");
  }
  try {
    // Nothing has been read, so finish rejects whatever attribute <library> carries.
    ElementReader(library).finish();
    source.elements = childElements(library);
  } catch (const LibraryFault& fault) {
    throw AssetError(source.path, "", fault.what());
  }
}

void LibraryLoader::include(const SourceFile& includer, pugi::xml_node element) {
  std::string file;
  try {
    ElementReader attributes(element);
    file = attributes.required("file");
    attributes.finish();
    if (!childElements(element).empty()) throw LibraryFault("<include> holds no elements");
  } catch (const LibraryFault& fault) {
    throw AssetError(includer.path, "", fault.what());
  }
  std::string path = resolveBeside(includer.directory(), file);
  std::string key = canonicalKey(path);
  // Must come before the isLoaded test: an open file is already in read_, so a cycle would
  // otherwise be skipped silently. If a includes b and b includes a, opening_ is a, b and the
  // message reads "a -> b -> a".
  auto open = std::find_if(opening_.begin(), opening_.end(), [&](const OpenFile& f) { return f.key == key; });
  if (open != opening_.end()) {
    std::string cycle;
    for (auto it = open; it != opening_.end(); ++it) cycle += it->path + " -> ";
    throw AssetError(includer.path, "", "include cycle: " + cycle + path);
  }
  // Two files may include the same third one; the second include adds nothing.
  if (isLoaded(key)) return;
  std::string bytes;
  try {
    bytes = readBytes(path);
  } catch (const LibraryFault& fault) {
    throw AssetError(includer.path, "", "include '" + file + "': " + fault.what());
  }
  addSource(path, key, std::move(bytes));
}

void LibraryLoader::collectTemplate(const SourceFile& source, pugi::xml_node element) {
  TemplateDef def;
  try {
    def = readTemplate(element, source.path, source.document);
  } catch (const LibraryFault& fault) {
    throw AssetError(source.path, "", fault.what());
  }
  // emplace leaves an existing entry untouched, so `existing` still names the file that defined
  // the template first.
  auto [existing, added] = templates_.emplace(def.name, def);
  if (!added) {
    throw AssetError(source.path, "",
                     "template '" + def.name + "' is defined twice (first in " + existing->second.file + ")");
  }
}

LibraryLoader::ExpandedFile LibraryLoader::expand(const SourceFile& source, SeriesExpander& expander) const {
  ExpandedFile expanded;
  expanded.source = &source;
  pugi::xml_node library = expanded.document->append_child("library");
  uint64_t end = 0;
  for (size_t i = 0; i < source.elements.size(); ++i) {
    pugi::xml_node element = source.elements[i];
    // An element's share of the source runs to the next element, or to the end of the file for the
    // last one. In a 1000-byte file whose second element is at offset 400, the chunks end at 400
    // and 1000. The max below keeps `end` from moving backwards.
    ptrdiff_t next = i + 1 < source.elements.size() ? source.elements[i + 1].offset_debug() : -1;
    end = std::max<uint64_t>(end, next < 0 ? source.bytes.size() : std::min<uint64_t>(next, source.bytes.size()));
    std::string_view kind = element.name();
    if (kind == "include" || kind == "template") continue;
    // One source element may expand to several nodes or none. Remembering the last node from
    // before finds the new ones afterwards; it is null while the library is still empty.
    pugi::xml_node before = library.last_child();
    try {
      expander.expand(element, library);
    } catch (const LibraryFault& fault) {
      throw AssetError(source.path, expander.currentSymbol(), fault.what());
    }
    ExpandedFile::Chunk chunk;
    chunk.sourceEnd = end;
    for (pugi::xml_node node = before ? before.next_sibling() : library.first_child(); node;
         node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      if (!isSymbolElement(node.name())) {
        throw AssetError(source.path, node.attribute("name").value(),
                         "unknown element <" + std::string(node.name()) + "> in <library>");
      }
      chunk.symbols.push_back({node, bitmapBytes(node, source.directory())});
    }
    expanded.chunks.push_back(std::move(chunk));
  }
  return expanded;
}

// Checks the name against earlier loads and then against this one, before readSymbol does the work
// of reading the symbol.
SymbolDef LibraryLoader::readOne(pugi::xml_node element, const SourceFile& source,
                                 const std::map<std::string, std::string>& added) const {
  std::string name = element.attribute("name").value();
  auto earlier = defined_.find(name);
  if (earlier != defined_.end()) {
    throw AssetError(source.path, name,
                     "the symbol is defined twice (" + firstDefinedIn(earlier->second.sourceFile) + ")");
  }
  auto earlierHere = added.find(name);
  if (earlierHere != added.end()) {
    throw AssetError(source.path, name,
                     "the symbol is defined twice (" + firstDefinedIn(earlierHere->second) + ")");
  }
  try {
    return readSymbol(element, {source.path, source.directory()});
  } catch (const LibraryFault& fault) {
    throw AssetError(source.path, name, fault.what());
  }
}

LoadedLibrary LibraryLoader::build(const LoadProgress& progress) {
  SeriesExpander expander(templates_);
  std::vector<ExpandedFile> expanded;
  uint64_t total = 0;
  // All files are expanded before a symbol is read, so the total is fixed from the first report
  // on.
  for (const auto& source : files_) {
    expanded.push_back(expand(*source, expander));
    total += expanded.back().totalBytes();
  }
  uint64_t reported = 0;
  auto report = [&](uint64_t loaded) {
    // Reports that do not advance are dropped; the test for 0 lets the opening report through.
    if (progress && (loaded > reported || loaded == 0)) progress(loaded, total);
    reported = loaded;
  };
  report(0);
  LoadedLibrary loaded;
  std::map<std::string, std::string> added;  // name -> file, for this load's duplicates
  uint64_t filesDone = 0, bitmapsDone = 0;
  for (const ExpandedFile& file : expanded) {
    for (const ExpandedFile::Chunk& chunk : file.chunks) {
      for (const ExpandedFile::Symbol& symbol : chunk.symbols) {
        loaded.symbols.push_back(readOne(symbol.element, *file.source, added));
        added.emplace(loaded.symbols.back().name, file.source->path);
        bitmapsDone += symbol.bitmapBytes;
      }
      // sourceEnd counts from the start of its own file, so filesDone must hold only the files
      // before it. After a 1000-byte file with a 5000-byte bitmap, a chunk ending at 300 in the
      // next file reports 6300.
      report(filesDone + chunk.sourceEnd + bitmapsDone);
    }
    filesDone += file.source->bytes.size();
    // Covers the bytes no chunk accounts for, as in a file that holds only includes and templates.
    report(filesDone + bitmapsDone);
  }
  // A copy, so holders of the earlier sources see no change. The files are merged in, while
  // templates_ already contains the earlier templates and replaces them whole.
  auto sources = previous_ ? std::make_shared<LibrarySources>(*previous_) : std::make_shared<LibrarySources>();
  sources->files.insert(read_.begin(), read_.end());
  sources->templates = templates_;
  loaded.sources = std::move(sources);
  return loaded;
}

}  // namespace platform

// Building instances of library symbols: the object of the linked class, its content, its
// frame-1 children, then its construct().

#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"

namespace platform {

DisplayObjectPtr SymbolLibrary::create(const std::string& symbol) const {
  const SymbolDef* def = find(symbol);
  // The file is left empty because a name that was not found belongs to no source file.
  if (!def) throw AssetError("", symbol, "no such symbol in the library");
  DisplayObjectPtr object = makeObject(*def);
  build(object, *def);
  return object;
}

DisplayObjectPtr SymbolLibrary::createPlaced(const Placement& placement,
                                             const std::function<void(const DisplayObjectPtr&)>& attach) const {
  const SymbolDef* def = find(placement.symbol);
  if (!def) throw AssetError("", placement.symbol, "no such symbol in the library");
  DisplayObjectPtr object = makeObject(*def);
  object->setName(placement.name);
  for (const auto& [key, value] : placement.properties) object->setProperty(key, value);
  // The name, the properties and attach come before build, so a class's construct() already finds
  // them in place. Moving attach after build would run construct() on an object not yet attached.
  attach(object);
  build(object, *def);
  return object;
}

DisplayObjectPtr SymbolLibrary::makeObject(const SymbolDef& def) const {
  if (!def.className.empty()) {
    DisplayObjectPtr object = ClassRegistry::instance().make(def.className);
    if (!object) throw AssetError(def.sourceFile, def.name, "class '" + def.className + "' is not registered");
    // build picks the content by the object's type, not by def.kind. Without this check a Shape
    // class linked to a clip symbol would get a graphic, and the symbol's timeline would never be
    // bound. Subclasses of the expected type pass.
    bool fits = def.kind == SymbolKind::Clip ? dynamic_cast<MovieClip*>(object.get()) != nullptr
              : def.kind == SymbolKind::Shape ? dynamic_cast<Shape*>(object.get()) != nullptr
              : def.kind == SymbolKind::Text ? dynamic_cast<TextField*>(object.get()) != nullptr
                                              : dynamic_cast<Bitmap*>(object.get()) != nullptr;
    if (!fits) throw AssetError(def.sourceFile, def.name, "class '" + def.className + "' does not fit the symbol's kind");
    return object;
  }
  switch (def.kind) {
    case SymbolKind::Clip: return std::make_shared<MovieClip>();
    case SymbolKind::Shape: return std::make_shared<Shape>();
    case SymbolKind::Text: return std::make_shared<TextField>();
    case SymbolKind::Bitmap: return std::make_shared<Bitmap>();
  }
  return nullptr;
}

// Fills a bare object from its definition. construct() runs last so that class code sees the
// finished content.
void SymbolLibrary::build(const DisplayObjectPtr& object, const SymbolDef& def) const {
  object->setSymbolName(def.name);
  if (auto* clip = dynamic_cast<MovieClip*>(object.get())) {
    // The clip gets a raw pointer to a definition together with a shared_ptr to the library.
    // shared_from_this requires that the library itself is held by a shared_ptr. The timeline must
    // be bound before the first frame can be built from it.
    clip->bindTimeline(&def, shared_from_this());
    clip->buildInitialFrame();
  } else if (auto* shape = dynamic_cast<Shape*>(object.get())) {
    shape->setGraphic(def.graphic);
  } else if (auto* text = dynamic_cast<TextField*>(object.get())) {
    text->setFormat(def.textFormat);
    text->setBox(def.textWidth, def.textHeight);
    text->setWordWrap(def.wordWrap);
    text->setText(def.text);
  } else if (auto* bitmap = dynamic_cast<Bitmap*>(object.get())) {
    bitmap->setBitmapData(def.bitmap);
  }
  object->construct();
}

}  // namespace platform

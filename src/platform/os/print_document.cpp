/*
 * Builds a PDF with cairo, which streams its output through appendBytes into a byte vector.
 * addPage draws each picture through the same cairo context, and finish closes that context and
 * the surface and moves the bytes out. An empty cr marks a finished document, so a second finish
 * or a late addPage throws.
 */
#include "platform/os/print_document.h"

#include <cairo-pdf.h>

#include <deque>

#include "platform/os/print_job.h"
#include "platform/render/bitmap_surface.h"
#include "platform/render/handles.h"

namespace platform::print {

// Member order matters: destruction runs from last to first, so when a document is dropped
// unfinished, the surface goes while the pictures it may read and the bytes it writes to still
// exist. The deque keeps earlier pictures in place as pages are added, which a growing vector
// would not.
struct PdfDocument::Parts {
  std::vector<uint8_t> bytes;
  // Cairo may read a page's pictures as late as the end of the document.
  std::deque<BitmapData> pictures;
  render::SurfacePtr surface;
  render::CairoPtr cr;
};

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status, const char* doing) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("PDF page: ") + doing + ": " + cairo_status_to_string(status));
}

}  // namespace

PdfDocument::PdfDocument(double width, double height) : parts_(std::make_unique<Parts>()) {
  parts_->surface.reset(cairo_pdf_surface_create_for_stream(appendBytes, &parts_->bytes, width, height));
  parts_->cr.reset(cairo_create(parts_->surface.get()));
  check(cairo_status(parts_->cr.get()), "cannot start the document");
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::addPage(BitmapData picture, const Matrix& toPage) {
  if (!parts_->cr) throw PrintError("PDF page: the document is finished");
  cairo_t* cr = parts_->cr.get();
  render::SurfacePtr source = render::readOnlySurfaceOver(parts_->pictures.emplace_back(std::move(picture)));
  cairo_matrix_t matrix{toPage.a, toPage.b, toPage.c, toPage.d, toPage.tx, toPage.ty};
  // Save and restore keep this page's matrix from adding to the next one's.
  cairo_save(cr);
  cairo_transform(cr, &matrix);
  cairo_set_source_surface(cr, source.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_show_page(cr);
  check(cairo_status(cr), "cannot draw the page");
  ++pages_;
}

std::vector<uint8_t> PdfDocument::finish() {
  if (!parts_->cr) throw PrintError("PDF page: the document is finished");
  parts_->cr.reset();
  // Writes out the rest of the PDF, so bytes is complete only after this call.
  cairo_surface_finish(parts_->surface.get());
  // Read before the surface is released; the check comes after the cleanup, so the pictures are
  // freed on failure too.
  cairo_status_t status = cairo_surface_status(parts_->surface.get());
  parts_->surface.reset();
  parts_->pictures.clear();
  check(status, "cannot finish the document");
  return std::move(parts_->bytes);
}

}  // namespace platform::print

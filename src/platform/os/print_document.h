#pragma once
// A PDF document built in memory, one picture per page. Platform-internal.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/shape.h"

namespace platform::print {

class PdfDocument {
 public:
  // Every page has this size, in points.
  PdfDocument(double width, double height);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // A new page showing the picture, its pixels mapped to points by `toPage`.
  void addPage(BitmapData picture, const Matrix& toPage);
  int pageCount() const { return pages_; }
  // Ends the document and gives its bytes; no page can be added after. Throws PrintError
  // when the document could not be made.
  std::vector<uint8_t> finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  int pages_ = 0;
};

}  // namespace platform::print

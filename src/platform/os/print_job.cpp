/*
 * Draws display objects into pictures, places them on PDF pages and delivers the document to a
 * queue or a file. start picks the target and with it the page size, addBitmapPage adds pages, and
 * send delivers; the calls must come in that order, because started() throws while there is no
 * target. The document is created with the first page. send clears both target and document, so
 * another print begins with start again.
 */
#include "platform/os/print_job.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/os/desktop_session.h"
#include "platform/os/file_save.h"
#include "platform/os/os_settings.h"
#include "platform/os/print_destination.h"
#include "platform/os/print_dialog.h"
#include "platform/os/print_document.h"
#include "platform/os/print_target.h"
#include "platform/render/draw_to_bitmap.h"

namespace platform {

namespace {

// Pages are drawn at this resolution, within a cap on the picture's longer side.
constexpr double DOTS_PER_INCH = 200;
constexpr double POINTS_PER_INCH = 72;
constexpr int MAX_PICTURE_SIDE = 4096;

// The object's own scale and rotation, without its position.
Matrix turnAndScale(const DisplayObject& object) {
  Matrix m = object.matrix();
  m.tx = m.ty = 0;
  return m;
}

// The picture's pixels per unit of the object's area.
double pictureResolution(const Matrix& toPage, const Rect& area) {
  // The larger of the two axis scales counts, so neither direction falls below 200 dots per inch
  // until the cap applies. At scale 1 that is 200 / 72 = 2.78 pixels per unit; an area 2000 units
  // wide would need 5556 pixels, so the resolution drops to 2.048 and the width to 4096.
  double stretch = std::max(std::hypot(toPage.a, toPage.b), std::hypot(toPage.c, toPage.d));
  double resolution = stretch * DOTS_PER_INCH / POINTS_PER_INCH;
  double longest = std::max(area.width, area.height) * resolution;
  return longest > MAX_PICTURE_SIDE ? resolution * MAX_PICTURE_SIDE / longest : resolution;
}

// Where a print goes without the dialog.
std::optional<print::PrintTarget> targetWithoutDialog(const std::string& fileName) {
  const OsSettings& settings = OsSettings::get();
  // A named queue wins over a print folder; with neither, the default printer is used.
  if (!settings.printFolder.empty() && settings.printQueue.empty())
    return print::fileTarget(settings.printFolder, fileName);
  return print::defaultPrintTarget();
}

}  // namespace

struct PrintJob::State {
  std::string title;
  std::string fileName;
  std::optional<print::PrintTarget> target;
  std::unique_ptr<print::PdfDocument> document;

  const print::PrintTarget& started() const {
    if (!target) throw PrintError("the print job was not started");
    return *target;
  }
};

PrintJob::PrintJob(std::string title, std::string fileName) : state_(std::make_unique<State>()) {
  state_->title = std::move(title);
  state_->fileName = std::move(fileName);
}


PrintJob::~PrintJob() = default;

bool PrintJob::start() {
  print::useServerFromSettings();
  // printWithoutDialog is tested first, so a run without dialogs does not start GTK here.
  bool askPlayer = !OsSettings::get().printWithoutDialog && desktop::ready();
  state_->target = askPlayer ? print::choosePrintTarget() : targetWithoutDialog(state_->fileName);
  // Pages added after an earlier start but not sent are dropped, as the new target may have
  // another page size.
  state_->document.reset();
  return state_->target.has_value();
}

std::string PrintJob::orientation() const { return state_->started().page.portrait ? "portrait" : "landscape"; }
double PrintJob::pageWidth() const { return state_->started().page.width; }
double PrintJob::pageHeight() const { return state_->started().page.height; }

void PrintJob::addBitmapPage(const DisplayObject& object, const Rect& area) {
  const print::PageSetup& page = state_->started().page;
  if (area.isEmpty()) throw PrintError("the page's area is empty");
  // Moves the area's corner from 0,0 to its place in the object, then applies the object's scale
  // and rotation, so mapRect gives the box the area fills in points.
  Matrix areaToPage = Matrix{1, 0, 0, 1, area.x, area.y}.then(turnAndScale(object));
  Rect placed = areaToPage.mapRect({0, 0, area.width, area.height});
  // Centres that box without fitting it: on a 595 by 842 page, a 400 by 600 box gets margins of
  // 97.5 and 121, while a larger one runs over the edges.
  areaToPage = areaToPage.then(Matrix{1, 0, 0, 1, (page.width - placed.width) / 2 - placed.x,
                                      (page.height - placed.height) / 2 - placed.y});

  double resolution = pictureResolution(areaToPage, area);
  // Rounded up and at least 1, so a very thin area still gets a pixel.
  BitmapData picture(std::max(1, static_cast<int>(std::ceil(area.width * resolution))),
                     std::max(1, static_cast<int>(std::ceil(area.height * resolution))), 0xFFFFFFFF);
  // This matrix holds only the resolution and the area's offset; the object's scale and rotation
  // come in when addPage maps pixels back to units and then through areaToPage.
  drawToBitmap(object, picture, Matrix{resolution, 0, 0, resolution, -area.x * resolution, -area.y * resolution});

  if (!state_->document) state_->document = std::make_unique<print::PdfDocument>(page.width, page.height);
  state_->document->addPage(std::move(picture),
                            Matrix{1 / resolution, 0, 0, 1 / resolution, 0, 0}.then(areaToPage));
}

void PrintJob::send() {
  // A copy, because the stored target is reset below before the delivery reads it.
  const print::PrintTarget target = state_->started();
  if (!state_->document || state_->document->pageCount() == 0) throw PrintError("the print job has no page");
  std::vector<uint8_t> pdf = state_->document->finish();
  state_->document.reset();
  // Cleared ahead of the delivery, so after a failed one the job also needs a new start and new
  // pages.
  state_->target.reset();
  if (target.kind == print::PrintTarget::Kind::File) {
    const bool written = target.replacesFile ? writeFileAtomically(target.destination, pdf)
                                             : writeNewFile(target.destination, pdf).has_value();
    if (!written) throw PrintError("cannot write " + target.destination);
  } else {
    print::sendToQueue(target, pdf, state_->title);
  }
}

}  // namespace platform

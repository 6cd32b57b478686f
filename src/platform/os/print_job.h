#pragma once
// Printing pages made from display objects. A job asks the player through the system's print
// dialog (where a desktop is present), lays each page out on the chosen paper, draws it into a
// PDF document and sends that to the printer through CUPS. Without a desktop, or when the
// settings say so, it prints without asking: into a PDF file in the print folder when the
// settings name one and no queue, else to the queue named or the default destination (see
// os_settings.h).

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/display/display_object.h"

namespace platform {

// A fault while setting up, adding or sending a page.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrintJob {
 public:
  // The title names the job in the printer's queue; the file name, a PDF printed into a folder.
  explicit PrintJob(std::string title = "Picture", std::string fileName = "picture.pdf");
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Shows the print dialog, or picks the default destination. True when the player accepted
  // (false when cancelled, or when there is no printer: that goes to the trace).
  bool start();
  // Known once started: "portrait" or "landscape", and the paper's size in points as the page
  // is seen (a landscape page is wider than tall).
  std::string orientation() const;
  double pageWidth() const;
  double pageHeight() const;

  // Adds a page showing the area (in the object's own coordinates) drawn as a bitmap. The
  // object's scale and rotation apply, not its position; the result is centred on the page.
  void addBitmapPage(const DisplayObject& object, const Rect& area);
  // Sends the pages added since start; the job is then over.
  void send();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform

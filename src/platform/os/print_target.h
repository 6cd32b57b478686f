#pragma once
// Where a print job goes and on what page, as the print dialog or the default destination gives
// it. Platform-internal.

#include <map>
#include <string>

namespace platform::print {

// The page as the picture is laid on it, in points (1/72 inch): a landscape page is wider than tall.
struct PageSetup {
  bool portrait = true;
  double width = 0;
  double height = 0;
};

struct PrintTarget {
  enum class Kind { Queue, File };
  Kind kind = Kind::Queue;
  std::string destination;                     // the CUPS queue, or the PDF file's path
  bool replacesFile = true;                    // false: a file of that name is kept, the PDF takes a free name
  PageSetup page;
  std::map<std::string, std::string> options;  // CUPS job options chosen in the dialog
};

}  // namespace platform::print

#pragma once
// Where the save and print services go. The defaults are the desktop's own; each value can be
// overridden from the environment (read at the run's first use) or set from code by tests.
//   ODELIA_SAVE_FOLDER        saves go straight into this folder, without a dialog, as new files
//   ODELIA_PRINT_FOLDER       prints without a dialog go into a PDF file in this folder, unless a
//                             queue is named
//   ODELIA_CUPS_SERVER        the CUPS server: a host name or a local socket path
//   ODELIA_PRINT_QUEUE        the queue printed to without a dialog (else the default destination)
//   ODELIA_PRINT_NO_DIALOG=1  print without showing the print dialog
//   ODELIA_RUNTIME_VERSION    the version text the runtime reports (to pose as another runtime)

#include <string>

namespace platform {

struct OsSettings {
  std::string saveFolder;         // empty: ask the player with the file-save dialog
  std::string printFolder;        // empty: print without a dialog to the queue (or the default)
  std::string cupsServer;         // empty: the system's own (CUPS_SERVER, client.conf)
  std::string printQueue;         // empty: the default destination
  bool printWithoutDialog = false;
  std::string runtimeVersion;     // empty: the runtime's true version text

  // For a run with nobody at the machine: no print dialog; saves into the working folder unless
  // a folder is set, prints into a PDF file beside them unless a print folder or queue is set.
  void prepareHeadless();

  // The values of the current runtime context.
  static OsSettings& get();
};

}  // namespace platform

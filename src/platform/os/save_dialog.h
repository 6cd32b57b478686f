#pragma once
// Offers bytes as a file: the system's file-save dialog (GTK's native file chooser, which goes
// through the desktop portal when sandboxed) proposes the name in the user's Pictures folder, and
// the file is written whole or not at all. With OsSettings::saveFolder set, the file goes
// straight into that folder under the proposed name, or the first free numbered one: it never
// replaces a file there.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class SaveOutcome {
  Saved,
  Cancelled,    // the player closed the dialog
  Failed,       // the file could not be written (in the trace)
  Unavailable,  // no dialog could be shown (in the trace)
};

// Runs the dialog modally and writes the file before returning.
SaveOutcome offerFileSave(std::span<const uint8_t> bytes, const std::string& proposedName);

}  // namespace platform

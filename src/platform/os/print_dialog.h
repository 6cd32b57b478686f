#pragma once
// The system's print dialog (GTK): the player picks a printer, the paper and its orientation.
// Platform-internal; call only when desktop::ready().

#include <optional>

#include "platform/os/print_target.h"

namespace platform::print {

// Runs the dialog modally. Nothing when the player cancels, or picks a printer that cannot
// take a PDF document from us (that goes to the trace).
std::optional<PrintTarget> choosePrintTarget();

}  // namespace platform::print

#pragma once
// Printers through CUPS: the destination used without a dialog, and sending a PDF document to a
// queue. Platform-internal.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/os/print_target.h"

namespace platform::print {

// Points libcups at the server the settings name, if any, before anything talks to CUPS (the
// print dialog's printer list included).
void useServerFromSettings();

// The queue named by the settings, or else the default destination, with its default paper and
// orientation. Nothing, with a trace line, when there is no such printer.
std::optional<PrintTarget> defaultPrintTarget();

// A PDF file in the folder, on the paper a printer uses when it names none, portrait; it takes a
// free name rather than replace a file.
PrintTarget fileTarget(const std::string& folder, const std::string& fileName);

// Sends a PDF document as one job. Throws PrintError when the job cannot be created or sent.
void sendToQueue(const PrintTarget& target, std::span<const uint8_t> pdf, const std::string& title);

}  // namespace platform::print

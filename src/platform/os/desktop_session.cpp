#include "platform/os/desktop_session.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/trace.h"

namespace platform::desktop {

namespace {

bool sessionPresent() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

bool start() {
  if (!sessionPresent()) return false;
  // The game reads and writes numbers in the C locale; GTK must not switch it to the user's.
  gtk_disable_setlocale();
  if (gtk_init_check(nullptr, nullptr)) return true;
  Trace::write("desktop: GTK could not be started on this display; system dialogs are off");
  return false;
}

}  // namespace

bool ready() {
  static const bool started = start();
  return started;
}

void settle() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

}  // namespace platform::desktop

#pragma once
// The desktop toolkit (GTK) behind the system dialogs. It is started only when a dialog is really
// shown, and only where a desktop session is present; the game's own loop stays SDL's, so dialogs
// run modally. Platform-internal.

namespace platform::desktop {

// True when a desktop session is present and the toolkit runs (started at the first call).
bool ready();
// Lets the toolkit handle what a closed dialog left pending, so that its window goes away now.
void settle();

}  // namespace platform::desktop

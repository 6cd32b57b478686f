// Linked into the program and the tests of a sanitizer build (ODELIA_SANITIZE): what the leak
// checker leaves alone, the allocations that system libraries keep for the life of the process.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"         // the configuration it parsed
         "leak:libprintbackend-cups.so\n"  // GTK's CUPS print backend: the printer list it fetched
         "leak:libdbus-1.so\n"             // the session bus connection SDL and GTK open
         // GTK's print dialog keeps what it read of the printers; GLib is built without frame
         // pointers, so those stacks end in GLib's allocator and can only be named by it.
         "leak:libglib-2.0.so\n";
}

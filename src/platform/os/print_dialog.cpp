/*
 * Shows GTK's print dialog and turns the answer into a PrintTarget. choosePrintTarget owns the
 * window and runs it; targetChosenIn reads the printer, paper and options while the window still
 * exists, since GTK only lends the printer and the page setup. A CUPS printer becomes a queue
 * target with its options, and GTK's file back end becomes a file target with a local path. Other
 * printers give no target.
 */
#include "platform/os/print_dialog.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <memory>
#include <string_view>

#include "platform/os/desktop_session.h"
#include "platform/render/handles.h"
#include "platform/trace.h"

namespace platform::print {

namespace {

struct WidgetDeleter {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
using WidgetPtr = std::unique_ptr<GtkWidget, WidgetDeleter>;

struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// The dialog's printers come from GTK's print back ends: CUPS queues, and "Print to File".
bool backendIs(GtkPrinter* printer, std::string_view typeName) {
  return typeName == G_OBJECT_TYPE_NAME(gtk_printer_get_backend(printer));
}

PageSetup pageOf(GtkPageSetup* setup) {
  GtkPageOrientation orientation = gtk_page_setup_get_orientation(setup);
  PageSetup page;
  page.portrait = orientation == GTK_PAGE_ORIENTATION_PORTRAIT || orientation == GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
  // GTK already takes the orientation into account, so landscape A4 comes back about 842 wide and
  // 595 high and needs no swap here.
  page.width = gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS);
  page.height = gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS);
  return page;
}

// GTK keeps the printer's own options chosen in the dialog under "cups-" names.
void addQueueOptions(GtkPrintSettings* settings, PrintTarget& target) {
  // GTK keeps the copy count under a name without the "cups-" prefix, so the loop below would miss
  // it.
  target.options["copies"] = std::to_string(gtk_print_settings_get_n_copies(settings));
  gtk_print_settings_foreach(
      settings,
      [](const gchar* key, const gchar* value, gpointer data) {
        // "cups-Duplex" is stored as "Duplex", the name the queue knows; keys without the prefix
        // are skipped.
        constexpr std::string_view PREFIX = "cups-";
        std::string_view name(key);
        if (name.starts_with(PREFIX))
          (*static_cast<std::map<std::string, std::string>*>(data))[std::string(name.substr(PREFIX.size()))] = value;
      },
      &target.options);
}

std::optional<PrintTarget> targetChosenIn(GtkPrintUnixDialog* dialog) {
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
  if (!printer) return std::nullopt;
  // The dialog hands over a new reference to the settings, released on return; uri below points
  // into them, so they must outlive its use.
  render::GObjectPtr<GtkPrintSettings> settings(gtk_print_unix_dialog_get_settings(dialog));
  PrintTarget target;
  target.page = pageOf(gtk_print_unix_dialog_get_page_setup(dialog));
  if (backendIs(printer, "GtkPrintBackendCups")) {
    target.kind = PrintTarget::Kind::Queue;
    target.destination = gtk_printer_get_name(printer);
    addQueueOptions(settings.get(), target);
    return target;
  }
  const gchar* uri = gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI);
  // The path stays null when no URI is set, when the back end is not the file one, or when the URI
  // is not a local file; these cases end in the trace line below.
  GCharPtr path(uri && backendIs(printer, "GtkPrintBackendFile") ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr);
  if (!path) {
    Trace::write(std::string("print: cannot print to '") + gtk_printer_get_name(printer) + "'");
    return std::nullopt;
  }
  target.kind = PrintTarget::Kind::File;
  target.destination = path.get();
  return target;
}

}  // namespace

std::optional<PrintTarget> choosePrintTarget() {
  WidgetPtr widget(gtk_print_unix_dialog_new("Print", nullptr));
  auto* dialog = GTK_PRINT_UNIX_DIALOG(widget.get());
  // We make the PDF document ourselves, so "Print to File" offers PDF only.
  gtk_print_unix_dialog_set_manual_capabilities(dialog, GTK_PRINT_CAPABILITY_GENERATE_PDF);
  // Puts the paper and orientation controls into the dialog; pageOf reads that choice back.
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  std::optional<PrintTarget> target;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) target = targetChosenIn(dialog);
  // The window is destroyed before settle, which then handles the events this leaves; in the other
  // order it could linger on screen while the pages are drawn.
  widget.reset();
  desktop::settle();
  return target;
}

}  // namespace platform::print

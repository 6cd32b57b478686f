/*
 * Turns bytes into a file on disk, either straight into a configured folder or at a path the
 * player picks in a GTK dialog. The configured folder is tried first and needs no desktop; only
 * without one is the desktop checked and the modal dialog run. Both routes end in a write whose
 * success or failure becomes the outcome.
 */
#include "platform/os/save_dialog.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "platform/os/desktop_session.h"
#include "platform/os/file_save.h"
#include "platform/os/os_settings.h"
#include "platform/render/handles.h"
#include "platform/trace.h"

namespace platform {

namespace {

struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// The user's Pictures folder (XDG), or the home folder when there is none.
std::string picturesFolder() {
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  // The error code overload keeps a missing or unreadable folder from throwing; it just counts as
  // no directory, and the home folder is used.
  std::error_code error;
  if (pictures && std::filesystem::is_directory(pictures, error)) return pictures;
  return g_get_home_dir();
}

SaveOutcome written(bool ok) { return ok ? SaveOutcome::Saved : SaveOutcome::Failed; }

// The path the player chose, or empty when the dialog was cancelled.
std::string askWhereToSave(const std::string& proposedName) {
  render::GObjectPtr<GtkFileChooserNative> dialog(
      gtk_file_chooser_native_new("Save", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, picturesFolder().c_str());
  gtk_file_chooser_set_current_name(chooser, proposedName.c_str());
  std::string path;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) == GTK_RESPONSE_ACCEPT) {
    // The chooser returns a newly allocated string, or null for a choice without a local path;
    // path then stays empty.
    GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
    if (chosen) path = chosen.get();
  }
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog.get()));
  desktop::settle();
  return path;
}

}  // namespace

SaveOutcome offerFileSave(std::span<const uint8_t> bytes, const std::string& proposedName) {
  const std::string& folder = OsSettings::get().saveFolder;
  // This route never yields Cancelled or Unavailable: an empty result from writeNewFile means
  // Failed.
  if (!folder.empty()) return written(writeNewFile((std::filesystem::path(folder) / proposedName).string(), bytes).has_value());
  if (!desktop::ready()) {
    Trace::write("save: no desktop to show the file-save dialog; '" + proposedName + "' was not saved");
    return SaveOutcome::Unavailable;
  }
  std::string path = askWhereToSave(proposedName);
  if (path.empty()) return SaveOutcome::Cancelled;
  return written(writeFileAtomically(path, bytes));
}

}  // namespace platform

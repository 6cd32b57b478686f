#pragma once
// The desktop snapshot service: prints the screen's 800 x 600 area on one page, filling the page
// as far as its 4:3 shape allows (turned a quarter turn on portrait paper), and saves the whole
// display as an 800 x 600 JPEG picture through the file-save dialog.

#include <optional>
#include <string>

#include "platform/display/geometry.h"
#include "snapshot/camera_class.h"

namespace odelia {

class FlashCamera : public CameraClass {
 public:
  static constexpr platform::Rect CAPTURE_AREA{0, 0, 800, 600};
  static constexpr const char* PICTURE_NAME = "odelia_big_day.jpg";
  static constexpr const char* JOB_TITLE = "Odelia's Big Day";
  // The PDF of a print made into a folder (a headless run's).
  static constexpr const char* PRINT_FILE_NAME = "odelia_big_day.pdf";
  static constexpr int JPEG_QUALITY = 85;
  // Saving needs a runtime of this major version or later.
  static constexpr int MIN_SAVE_VERSION = 10;

  void print(platform::MovieClip& clip) override;
  void save(platform::MovieClip& clip) override;

  // The major version in a runtime version text: the second blank-separated piece of the text
  // before the first comma ("LNX 10,0,1,0" gives 10). Nothing when the text has another form.
  static std::optional<int> majorVersion(const std::string& versionText);
};

}  // namespace odelia

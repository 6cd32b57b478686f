/*
 * Puts a screen clip on its print frame, captures it to a printed page or a JPEG, and then moves
 * it to its end frame. Both paths can give up before touching the frame: print() when the job does
 * not start, save() when the runtime version is unreadable or too low.
 */
#include "snapshot/flash_camera.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string_view>

#include "platform/image/jpeg_encoder.h"
#include "platform/os/print_job.h"
#include "platform/os/runtime_version.h"
#include "platform/os/save_dialog.h"
#include "platform/render/draw_to_bitmap.h"
#include "platform/trace.h"

namespace odelia {

namespace {

// Scales the clip to fill the page, turned to lie along a portrait page's long side.
void layOutOnPage(platform::MovieClip& clip, const platform::PrintJob& job) {
  bool portrait = job.orientation() == "portrait";
  double across = portrait ? FlashCamera::CAPTURE_AREA.height : FlashCamera::CAPTURE_AREA.width;
  double down = portrait ? FlashCamera::CAPTURE_AREA.width : FlashCamera::CAPTURE_AREA.height;
  // The smaller ratio keeps both sides on the page. In portrait the turned area is 600 across and
  // 800 down, so a 450 by 800 page gives min(0.75, 1) = 0.75.
  double ratio = std::min(job.pageWidth() / across, job.pageHeight() / down);
  if (portrait) clip.setRotation(90);
  clip.setScaleX(clip.scaleX() * ratio);
  clip.setScaleY(clip.scaleY() * ratio);
}

// Sets fixed values, not saved ones, so a clip is expected to arrive unrotated and at scale 1.
void restore(platform::MovieClip& clip) {
  clip.setRotation(0);
  clip.setScaleX(1);
  clip.setScaleY(1);
  clip.gotoAndStop(CameraClass::END_FRAME);
}

}  // namespace

void FlashCamera::print(platform::MovieClip& clip) {
  CameraClass::print(clip);
  platform::PrintJob job(JOB_TITLE, PRINT_FILE_NAME);
  if (!job.start()) return;
  clip.gotoAndStop(PRINT_FRAME);
  // Exceptions from layout, page or sending are traced and end here, so that restore() still runs
  // and the clip does not stay turned and scaled.
  try {
    layOutOnPage(clip, job);
    job.addBitmapPage(clip, CAPTURE_AREA);
    job.send();
  } catch (const std::exception& error) {
    platform::Trace::write(std::string("FlashCamera.print: ") + error.what());
  }
  restore(clip);
}

void FlashCamera::save(platform::MovieClip& clip) {
  CameraClass::save(clip);
  std::optional<int> major = majorVersion(platform::runtimeVersionText());
  if (!major || *major < MIN_SAVE_VERSION) return;
  clip.gotoAndStop(PRINT_FRAME);
  platform::BitmapData picture(static_cast<int>(CAPTURE_AREA.width), static_cast<int>(CAPTURE_AREA.height),
                               0xFFFFFFFF);
  platform::drawToBitmap(*clip.root(), picture);
  // A picture that could not be encoded skips the dialog.
  if (std::optional<std::vector<uint8_t>> jpeg = platform::encodeJpeg(picture, JPEG_QUALITY))
    platform::offerFileSave(*jpeg, PICTURE_NAME);
  // Back on the end frame whatever became of the dialog, so the screen's buttons work again.
  clip.gotoAndStop(END_FRAME);
}

std::optional<int> FlashCamera::majorVersion(const std::string& versionText) {
  std::string_view head = std::string_view(versionText).substr(0, versionText.find(','));
  size_t blank = head.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string_view second = head.substr(blank + 1);
  second = second.substr(0, second.find(' '));
  int major = 0;
  auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), major);
  // The number must use up the whole piece: "10b" leaves end short and gives nothing. Two blanks
  // in a row make the piece empty, which gives nothing too.
  if (error != std::errc() || end != second.data() + second.size() || second.empty()) return std::nullopt;
  return major;
}

}  // namespace odelia

#pragma once
// The snapshot service: prints the finished look on one page or saves it as a picture. A screen
// hands it its own clip; during the capture the clip shows its "PrintFrame", afterwards it is left
// on "EndFrame". The application root picks the concrete class for its variant before the first
// use; this base only remembers the clip.

#include <concepts>
#include <functional>
#include <memory>

#include "platform/display/movie_clip.h"

namespace odelia {

class CameraClass {
 public:
  static constexpr const char* PRINT_FRAME = "PrintFrame";
  static constexpr const char* END_FRAME = "EndFrame";

  using Factory = std::function<std::unique_ptr<CameraClass>()>;

  // The class the service is made from (CameraClass itself until set). Set it before the first
  // use of singleton(); later it changes nothing.
  static void setClassType(Factory factory);
  template <std::derived_from<CameraClass> C>
  static void setClassType() {
    setClassType([] { return std::make_unique<C>(); });
  }
  // The one service, made from the class type at the first call and kept for the run.
  static CameraClass& singleton();

  CameraClass() = default;
  virtual ~CameraClass() = default;
  CameraClass(const CameraClass&) = delete;
  CameraClass& operator=(const CameraClass&) = delete;

  // The screen clip of the latest print or save, while it exists.
  std::shared_ptr<platform::MovieClip> clip() const { return clip_.lock(); }

  virtual void print(platform::MovieClip& clip);
  virtual void save(platform::MovieClip& clip);

 private:
  void remember(platform::MovieClip& clip);
  std::weak_ptr<platform::MovieClip> clip_;
};

}  // namespace odelia

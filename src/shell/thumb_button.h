#pragma once
// The thumbnail buttons: clip buttons whose artwork carries an outbound link, set by a frame
// script as extra properties that the root's thumbnail handler reads. Ten kinds: seven link to
// the store page of one of the maker's titles and one to the maker's developer page, each set on
// the pressed frame (so by the press before the release); two link to a games portal, set on
// frame 1 with a name of their own.

#include <string>
#include <vector>

#include "core/movie_button.h"

namespace odelia {

class ThumbButton : public MovieButton {
 public:
  static constexpr const char* THUMB_LINK = "thumbLink";
  static constexpr const char* THUMB_NAME = "thumbName";
  // The size of a feed picture shown in the thumbnail; the artwork's placement may set it.
  static constexpr const char* PICTURE_WIDTH = "pictureWidth";
  static constexpr const char* PICTURE_HEIGHT = "pictureHeight";
  static constexpr double DEFAULT_PICTURE_WIDTH = 120;
  static constexpr double DEFAULT_PICTURE_HEIGHT = 90;

  struct Kind {
    std::string className;
    int linkFrame;
    std::string thumbName;
    const std::string* link;  // a setting of Const, read when the frame is entered
  };
  static const std::vector<Kind>& kinds();

  explicit ThumbButton(const Kind& kind) : kind_(kind) {}
  void construct() override;

 private:
  const Kind& kind_;
};

}  // namespace odelia

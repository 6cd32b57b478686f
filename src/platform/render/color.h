#pragma once
// Colour helpers: 0xRRGGBB colours for Cairo, and conversions of 0xAARRGGBB pixels between
// premultiplied and straight alpha. Platform-internal.

#include <cairo.h>

#include <cstdint>

namespace platform::render {

inline void setSourceColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        alpha);
}

// Scales a channel by alpha / 255, rounded.
inline uint32_t scaleChannel(uint32_t channel, uint32_t alpha) { return (channel * alpha + 127) / 255; }

inline uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  return (a << 24) | (scaleChannel((argb >> 16) & 0xFF, a) << 16) | (scaleChannel((argb >> 8) & 0xFF, a) << 8) |
         scaleChannel(argb & 0xFF, a);
}

inline uint32_t unpremultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0) return 0;
  if (a == 255) return argb;
  auto channel = [a](uint32_t c) { return c >= a ? 255u : (c * 255 + a / 2) / a; };
  return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
         channel(argb & 0xFF);
}

}  // namespace platform::render

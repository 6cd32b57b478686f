/*
 * Maps SDL key symbols to numeric key codes, by offset for letters, digits and function keys and
 * one by one for the rest.
 */
#include "platform/app/sdl_keys.h"

namespace platform {

unsigned classicKeyCode(SDL_Keycode key) {
  // SDL's letter symbols are consecutive, so SDLK_c gives 65 + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 65 + unsigned(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return 48 + unsigned(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + unsigned(key - SDLK_F1);
  switch (key) {
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_SPACE: return 32;
    // Keys that exist twice share a code, so the game cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_TAB: return 9;
    case SDLK_BACKSPACE: return 8;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    default: return 0;
  }
}

}  // namespace platform

#pragma once
// SDL key symbols to the classic key codes the game reads. Platform-internal.

#include <SDL.h>

namespace platform {

// 0 for keys the game has no code for.
unsigned classicKeyCode(SDL_Keycode key);

}  // namespace platform

#pragma once
// The few pictures that live in the program instead of the skin: the caption logo (also the window's
// icon), the dropped-connection marker and two mouse pointers. Drawn by code, made once.
#include "platform/Picture.h"

namespace platform {

// 24 x 24: two fanned cards; see-through around them.
const Picture& BuiltinLogo();
// 32 x 32: a broken cable link in a red ring.
const Picture& BuiltinNetBreak();
// 32 x 32 pointers with their hot spots: the vertical splitter's left-right pointer and a hand.
const Picture& BuiltinSplitterCursor();
constexpr int kSplitterCursorHotX = 15, kSplitterCursorHotY = 15;
const Picture& BuiltinHandCursor();
constexpr int kHandCursorHotX = 11, kHandCursorHotY = 2;

}  // namespace platform

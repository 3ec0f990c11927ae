#pragma once
// Whether a window manager runs: on X one that announces itself on the root window. Other platforms
// (the headless one included) keep window states themselves and count as having one.
namespace platform {

bool HasWindowManager();

}  // namespace platform

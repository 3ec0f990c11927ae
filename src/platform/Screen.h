#pragma once
// The primary screen's size in pixels and in twips (15 twips per pixel, the 96-dpi value the game's
// layouts are written for).
namespace platform {

struct Screen {
  static int TwipsPerPixelX() { return 15; }
  static int TwipsPerPixelY() { return 15; }
  static int WidthPixels();
  static int HeightPixels();
  static int Width() { return WidthPixels() * TwipsPerPixelX(); }  // twips
  static int Height() { return HeightPixels() * TwipsPerPixelY(); }
  // Pretends a screen of this size (tests of layouts for a given screen); 0, 0 goes back to the real one.
  // The screen's area free of panels, in pixels (the pretended screen's whole area).
  static void AvailableArea(int& left, int& top, int& width, int& height);
  static void OverrideSize(int widthPixels, int heightPixels);
};

}  // namespace platform

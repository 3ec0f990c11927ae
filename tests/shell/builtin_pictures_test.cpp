// The pictures drawn by the program itself: sizes the painters and pointers rely on, something
// visible in each, see-through around the shapes, and where the main window puts them.
#include <gtest/gtest.h>

#include "platform/BuiltinPictures.h"
#include "platform/Screen.h"
#include "shell/frmGameMain.h"

namespace {

TEST(BuiltinPicturesTest, SizesAndContent) {
  struct Case {
    const char* name;
    const platform::Picture& pic;
    int w, h;
  };
  const Case cases[] = {
      {"logo", platform::BuiltinLogo(), 24, 24},
      {"dropped marker", platform::BuiltinNetBreak(), 32, 32},
      {"splitter pointer", platform::BuiltinSplitterCursor(), 32, 32},
      {"hand pointer", platform::BuiltinHandCursor(), 32, 32},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.pic.IsNull()) << c.name;
    EXPECT_EQ(c.pic.Width(), c.w) << c.name;
    EXPECT_EQ(c.pic.Height(), c.h) << c.name;
    int opaque = 0, clear = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) (c.pic.IsTransparentAt(x, y) ? clear : opaque)++;
    EXPECT_GT(opaque, c.w * c.h / 10) << c.name << ": too little drawn";
    EXPECT_GT(clear, 0) << c.name << ": no see-through pixels";
    EXPECT_TRUE(c.pic.IsTransparentAt(0, 0)) << c.name << ": corner should be see-through";
  }
  // The pointers' hot spots lie on the drawn shape.
  EXPECT_FALSE(platform::BuiltinSplitterCursor().IsTransparentAt(platform::kSplitterCursorHotX - 2,
                                                                  platform::kSplitterCursorHotY));
  EXPECT_FALSE(platform::BuiltinHandCursor().IsTransparentAt(platform::kHandCursorHotX, platform::kHandCursorHotY));
}

TEST(BuiltinPicturesTest, MainWindowHoldsLogoAndMarker) {
  platform::Screen::OverrideSize(1024, 768);
  frmGameMain& f = GameMain();
  EXPECT_EQ(f.imgLogo.GetPicture().Pixel(12, 12), platform::BuiltinLogo().Pixel(12, 12));
  EXPECT_EQ(f.imgNetBreak.GetPicture().Width(), 32);
  EXPECT_FALSE(f.imgNetBreak.Visible());
  EXPECT_EQ(f.picSplitter.GetMousePointer(), platform::MousePointer::Custom);
  ReleaseGameMain();
  platform::Screen::OverrideSize(0, 0);
}

}  // namespace

// A whole table built by direct calls on the game state and the painters, with raised cards, a
// same-rank highlight, both button groups in their two visible states and the clock, on the fixture
// skin and on the default skin. With KOVA_TABLE_SHOTS naming a folder, the two tables are also saved
// there as PNG files for a person to look at.
#include <QDir>
#include <cstdlib>

#include "table_fixture.h"

namespace {

using namespace fixture;

class FixtureTable : public TableTest {
 protected:
  void Build() {
    Table();
    strViewUserName = "me";
    const char* names[] = {"partner", "left", "me", "right"};
    for (int c = 0; c < 4; ++c) udtSeat[c].strUserName = names[c];
    bteShowPos = {0, 1, 2, 3};
    blnGameDataReset = false;
    bteShowPaiBack = 1;
    bteSeeDuiJiaPai = 1;
    Relayout();
    SetHand({0, 13, 26, 1, 14, 2, 3, 16, 29, 42, 4, 5, 18, 6, 7, 8, 9, 10, 23, 11, 12, 52, 53}, {4, 5, 12});
    bteDuiJiaShouPai = PaiList{20, 21, 22, 33, 34};
    udtSeat[1].bteShouPaiNum = 12;
    udtSeat[3].bteShouPaiNum = 1;
    udtSeat[3].bteMingCi = 0;
    udtSeat[1].bteMingCi = 2;
    udtSeat[0].bteShouPaiNum = 5;
    udtSeat[0].bteOutPai = PaiList{254};
    udtSeat[1].bteOutPai = PaiList{30, 31, 32};
    udtSeat[3].bteOutPai = PaiList{50};
    bteGameStatus = GameStatus::Follow;
    bteOptButState = {ButState::Normal, ButState::Hover};
    bteOutButState = {ButState::Hover, ButState::Normal};
    GameMain().YuClock.Tag = "2";
    lngClockTick = 11;
    GameMain().picGameBack_Paint();
    // The pointer rests on the run of four 6s (cards 7 to 10).
    GetSamePaiRange(8, lngSelPaiFirst, lngSelPaiLast);
    PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, true);
  }
  void Save(const char* name) {
    const char* dir = std::getenv("KOVA_TABLE_SHOTS");
    if (!dir || !*dir) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(T().qimage().save(QString(dir) + "/" + name, "PNG"));
  }
};

TEST_F(FixtureTable, EveryPieceInItsPlaceOnTheFixtureSkin) {
  UseFixtureSkin();
  Build();
  EXPECT_EQ(lngSelPaiFirst, 7);
  EXPECT_EQ(lngSelPaiLast, 10);
  int32_t x, y, w, h;
  GetCurUserPaiRect(7, 10, x, y, w, h);
  // The run is tinted on the table only; a raised card's top band is not.
  const Colour under = C().Point(x + 5, y + 40);
  EXPECT_EQ(T().Point(x + 5, y + 40), RGB(std::max(platform::ColourRed(under) - 60, 0),
                                         std::max(platform::ColourGreen(under) - 60, 0),
                                         std::min(platform::ColourBlue(under) + 150, 255)));
  const int L = 500 - (22 * 13 + 62) / 2;
  EXPECT_EQ(T().Point(L + 3 * 13 + 5, 540), CardAt(GetPaiPicNo(1), 5, 2)) << "card 4 raised";
  EXPECT_EQ(T().Point(947, 636), CellAt(0, 1, 1)) << "sort, normal";
  EXPECT_EQ(T().Point(947, 665), CellAt(3, 1, 1)) << "previous round, hover";
  const int top = ptOutPai[2].y + 31;
  EXPECT_EQ(T().Point(ptOutPai[2].x - 64, top), CellAt(3, 1, 0)) << "play, hover";
  EXPECT_EQ(T().Point(ptOutPai[2].x + 5, top), CellAt(1, 1, 0)) << "pass, normal";
  EXPECT_EQ(T().Point(ptSeatPic[2].x - 84, ptSeatPic[2].y - 4), CellAt(11 % 8, 1, 0)) << "clock at the bottom seat";
  Save("fixture-table-fixture-skin.png");
}

TEST_F(FixtureTable, TheSameTableOnTheDefaultSkin) {
  UseDefaultSkin();
  Build();
  int32_t x, y, w, h;
  GetCurUserPaiRect(7, 10, x, y, w, h);
  EXPECT_NE(T().Point(x + 5, y + 40), C().Point(x + 5, y + 40)) << "highlighted";
  EXPECT_EQ(T().Point(x - 3, y + 40), C().Point(x - 3, y + 40));
  Save("fixture-table-default-skin.png");
}

}  // namespace

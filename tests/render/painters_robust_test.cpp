// Seeded random table states (any codes, counts, places, states, screen mapping, deck counts,
// arguments, clock tags, marks of other lengths) through every table painter and hit test; run under
// the sanitizers, nothing may read or write outside an array.
#include <random>

#include "table_fixture.h"

namespace {

using namespace fixture;

class PaintersRobust : public TableTest {};

// Lengths run 0..maxLen. Three codes in four fall in 0..53, and the rest may be any byte, so
// painters also meet codes outside the deck.
PaiList RandomList(std::mt19937& rng, int maxLen) {
  PaiList l;
  const int n = static_cast<int>(rng() % (maxLen + 1));
  for (int i = 0; i < n; ++i) l.Push(static_cast<uint8_t>(rng() % 4 ? rng() % 54 : rng() % 256));
  return l;
}

TEST_F(PaintersRobust, RandomStatesThroughEveryPainterAndHitTest) {
  UseFixtureSkin();
  // A fixed seed makes every round repeatable when a sanitizer reports.
  std::mt19937 rng(20261215);
  // Table sizes go down to 1 × 1, where anchors are negative.
  const int sizes[][2] = {{1000, 700}, {640, 480}, {200, 150}, {1, 1}};
  for (int round = 0; round < 150; ++round) {
    const auto& sz = sizes[rng() % 4];
    Table(sz[0], sz[1], rng() % 2 ? 1024 : 800);
    // Screen positions up to 5 and deck counts up to 8 reach past the four seats.
    for (uint8_t& p : bteShowPos) p = static_cast<uint8_t>(rng() % 6);
    bteDeckNum = static_cast<uint8_t>(rng() % 9);
    bteShowPaiFace = static_cast<uint8_t>(rng() % 2);
    bteShowPaiBack = static_cast<uint8_t>(rng() % 3);
    bteSeeDuiJiaPai = static_cast<uint8_t>(rng() % 2);
    // One status in four is 100; the rest fall in 0..3.
    bteGameStatus = static_cast<uint8_t>(rng() % 4 == 0 ? 100 : rng() % 4);
    bteTurnSeconds = static_cast<uint8_t>(rng());
    Relayout();
    bteCurUserShouPai = RandomList(rng, 70);
    bteCurUserSelectPai = RandomList(rng, 70);
    bteDuiJiaShouPai = RandomList(rng, 60);
    for (PlayerInfo& s : udtSeat) {
      // One play in five is the pass marker 254 alone.
      s.bteOutPai = rng() % 5 == 0 ? PaiList{254} : RandomList(rng, 30);
      s.bteLastOutPai = RandomList(rng, 30);
      s.bteShowPai = RandomList(rng, 60);
      s.bteShouPaiNum = static_cast<uint8_t>(rng());
      s.bteMingCi = static_cast<uint8_t>(rng() % 6);
    }
    bteOptButState = {static_cast<uint8_t>(rng() % 5), static_cast<uint8_t>(rng() % 5)};
    bteOutButState = {static_cast<uint8_t>(rng() % 5), static_cast<uint8_t>(rng() % 5)};
    // Clock tags include empty, negative, fractional, exponent and non-numeric text.
    const char* tags[] = {"100", "0", "3", "4", "", "-2", "2.5", "1e9", "x"};
    GameMain().YuClock.Tag = tags[rng() % 9];
    lngClockTick = static_cast<int32_t>(rng() % 100) - 20;
    // One round in ten drops the layout after the state is set, so painters also run without one.
    if (rng() % 10 == 0) ResetTableLayout();

    // Two arguments in three fall in −100..1099, around the table. The rest are a whole 32-bit
    // draw that may turn negative in the cast.
    const auto arg = [&] { return static_cast<int32_t>(rng() % 3 ? static_cast<int32_t>(rng() % 1200) - 100 : rng()); };
    const auto chair = [&] { return static_cast<uint8_t>(rng() % 6); };
    for (uint8_t c = 0; c < 6; ++c) {
      PaintUserShouPai(c);
      PaintUserOutPai(c);
      ClearUserOutPai(c);
      PaintUserMingCi(c);
      PaintUserLeftPai(c);
    }
    PaintCurUserShouPai();
    PaintDuiJiaShouPai();
    PaintAllOutPai(rng() % 2);
    PaintPaiList(RandomList(rng, 20), arg(), arg(), rng() % 2);
    PaintBuChu(arg(), arg());
    for (int i = 0; i < 8; ++i) {
      int32_t y = arg();
      GetCurUserPaiIdx(arg(), y);
      GetUserOptButIdx(arg(), arg());
      GetUserOutButIdx(arg(), arg());
      // Indices run −5..74, so they reach below 1 and past any hand.
      const int32_t idx = static_cast<int32_t>(rng() % 80) - 5;
      if (idx >= 0 && idx < 256) {
        // The mark flips only inside the marks' bound, so the repaint sees a changed card.
        if (idx >= 1 && idx <= bteCurUserSelectPai.Upper()) bteCurUserSelectPai[idx] ^= 1;
        PaintCurUserSelectPai(static_cast<uint8_t>(idx));
      }
      int32_t first = 0, last = 0;
      GetSamePaiRange(idx, first, last);
      // A first end below 1 means no run was found, so a highlight is drawn only for a found run.
      if (first >= 1) PaintCurUserPaiHighLight(first, last, rng() % 2);
      PaintUserOptBut(static_cast<int32_t>(rng() % 5) - 1);
      PaintUserOutBut(static_cast<int32_t>(rng() % 5) - 1);
    }
    ShowUserOutBut(rng() % 2);
    PaintTimeBar();
    PaintUserClock(rng() % 2);
    StartUserClock(chair());
    StopUserClock();
    GameMain().picGameBack_Paint();

    clsGetAndPutPixel_DIB dib;
    // The buffer size is random and seldom 4 × w × h, and the requested sizes may be zero or
    // negative.
    std::vector<uint8_t> px = RandomList(rng, 200).v;
    dib.DibGetPixel(T(), arg(), arg(), static_cast<int32_t>(rng() % 50) - 5, static_cast<int32_t>(rng() % 50) - 5, px);
    dib.DibPutPixel(T(), arg(), arg(), arg() % 100, arg() % 100, px, static_cast<int32_t>(rng() % 20) - 2,
                    static_cast<int32_t>(rng() % 20) - 2, rng() % 2 ? platform::SrcCopy : platform::SrcPaint);
    SetHighLightPixel(px, static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 40));
  }
  GameMain().YuClock.Stop();
}

}  // namespace

#pragma once
// Bomb-first order of a hand: its bombs strongest first, each bomb's cards side by side, then the
// other cards highest first.
#include "rules/PaiList.h"

// Re-orders cards 1..n in place; the hand keeps exactly the cards it had, whatever their codes.
void ArrangeShouPaiByBomb(PaiList& bteCards);

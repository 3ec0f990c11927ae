#pragma once
// The scenario's `game NAME field=value ...` steps: each server game message built from readable
// fields. Card lists are comma-separated codes ("-" for none); `text=` takes the rest of the line.
//   start   limit decks backs seconds first        [17, ...] of 15 bytes
//   deal    partner cards partnercards             [19, 0, partner, cards, partner's cards]
//   play    next phase place chair cards           [20, 0, next, phase, place, chair, n, cards]
//   over    full scores teams hand0..hand3         [22, full, 4 scores (full=1 only), 2 team points, 4 hands]
//   notice  text          quit chair text          ready chair          allow-see flag
//   replace cards partnercards                     [2, 0, a, cards, b, partner's cards]
//   chat    from to text                           [1] + the ten chat fields
//   item-list text   my-items text   item-notice text   item-use from to id
#include <string>

#include "Scenario.h"

namespace roomsim {

bool BuildGameStep(const std::string& fields, Bytes& out, std::string& err);

}  // namespace roomsim

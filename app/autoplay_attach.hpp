#pragma once
// Attaches the autoplayer to a started game host, as the command line asked: its options, the
// button lookup the input scripts use, and its section of the sim report ("autoplay").

#include "app/game_host.hpp"
#include "autoplay/auto_player.hpp"

#include <memory>

namespace trailshot {

// The autoplayer for this host (on when --autoplay was given, off otherwise). The host must
// outlive it; call its Frame() before every frame's input is applied.
std::unique_ptr<autoplay::AutoPlayer> AttachAutoplay(GameHost& host);

}  // namespace trailshot

#include "game/ui/mng_ui.hpp"

namespace trailshot {

// The short format itself comes with the HUD; until then readouts show the plain number.
std::string MngUI::FormatNumber(int number) { return std::to_string(number); }

void MngUI::LoseActive(std::function<void()> play) {
    Invoke("LoseActive", 1.0f, [this, play = std::move(play)] {
        if (lose) lose->SetActive(true);
        if (play) play();
    });
}

}  // namespace trailshot

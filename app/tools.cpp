#include "app/tools.hpp"

#include <iostream>

namespace trailshot {

int RunLint(const std::vector<std::string>& files) {
    std::cerr << "trailshot: lint: the level checks are not part of this build (" << files.size() << " files)\n";
    return 2;
}

}  // namespace trailshot

#include "engine/device/reachability.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Route flags from <linux/route.h> and interface flags from <linux/if.h>.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;
constexpr unsigned long kInterfaceUp = 0x0001;

std::optional<std::string> FirstWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    if (!(in >> word)) return std::nullopt;
    return word;
}

bool ParseHex(const std::string& text, unsigned long& value) {
    try {
        std::size_t used = 0;
        value = std::stoul(text, &used, 16);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool AllZeros(const std::string& text) {
    return !text.empty() && text.find_first_not_of('0') == std::string::npos;
}

}  // namespace

bool Reachability::IsReachable() const {
    if (override_) return *override_;
    return HasIpv4DefaultRoute() || HasIpv6DefaultRoute();
}

// "up" is the kernel's own verdict. Virtual links (tunnels, some phone modems) report
// "unknown"; for those the flags decide. (sysfs leaves IFF_RUNNING out of them, so only IFF_UP.)
bool Reachability::InterfaceUp(const std::string& name) const {
    if (name.empty() || name == "lo") return false;
    const auto state = FirstWord(paths_.interfaces / name / "operstate");
    if (state == "up") return true;
    if (state && *state != "unknown") return false;
    unsigned long flags = 0;
    const auto flagText = FirstWord(paths_.interfaces / name / "flags");
    if (!flagText) return false;
    std::string digits = *flagText;
    if (digits.rfind("0x", 0) == 0) digits.erase(0, 2);
    if (!ParseHex(digits, flags)) return false;
    return (flags & kInterfaceUp) != 0;
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after a header line.
bool Reachability::HasIpv4DefaultRoute() const {
    std::ifstream in(paths_.ipv4Routes);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flagText, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flagText >> refCount >> use >> metric >> mask)) {
            continue;
        }
        unsigned long flags = 0;
        if (!AllZeros(destination) || !AllZeros(mask) || !ParseHex(flagText, flags)) continue;
        if ((flags & kRouteUp) && !(flags & kRouteReject) && InterfaceUp(name)) return true;
    }
    return false;
}

// Destination, its prefix length, source, its prefix length, next hop, metric, reference count,
// use count, flags, interface; no header.
bool Reachability::HasIpv6DefaultRoute() const {
    std::ifstream in(paths_.ipv6Routes);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flagText, name;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >>
              flagText >> name)) {
            continue;
        }
        unsigned long flags = 0;
        if (!AllZeros(destination) || !AllZeros(prefix) || !ParseHex(flagText, flags)) continue;
        if ((flags & kRouteUp) && !(flags & kRouteReject) && InterfaceUp(name)) return true;
    }
    return false;
}

}  // namespace engine

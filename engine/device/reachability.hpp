#pragma once
// Whether the device can reach the internet, as the operating system sees it: there is a default
// route (IPv4 or IPv6) through a network interface that is up. Reads a few small files under
// /proc and /sys on each call, so ask on resume and in slow polls, not every frame.

#include <filesystem>
#include <optional>

namespace engine {

class Reachability {
public:
    struct Paths {
        std::filesystem::path ipv4Routes = "/proc/net/route";
        std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
        std::filesystem::path interfaces = "/sys/class/net";  // <interface>/operstate, /flags
    };

    Reachability() = default;
    explicit Reachability(Paths paths) : paths_(std::move(paths)) {}

    bool IsReachable() const;

    // Forces the answer (tests, a "play offline" switch); nullopt asks the system again.
    void SetOverride(std::optional<bool> reachable) { override_ = reachable; }
    std::optional<bool> Override() const { return override_; }

private:
    bool InterfaceUp(const std::string& name) const;
    bool HasIpv4DefaultRoute() const;
    bool HasIpv6DefaultRoute() const;

    Paths paths_;
    std::optional<bool> override_;
};

}  // namespace engine

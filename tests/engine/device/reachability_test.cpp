/*
 * Checks when the device counts as online by writing small route tables and interface state files
 * into a temporary folder and asking a Reachability built on those paths. The fixture turns
 * strings into files, two helpers format one route row each, and a table pairs such input with the
 * expected answer. The cases require a live default route, IPv4 or IPv6, whose own interface is
 * up. Later tests cover absent files and the override, which beats the files until it is cleared.
 */
#include "engine/device/reachability.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The column order matters: Ipv4Route fills its row to match, with the mask in the eighth column.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Describes one folder under net. An empty state or flags string leaves that file out, while an
// Interface missing from the list has no folder.
struct Interface {
    std::string name;
    std::string operstate;  // empty: no file
    std::string flags;      // empty: no file
};

// A fake /proc/net and /sys/class/net in a temporary folder.
class ReachabilityTest : public ::testing::Test {
protected:
    // Writes the inputs first and then hands over the three paths, so a Reachability may read them
    // at any moment. The folder is shared within one test: a second call replaces both route files
    // but keeps interface folders left by an earlier call. With no interfaces, net itself is not
    // created.
    Reachability Make(const std::string& ipv4Routes, const std::string& ipv6Routes,
                      const std::vector<Interface>& interfaces) {
        Write(folder.Path() / "route", ipv4Routes);
        Write(folder.Path() / "ipv6_route", ipv6Routes);
        for (const Interface& i : interfaces) {
            fs::create_directories(folder.Path() / "net" / i.name);
            if (!i.operstate.empty()) Write(folder.Path() / "net" / i.name / "operstate", i.operstate + "\n");
            if (!i.flags.empty()) Write(folder.Path() / "net" / i.name / "flags", i.flags + "\n");
        }
        return Reachability({folder.Path() / "route", folder.Path() / "ipv6_route", folder.Path() / "net"});
    }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anyone reads it. Opening truncates, so a shorter table leaves no tail of a
    // longer one.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    testsupport::TempDir folder;
};

// Builds one tab-separated row with a fixed gateway and metric, leaving the fields that the cases
// vary: interface, destination, flags and mask.
std::string Ipv4Route(const std::string& iface, const std::string& destination, const std::string& flags,
                      const std::string& mask) {
    return iface + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t100\t" + mask + "\t0\t0\t0\n";
}

// Thirty-two hex digits make 128 bits; it serves as the source in each IPv6 row and as the
// destination of a default route.
const std::string kZero128 = "00000000000000000000000000000000";

// Columns here are split by spaces and the interface comes last, unlike in the IPv4 table. The
// prefix length is hexadecimal, so "40" means 64 bits and "00" matches every address.
std::string Ipv6Route(const std::string& destination, const std::string& prefix, const std::string& flags,
                      const std::string& iface) {
    return destination + " " + prefix + " " + kZero128 + " 00 fd000000000000000000000000000001 00000400 "
           "00000002 00000000 " + flags + "     " + iface + "\n";
}

TEST_F(ReachabilityTest, DefaultRouteAndInterfaceStateDecide) {
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    // Zero destination and zero mask together make the default route; the case with mask 000000FF
    // shows that a zero destination is not enough.
    const std::string wifiDefault = Ipv4Route("wlan0", "00000000", "0003", "00000000");
    const std::string wifiLocal = Ipv4Route("wlan0", "0001A8C0", "0001", "00FFFFFF");
    // Cases mostly change one condition at a time. For a tunnel in state "unknown" the low bit of
    // the interface flags decides: 0x1091 counts as up, 0x1090 does not. Loopback's 0x9 would pass
    // that check, so its refusal has to come from the route. A dead first default route must not
    // end the search, as the wlan0 and rmnet0 pair shows.
    const std::vector<Case> cases = {
        {"default route on an up interface", kRouteHeader + wifiLocal + wifiDefault, "",
         {{"wlan0", "up", "0x1003"}}, true},
        {"default route on a down interface", kRouteHeader + wifiDefault, "", {{"wlan0", "down", "0x1002"}}, false},
        {"dormant interface", kRouteHeader + wifiDefault, "", {{"wlan0", "dormant", "0x1003"}}, false},
        {"only a local network route", kRouteHeader + wifiLocal, "", {{"wlan0", "up", "0x1003"}}, false},
        {"default route that is not up", kRouteHeader + Ipv4Route("wlan0", "00000000", "0002", "00000000"), "",
         {{"wlan0", "up", "0x1003"}}, false},
        {"rejecting default route", kRouteHeader + Ipv4Route("wlan0", "00000000", "0201", "00000000"), "",
         {{"wlan0", "up", "0x1003"}}, false},
        {"zero destination with a mask is not a default route",
         kRouteHeader + Ipv4Route("wlan0", "00000000", "0003", "000000FF"), "", {{"wlan0", "up", "0x1003"}}, false},
        {"tunnel in unknown state with the up flag", kRouteHeader + Ipv4Route("tun0", "00000000", "0001", "00000000"),
         "", {{"tun0", "unknown", "0x1091"}}, true},
        {"tunnel in unknown state without the up flag",
         kRouteHeader + Ipv4Route("tun0", "00000000", "0001", "00000000"), "", {{"tun0", "unknown", "0x1090"}}, false},
        {"interface missing from sysfs", kRouteHeader + wifiDefault, "", {}, false},
        {"second default route is the live one",
         kRouteHeader + wifiDefault + Ipv4Route("rmnet0", "00000000", "0003", "00000000"),
         "", {{"wlan0", "down", "0x1002"}, {"rmnet0", "up", "0x1043"}}, true},
        {"IPv6-only network", kRouteHeader, Ipv6Route(kZero128, "00", "00000003", "rmnet0"),
         {{"rmnet0", "up", "0x1003"}}, true},
        {"IPv6 loopback rejecting default", kRouteHeader, Ipv6Route(kZero128, "00", "00200200", "lo"),
         {{"lo", "unknown", "0x9"}}, false},
        {"IPv6 route that is not the default", kRouteHeader,
         Ipv6Route("fd000000000000000000000000000000", "40", "00000001", "rmnet0"), {{"rmnet0", "up", "0x1003"}},
         false},
        {"garbled and truncated route files", "Iface\tDestination\nwlan0 zz\n\nwlan0\t00000000\n", "nonsense\n",
         {{"wlan0", "up", "0x1003"}}, false},
        {"empty route files", "", "", {{"wlan0", "up", "0x1003"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the case with no sysfs entry would find the wlan0 folder of an earlier
        // case, still marked up, and give the wrong answer.
        fs::remove_all(folder.Path() / "net");
        EXPECT_EQ(Make(c.ipv4, c.ipv6, c.interfaces).IsReachable(), c.reachable);
    }
}

TEST_F(ReachabilityTest, MissingRouteFilesMeanNotReachable) {
    Reachability reachability({folder.Path() / "no-route", folder.Path() / "no-ipv6", folder.Path() / "no-net"});
    EXPECT_FALSE(reachability.IsReachable());
}

TEST_F(ReachabilityTest, OverrideWinsUntilCleared) {
    // The header alone holds no route, so a true answer can come only from the override.
    Reachability offline = Make(kRouteHeader, "", {});
    offline.SetOverride(true);
    EXPECT_TRUE(offline.IsReachable());
    offline.SetOverride(std::nullopt);
    EXPECT_FALSE(offline.IsReachable());

    // This call rewrites the route files that offline was built on, so the checks on offline have
    // to be finished by now.
    Reachability online = Make(kRouteHeader + Ipv4Route("eth0", "00000000", "0003", "00000000"), "",
                               {{"eth0", "up", "0x1003"}});
    online.SetOverride(false);
    EXPECT_FALSE(online.IsReachable());
    online.SetOverride(std::nullopt);
    EXPECT_TRUE(online.IsReachable());
}

}  // namespace
}  // namespace engine

/*
 * Checks how network interfaces are sorted into local, carrier or not reachable by name alone, and
 * how a caller-supplied source overrides what the interfaces report until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/platform/Reachability.h"

using engine::NetworkReachability;
using engine::Reachability;

TEST(Reachability, InterfacesAreToldApartByName) {
    struct Case {
        const char* name;
        NetworkReachability kind;
    };
    // Virtual interfaces of containers and virtual machines count as not reachable, since they say
    // nothing about an outside connection. "veth1a2b" contains "eth", so looking for that text
    // anywhere in the name would give the wrong kind.
    const Case cases[] = {
        {"eth0", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"wlan0", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"enp3s0", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"rmnet_data0", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"wwan0", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"ppp0", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"pdp_ip0", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"docker0", NetworkReachability::NotReachable},
        {"veth1a2b", NetworkReachability::NotReachable},
        {"virbr0", NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reachability::KindOfInterface(c.name), c.kind);
    }
}

TEST(Reachability, ASetSourceIsReadAtEachCallAndClearingItReturnsToTheInterfaces) {
    NetworkReachability now = NetworkReachability::ReachableViaCarrierDataNetwork;
    // The lambda captures now by reference, so the assignment below changes the answer without
    // another SetSource. The source must be cleared before now goes out of scope.
    Reachability::SetSource([&] { return now; });
    EXPECT_EQ(Reachability::internetReachability(), now);
    EXPECT_TRUE(Reachability::IsReachable());
    now = NetworkReachability::NotReachable;
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::SetSource(nullptr);
    // the cached value of the interfaces agrees with a fresh look (nothing changes in a test run)
    EXPECT_EQ(Reachability::internetReachability(), Reachability::ReadInterfaces());
}

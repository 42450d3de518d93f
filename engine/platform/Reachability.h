#pragma once

#include <functional>

#include "engine/platform/NetworkReachability.h"

namespace engine {

/// The device's network reachability, read from its network interfaces: an interface that is
/// up, running, not the loopback and has an address counts, mobile-data ones (wwan, rmnet,
/// ppp, ...) as carrier data, bridges to local containers and virtual machines not at all, every
/// other one as local network. The value is cached: the first
/// read looks once, then a worker thread looks again every few seconds, so a read is a plain
/// load and never a system call (it may run every physics step). Any thread.
class Reachability {
public:
    static NetworkReachability internetReachability();
    /// Anything but NotReachable.
    static bool IsReachable();

    /// Replaces the interfaces by a source read at each call (tests, simulations); null returns
    /// to the interfaces.
    static void SetSource(std::function<NetworkReachability()> source);

    /// One look at the interfaces now (what the worker does every few seconds).
    static NetworkReachability ReadInterfaces();
    /// How a named interface that is up and has an address reaches the network (NotReachable
    /// for a bridge that leads nowhere outside this computer).
    static NetworkReachability KindOfInterface(const char* name);
};

}  // namespace engine

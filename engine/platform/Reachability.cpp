/*
 * Answers from an installed source when there is one, and otherwise from an atomic value that a
 * worker thread refreshes every three seconds. The worker starts at the first read that finds no
 * source, so a process that installs one beforehand need not start it. An atomic flag tells
 * readers whether a source exists, which keeps the usual read free of the mutex.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {

namespace {

constexpr auto kRefreshInterval = std::chrono::seconds(3);

// Looks at the interfaces on its own thread; stopped and joined when the process ends.
class ReachabilityWatcher {
public:
    // The first look happens on the constructing thread, so value() has a real answer before the
    // worker runs. The thread starts in the body, when all the members it uses exist.
    ReachabilityWatcher() : value_(static_cast<int>(Reachability::ReadInterfaces())) {
        thread_ = std::thread([this] { Run(); });
    }
    ~ReachabilityWatcher() {
        {
            // Setting the flag under the mutex prevents a lost wake-up between the worker's test
            // of it and its sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // The worker uses the members, so it must end before they are destroyed; this may wait for
        // a look in progress.
        thread_.join();
    }
    NetworkReachability value() const {
        // Relaxed order is enough because no other data is published along with this value.
        return static_cast<NetworkReachability>(value_.load(std::memory_order_relaxed));
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        // A timeout returns false and leads to another look; a stop returns true and ends the
        // loop. The predicate keeps spurious wake-ups from causing an early look.
        while (!wake_.wait_for(lock, kRefreshInterval, [this] { return stopping_; })) {
            // The system call runs unlocked so that the destructor can set the flag meanwhile; the
            // next wait tests it before sleeping.
            lock.unlock();
            value_.store(static_cast<int>(Reachability::ReadInterfaces()), std::memory_order_relaxed);
            lock.lock();
        }
    }

    std::atomic<int> value_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

struct SourceState {
    std::mutex mutex;
    // Shared so that a reader can finish calling a source that SetSource has just replaced.
    std::shared_ptr<const std::function<NetworkReachability()>> source;
    std::atomic<bool> hasSource{false};
};

SourceState& Sources() {
    static SourceState state;
    return state;
}

ReachabilityWatcher& Watcher() {
    static ReachabilityWatcher watcher;
    return watcher;
}

}  // namespace

NetworkReachability Reachability::internetReachability() {
    SourceState& sources = Sources();
    if (sources.hasSource.load(std::memory_order_acquire)) {
        std::shared_ptr<const std::function<NetworkReachability()>> source;
        {
            std::lock_guard<std::mutex> lock(sources.mutex);
            // Only the pointer is copied under the lock. The call comes after it, so a slow source
            // blocks nobody and a source may itself call SetSource.
            source = sources.source;
        }
        // The source may have been removed between the flag test and the lock; the read then falls
        // through to the interfaces.
        if (source) return (*source)();
    }
    return Watcher().value();
}

bool Reachability::IsReachable() {
    return internetReachability() != NetworkReachability::NotReachable;
}

void Reachability::SetSource(std::function<NetworkReachability()> source) {
    SourceState& sources = Sources();
    std::lock_guard<std::mutex> lock(sources.mutex);
    // An empty function is stored as a null pointer, which also clears the flag below.
    sources.source = source ? std::make_shared<const std::function<NetworkReachability()>>(std::move(source))
                            : nullptr;
    sources.hasSource.store(sources.source != nullptr, std::memory_order_release);
}

// Matches by prefix, so "docker0" is not reachable, "wwan0" is carrier data, and "eth0" falls
// through to local network. A null name counts as empty and ends up as local network too.
NetworkReachability Reachability::KindOfInterface(const char* name) {
    std::string_view n(name ? name : "");
    // bridges to local containers and virtual machines lead nowhere outside this computer
    for (std::string_view local : {"docker", "veth", "virbr", "vboxnet", "lxcbr"}) {
        if (n.substr(0, local.size()) == local) return NetworkReachability::NotReachable;
    }
    for (std::string_view carrier : {"wwan", "rmnet", "ppp", "ccmni", "pdp_ip", "wwp"}) {
        if (n.substr(0, carrier.size()) == carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

NetworkReachability Reachability::ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        int family = entry->ifa_addr->sa_family;
        // The list has one entry per address, so an interface can appear several times, and other
        // families can occur; an interface without an IP address does not count.
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        NetworkReachability kind = KindOfInterface(entry->ifa_name);
        if (kind == NetworkReachability::NotReachable) continue;
        // a local network wins over carrier data, as phones prefer it
        if (kind == NetworkReachability::ReachableViaLocalAreaNetwork) {
            best = kind;
            // Nothing can beat a local network, so the search stops. After a carrier entry it goes
            // on: rmnet0 followed by wlan0 gives local network.
            break;
        }
        best = kind;
    }
    // The entry names belong to this list, so it is freed only after the loop, which both exits
    // reach.
    freeifaddrs(list);
    return best;
}

}  // namespace engine

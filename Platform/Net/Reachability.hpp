#pragma once
// The network reachability monitor: whether the internet at large can be reached, and over
// which kind of link. On Linux an interface that is up, running, not the loopback and has an
// address counts as Wi-Fi; there is no cellular link to detect. A forced status replaces what
// the interfaces say, so that tests and users can simulate Wi-Fi, cellular or no connection:
// set from code, or at start by NQVQX_REACHABILITY=wifi|cellular|none.
//
// Reports are written to the `status` property on the main queue: once shortly after monitoring
// starts (the interfaces are read on a background queue) and then at every change; any number of
// subscribers observe it there. Changes of the interfaces are watched on a thread of the
// monitor's own (a netlink socket). Any thread, except `status`, which is main queue only; the
// shared monitor lives for the process.

#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "Platform/Reactive/Property.hpp"

namespace platform::net {

enum class ReachabilityStatus : int {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

class Reachability {
public:
    static Reachability& shared();

    // Idempotent. The first report follows shortly, on the main queue.
    void startMonitoring();

    // Main queue only. The reported status (NotReachable before the first report); a subscriber
    // gets the current value, then every report.
    const Property<ReachabilityStatus>& status() const { return status_; }
    // The status last reported, from any thread.
    ReachabilityStatus networkReachabilityStatus() const;

    std::optional<ReachabilityStatus> forcedStatus() const;
    // Replaces the interfaces' answer (nullopt: follow the interfaces again) and reports the
    // resulting status when it differs from the last one.
    void setForcedStatus(std::optional<ReachabilityStatus> status);

    // "wifi", "cellular" or "none"; absent for any other text.
    static std::optional<ReachabilityStatus> statusFromSetting(std::string_view setting);
    // What the network interfaces say right now.
    static ReachabilityStatus statusOfInterfaces();

    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

private:
    Reachability();
    // Works out the status (forced or from the interfaces) and posts a report to the main queue
    // when it is the first or differs from the last one posted.
    void evaluate(bool alwaysReport);
    void watchInterfaces();

    mutable std::mutex mutex_;
    Property<ReachabilityStatus> status_{ReachabilityStatus::NotReachable};
    std::optional<ReachabilityStatus> forced_;
    std::optional<ReachabilityStatus> lastPosted_;
    ReachabilityStatus lastReported_ = ReachabilityStatus::NotReachable;
    bool monitoring_ = false;
    std::thread watcher_;
};

}  // namespace platform::net

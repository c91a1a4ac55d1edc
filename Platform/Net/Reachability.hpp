#pragma once
// The network reachability monitor: whether the internet at large can be reached, and over
// which kind of link. On Linux an interface that is up, running, not the loopback and has an
// address counts as Wi-Fi; there is no cellular link to detect. A forced status replaces what
// the interfaces say, so that tests and users can simulate Wi-Fi, cellular or no connection:
// set from code, or at start by NQVQX_REACHABILITY=wifi|cellular|none.
//
// Reports go to the status handler on the main queue: once shortly after monitoring starts
// (the interfaces are read on a background queue) and then at every change. Changes of the
// interfaces are watched on a thread of the monitor's own (a netlink socket). Any thread;
// the shared monitor lives for the process.

#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace platform::net {

enum class ReachabilityStatus : int {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

class Reachability {
public:
    using StatusHandler = std::function<void(ReachabilityStatus)>;

    static Reachability& shared();

    void setReachabilityStatusChangeBlock(StatusHandler handler);
    // Idempotent. The first report follows shortly, on the main queue.
    void startMonitoring();

    // The status last reported to the handler (NotReachable before the first report).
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
    StatusHandler handler_;
    std::optional<ReachabilityStatus> forced_;
    std::optional<ReachabilityStatus> lastPosted_;
    ReachabilityStatus lastReported_ = ReachabilityStatus::NotReachable;
    bool monitoring_ = false;
    std::thread watcher_;
};

}  // namespace platform::net

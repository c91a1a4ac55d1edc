/*
 * Tracks whether the machine has a usable network and publishes each change on the main queue.
 * startMonitoring takes effect once: it posts a first reading from a global queue and starts a
 * detached thread that waits on netlink link and address events, re-reading the interfaces after
 * each one. A forced status, taken from the environment at construction or from setForcedStatus,
 * replaces the interface reading. lastPosted_ holds what evaluate last queued; lastReported_ holds
 * what the main queue has applied, and networkReachabilityStatus returns that.
 */
#include "Platform/Net/Reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::net {

Reachability& Reachability::shared() {
    // Never destroyed: its watcher thread runs for the life of the process.
    static Reachability* monitor = new Reachability();
    return *monitor;
}

Reachability::Reachability() {
    // An unset or empty variable leaves no forced status; an unrecognised value is logged and also
    // leaves none.
    if (const char* setting = std::getenv("NQVQX_REACHABILITY"); setting && *setting) {
        forced_ = statusFromSetting(setting);
        if (!forced_) logMessage(LogLevel::Warning, "NQVQX_REACHABILITY must be wifi, cellular or none; ignored");
    }
}

std::optional<ReachabilityStatus> Reachability::statusFromSetting(std::string_view setting) {
    if (setting == "wifi") return ReachabilityStatus::ReachableViaWiFi;
    if (setting == "cellular") return ReachabilityStatus::ReachableViaWWAN;
    if (setting == "none") return ReachabilityStatus::NotReachable;
    return std::nullopt;
}

ReachabilityStatus Reachability::statusOfInterfaces() {
    ifaddrs* addresses = nullptr;
    // Every reachable reading is reported as ReachableViaWiFi; nothing here tells Wi-Fi from
    // cellular.
    if (getifaddrs(&addresses) != 0) return ReachabilityStatus::Unknown;
    bool reachable = false;
    // The loop stops at the first up, running, non-loopback interface that has a usable address.
    for (auto* entry = addresses; entry && !reachable; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            reachable = true;
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            // A link-local address alone reaches no further than the link.
            if (!IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr)) reachable = true;
        }
    }
    freeifaddrs(addresses);
    return reachable ? ReachabilityStatus::ReachableViaWiFi : ReachabilityStatus::NotReachable;
}

void Reachability::startMonitoring() {
    {
        std::lock_guard lock(mutex_);
        // Later calls return here, so at most one watcher thread and one first report exist.
        if (monitoring_) return;
        monitoring_ = true;
    }
    // Passing true posts the first reading even when it equals lastPosted_.
    DispatchQueue::global(QueuePriority::Default)->async([this] { evaluate(true); });
    watcher_ = std::thread([this] { watchInterfaces(); });
    watcher_.detach();
}

ReachabilityStatus Reachability::networkReachabilityStatus() const {
    std::lock_guard lock(mutex_);
    return lastReported_;
}

std::optional<ReachabilityStatus> Reachability::forcedStatus() const {
    std::lock_guard lock(mutex_);
    return forced_;
}

void Reachability::setForcedStatus(std::optional<ReachabilityStatus> status) {
    bool monitoring;
    {
        std::lock_guard lock(mutex_);
        forced_ = status;
        monitoring = monitoring_;
    }
    // Before monitoring starts the status is only stored; the first evaluate picks it up.
    if (monitoring) evaluate(false);
}

void Reachability::evaluate(bool alwaysReport) {
    std::optional<ReachabilityStatus> forced = forcedStatus();
    ReachabilityStatus status = forced ? *forced : statusOfInterfaces();
    {
        std::lock_guard lock(mutex_);
        // A forced status set meanwhile wins over an older reading of the interfaces.
        if (forced_ != forced) return;
        // Repeated equal readings, such as several netlink events for one change, post nothing.
        if (!alwaysReport && lastPosted_ == status) return;
        lastPosted_ = status;
    }
    DispatchQueue::main()->async([this, status] {
        {
            std::lock_guard lock(mutex_);
            // Set on the main queue together with status_, so a main-queue reader sees the same
            // value its observers were given.
            lastReported_ = status;
        }
        status_.set(status);
    });
}

void Reachability::watchInterfaces() {
    int descriptor = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (descriptor < 0) {
        logMessage(LogLevel::Warning, "Network changes cannot be watched; reachability is read once");
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        logMessage(LogLevel::Warning, "Network changes cannot be watched; reachability is read once");
        close(descriptor);
        return;
    }
    std::array<char, 8192> buffer{};
    for (;;) {
        // The messages are never parsed: any event only triggers a fresh read of all interfaces.
        auto count = recv(descriptor, buffer.data(), buffer.size(), 0);
        if (count < 0 && errno == EINTR) continue;
        // ENOBUFS means the kernel dropped events, so a change may still have happened and it
        // re-evaluates; any other error ends watching.
        if (count < 0 && errno != ENOBUFS) break;
        evaluate(false);
    }
    close(descriptor);
}

}  // namespace platform::net

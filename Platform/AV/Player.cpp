/*
 * Forwards the player's rate, seeks and time queries to its current item, and keeps the rate and
 * the item in Properties for observers. When items are swapped, the old one is detached before the
 * new one is attached and given the current rate. Only then is the Property set, so observers see
 * an item that is already loading. The item reports its end back through itemReachedEnd, which
 * drops the rate to 0.
 */
#include "Platform/AV/Player.hpp"

#include <limits>

namespace platform::av {

// The constructor is private and attaching an item needs shared_from_this, so each player has to
// come from here.
std::shared_ptr<Player> Player::make() { return std::shared_ptr<Player>(new Player()); }

Player::~Player() {
    // Detaching freezes the item's clock and completes its pending seek with false.
    if (auto item = currentItem_.value()) item->detachFromPlayer();
}

void Player::replaceCurrentItemWithPlayerItem(PlayerItemPtr item) {
    if (auto old = currentItem_.value()) {
        // Setting the same item again does nothing, so its loading and seeks are left alone.
        if (old == item) return;
        old->detachFromPlayer();
    }
    if (item) {
        item->attachToPlayer(shared_from_this());
        item->playerRateChanged(rate_.value());
    }
    currentItem_.set(std::move(item));
}

void Player::setRate(float rate) {
    // The item is told before the Property changes, so it rebases its time at the old rate first.
    if (auto item = currentItem_.value()) item->playerRateChanged(rate);
    rate_.set(rate);
}

void Player::seekToTime(double seconds, double toleranceBefore, double toleranceAfter,
                        PlayerItem::SeekCompletion completion) {
    auto item = currentItem_.value();
    if (!item) {
        // Without an item the completion still runs, with false, queued on the main queue like the
        // item's own failed seeks.
        if (completion) DispatchQueue::main()->async([completion = std::move(completion)] { completion(false); });
        return;
    }
    item->seekToTime(seconds, toleranceBefore, toleranceAfter, std::move(completion));
}

double Player::currentTime() const {
    auto item = currentItem_.value();
    return item ? item->currentTime() : std::numeric_limits<double>::quiet_NaN();
}

double Player::duration() const {
    auto item = currentItem_.value();
    return item ? item->duration() : std::numeric_limits<double>::quiet_NaN();
}

std::optional<std::string> Player::currentItemURL() const {
    auto item = currentItem_.value();
    if (!item) return std::nullopt;
    return item->asset()->url();
}

void Player::itemReachedEnd(PlayerItem& item) {
    // An end reported by an item that is no longer current is ignored.
    if (currentItem_.value().get() != &item) return;
    rate_.set(0);
}

}  // namespace platform::av

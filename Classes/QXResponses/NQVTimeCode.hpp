#pragma once
// A broadcast time code read from text of the form HH:MM:SS:FF. Immutable value: equal when
// all four fields are equal; frames are kept but take no part in the position. Any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nqv {

class NQVTimeCode {
public:
    // The time code of an 11-character text with colons at 2, 5 and 8; otherwise the failed
    // condition is written to the system log and the result is absent.
    static std::optional<NQVTimeCode> timeCodeWithString(std::string_view colonSeparateString);

    std::uint64_t hours() const { return hours_; }
    std::uint64_t minutes() const { return minutes_; }
    std::uint64_t seconds() const { return seconds_; }
    std::uint64_t frames() const { return frames_; }

    // ((hours * 60 + minutes) * 60 + seconds); frames are ignored (no frame rate is known).
    double positionInSeconds() const;

    bool operator==(const NQVTimeCode& other) const = default;
    std::size_t hash() const;
    std::string description() const;

    // Archived form: the four fields under their names.
    nlohmann::json archive() const;
    static std::optional<NQVTimeCode> unarchive(const nlohmann::json& archive);

private:
    // Trusts its argument: only timeCodeWithString calls it, after checking the form.
    explicit NQVTimeCode(std::string_view timeCode);
    NQVTimeCode() = default;

    std::uint64_t hours_ = 0;
    std::uint64_t minutes_ = 0;
    std::uint64_t seconds_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace nqv

template <>
struct std::hash<nqv::NQVTimeCode> {
    std::size_t operator()(const nqv::NQVTimeCode& timeCode) const { return timeCode.hash(); }
};

#pragma once
// An ordered list of HTTP header fields whose names compare without regard to case. Setting a
// field replaces every field of that name; `add` keeps repeated fields (Set-Cookie). A plain
// value: copy it between threads, do not share one across threads while it changes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Text.hpp"

namespace platform::net {

// Header names, schemes and cookie attributes compare and fold by the ASCII rules.
using ascii::equalsIgnoringCase;
using ascii::lowercased;

class HTTPHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Field> fields);

    // The value of the first field of that name.
    std::optional<std::string> value(std::string_view name) const;
    // Every value of that name, in order.
    std::vector<std::string> values(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    // Replaces every field of that name by one field (kept at the first one's place).
    void set(std::string_view name, std::string value);
    void add(std::string name, std::string value);
    void remove(std::string_view name);

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    bool operator==(const HTTPHeaders&) const = default;

private:
    std::vector<Field> fields_;
};

}  // namespace platform::net

#pragma once
// Where the transport lets a redirect lead and what the request may carry there: never from
// https down to http, never a body or credentials to another origin, and (checked when the
// connection is opened) never to a link-local address, where the machine's own metadata services
// live. Pure functions; any thread.

#include <optional>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include "Platform/Net/URL.hpp"

namespace platform::net {

// Same scheme, host and port (the scheme's default port when none is written).
bool isSameOrigin(const URL& first, const URL& second);

// The description of the refusal when the redirect must not be followed: https to http, or a
// request body that would go to another origin. Nothing when it may be followed.
std::optional<std::string> redirectRefusal(const URL& from, const URL& to, bool carriesBody);

// Header fields that carry credentials (Authorization, Proxy-Authorization, Cookie).
bool isCredentialHeaderField(std::string_view name);

// IPv4 169.254.0.0/16, IPv6 fe80::/10, and IPv4 link-local addresses mapped into IPv6.
bool isLinkLocalAddress(const sockaddr* address);
// The same for an address written as text; false for anything that is not an address.
bool isLinkLocalAddress(const std::string& text);

}  // namespace platform::net

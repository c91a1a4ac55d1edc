#pragma once
// A finished request of the HTTP platform as its session manager completes it: the reply's
// response (absent after a transport failure) and what the reply decoder made of the reply (the
// body bytes for the raw decoder, a JSON document for the JSON and XML decoders; empty for none).
// A plain value; any thread.

#include <any>

#include "Platform/Net/HTTPResponse.hpp"

namespace platform::net {

struct HTTPRequestOperation {
    HTTPResponsePtr response;
    std::any responseObject;
};

}  // namespace platform::net

#pragma once
// Query parameters of a URL. Stateless; any thread.

#include <map>
#include <string>

#include "Platform/Foundation/URL.hpp"

namespace nqv {

// The URL's query (the text after "?", not percent-decoded) split at every "=" and "&", read as
// key, value, key, value in order; a later key replaces an earlier one; a last piece without a
// partner is dropped. No query gives the empty map.
std::map<std::string, std::string> queryStringParameters(const platform::URL& url);

}  // namespace nqv

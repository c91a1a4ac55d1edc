/*
 * Walks the reply's parsed JSON body key by key. Wherever a list stands in for a single record it
 * steps into the list's first element. It returns the string it reaches, or an empty string when
 * any step misses or the final value is not text.
 */
#include "Classes/ViewControllers/AccountServiceReply.hpp"

namespace nqv {
namespace {

using nlohmann::json;

// Several records under one name: the first one speaks for them.
const json* accountReplyChild(const json* node, const char* key) {
    if (node && node->is_array() && !node->empty()) node = &node->front();
    if (!node || !node->is_object()) return nullptr;
    auto found = node->find(key);
    return found == node->end() ? nullptr : &*found;
}

}  // namespace

std::string AccountServiceReply::responseType(const NQVNetworkingResponsePtr& response) {
    const json* type = accountReplyChild(response ? response->bodyJSON() : nullptr, "responseType");
    return type && type->is_string() ? type->get<std::string>() : std::string();
}

std::string AccountServiceReply::errorMessage(const NQVNetworkingResponsePtr& response) {
    const json* node = response ? response->bodyJSON() : nullptr;
    // Each key is looked up in the node from the step before. Once a step yields null, every later
    // step stays null, so a reply without "errors" gives an empty message and not a failure.
    for (const char* key : {"body", "errors", "errorInfo", "message"}) node = accountReplyChild(node, key);
    if (node && node->is_array() && !node->empty()) node = &node->front();
    return node && node->is_string() ? node->get<std::string>() : std::string();
}

}  // namespace nqv

/*
 * Serves a provider sign-in in three steps. A GET of the login path returns an HTML form for a
 * provider code; posting that form to the submit path redirects to the result path; a GET there
 * returns a JSON clientLoginRequest. The user name typed into the form chooses the outcome. The
 * provider code travels as the "affiliate" field from the form through the redirect into the
 * result, and every step falls back to a default code when the given one is missing or malformed.
 */
#include "Tools/StandIn/ProviderLoginPages.hpp"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/URL.hpp"
#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

}  // namespace

std::map<std::string, std::string> ProviderLoginPages::formValues(const std::string& encoded) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    // Looping while start <= size also visits the piece after a trailing '&'. Empty pieces are
    // skipped, so "" and "a=1&" add no empty name; a piece without '=' maps to an empty value, and
    // a repeated name keeps its last value.
    while (start <= encoded.size()) {
        auto end = encoded.find('&', start);
        if (end == std::string::npos) end = encoded.size();
        auto pair = encoded.substr(start, end - start);
        auto equals = pair.find('=');
        // '+' becomes a space before percent decoding, so "%2B" still yields '+'.
        auto decode = [](std::string text) {
            for (auto& c : text) if (c == '+') c = ' ';
            return platform::URL::decodeComponent(text);
        };
        if (!pair.empty()) {
            values[decode(pair.substr(0, equals))] = equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return values;
}

namespace {

// Escapes the four characters that matter in element text and in double-quoted attributes, the
// only places loginPage puts the code; single quotes pass through unchanged.
std::string escapedHTML(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Provider codes are letters, digits and "_"; anything else names no provider.
std::string providerCode(const std::map<std::string, std::string>& values) {
    // A missing, empty or malformed code all fall back to "CABLECO"; for example, "a b" contains a
    // space and so gives "CABLECO".
    auto found = values.find("affiliate");
    if (found == values.end()) return "CABLECO";
    for (char c : found->second) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "CABLECO";
    }
    return found->second.empty() ? "CABLECO" : found->second;
}

CannedReply loginPage(const std::string& code) {
    CannedReply reply;
    reply.contentType = "text/html";
    reply.body = "<!DOCTYPE html><html><head><title>Sign in</title></head><body>"
                 "<h1>" + escapedHTML(code) + " sign-in</h1>"
                 "<form name=\"f\" method=\"post\" action=\"" + std::string(ProviderLoginPages::kSubmitPath) + "\">"
                 "<input type=\"hidden\" name=\"affiliate\" value=\"" + escapedHTML(code) + "\">"
                 "<p>User name <input type=\"text\" name=\"j_username\"></p>"
                 "<p>Password <input type=\"password\" name=\"j_password\"></p>"
                 "<p><input type=\"submit\" value=\"Sign In\"></p></form></body></html>";
    return reply;
}

CannedReply submission(const std::map<std::string, std::string>& values) {
    // Only the user name decides. "register", "verify", "error" and "fail" pass through as the
    // result, and any other name, the empty one included, means success; the password is never
    // read.
    const auto user = values.count("j_username") ? values.at("j_username") : std::string();
    std::string status = "success";
    if (user == "register" || user == "verify" || user == "error" || user == "fail") status = user;
    CannedReply reply;
    // The 303 makes the browser fetch the result page with a GET that carries the result and the
    // checked provider code.
    reply.status = 303;
    reply.contentType = "text/plain";
    reply.headers.set("Location", std::string(ProviderLoginPages::kResultPath) + "?result=" + status +
                                      "&affiliate=" + platform::URL::encodeComponent(providerCode(values)));
    return reply;
}

CannedReply resultPage(const std::map<std::string, std::string>& values) {
    const auto code = providerCode(values);
    const auto result = values.count("result") ? values.at("result") : std::string("success");
    nlohmann::json request{{"affiliateCode", code}, {"affiliateAccountId", "ACC-" + code + "-1"}};
    // Both "error" and "fail" report error_with_message, but only "error" adds a code and message.
    // An unknown or missing result counts as success.
    if (result == "error") {
        request["loginStatus"] = "error_with_message";
        request["affiliateErrorCode"] = "SI-401";
        request["affiliateErrorMessage"] = "The user name or password is not correct.";
    } else if (result == "fail") {
        request["loginStatus"] = "error_with_message";
    } else if (result == "register" || result == "verify") {
        request["loginStatus"] = result;
    } else {
        request["loginStatus"] = "success";
    }
    CannedReply reply;
    reply.contentType = "application/json";
    reply.body = nlohmann::json{{"clientLoginRequest", request}}.dump();
    return reply;
}

}  // namespace

std::optional<CannedReply> ProviderLoginPages::answer(const SessionRequest& request) {
    // Paths must match exactly, each with its own method. The two GET pages read the query and the
    // submission reads the body; anything else gets no reply.
    if (request.path == kLoginPath && request.method == "GET") return loginPage(providerCode(formValues(request.query)));
    if (request.path == kSubmitPath && request.method == "POST") return submission(formValues(request.body));
    if (request.path == kResultPath && request.method == "GET") return resultPage(formValues(request.query));
    return std::nullopt;
}

}  // namespace nqv::standin

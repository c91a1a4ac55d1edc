/*
 * Reads the reply's Content-Type field and names status codes. The media type is the field's text
 * before the first ";", trimmed of spaces and tabs and lowercased. The character set is the value
 * of the first parameter named "charset" in any case, with one pair of surrounding quotes removed.
 * Status texts come from an exact table first, then from the hundreds the code falls in.
 */
#include "Platform/Net/HTTPResponse.hpp"

#include <map>

#include "Platform/Foundation/Text.hpp"

namespace platform::net {
namespace {

// Header values are trimmed of spaces and tabs only.
std::string_view trimmedValue(std::string_view text) { return platform::trimmed(text, " \t"); }

}  // namespace

HTTPResponse::HTTPResponse(std::string url, int statusCode, std::string httpVersion, HTTPHeaders headerFields)
    : url_(std::move(url)), statusCode_(statusCode), httpVersion_(std::move(httpVersion)),
      headerFields_(std::move(headerFields)) {}

std::optional<std::string> HTTPResponse::mimeType() const {
    auto contentType = headerFields_.value("Content-Type");
    if (!contentType) return std::nullopt;
    // With no ";" find gives npos and substr keeps the whole text. Example: "Text/HTML ;
    // charset=UTF-8" becomes "Text/HTML ", then "Text/HTML", then "text/html".
    auto type = trimmedValue(std::string_view(*contentType).substr(0, contentType->find(';')));
    // A field of only blanks, or one that starts with ";", has no media type.
    if (type.empty()) return std::nullopt;
    return lowercased(type);
}

std::optional<std::string> HTTPResponse::textEncodingName() const {
    auto contentType = headerFields_.value("Content-Type");
    if (!contentType) return std::nullopt;
    std::string_view rest(*contentType);
    // Each pass drops the text up to and including the next ";" and looks at the parameter before
    // the following one; parameters without "=" are skipped. Example: for text/html; q; Charset =
    // "utf-8" the first pass skips " q" and the second yields utf-8, its case kept.
    for (auto separator = rest.find(';'); separator != std::string_view::npos; separator = rest.find(';')) {
        rest.remove_prefix(separator + 1);
        auto parameter = rest.substr(0, rest.find(';'));
        auto equals = parameter.find('=');
        if (equals == std::string_view::npos) continue;
        if (lowercased(trimmedValue(parameter.substr(0, equals))) != "charset") continue;
        auto value = trimmedValue(parameter.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The first charset parameter decides: an empty value, or a bare pair of quotes, gives
        // absent without looking at later parameters.
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

std::string HTTPResponse::localizedStringForStatusCode(int statusCode) {
    static const std::map<int, std::string> texts = {
        {100, "continue"}, {101, "switching protocols"},
        {200, "no error"}, {201, "created"}, {202, "accepted"}, {203, "non-authoritative information"},
        {204, "no content"}, {205, "reset content"}, {206, "partial content"},
        {300, "multiple choices"}, {301, "moved permanently"}, {302, "found"}, {303, "see other"},
        {304, "not modified"}, {305, "needs proxy"}, {307, "temporarily redirected"}, {308, "permanent redirect"},
        {400, "bad request"}, {401, "unauthorized"}, {402, "payment required"}, {403, "forbidden"},
        {404, "not found"}, {405, "method not allowed"}, {406, "unacceptable"}, {407, "proxy authentication required"},
        {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"}, {411, "length required"},
        {412, "precondition failed"}, {413, "request too large"}, {414, "requested URL too long"},
        {415, "unsupported media type"}, {416, "requested range not satisfiable"}, {417, "expectation failed"},
        {429, "too many requests"},
        {500, "internal server error"}, {501, "unimplemented"}, {502, "bad gateway"}, {503, "service unavailable"},
        {504, "gateway timed out"}, {505, "unsupported version"},
    };
    if (auto found = texts.find(statusCode); found != texts.end()) return found->second;
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    // Codes under 100 or from 600 up, zero and negatives included, also get "server error"; 418,
    // not in the table, gives "client error".
    return "server error";
}

}  // namespace platform::net

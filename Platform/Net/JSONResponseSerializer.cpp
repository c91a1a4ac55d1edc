/*
 * Turns reply bytes into a JSON document. textInUTF8 checks the bytes as UTF-8 itself, or converts
 * them from another named character set through an ICU converter that stops at the first illegal
 * sequence. responseObjectForResponse runs the base check, converts the body using the reply's
 * charset and decodes it. When either step fails, it swaps the error for a JSON reading error,
 * with the earlier one beneath it.
 */
#include "Platform/Net/JSONResponseSerializer.hpp"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include "Platform/Foundation/NestingDepth.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/Foundation/Text.hpp"

namespace platform::net {
namespace {

// Rejects stray continuation bytes, truncated sequences, overlong forms, surrogates and code
// points above 0x10FFFF. Example: C0 AF decodes to 0x2F, below the 0x80 a two-byte form needs, so
// it fails; ED A0 80 gives 0xD800, a surrogate.
bool isValidUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t codePoint;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length, so entries 0 and 1
        // are unused.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool namesUTF8(const std::string& name) {
    return ascii::equalsIgnoringCase(name, "utf-8") || ascii::equalsIgnoringCase(name, "utf8");
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::optional<std::string> textInUTF8(const std::string& bytes, const std::optional<std::string>& characterSet) {
    if (!characterSet || namesUTF8(*characterSet)) {
        if (!isValidUTF8(bytes)) return std::nullopt;
        return bytes;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(characterSet->c_str(), &status));
    // A name ICU cannot open falls back to the UTF-8 check.
    if (U_FAILURE(status) || !converter) {
        if (!isValidUTF8(bytes)) return std::nullopt;
        return bytes;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Two UTF-16 units per input byte plus room for a terminator; a result that does not fit sets
    // an overflow status, and the text is then absent.
    std::u16string units(bytes.size() * 2 + 2, u'\0');
    status = U_ZERO_ERROR;
    auto count = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()),
                               static_cast<int32_t>(units.size()), bytes.data(), static_cast<int32_t>(bytes.size()),
                               &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Only the count units written are taken, so the zero padding of the buffer never reaches the
    // text.
    icu::UnicodeString text(reinterpret_cast<const UChar*>(units.data()), count);
    std::string result;
    text.toUTF8String(result);
    return result;
}

JSONResponseSerializer::JSONResponseSerializer() {
    setAcceptableContentTypes(std::set<std::string>{"application/json", "text/json", "text/javascript"});
}

std::shared_ptr<JSONResponseSerializer> JSONResponseSerializer::serializer() {
    return std::make_shared<JSONResponseSerializer>();
}

std::any JSONResponseSerializer::responseObjectForResponse(const HTTPResponsePtr& response,
                                                           const std::optional<std::string>& data,
                                                           ErrorPtr& error) const {
    // When the check failed with no error (an empty body of an unaccepted type), or with an error
    // that errorOrUnderlyingErrorHasCode matches for the content-type code, nothing is decoded.
    // Any other failed check still decodes the body and returns the document with the check's
    // error set.
    if (!validateResponse(response, data, error)) {
        if (!error || errorOrUnderlyingErrorHasCode(error, kResponseSerializationErrorDomain, kURLErrorCannotDecodeContentData)) {
            return {};
        }
    }
    if (!data || data->empty()) return {};
    auto readingFailed = [&error] {
        auto readingError = std::make_shared<Error>();
        readingError->domain = kJSONSerializationErrorDomain;
        readingError->code = kJSONReadingErrorCode;
        readingError->userInfo = {{kLocalizedDescriptionKey, "The data couldn't be read because it isn't in the correct format."}};
        if (error) readingError->objectInfo[kUnderlyingErrorKey] = error;
        error = std::move(readingError);
        return std::any();
    };
    // Bytes that are not text in the reply's character set are a broken reply, not an empty one.
    auto text = textInUTF8(*data, response ? response->textEncodingName() : std::nullopt);
    if (!text) return readingFailed();
    // A body of one space, or one that converts to nothing, is no body and no error.
    if (*text == " " || text->empty()) return {};
    auto document = decodeJSON(*text);
    // Only an object or a list at the top passes; a parse failure, or a top-level 42 or "ok",
    // gives the reading error.
    if (document.is_discarded() || !(document.is_object() || document.is_array())) return readingFailed();
    return document;
}

}  // namespace platform::net

#pragma once
// Reading the account services' XML replies (parental controls, PIN change, PIN reminder) as the
// dictionary the HTTP client made of them: "responseType" at the top ("OK" on success, "ERROR" on
// failure) and the service's explanation at body/errors/errorInfo/message. A reply of another shape
// reads as no type and no message, never a failure. Stateless.

#include <string>

#include "Classes/NQVNetworking/NQVNetworkingResponse.hpp"

namespace nqv {

class AccountServiceReply {
public:
    AccountServiceReply() = delete;

    // The "responseType" text, empty when there is none.
    static std::string responseType(const NQVNetworkingResponsePtr& response);
    static bool isOK(const NQVNetworkingResponsePtr& response) { return responseType(response) == "OK"; }
    // The text at body/errors/errorInfo/message (the first record of a list), empty when absent.
    static std::string errorMessage(const NQVNetworkingResponsePtr& response);
};

}  // namespace nqv

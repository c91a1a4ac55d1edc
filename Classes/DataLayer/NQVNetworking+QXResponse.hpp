#pragma once
// The typed reply path: sends one request through an NQVNetworking object and turns the reply
// into the typed body that the reply parser builds. Parsing and error conversion run on the
// global default-priority queue (parseQueue); callers are answered on the queue they name when
// they register. Cancelling a returned promise cancels its HTTP request.
//
// Record rows (QXResponseFrom*) fulfil with the body record, or with null when the reply is not
// a reply document; a body that is a service error record rejects:
//   exactly one error record  -> "com.nqv" / 2125121001, its message as the description and its
//                                code under "kNQVErrorResponseCode";
//   none, or two and more     -> "com.nqv.errorResponse" / 0, {"errorInfo": the errors list}.
// The list row (dtoResponseFromURL) and the text row recognise an error reply too and reject
// with the same errors, rather than handing it on as an empty list or text.
//
// Any thread. Free functions: the category adds no state to NQVNetworking.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/QXResponses/QXClass.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Classes/QXResponses/QXValue.hpp"

namespace nqv {

class QXErrorResponse;

// The typed body of a reply, or the error it stands for.
struct QXTypedReply {
    QXValue body;
    platform::ErrorPtr error;
};

// The queue on which replies are parsed: the global default-priority queue, asked for at each call.
platform::DispatchQueuePtr parseQueue();

// GET with the parameters in the query.
Promise<QXResponseObjectPtr> QXResponseFromURL(NQVNetworking& networking, const std::string& urlString,
                                               const nlohmann::json& parameters, NQVResponseType responseType);
// POST with form-encoded parameters.
Promise<QXResponseObjectPtr> QXResponseFromPOST(NQVNetworking& networking, const std::string& urlString,
                                                const nlohmann::json& parameters, NQVResponseType responseType);
// POST with the parameters as a JSON body.
Promise<QXResponseObjectPtr> QXResponseFromPOSTJSON(NQVNetworking& networking, const std::string& urlString,
                                                    const nlohmann::json& parameters, NQVResponseType responseType);
// POST with the parameters as an XML body.
Promise<QXResponseObjectPtr> QXResponseFromPOSTXML(NQVNetworking& networking, const std::string& urlString,
                                                   const nlohmann::json& parameters, NQVResponseType responseType);
// POST (form) whose body is read as the caller's kind (the text kind for the entitlement reply).
Promise<QXValue> QXResponseFromPOST(NQVNetworking& networking, const std::string& urlString,
                                    const nlohmann::json& parameters, NQVResponseType responseType,
                                    const QXKind& expectedResponseType);
// GET whose body is read as a list of the element kind (providers, profiles, devices). Fulfils
// with the list; an absent list (no reply document) fulfils with an empty one.
Promise<QXValueList> dtoResponseFromURL(NQVNetworking& networking, const std::string& urlString,
                                        const QXKind& elementClass, const nlohmann::json& parameters,
                                        NQVResponseType responseType);

// The class operations: the typed body of a reply (record root when no kind is given), or the
// error its error body stands for.
QXTypedReply QXResponseFromResponse(const NQVNetworkingResponse& response);
QXTypedReply QXResponseFromResponse(const NQVNetworkingResponse& response, const QXKind& expectedResponseType,
                                    std::optional<QXKind> expectedElementType = std::nullopt);

// The error that an error body stands for (the conversion table above).
platform::ErrorPtr errorFromQXErrorResponse(const QXErrorResponse& errorResponse);

}  // namespace nqv

/*
 * Sends one request through an NQVNetworking object and turns the reply into a typed body or an
 * error. Each row registers a continuation on parseQueue that passes the response to
 * QXResponseFromResponse. That function checks for a service error record before reading the body
 * as the kind the caller expects. Error records become platform errors through
 * errorFromQXErrorResponse. Record rows keep the body's record, the list row keeps its list, and
 * the kind-taking POST keeps the whole body. No state is kept between calls.
 */
#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"

#include "Classes/QXResponses/NSError+QXErrorResponseInfo.hpp"
#include "Classes/QXResponses/QXErrorResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace nqv {

namespace {

// Only the fields that are set appear in the entry. A record with just a code and a message
// becomes an object with those two keys.
nlohmann::json errorInfoAsJSON(const QXErrorResponseInfo& info) {
    nlohmann::json entry = nlohmann::json::object();
    if (info.code) entry["code"] = *info.code;
    if (info.guid) entry["guid"] = *info.guid;
    if (info.title) entry["title"] = *info.title;
    if (info.erl) entry["erl"] = *info.erl;
    if (info.message) entry["message"] = *info.message;
    return entry;
}

// The error record of a reply whose body is one, read with the record root whatever the caller
// expected (list and text replies would otherwise hide it).
std::shared_ptr<QXErrorResponse> errorBodyOf(const nlohmann::json& reply) {
    // A document that does not parse as a root envelope, or whose body is not an error record,
    // gives null.
    auto envelope = QXResponseFactory::responseFromDictionary(reply, QXKind::root());
    return envelope ? envelope->bodyRecord<QXErrorResponse>() : nullptr;
}

const nlohmann::json* replyDocument(const NQVNetworkingResponse& response) { return response.bodyJSON(); }

// Shared by the four record rows. A null response fulfils with a null record, an error body
// rejects, and anything else fulfils with the body's record, whether or not that record is null.
template <typename Send>
Promise<QXResponseObjectPtr> recordRow(Send send) {
    return send().then(
        [](const NQVNetworkingResponsePtr& response) -> Outcome<QXResponseObjectPtr> {
            if (!response) return QXResponseObjectPtr();
            auto typed = QXResponseFromResponse(*response);
            if (typed.error) return typed.error;
            return typed.body.record();
        },
        parseQueue());
}

}  // namespace

// Looked up at each call; every row parses its reply on this queue.
platform::DispatchQueuePtr parseQueue() { return platform::DispatchQueue::global(platform::QueuePriority::Default); }

platform::ErrorPtr errorFromQXErrorResponse(const QXErrorResponse& errorResponse) {
    // Null entries in the errors list are dropped before counting, so one real record among nulls
    // still takes the single-record conversion.
    std::vector<std::shared_ptr<QXErrorResponseInfo>> infos;
    if (errorResponse.errors) {
        for (const auto& entry : *errorResponse.errors) {
            if (auto info = entry.get()) infos.push_back(std::move(info));
        }
    }
    // Exactly one record uses its own conversion. With zero or two or more, the records fall
    // through to one list error: two records give code 0 and an "errorInfo" array of two objects.
    if (infos.size() == 1) return nqvErrorWithQXErrorResponseInfo(*infos.front());
    nlohmann::json list = nlohmann::json::array();
    for (const auto& info : infos) list.push_back(errorInfoAsJSON(*info));
    auto error = std::make_shared<platform::Error>();
    error->domain = kNQVErrorResponseErrorDomain;
    error->code = 0;
    error->userInfo = nlohmann::json{{"errorInfo", std::move(list)}};
    // The records themselves, for code that wants more than their JSON form.
    error->objectInfo["errorInfo"] = infos;
    return error;
}

QXTypedReply QXResponseFromResponse(const NQVNetworkingResponse& response) {
    return QXResponseFromResponse(response, QXKind::root());
}

QXTypedReply QXResponseFromResponse(const NQVNetworkingResponse& response, const QXKind& expectedResponseType,
                                    std::optional<QXKind> expectedElementType) {
    QXTypedReply result;
    // Without a JSON body there is nothing to read. The result then has neither body nor error,
    // which the rows turn into a null record, an empty list or an empty value.
    const auto* document = replyDocument(response);
    if (!document) return result;
    // For a record kind, the check after the main parse finds the error body itself. Other kinds
    // are first read with the record root, so an error reply is not lost as an empty list or text.
    const bool isRecordRow = expectedResponseType.word == QXKind::Word::Record;
    if (!isRecordRow) {
        if (auto errorBody = errorBodyOf(*document)) {
            result.error = errorFromQXErrorResponse(*errorBody);
            return result;
        }
    }
    auto envelope = QXResponseFactory::responseFromDictionary(*document, expectedResponseType, expectedElementType);
    // A document the factory cannot parse with the expected kinds also gives neither body nor
    // error.
    if (!envelope) return result;
    // This check runs even after the pre-check, so a record-kind reply whose body is an error
    // record rejects here.
    if (auto errorBody = envelope->bodyRecord<QXErrorResponse>()) {
        result.error = errorFromQXErrorResponse(*errorBody);
        return result;
    }
    result.body = envelope->body;
    return result;
}

Promise<QXResponseObjectPtr> QXResponseFromURL(NQVNetworking& networking, const std::string& urlString,
                                               const nlohmann::json& parameters, NQVResponseType responseType) {
    // The lambda captures by reference and is called at once inside recordRow, while networking,
    // the URL and the parameters are still in scope.
    return recordRow([&] { return networking.GET(urlString, parameters, responseType); });
}

Promise<QXResponseObjectPtr> QXResponseFromPOST(NQVNetworking& networking, const std::string& urlString,
                                                const nlohmann::json& parameters, NQVResponseType responseType) {
    return recordRow([&] { return networking.POST(urlString, parameters, responseType); });
}

Promise<QXResponseObjectPtr> QXResponseFromPOSTJSON(NQVNetworking& networking, const std::string& urlString,
                                                    const nlohmann::json& parameters, NQVResponseType responseType) {
    return recordRow([&] { return networking.POSTJSON(urlString, parameters, responseType); });
}

Promise<QXResponseObjectPtr> QXResponseFromPOSTXML(NQVNetworking& networking, const std::string& urlString,
                                                   const nlohmann::json& parameters, NQVResponseType responseType) {
    return recordRow([&] { return networking.POSTXML(urlString, parameters, responseType); });
}

Promise<QXValue> QXResponseFromPOST(NQVNetworking& networking, const std::string& urlString,
                                    const nlohmann::json& parameters, NQVResponseType responseType,
                                    const QXKind& expectedResponseType) {
    // Unlike the record rows, this keeps the whole typed body, so a text kind fulfils with the
    // text itself.
    return networking.POST(urlString, parameters, responseType)
        .then(
            [expectedResponseType](const NQVNetworkingResponsePtr& response) -> Outcome<QXValue> {
                if (!response) return QXValue();
                auto typed = QXResponseFromResponse(*response, expectedResponseType);
                if (typed.error) return typed.error;
                return typed.body;
            },
            parseQueue());
}

Promise<QXValueList> dtoResponseFromURL(NQVNetworking& networking, const std::string& urlString,
                                        const QXKind& elementClass, const nlohmann::json& parameters,
                                        NQVResponseType responseType) {
    return networking.GET(urlString, parameters, responseType)
        .then(
            [elementClass](const NQVNetworkingResponsePtr& response) -> Outcome<QXValueList> {
                if (!response) return QXValueList();
                // Read as a list of the element kind. A body that parses but holds no list fulfils
                // with an empty list rather than rejecting.
                auto typed = QXResponseFromResponse(*response, QXKind::list(), elementClass);
                if (typed.error) return typed.error;
                if (const auto* list = typed.body.list()) return *list;
                return QXValueList();
            },
            parseQueue());
}

}  // namespace nqv

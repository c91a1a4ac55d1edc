#pragma once
// The reply envelope: what the reply parser returns for every typed service reply. Its four
// metadata fields serve diagnostics only; `body` is the typed body: a record, a list, a text or
// absent, by the kind the caller expected. Filled once by the parser, then only read (any thread).

#include <string>

#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class QXResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXResponse, QXResponseObject)
public:
    // Untyped: never filled from a reply key, only by the envelope rule.
    QXValue body;
    fields::Date cacheExpiration;
    fields::Text responseType;
    fields::Number returnCode;
    fields::Number serverVersion;

    // The body when it is a record of class T (or derived from it), else null.
    template <typename T>
    std::shared_ptr<T> bodyRecord() const {
        return std::dynamic_pointer_cast<T>(body.record());
    }
    // The class name of the object, then the body's type and the four metadata values.
    std::string description() const;
};

}  // namespace nqv

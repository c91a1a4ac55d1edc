#pragma once
// The stored resume point of one item, read from the whole "GetPlaybackMarker" reply without an
// envelope. Read-only outside the parser; a runtime of 99999998 stands for an unknown duration.
// Plain reply record (see QXResponseObject.hpp); any thread may read it.

#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class PellickPlaybackMarker : public QXResponseObject {
    NQV_RESPONSE_CLASS(PellickPlaybackMarker, QXResponseObject)
public:
    const fields::Date& created() const { return created_; }
    const fields::Text& cutId() const { return cutId_; }
    const fields::Number& position() const { return position_; }
    const fields::Number& runtime() const { return runtime_; }

private:
    fields::Date created_;
    fields::Text cutId_;
    fields::Number position_;
    fields::Number runtime_;
};

}  // namespace nqv

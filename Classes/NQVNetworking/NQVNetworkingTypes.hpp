#pragma once
// The two codes of every call of the HTTP client: how the parameters are written into the
// request, and how the reply body is decoded.

namespace nqv {

enum NQVRequestType : int {
    NQVRequestTypeJSON = 1,
    NQVRequestTypeXML = 2,
    NQVRequestTypeForm = 3,
};

enum NQVResponseType : int {
    NQVResponseTypeRaw = 0,
    NQVResponseTypeJSON = 1,
    NQVResponseTypeXML = 2,
};

}  // namespace nqv

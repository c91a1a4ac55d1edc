#pragma once
// The reply to a search: the query's figures, the result categories, the hits and their highlights.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAdminPackageElementResponse;
class QXAssetResponse;
class QXCategoryBrowseResponse;
class QXPromotionResponse;
class QXSearchCategoryResponse;
class QXSearchDocumentResponse;
class QXSearchHighlightsResponse;

// The reply to a search ("searchQueryResponse").
class QXSearchQueryResponse : public QXAbstractSearchResponse {
    NQV_RESPONSE_CLASS(QXSearchQueryResponse, QXAbstractSearchResponse)
public:
    fields::Text queryString;
    fields::Number maxScore;
    fields::Number numResults;
    fields::Number elapsedTime;
    fields::RecordList<QXSearchCategoryResponse> categories;
    fields::RecordList<QXSearchDocumentResponse> results;
    fields::Text serviceType;
    fields::Text deviceType;
};

// One hit, carrying the record it matched in one of four fields.
class QXSearchDocumentResponse : public QXAbstractSearchResponse {
    NQV_RESPONSE_CLASS(QXSearchDocumentResponse, QXAbstractSearchResponse)
public:
    fields::Text TKey;
    fields::Number score;
    fields::Text type;
    fields::Text category;
    fields::RecordList<QXSearchHighlightsResponse> highlights;
    fields::Record<QXCategoryBrowseResponse> categoryBrowseResponse;
    fields::Record<QXAssetResponse> assetResponse;
    fields::Record<QXAdminPackageElementResponse> adminPackageElementResponse;
    fields::Record<QXPromotionResponse> promotionResponse;
};

// One result category.
class QXSearchCategoryResponse : public QXAbstractSearchResponse {
    NQV_RESPONSE_CLASS(QXSearchCategoryResponse, QXAbstractSearchResponse)
public:
    fields::Text name;
    fields::Number count;
};

// The highlight of one matched field.
class QXSearchHighlightsResponse : public QXAbstractSearchResponse {
    NQV_RESPONSE_CLASS(QXSearchHighlightsResponse, QXAbstractSearchResponse)
public:
    fields::Number weight;
    fields::Text matchField;
    fields::List<std::string> matchStrings;
};

}  // namespace nqv

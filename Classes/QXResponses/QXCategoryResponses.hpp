#pragma once
// The catalogue's browse structure: categories, series with their seasons, category browse, product
// browse and collection catalogue.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXBundleCategoryElementResponse;
class QXBundleCategoryResponse;
class QXCategoryResponse;
class QXImageResponse;
class QXProductResponses;
class QXSocialResponse;

// A catalogue category.
class QXCategoryResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXCategoryResponse, QXAbstractCatalogResponse)
public:
    fields::Text title;
    fields::Text desc;
    fields::Text shortSummary;
    fields::Text summary;
    fields::Text TKey;
    fields::Number sortOrder;
    fields::Number seriesPass;
    fields::Number seasonal;
    fields::RecordList<QXImageResponse> imageResponses;
    fields::Number isPCRestricted;
    fields::RecordList<QXCategoryResponse> children;
};

// A series: a category whose elements are its seasons ("bundleCategoryResponse").
class QXBundleCategoryResponse : public QXCategoryResponse {
    NQV_RESPONSE_CLASS(QXBundleCategoryResponse, QXCategoryResponse)
public:
    fields::RecordList<QXBundleCategoryElementResponse> bundleElements;
};

// One season of a series.
class QXBundleCategoryElementResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXBundleCategoryElementResponse, QXAbstractCatalogResponse)
public:
    fields::Text title;
    fields::Text rating;
    fields::Text minTVRating;
    fields::Text minTHRating;
    fields::Text ratingDisplay;
    fields::Text TKey;
    fields::Number seriesPass;
    fields::Number seasonal;
};

// A list of series ("categoryBrowseResponse").
class QXCategoryBrowseResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXCategoryBrowseResponse, QXAbstractCatalogResponse)
public:
    fields::RecordList<QXBundleCategoryResponse> categoryResponses;
};

// The products found under a category or bundle ("productBrowseResponse").
class QXProductBrowseResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXProductBrowseResponse, QXAbstractCatalogResponse)
public:
    fields::Number numResults;
    fields::Record<QXProductResponses> productResponses;
    fields::Record<QXSocialResponse> socialResponse;
};

// A collection catalogue ("collectionCatalogResponse"); its two records take their class from their
// own "@xsi.type".
class QXCollectionCatalogResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXCollectionCatalogResponse, QXAbstractCatalogResponse)
public:
    fields::Text viewType;
    fields::Text category;
    fields::Number includeFeatured;
    fields::Record<QXResponseObject> featuredResponse;
    fields::Record<QXResponseObject> browseResponse;
};

}  // namespace nqv

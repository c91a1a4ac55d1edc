#pragma once
// Series passes (the viewer's and the catalogue's list, each with its items and offerings) and a
// watchlist as a list of assets.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAssetResponse;
class QXOfferingResponse;
class QXSeriesPassItemResponse;
class QXSeriesPassResponse;

// The signed-in viewer's series passes ("seriesPassInfoResponse").
class QXSeriesPassInfoResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXSeriesPassInfoResponse, QXAbstractProfileResponse)
public:
    fields::RecordList<QXSeriesPassItemResponse> seriesPassItems;
};

// One series pass of the signed-in viewer.
class QXSeriesPassItemResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXSeriesPassItemResponse, QXAbstractProfileResponse)
public:
    fields::Text bundleName;
    fields::Text bundleTkey;
    fields::Text categoryName;
    fields::Text categoryTkey;
};

// The catalogue's list of series passes ("seriesPasslistResponse").
class QXSeriesPasslistResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXSeriesPasslistResponse, QXAbstractCatalogResponse)
public:
    fields::RecordList<QXSeriesPassResponse> seriesPassResponses;
};

// One series pass of the catalogue's list; `offeringResponse` is a list under a singular key.
class QXSeriesPassResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXSeriesPassResponse, QXAbstractCatalogResponse)
public:
    fields::Text bundleTkey;
    fields::Text bundleName;
    fields::RecordList<QXOfferingResponse> offeringResponse;
    fields::Text categoryTkey;
    fields::Text categoryName;
};

// A watchlist as assets ("watchlistResponse"); both fields are read-only outside the parser.
class QXWatchlistResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXWatchlistResponse, QXAbstractCatalogResponse)
public:
    const fields::RecordList<QXAssetResponse>& assets() const { return assets_; }
    const fields::List<std::string>& notFound() const { return notFound_; }

private:
    fields::RecordList<QXAssetResponse> assets_;
    fields::List<std::string> notFound_;
};

}  // namespace nqv

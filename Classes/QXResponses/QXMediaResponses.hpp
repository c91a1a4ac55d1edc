#pragma once
// The media of a catalogue item (images and videos) and its content rating.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

// What images and videos have in common. `fileName` is read-only outside the parser.
class QXMediaResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXMediaResponse, QXAbstractCatalogResponse)
public:
    fields::Text mediaSubType;
    fields::Text mediaSubTypeDescription;
    fields::Text mediaVersion;
    fields::Text _description;
    fields::Text TKey;
    fields::URL resourceUrl;
    fields::Text ownerAssetTkey;
    fields::Text ownerOfferingTkey;
    const fields::Text& fileName() const { return fileName_; }

private:
    fields::Text fileName_;
};

// One image of an item.
class QXImageResponse : public QXMediaResponse {
    NQV_RESPONSE_CLASS(QXImageResponse, QXMediaResponse)
public:
    fields::Text did;
    fields::Number imageClass;
    fields::Text imageText;
};

// One video of an item, in one encode and one language version.
class QXVideoResponse : public QXMediaResponse {
    NQV_RESPONSE_CLASS(QXVideoResponse, QXMediaResponse)
public:
    fields::Number runtime;
    fields::Number isAvailable;
    fields::Text videoType;
    fields::Text audioType;
    fields::Number isCCAvailable;
    fields::Text closedCaptionTKey;
};

// The content rating of an asset.
class QXCRatingResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXCRatingResponse, QXAbstractCatalogResponse)
public:
    fields::Text rating;
    fields::Text ratingDisplay;
    fields::Text ratingType;
};

}  // namespace nqv

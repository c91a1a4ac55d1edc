#pragma once
// The navigation menu: the menu, one level of entries, and one entry. The menu's attributes arrive
// under keys beginning with "@".
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXNavElementType;
class QXNavElementsType;

// A navigation menu, read without the reply envelope.
class QXNavigationMenu : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXNavigationMenu, QXResponseObject)
public:
    fields::Date effectiveDate;
    fields::Text version;
    fields::Text device;
    fields::Record<QXNavElementsType> navElements;
    fields::Text menuId;
};

// One level of a menu: its node and its entries.
class QXNavElementsType : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXNavElementsType, QXResponseObject)
public:
    fields::Text node;
    fields::Number level;
    fields::RecordList<QXNavElementType> navElement;
};

// One menu entry, with its sub-menu when it has one.
class QXNavElementType : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXNavElementType, QXResponseObject)
public:
    fields::Text landingTypeCode;
    fields::Text stateCode;
    fields::Text flags;
    fields::Number sortOrder;
    fields::Text displayText;
    fields::Number isDefault;
    fields::URL imageUrl;
    fields::URL uri;
    fields::Text relativeUriPath;
    fields::Text viewType;
    fields::Text returnDataType;
    fields::Text info;
    fields::Record<QXNavElementsType> navElements;
    fields::Text pcCode;
};

}  // namespace nqv

#pragma once
// Test support for the reply records: reading fixtures, parsing them the way their callers do,
// comparing record trees field by field, and walking every record of a tree.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace nqv::testing {

std::filesystem::path fixturesDirectory();
std::string readFixtureText(const std::string& relativePath);
nlohmann::json readJSONFixture(const std::string& relativePath);
nlohmann::json readXMLFixture(const std::string& relativePath);
// The entries of a fixture manifest ("manifest.json" or "XML/manifest.json").
std::vector<nlohmann::json> manifestEntries(const std::string& relativePath);

// Parses a decoded document as the manifest entry says its caller does: the envelope with a
// record, list or text body, the whole document as one record, the navigation menu under
// "navigationMenuResponse"/"navigationMenu", or the sign-in outcome under "clientLoginRequest".
// Gives the envelope or the record.
QXValue parseAsCaller(const nlohmann::json& entry, const nlohmann::json& document,
                      QXReplyEncoding encoding = QXReplyEncoding::JSON);

// Deep equality of converted values: records by class and every field.
bool valuesEqual(const QXValue& left, const QXValue& right, std::string* difference = nullptr);

// Calls `visit` for every record in the value, depth first, the outer record first.
void forEachRecord(const QXValue& value, const std::function<void(const QXResponseObject&)>& visit);

// Loads a record field through its descriptor (by field name, searching the bases).
QXValue fieldValue(const QXResponseObject& record, std::string_view fieldName);

}  // namespace nqv::testing

#pragma once
// The process-wide registry of the countries in which television providers exist, keyed by
// country name. Replaced whole by setCountries (never changed in place), so any thread may read.

#include <memory>
#include <string>
#include <vector>

namespace nqv {

class QXCountry;

namespace QXCountryExtensions {

// Replaces the registry; a later record of the same name replaces an earlier one. Records without
// a name are left out.
void setCountries(const std::vector<std::shared_ptr<QXCountry>>& countries);
// Every registered country sorted by name, letter case ignored; empty before the first set.
std::vector<std::shared_ptr<QXCountry>> countries();
// The country registered under exactly that name (case-sensitive), or null.
std::shared_ptr<QXCountry> countryForName(const std::string& name);
// Tests: forget the registry.
void resetForTesting();

}  // namespace QXCountryExtensions
}  // namespace nqv

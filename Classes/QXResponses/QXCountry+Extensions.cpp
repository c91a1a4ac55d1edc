/*
 * Keeps a process-wide table of countries keyed by name, which setCountries replaces as a whole.
 * Readers copy the shared_ptr under the mutex and then use that snapshot without holding the lock,
 * so a concurrent replacement never changes a table they are reading.
 */
#include "Classes/QXResponses/QXCountry+Extensions.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Classes/QXResponses/QXAffiliateResponses.hpp"

namespace nqv::QXCountryExtensions {
namespace {

using Registry = std::map<std::string, std::shared_ptr<QXCountry>>;

struct RegistryHolder {
    std::mutex mutex;
    std::shared_ptr<const Registry> allCountries;
};

RegistryHolder& holder() {
    static RegistryHolder instance;
    return instance;
}

std::shared_ptr<const Registry> currentRegistry() {
    std::lock_guard lock(holder().mutex);
    return holder().allCountries;
}

}  // namespace

// The new map is built outside the lock. Null countries and countries without a name are skipped,
// and for a duplicate name the later country replaces the earlier. An empty input stores an empty
// table rather than none.
void setCountries(const std::vector<std::shared_ptr<QXCountry>>& countries) {
    auto registry = std::make_shared<Registry>();
    for (const auto& country : countries) {
        if (!country || !country->name) continue;
        (*registry)[*country->name] = country;
    }
    std::lock_guard lock(holder().mutex);
    holder().allCountries = std::move(registry);
}

std::vector<std::shared_ptr<QXCountry>> countries() {
    std::vector<std::shared_ptr<QXCountry>> list;
    auto registry = currentRegistry();
    if (!registry) return list;
    for (const auto& [name, country] : *registry) list.push_back(country);
    // The map is in byte order; the stable ICU case-folded sort keeps that order for names equal
    // apart from case, so "Chad" (0x43) stays before "chad" (0x63).
    std::stable_sort(list.begin(), list.end(), [](const auto& left, const auto& right) {
        return icu::UnicodeString::fromUTF8(*left->name)
                   .caseCompare(icu::UnicodeString::fromUTF8(*right->name), U_FOLD_CASE_DEFAULT) < 0;
    });
    return list;
}

std::shared_ptr<QXCountry> countryForName(const std::string& name) {
    auto registry = currentRegistry();
    if (!registry) return nullptr;
    // Matches exact bytes, so unlike the sort it is case-sensitive.
    auto found = registry->find(name);
    return found == registry->end() ? nullptr : found->second;
}

void resetForTesting() {
    std::lock_guard lock(holder().mutex);
    // With no table, countries() returns an empty list and countryForName returns null until
    // setCountries runs again.
    holder().allCountries.reset();
}

}  // namespace nqv::QXCountryExtensions

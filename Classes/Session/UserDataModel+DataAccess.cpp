/*
 * Keeps one provider list for the whole process behind a mutex. The setter replaces the pointer
 * whole, and the getter returns a shared copy of the pointer, so callers keep their list after a
 * later replace.
 */
#include "Classes/Session/UserDataModel+DataAccess.hpp"

#include <mutex>

namespace nqv {
namespace {

struct AffiliateListHolder {
    std::mutex mutex;
    AffiliateListDataModelPtr list;
};

AffiliateListHolder& holder() {
    static AffiliateListHolder instance;
    return instance;
}

}  // namespace

void UserDataModel::setAffiliateList(AffiliateListDataModelPtr list) {
    std::lock_guard lock(holder().mutex);
    holder().list = std::move(list);
}

AffiliateListDataModelPtr UserDataModel::getAffiliateList() {
    std::lock_guard lock(holder().mutex);
    return holder().list;
}

}  // namespace nqv

/*
 * Keeps the resume-point record classes in one list and registers each one with QXClass, at most
 * once per process.
 */
#include "Classes/Pellick/PellickResponseClasses.hpp"

#include <mutex>

namespace nqv {

const std::vector<const QXClass*>& pellickResponseClasses() {
    // The list is built on the first call and then kept, so every caller gets the same vector. A
    // new record class of this area goes here.
    static const std::vector<const QXClass*> classes = {&PellickPlaybackMarker::staticClass()};
    return classes;
}

void registerPellickResponseClasses() {
    static std::once_flag once;
    // call_once makes concurrent callers wait for one registration pass, so no class is registered
    // twice.
    std::call_once(once, [] {
        for (const QXClass* recordClass : pellickResponseClasses()) QXClass::registerClass(*recordClass);
    });
}

}  // namespace nqv

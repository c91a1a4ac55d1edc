#pragma once
// What the layers above the session need of whoever keeps the viewer's session (the application
// context): the signed-in flag and the signed-in session. Models and metrics take this instead of
// the context itself, so that they stand below it. Main queue, like the context.

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class QXSession;
using QXSessionPtr = std::shared_ptr<QXSession>;

class SessionSource {
public:
    virtual ~SessionSource() = default;

    // True while a viewer is signed in; observers run on the main queue.
    virtual platform::Property<bool>& signedIn() = 0;
    // The signed-in session with its current user (loaded on first use).
    virtual Promise<QXSessionPtr> loadUser() = 0;
};

}  // namespace nqv

#pragma once
// The session's profile-model load (`QXSession::loadUser`, declared with the class): a fresh
// "UserProfileService" reply made into a new UserDataModel.

#include "Classes/Session/QXSession.hpp"

#pragma once
// The process-wide provider list held for the profile model and the sign-in flow; declared on
// UserDataModel (setAffiliateList / getAffiliateList). Any thread: the list is installed whole.

#include "Classes/Session/UserDataModel.hpp"

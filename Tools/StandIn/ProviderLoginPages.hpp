#pragma once
// The stand-in's provider login: a login page per provider with the form the application expects
// (form "f", fields "j_username" and "j_password"), the form's target, which sends the browser on
// to the result page, and the result page, whose whole text is the sign-in result. The typed user
// name picks the result: "register", "verify", "error" (a provider error with code and message),
// "fail" (an error without either), anything else "success". Stateless; any thread.

#include <map>
#include <optional>
#include <string>

namespace nqv::standin {

struct CannedReply;
struct SessionRequest;

class ProviderLoginPages {
public:
    static constexpr const char* kLoginPath = "/apps/acm/login/acmLogin";
    static constexpr const char* kSubmitPath = "/apps/acm/j_spring_security_check";
    static constexpr const char* kResultPath = "/apps/profile/rest/profileService/afflogin";

    static std::optional<CannedReply> answer(const SessionRequest& request);
    // The fields of a form-encoded text ("a=1&b=x+y").
    static std::map<std::string, std::string> formValues(const std::string& encoded);
};

}  // namespace nqv::standin

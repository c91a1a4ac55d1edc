#pragma once
// A television provider through which a viewer signs in: its code, display name, country, login
// page and, once the viewer has signed in with it, the viewer's account id with the provider
// (`token`). Not thread-safe: a record is written by whoever owns it (the sign-in flow or the
// viewer's profile) on one queue; the process-wide provider list hands out copies when a record is
// to be changed (see UserDataModel).

#include <memory>
#include <optional>
#include <string>

#include "Classes/QXResponses/Number.hpp"
#include "Platform/Foundation/URL.hpp"

namespace nqv {

class QXAffiliate;
class QXCountry;

inline constexpr const char* kAffiliateCode_NQV = "NQV";

class AffiliateDataModel {
public:
    AffiliateDataModel() = default;
    // Copies code, name, country, login page (`affiliateURL`) and page-scaling flag of the record.
    static std::shared_ptr<AffiliateDataModel> initWithQXAffiliate(const QXAffiliate& record);

    const std::optional<std::string>& code() const { return code_; }
    void setCode(std::optional<std::string> code) { code_ = std::move(code); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& token() const { return token_; }
    void setToken(std::optional<std::string> token) { token_ = std::move(token); }
    const std::shared_ptr<QXCountry>& country() const { return country_; }
    void setCountry(std::shared_ptr<QXCountry> country) { country_ = std::move(country); }
    const std::optional<platform::URL>& url() const { return url_; }
    void setUrl(std::optional<platform::URL> url) { url_ = std::move(url); }
    const std::optional<Number>& scaleLoginPage() const { return scaleLoginPage_; }
    void setScaleLoginPage(std::optional<Number> flag) { scaleLoginPage_ = std::move(flag); }

    // The network's own provider: the code contains "NQV" (case-sensitive); NO without a code.
    bool isVIP() const;

private:
    std::optional<std::string> code_;
    std::optional<std::string> name_;
    std::optional<std::string> token_;
    std::shared_ptr<QXCountry> country_;
    std::optional<platform::URL> url_;
    std::optional<Number> scaleLoginPage_;
};

using AffiliateDataModelPtr = std::shared_ptr<AffiliateDataModel>;

}  // namespace nqv

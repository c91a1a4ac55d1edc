#pragma once
// The provider's own login page in a web view. Each time the screen is about to appear it loads
// the provider's page afresh; after every load it prepares the page (the service's own login page
// gets the remembered credentials) and reads the sign-in result, but only from the service's own
// result pages. "Choose Provider" goes back to the provider list. Main thread only.

#include "Classes/ViewControllers/UserProfile/LoginWebViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/Web/WebView.hpp"
#include "Platform/Web/WebViewDelegate.hpp"

namespace nqv {

class LoginWebViewController : public WEVLoginViewController, public platform::web::WebViewDelegate {
public:
    std::string className() const override { return "LoginWebViewController"; }
    const std::shared_ptr<LoginWebViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<LoginWebViewModel> model) { viewModel_ = std::move(model); }
    const std::shared_ptr<platform::web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<platform::ui::Button>& chooseProviderButton() const { return chooseProviderButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void chooseProviderPressed();
    void cancelPressed() override;

    bool shouldStartLoadWithRequest(platform::web::WebView&, const platform::net::URLRequest&,
                                    platform::web::WebViewNavigationType) override;
    void webViewDidStartLoad(platform::web::WebView&) override;
    void webViewDidFinishLoad(platform::web::WebView&) override;
    void didFailLoadWithError(platform::web::WebView&, const platform::ErrorPtr&) override;

private:
    void readSignInResult(const std::string& pageText);
    std::string affiliateName() const;

    std::shared_ptr<LoginWebViewModel> viewModel_;
    std::shared_ptr<platform::web::WebView> webView_;
    std::shared_ptr<platform::ui::Button> chooseProviderButton_;
};

}  // namespace nqv

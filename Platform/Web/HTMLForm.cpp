/*
 * Builds a form submission. formControls collects the control elements beneath a form, and
 * formDataSet picks from them the name and value pairs a submission sends. urlEncodedForm joins
 * the pairs into form-urlencoded text. formSubmissionRequest chooses the target and method,
 * letting the submitting button's formaction and formmethod override the form's, and puts the
 * encoded pairs in a POST body or a GET query.
 */
#include "Platform/Web/HTMLForm.hpp"

#include "Platform/Foundation/Text.hpp"
#include "Platform/Foundation/URL.hpp"

namespace platform::web {
namespace {

bool isControl(const HTMLNode& node) {
    return node.isElement("input") || node.isElement("select") || node.isElement("textarea") ||
           node.isElement("button");
}

}  // namespace

bool isSubmitButton(const HTMLNode& element) {
    if (element.isElement("button")) {
        // A button with no type, or an empty type, is a submit button; reset, button or any other
        // value is not.
        auto type = ascii::lowercased(element.attribute("type").value_or("submit"));
        return type == "submit" || type.empty();
    }
    return element.isElement("input") && (element.inputType() == "submit" || element.inputType() == "image");
}

std::vector<HTMLNode*> formControls(const HTMLDocument&, const HTMLNode& form) {
    std::vector<HTMLNode*> controls;
    // Only elements beneath the form element are collected, in the order descendants() gives.
    for (auto* node : form.descendants()) {
        if (isControl(*node)) controls.push_back(node);
    }
    return controls;
}

std::vector<std::pair<std::string, std::string>> formDataSet(const HTMLDocument& document, const HTMLNode& form,
                                                             const HTMLNode* submitter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto* control : formControls(document, form)) {
        auto name = control->attribute("name");
        // Unnamed, empty-named and disabled controls send nothing.
        if (!name || name->empty() || control->isDisabled()) continue;
        if (control->isElement("select")) {
            bool anySelected = false;
            // Each selected option sends a pair, so a list allowing several choices can send
            // several pairs under one name.
            for (auto* option : control->descendants()) {
                if (option->isElement("option") && option->hasAttribute("selected")) {
                    pairs.emplace_back(*name, option->value().value_or(""));
                    anySelected = true;
                }
            }
            // A list without a chosen option sends its first, as it shows it.
            if (!anySelected) pairs.emplace_back(*name, control->value().value_or(""));
            continue;
        }
        // A button of any type sends its pair only when it is the submitter, so with no submitter
        // no button sends anything.
        if (isSubmitButton(*control) || control->isElement("button")) {
            if (control == submitter) pairs.emplace_back(*name, control->value().value_or(""));
            continue;
        }
        if (control->isElement("input")) {
            auto type = control->inputType();
            if (type == "reset" || type == "button" || type == "file") continue;
            if ((type == "checkbox" || type == "radio") && !control->isChecked()) continue;
        }
        // Example: an input q with value "a b", an unchecked checkbox c and a clicked submit
        // button go with value Go give the pairs (q, a b) and (go, Go).
        pairs.emplace_back(*name, control->value().value_or(""));
    }
    return pairs;
}

std::string urlEncodedForm(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto encode = [](const std::string& text) {
        // A literal "%20" in the text was encoded to "%2520" first, so only spaces turn into "+".
        return replacingOccurrences(URL::percentEncoded(text, "*-._"), "%20", "+");
    };
    std::string encoded;
    for (const auto& [name, value] : pairs) {
        if (!encoded.empty()) encoded += '&';
        // Example: (q, "a b") and (x, "1") give "q=a+b&x=1".
        encoded += encode(name) + "=" + encode(value);
    }
    return encoded;
}

std::optional<net::URLRequest> formSubmissionRequest(const HTMLDocument& document, const HTMLNode& form,
                                                     const HTMLNode* submitter) {
    auto action = form.attribute("action").value_or("");
    // A formaction that is present but empty still overrides the form's action, so the form is
    // sent to the base URL.
    if (submitter && submitter->hasAttribute("formaction")) action = *submitter->attribute("formaction");
    auto target = action.empty() ? std::optional<std::string>(document.baseURL()) : document.resolve(action);
    // An action that does not resolve, or an empty base URL, gives no request.
    if (!target || target->empty()) return std::nullopt;
    auto method = ascii::lowercased(form.attribute("method").value_or("get"));
    if (submitter && submitter->hasAttribute("formmethod")) method = ascii::lowercased(*submitter->attribute("formmethod"));
    auto body = urlEncodedForm(formDataSet(document, form, submitter));

    net::URLRequest request;
    // Any method other than "post", such as "put" or an unknown word, is sent as GET.
    if (method == "post") {
        request.url = *target;
        request.httpMethod = "POST";
        request.body = std::move(body);
        // The value comes first and the header field name second.
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    } else {
        // The form's pairs replace the action's query; the fragment goes.
        auto url = target->substr(0, target->find('#'));
        // Example: a target ending in /s?old=1#top with body "q=a" becomes /s?q=a. An empty body
        // still leaves a trailing "?".
        request.url = url.substr(0, url.find('?')) + "?" + body;
    }
    return request;
}

}  // namespace platform::web

#pragma once
// What submitting a form sends: its controls' names and values as the HTML form rules pick them
// (enabled, named controls; check boxes and radio buttons only when checked; the one submit
// button that submitted it), encoded as application/x-www-form-urlencoded, in the query of a GET
// or the body of a POST to the form's action resolved against the page. Other encodings (files,
// multipart) are sent the same way. Pure functions of the document; main thread only.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Net/URLRequest.hpp"
#include "Platform/Web/HTMLDocument.hpp"

namespace platform::web {

// The named controls of a form, in document order.
std::vector<HTMLNode*> formControls(const HTMLDocument& document, const HTMLNode& form);

// The pairs a submission sends; `submitter` is the button that submitted the form, if any.
std::vector<std::pair<std::string, std::string>> formDataSet(const HTMLDocument& document, const HTMLNode& form,
                                                             const HTMLNode* submitter = nullptr);

// "a=1&b=two+words": bytes other than letters, digits and "*-._" percent-encoded, spaces as "+".
std::string urlEncodedForm(const std::vector<std::pair<std::string, std::string>>& pairs);

// The request that submits the form; absent when its action is not a URL.
std::optional<net::URLRequest> formSubmissionRequest(const HTMLDocument& document, const HTMLNode& form,
                                                     const HTMLNode* submitter = nullptr);

// Whether an element submits its form when clicked (a submit button or image input).
bool isSubmitButton(const HTMLNode& element);

}  // namespace platform::web

// Pages as the web view parses them: malformed markup still gives a tree and text, pages that
// nest too deeply or are too large are refused quickly, and forms send what a browser would.

#include "Platform/Web/HTMLDocument.hpp"

#include <gtest/gtest.h>

#include "Platform/Web/HTMLForm.hpp"

namespace platform::web {
namespace {

TEST(HTMLDocumentTests, MalformedPagesStillGiveTheirText) {
    struct Case {
        std::string html;
        std::string text;
    };
    // Each case must parse without error and still give a root element. Unclosed inline tags end
    // with their paragraph. Stray end tags vanish, while a stray '<' and an unknown entity stay
    // literal. Table cells and paragraphs each end a line. Each of the two invalid bytes gives its
    // own replacement sequence. Empty input gives empty text, and script and style contents are
    // never text.
    const Case cases[] = {
        {"<p>unclosed <b>bold <i>both</p> after", "unclosed bold both\nafter"},
        {"</div></div><<<>>> &amp; &bogus; <", "<<<>>> & &bogus; <"},
        {"<table><tr><td>cell<p>para</table>tail", "cell\npara\ntail"},
        {std::string("bad \xff\xfe bytes <p>x"), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes\nx"},
        {"", ""},
        {std::string("nul\0byte", 8), "nulbyte"},  // NUL in text is dropped, as browsers do
        {"<script>never()</script><style>p{}</style><p>shown</p>", "shown"},
    };
    for (const auto& testCase : cases) {
        // An empty page URL is enough, since nothing in these cases resolves links.
        auto parsed = HTMLDocument::parse(testCase.html, "");
        ASSERT_EQ(parsed.error, nullptr) << testCase.html;
        ASSERT_NE(parsed.document->documentElement(), nullptr);
        EXPECT_EQ(parsed.document->displayText(), testCase.text) << testCase.html;
    }
}

TEST(HTMLDocumentTests, PagesThatNestTooDeeplyOrAreTooLargeAreRefused) {
    std::string deep;
    // Two hundred thousand unclosed divs nest that deep, and the parse must end in the nesting
    // error, not a tree.
    for (int i = 0; i < 200000; ++i) deep += "<div>";
    auto nested = HTMLDocument::parse(deep, "");
    ASSERT_NE(nested.error, nullptr);
    EXPECT_EQ(nested.error->code, kWebErrorPageNestedTooDeeply);

    // Many siblings and self-closing lists are not deep.
    std::string wide;
    // Each li ends the previous li, each p the previous p, and br opens nothing, so 20000 repeats
    // stay a few levels deep and parse without error.
    for (int i = 0; i < 20000; ++i) wide += "<li>item<p>text<br>";
    auto siblings = HTMLDocument::parse("<ul>" + wide + "</ul>", "");
    EXPECT_EQ(siblings.error, nullptr);

    // One byte over kMaximumPageBytes is enough for the page to be refused.
    auto large = HTMLDocument::parse(std::string(HTMLDocument::kMaximumPageBytes + 1, 'a'), "");
    ASSERT_NE(large.error, nullptr);
    EXPECT_EQ(large.error->code, kWebErrorPageTooLarge);
}

TEST(HTMLDocumentTests, FormsSendTheirSuccessfulControls) {
    auto document = HTMLDocument::parse(R"(<base href="https://a.example/app/">
        <form id="f" action="submit?old=1#top" method="get">
          <input name="q" value="two words">
          <input name="off" disabled value="x"><input value="unnamed">
          <input type="checkbox" name="c1" checked><input type="checkbox" name="c2" value="v">
          <input type="radio" name="r" value="a"><input type="radio" name="r" value="b" checked>
          <select name="s"><option>first</option><option>second</option></select>
          <textarea name="t">line</textarea>
          <input type="submit" name="go" value="Go"><button name="other" value="o">Other</button>
          <input type="reset" name="reset"><input type="button" name="b" value="b">
        </form>)", "https://a.example/page").document;
    auto* form = document->elementById("f");
    auto* go = document->elementsByName("go")[0];
    // Only successful controls go. The disabled and unnamed inputs, the unchecked checkbox, the
    // unselected radio and every button other than the submitter are left out. The checked
    // checkbox with no value sends on, and a select with nothing selected sends its first option.
    EXPECT_EQ(urlEncodedForm(formDataSet(*document, *form, go)),
              "q=two+words&c1=on&r=b&s=first&t=line&go=Go");
    // With no submitter, go is left out too. The action resolves against the base href, not the
    // page URL. For GET, the form data replaces the action's query, the fragment is dropped and
    // there is no body.
    auto request = formSubmissionRequest(*document, *form, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->httpMethod, "GET");
    EXPECT_EQ(request->url, "https://a.example/app/submit?q=two+words&c1=on&r=b&s=first&t=line");
    EXPECT_FALSE(request->body);
}

TEST(HTMLDocumentTests, URLsResolveAgainstThePage) {
    // References resolve against the directory of /a/b. A query alone keeps the whole path.
    // Surrounding spaces are trimmed and an inner space is percent-encoded.
    const std::pair<const char*, const char*> cases[] = {
        {"help.html", "http://h.example/a/help.html"},
        {"/root", "http://h.example/root"},
        {"?q=1", "http://h.example/a/b?q=1"},
        {"https://other.example/x", "https://other.example/x"},
        {"  spaced path.html ", "http://h.example/a/spaced%20path.html"},
    };
    for (const auto& [reference, expected] : cases) {
        EXPECT_EQ(resolveURL("http://h.example/a/b", reference), expected) << reference;
    }
}

}  // namespace
}  // namespace platform::web

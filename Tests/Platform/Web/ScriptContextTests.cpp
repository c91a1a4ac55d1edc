// Scripts against a parsed page without the network: what they read and set, and that hostile
// scripts (endless loops, runaway memory, deep recursion, throws, bad syntax) end in an error
// result and leave the context usable. The budgets are small, so that an endless loop is stopped
// by its instruction count, not by the clock.

#include "Platform/Web/ScriptContext.hpp"

#include <gtest/gtest.h>

namespace platform::web {
namespace {

// The form has five elements: two inputs, a select whose second option is selected, a textarea and
// a button. The ids, classes and nesting feed the selector cases.
constexpr const char* kPage = R"(<!DOCTYPE html><html><head><title>Login</title></head><body>
<h1 class="title main">Provider</h1>
<form name="f" id="login" action="/login" method="post">
  <input name="j_username" value="preset"><input type="password" name="j_password">
  <select name="plan"><option value="a">A</option><option value="b" selected>B</option></select>
  <textarea name="note">hello</textarea>
  <button name="go" value="1">Go</button>
</form>
<ul><li id="one">1</li><li id="two" class="x">2</li></ul>
</body></html>)";

class ScriptContextTest : public ::testing::Test {
protected:
    // document is declared before context, so it is parsed before the context built from it. The
    // same order lets the callbacks write into submitted and followed. The limits are the budgets
    // that the hostile cases run out of.
    ScriptContextTest()
        : document(HTMLDocument::parse(kPage, "http://provider.example/login/page").document),
          context(document, callbacks(), ScriptLimits{8 * 1024 * 1024, 20, 60}) {}

    ScriptContext::Callbacks callbacks() {
        ScriptContext::Callbacks callbacks;
        // Records the form's name, plus '+' and the submitter's name when a button submitted it,
        // so a click and a bare submit() can be told apart.
        callbacks.submitForm = [this](HTMLNode& form, const HTMLNode* submitter) {
            submitted.push_back(form.attribute("name").value_or("") + (submitter ? "+" + submitter->attribute("name").value_or("") : ""));
        };
        callbacks.followLink = [this](const std::string& url) { followed.push_back(url); };
        return callbacks;
    }

    std::vector<std::string> submitted;
    std::vector<std::string> followed;
    HTMLDocumentPtr document;
    ScriptContext context;
};

TEST_F(ScriptContextTest, ScriptsReadThePage) {
    struct Case {
        const char* script;
        const char* value;
    };
    // Null and undefined come back as empty text, an object through its string form, and booleans
    // and numbers as their text. 'form > li' finds nothing because no li is a child of the form.
    const Case cases[] = {
        {"document.title", "Login"},
        {"document.f.j_username.value", "preset"},
        {"document.forms[0] === document.getElementById('login')", "true"},
        {"document.f.elements.length", "5"},
        {"document.f.plan.value", "b"},
        {"document.f.note.value", "hello"},
        {"document.f.j_password.type", "password"},
        {"document.getElementsByTagName('li').length", "2"},
        {"document.querySelector('ul .x').textContent", "2"},
        {"document.querySelectorAll('li#one, h1.title.main').length", "2"},
        {"document.querySelector('[name=j_password]').name", "j_password"},
        {"document.querySelector('form > li')", ""},
        {"document.body.children[0].tagName", "H1"},
        {"document.getElementById('missing')", ""},
        {"document.location.href", "http://provider.example/login/page"},
        {"undefined", ""},
        {"({a: 1})", "[object Object]"},
        {"1 + 1", "2"},
    };
    for (const auto& testCase : cases) {
        auto result = context.evaluate(testCase.script);
        EXPECT_EQ(result.error, nullptr) << testCase.script << ": " << result.error->localizedDescription();
        EXPECT_EQ(result.value, testCase.value) << testCase.script;
    }
}

TEST_F(ScriptContextTest, ScriptsSetValuesAndSubmit) {
    // Setting value changes the control's current value but not its value attribute. Clicking go
    // submits with go as the submitter; submit() then submits with none, in that order.
    context.evaluate("document.f.j_username.value = 'me'; document.f.plan.value = 'a'; document.f.go.click();"
                     "document.f.submit()");
    EXPECT_EQ(document->elementsByName("j_username")[0]->value(), "me");
    EXPECT_EQ(document->elementsByName("plan")[0]->value(), "a");
    EXPECT_EQ(document->elementsByName("j_username")[0]->attribute("value"), "preset") << "the attribute stays";
    EXPECT_EQ(submitted, (std::vector<std::string>{"f+go", "f"}));
}

TEST_F(ScriptContextTest, HostileScriptsEndInErrors) {
    struct Case {
        const char* script;
        std::int64_t code;
    };
    // Only the two endless loops must be stopped by the budget with kWebErrorScriptStopped. The
    // other cases need only some error in the web domain: runaway strings and arrays, deep
    // recursion, throws, a looping toString on the thrown value, bad syntax, calls on missing or
    // foreign objects, and a bad selector.
    const Case cases[] = {
        {"while (true) {}", kWebErrorScriptStopped},
        {"for (;;) { try { while (true) {} } catch (e) {} }", kWebErrorScriptStopped},
        {"var s = 'x'; while (true) { s = s + s; }", kWebErrorScriptFailed},
        {"var a = []; while (true) { a.push(new Array(100000).join('y') + a.length); }", kWebErrorScriptFailed},
        {"function f() { return f() + 1; } f()", kWebErrorScriptFailed},
        {"throw new Error('refused')", kWebErrorScriptFailed},
        {"throw { toString: function () { while (true) {} } }", kWebErrorScriptFailed},
        {"(", kWebErrorScriptFailed},
        {"document.f.j_username.elements[0].setAttribute('autocomplete', 'off')", kWebErrorScriptFailed},
        {"document.querySelector('a[')", kWebErrorScriptFailed},
        {"document.getElementById.call({}, 'x'); Object.getPrototypeOf(document.body).tagName", kWebErrorScriptFailed},
    };
    for (const auto& testCase : cases) {
        auto result = context.evaluate(testCase.script);
        ASSERT_NE(result.error, nullptr) << testCase.script;
        EXPECT_EQ(result.error->domain, kWebErrorDomain) << testCase.script;
        if (testCase.code == kWebErrorScriptStopped) {
            EXPECT_EQ(result.error->code, testCase.code) << testCase.script;
        }
        // Each failure must leave the same context usable for the next script.
        EXPECT_EQ(context.evaluate("document.title").value, "Login") << "usable after " << testCase.script;
    }
    // A thrown Error's message reaches the error's description.
    EXPECT_NE(context.evaluate("throw new Error('refused')").error->localizedDescription().find("refused"), std::string::npos);
}

}  // namespace
}  // namespace platform::web

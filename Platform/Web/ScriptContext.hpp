#pragma once
// Scripts a caller of the web view asks for, run in an embedded JavaScript engine (Duktape) bound
// to one page's document: `document` with getElementById, getElementsByTagName / ByName,
// querySelector(All), documentElement, body, title, forms (also by name, as `document.f`) and
// location.href; elements with their attributes, tagName, id, name, type, value, checked,
// textContent, form, children and parentNode, click(), and forms with their named controls,
// `elements` and submit(). Scripts read and set values; nothing else of the page changes. A form
// submitted or a link clicked by a script is handed to the owner's callbacks.
//
// One context lives as long as its page, so functions a script defines stay for the next one.
// The page's own scripts are never run here or anywhere else.
//
// Bounded: the engine's heap may not grow past `ScriptLimits::memoryBytes` (an allocation past it
// fails inside the script as an error), and a script is stopped once it has run for
// `ScriptLimits::instructionBudget` steps of the engine (about 256,000 instructions each) or for
// `ScriptLimits::seconds`, whichever comes first. A script that throws, fails to compile or is
// stopped gives an error result; the context stays usable. Main thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Foundation/Error.hpp"
#include "Platform/Web/HTMLDocument.hpp"

struct duk_hthread;

namespace platform::web {

struct ScriptLimits {
    std::size_t memoryBytes = 64 * 1024 * 1024;
    std::uint64_t instructionBudget = 400;
    double seconds = 2;
};

class ScriptContext {
public:
    struct Callbacks {
        // A form submitted (by submit() or a click on its submit button).
        std::function<void(HTMLNode& form, const HTMLNode* submitter)> submitForm;
        // A link clicked: its URL, resolved against the page.
        std::function<void(const std::string& url)> followLink;
    };
    struct Result {
        // The script's value as text: strings as they are, undefined and null as "", anything
        // else as JavaScript's String() makes it.
        std::string value;
        ErrorPtr error;
    };

    ScriptContext(HTMLDocumentPtr document, Callbacks callbacks, ScriptLimits limits = {});
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    Result evaluate(std::string_view script);

    const HTMLDocumentPtr& document() const { return document_; }
    const Callbacks& callbacks() const { return callbacks_; }

    // The engine's bookkeeping, reached from its allocation and execution hooks.
    struct Budget {
        ScriptContext* owner = nullptr;
        std::size_t memoryLimit = 0;
        std::size_t memoryUsed = 0;
        std::uint64_t stepLimit = 0;
        std::uint64_t steps = 0;
        std::chrono::steady_clock::time_point deadline;
        int evaluationDepth = 0;
        bool isStopped = false;
    };

private:
    void installDocument();

    HTMLDocumentPtr document_;
    Callbacks callbacks_;
    ScriptLimits limits_;
    std::unique_ptr<Budget> budget_;
    duk_hthread* engine_ = nullptr;
};

}  // namespace platform::web

/*
 * Embeds the Duktape engine for page scripts and shows them the document as DOM-like objects.
 * Every engine allocation goes through allocate, reallocate and release, which charge a shared
 * Budget. The engine also polls nqv_script_should_stop, which checks that Budget's step count and
 * deadline. Both receive the Budget as heap user data, and its owner pointer lets each binding
 * find its ScriptContext from a bare duk_context. installDocument, called by the constructor,
 * builds the element prototype, the per-node wrapper cache and the global document and window
 * objects; evaluate then runs scripts in protected calls and turns their result or error into a
 * Result.
 */
#include "Platform/Web/ScriptContext.hpp"

#include <cstdlib>
#include <cstring>
#include <optional>

#include <duktape.h>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/Web/HTMLForm.hpp"

using platform::web::ScriptContext;

// The engine asks this between instructions while a script runs; once it says stop it must go on
// saying so until the script has unwound, so the answer is kept until the evaluation ends.
extern "C" duk_bool_t nqv_script_should_stop(void* heapUserData) {
    auto* budget = static_cast<ScriptContext::Budget*>(heapUserData);
    // With a depth of zero, that is outside evaluate and installDocument, nothing is counted and
    // nothing is stopped.
    if (!budget || budget->evaluationDepth == 0) return 0;
    if (!budget->isStopped) {
        ++budget->steps;
        // The stop trips once the count passes stepLimit, so stepLimit polls run freely, or once
        // the steady clock passes the deadline.
        budget->isStopped = budget->steps > budget->stepLimit || std::chrono::steady_clock::now() > budget->deadline;
    }
    return budget->isStopped ? 1 : 0;
}

namespace platform::web {
namespace {

// Hidden symbols cannot be reached from ECMAScript code, so scripts can neither read nor overwrite
// the node index that ties a wrapper to its node.
constexpr const char* kNodeKey = DUK_HIDDEN_SYMBOL("node");
constexpr const char* kWrappersKey = "wrappers";
constexpr const char* kElementPrototypeKey = "elementPrototype";
// Each block is prefixed by this many bytes holding its size. Using the largest fundamental
// alignment keeps the pointer handed to the engine as aligned as malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// ---- Memory: every block carries its size, so the heap's total is known ------------------

void* allocate(void* userData, duk_size_t size) {
    auto* budget = static_cast<ScriptContext::Budget*>(userData);
    // The request is refused before any allocation when it exceeds what is left of the budget; a
    // null return is the engine's out-of-memory signal. For example, with limit 1000 and 900 used,
    // a 150-byte request fails and a 100-byte one succeeds.
    if (size > budget->memoryLimit - budget->memoryUsed) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    // Only the payload is recorded and charged; the header is not counted against the budget.
    std::memcpy(block, &size, sizeof size);
    budget->memoryUsed += size;
    return block + kHeader;
}

void release(void* userData, void* pointer) {
    if (!pointer) return;
    auto* budget = static_cast<ScriptContext::Budget*>(userData);
    // This steps back over the header to recover both the stored size and the pointer that malloc
    // returned.
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    duk_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    budget->memoryUsed -= size;
    std::free(block);
}

void* reallocate(void* userData, void* pointer, duk_size_t size) {
    // A null pointer acts as allocate and a zero size as release, following realloc's conventions.
    if (!pointer) return size ? allocate(userData, size) : nullptr;
    if (size == 0) {
        release(userData, pointer);
        return nullptr;
    }
    auto* budget = static_cast<ScriptContext::Budget*>(userData);
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    duk_size_t oldSize = 0;
    std::memcpy(&oldSize, block, sizeof oldSize);
    // Only growth is checked against the budget, so shrinking always proceeds. For example, with
    // limit 1000 and 900 used, growing a 50-byte block to 200 needs 150 more and fails. The old
    // block then stays valid and stays charged.
    if (size > oldSize && size - oldSize > budget->memoryLimit - budget->memoryUsed) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    // The charge changes by the difference in size, and the size header is rewritten because
    // realloc may have moved the block.
    budget->memoryUsed = budget->memoryUsed - oldSize + size;
    return grown + kHeader;
}

// Only an error outside every protected call ends here, and every call into the engine is
// protected; should it happen all the same, going on would corrupt the engine's state.
void fatal(void*, const char* message) {
    logFormat(LogLevel::Error, "The script engine failed: {}", message ? message : "");
    std::abort();
}

// ---- Binding helpers ----------------------------------------------------------------------

ScriptContext& contextOf(duk_context* ctx) {
    // The context is recovered from the user data passed to the allocator at heap creation. That
    // data is the Budget, whose owner points back to the context, so no global is needed.
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<ScriptContext::Budget*>(functions.udata)->owner;
}

HTMLDocument& documentOf(duk_context* ctx) { return *contextOf(ctx).document(); }

std::string stringArgument(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    // duk_to_lstring coerces the argument in place, so numbers and objects become their string
    // forms; the explicit length keeps any embedded NUL bytes.
    const char* text = duk_to_lstring(ctx, index, &length);
    return std::string(text, length);
}

void pushString(duk_context* ctx, const std::string& text) { duk_push_lstring(ctx, text.data(), text.size()); }

void pushNode(duk_context* ctx, HTMLNode* node);

void pushNodes(duk_context* ctx, const std::vector<HTMLNode*>& nodes) {
    // Each call builds a new array; only the element wrappers inside it are shared between calls.
    auto array = duk_push_array(ctx);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        pushNode(ctx, nodes[i]);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
}

// One wrapper object per node, kept in the stash, so that the same node is the same object.
void pushNode(duk_context* ctx, HTMLNode* node) {
    if (!node) {
        duk_push_null(ctx);
        return;
    }
    // The stack now holds the stash, then the wrappers table, then the lookup result. On a cache
    // hit, the wrapper replaces the stash slot and the table is popped, leaving only the wrapper.
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kWrappersKey);
    if (duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(node->index()))) {
        duk_replace(ctx, -3);
        duk_pop(ctx);
        return;
    }
    duk_pop(ctx);
    // The stack is now stash, wrappers, new wrapper. The stash at -3 holds the shared prototype.
    auto wrapper = duk_push_object(ctx);
    duk_get_prop_string(ctx, -3, kElementPrototypeKey);
    duk_set_prototype(ctx, wrapper);
    // The wrapper stores the node's index rather than a pointer, and thisNode maps it back through
    // the document on every call.
    duk_push_uint(ctx, static_cast<duk_uint_t>(node->index()));
    duk_put_prop_string(ctx, wrapper, kNodeKey);
    duk_dup(ctx, wrapper);
    duk_put_prop_index(ctx, -3, static_cast<duk_uarridx_t>(node->index()));
    if (node->isElement("form")) {
        // A form's named controls are its properties, as in a browser.
        auto controls = formControls(documentOf(ctx), *node);
        pushNodes(ctx, controls);
        duk_put_prop_string(ctx, wrapper, "elements");
        // Each control is reachable under its id and under its name, when these are set and not
        // empty. A later control with the same key replaces an earlier one.
        for (auto* control : controls) {
            for (const char* key : {"id", "name"}) {
                auto name = control->attribute(key);
                if (!name || name->empty()) continue;
                pushNode(ctx, control);
                duk_put_prop_lstring(ctx, wrapper, name->data(), name->size());
            }
        }
    }
    // The wrapper moves into the stash's slot and the wrappers table is popped, so this path, like
    // the cache hit, leaves exactly one value.
    duk_replace(ctx, -3);
    duk_pop(ctx);
}

HTMLNode* thisNode(duk_context* ctx) {
    duk_push_this(ctx);
    HTMLNode* node = nullptr;
    // Any object without the hidden index, or whose index nodeAt does not map to a node, raises a
    // TypeError; duk_type_error throws and does not return.
    if (duk_is_object(ctx, -1) && duk_get_prop_string(ctx, -1, kNodeKey)) {
        node = documentOf(ctx).nodeAt(duk_get_uint(ctx, -1));
    }
    duk_pop_2(ctx);
    if (!node) (void)duk_type_error(ctx, "not an element of this page");
    return node;
}

// One getter and one setter serve every property; the Field value is the function's magic number.
enum class Field : duk_int_t { TagName, Identifier, Name, ClassName, Type, Value, Checked, TextContent, Form, Children, Parent, Href };

duk_ret_t getField(duk_context* ctx) {
    auto* node = thisNode(ctx);
    auto attribute = [&](const char* name) {
        auto value = node->attribute(name);
        pushString(ctx, value.value_or(""));
    };
    switch (static_cast<Field>(duk_get_current_magic(ctx))) {
    case Field::TagName:
        // Element names are reported in upper case, and text nodes report "#text".
        if (node->isElement()) pushString(ctx, ascii::uppercased(node->tagName()));
        else duk_push_string(ctx, "#text");
        break;
    case Field::Identifier: attribute("id"); break;
    case Field::Name: attribute("name"); break;
    case Field::ClassName: attribute("class"); break;
    case Field::Type:
        // For inputs this is the normalised type: lower case, or "text" when missing. Other
        // elements report the raw attribute, or the empty string.
        if (node->isElement("input")) pushString(ctx, node->inputType());
        else attribute("type");
        break;
    case Field::Value:
        if (auto value = node->value()) pushString(ctx, *value);
        else duk_push_undefined(ctx);
        break;
    case Field::Checked: duk_push_boolean(ctx, node->isChecked()); break;
    case Field::TextContent: pushString(ctx, node->textContent()); break;
    case Field::Form: pushNode(ctx, node->enclosingForm()); break;
    case Field::Children: {
        std::vector<HTMLNode*> elements;
        for (auto* child : node->children()) {
            if (child->isElement()) elements.push_back(child);
        }
        pushNodes(ctx, elements);
        break;
    }
    case Field::Parent:
        // The document node is kept from scripts: an element directly under it reports a null
        // parent.
        pushNode(ctx, node->parent() && node->parent()->kind() != HTMLNode::Kind::Document ? node->parent() : nullptr);
        break;
    case Field::Href: {
        auto href = node->attribute("href");
        // The href is resolved against the page when possible. An href that cannot be resolved is
        // returned as written, and a missing one as the empty string.
        auto resolved = href ? documentOf(ctx).resolve(*href) : std::nullopt;
        pushString(ctx, resolved.value_or(href.value_or("")));
        break;
    }
    }
    return 1;
}

duk_ret_t setField(duk_context* ctx) {
    auto* node = thisNode(ctx);
    switch (static_cast<Field>(duk_get_current_magic(ctx))) {
    case Field::Identifier: node->setAttribute("id", stringArgument(ctx, 0)); break;
    case Field::Name: node->setAttribute("name", stringArgument(ctx, 0)); break;
    case Field::ClassName: node->setAttribute("class", stringArgument(ctx, 0)); break;
    case Field::Type: node->setAttribute("type", stringArgument(ctx, 0)); break;
    case Field::Value:
        // Only elements that have a value accept one; assignments to any other element are
        // ignored. For a select, setValue chooses the option with that value.
        if (node->value()) node->setValue(stringArgument(ctx, 0));
        break;
    // Any truthy value checks the control, and from then on the stored flag overrides the checked
    // attribute.
    case Field::Checked: node->setChecked(duk_to_boolean(ctx, 0)); break;
    default: break;
    }
    return 0;
}

duk_ret_t getAttribute(duk_context* ctx) {
    auto* node = thisNode(ctx);
    // The name is lower-cased before the exact-match lookup, so getAttribute("ID") finds an
    // attribute stored as "id".
    auto value = node->attribute(ascii::lowercased(stringArgument(ctx, 0)));
    if (value) pushString(ctx, *value);
    else duk_push_null(ctx);
    return 1;
}

duk_ret_t setAttribute(duk_context* ctx) {
    auto* node = thisNode(ctx);
    // On a text node the call does nothing.
    if (!node->isElement()) return 0;
    node->setAttribute(ascii::lowercased(stringArgument(ctx, 0)), stringArgument(ctx, 1));
    return 0;
}

duk_ret_t removeAttribute(duk_context* ctx) {
    thisNode(ctx)->removeAttribute(ascii::lowercased(stringArgument(ctx, 0)));
    return 0;
}

duk_ret_t hasAttribute(duk_context* ctx) {
    duk_push_boolean(ctx, thisNode(ctx)->hasAttribute(ascii::lowercased(stringArgument(ctx, 0))));
    return 1;
}

// Scoped to `this` when it is an element, the whole document for `document`.
const HTMLNode* scopeOf(duk_context* ctx) {
    duk_push_this(ctx);
    bool isElement = duk_is_object(ctx, -1) && duk_has_prop_string(ctx, -1, kNodeKey);
    duk_pop(ctx);
    // thisNode is reached only when the hidden index is present, so a call on the document object
    // gets a null scope rather than a TypeError.
    return isElement ? thisNode(ctx) : nullptr;
}

duk_ret_t getElementsByTagName(duk_context* ctx) {
    pushNodes(ctx, documentOf(ctx).elementsByTagName(stringArgument(ctx, 0), scopeOf(ctx)));
    return 1;
}

duk_ret_t querySelectorAll(duk_context* ctx) {
    auto selector = stringArgument(ctx, 0);
    auto found = documentOf(ctx).querySelectorAll(selector, scopeOf(ctx));
    // A selector the document cannot handle raises a SyntaxError rather than returning an empty
    // list.
    if (!found) return duk_syntax_error(ctx, "unsupported selector: %s", selector.c_str());
    // Magic 1 is querySelector, which returns the first match or null.
    if (duk_get_current_magic(ctx) == 1) pushNode(ctx, found->empty() ? nullptr : found->front());
    else pushNodes(ctx, *found);
    return 1;
}

duk_ret_t getElementById(duk_context* ctx) {
    pushNode(ctx, documentOf(ctx).elementById(stringArgument(ctx, 0)));
    return 1;
}

duk_ret_t getElementsByName(duk_context* ctx) {
    pushNodes(ctx, documentOf(ctx).elementsByName(stringArgument(ctx, 0)));
    return 1;
}

duk_ret_t getDocumentField(duk_context* ctx) {
    auto& document = documentOf(ctx);
    switch (duk_get_current_magic(ctx)) {
    // The magic numbers select documentElement (0) and body (1); any other value gives the title.
    case 0: pushNode(ctx, document.documentElement()); break;
    case 1: pushNode(ctx, document.body()); break;
    default: pushString(ctx, document.title()); break;
    }
    return 1;
}

duk_ret_t submit(duk_context* ctx) {
    auto* node = thisNode(ctx);
    if (!node->isElement("form")) return duk_type_error(ctx, "not a form");
    // The form goes to submitForm with no submitter; without that callback the call does nothing.
    if (const auto& submitForm = contextOf(ctx).callbacks().submitForm) submitForm(*node, nullptr);
    return 0;
}

duk_ret_t click(duk_context* ctx) {
    auto* node = thisNode(ctx);
    auto& context = contextOf(ctx);
    if (node->isElement("a")) {
        auto href = node->attribute("href");
        auto url = href ? context.document()->resolve(*href) : std::nullopt;
        if (url && context.callbacks().followLink) context.callbacks().followLink(*url);
    } else if (isSubmitButton(*node) && !node->isDisabled()) {
        if (auto* form = node->enclosingForm(); form && context.callbacks().submitForm) {
            context.callbacks().submitForm(*form, node);
        }
    } else if (node->isElement("input") && (node->inputType() == "checkbox" || node->inputType() == "radio")) {
        // A radio button is always set to checked, while a check box is flipped.
        node->setChecked(node->inputType() == "radio" || !node->isChecked());
    }
    return 0;
}

void defineAccessor(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function getter,
                    duk_c_function setter, duk_int_t magic) {
    // Getter and setter share one magic number, so getField and setField switch on the same Field.
    // Without a setter the property is read-only; it is always enumerable.
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_set_magic(ctx, -1, magic);
    duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE;
    if (setter) {
        duk_push_c_function(ctx, setter, 1);
        duk_set_magic(ctx, -1, magic);
        flags |= DUK_DEFPROP_HAVE_SETTER;
    }
    // duk_def_prop takes the key, the getter and the optional setter from the top of the stack and
    // pops them.
    duk_def_prop(ctx, object, flags);
}

void defineMethod(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function function, duk_idx_t arguments,
                  duk_int_t magic = 0) {
    duk_push_c_function(ctx, function, arguments);
    duk_set_magic(ctx, -1, magic);
    duk_put_prop_string(ctx, object, name);
}

void defineQueries(duk_context* ctx, duk_idx_t object) {
    defineMethod(ctx, object, "getElementsByTagName", getElementsByTagName, 1);
    // querySelectorAll and querySelector share one function; magic 1 makes it return only the
    // first match.
    defineMethod(ctx, object, "querySelectorAll", querySelectorAll, 1, 0);
    defineMethod(ctx, object, "querySelector", querySelectorAll, 1, 1);
}

// Runs inside a protected call: setting up can fail only for want of memory.
duk_ret_t installDocumentSafely(duk_context* ctx, void* userData) {
    auto& document = *static_cast<HTMLDocument*>(userData);
    // A fresh wrappers table means no node has an object until pushNode first wraps it.
    duk_push_global_stash(ctx);
    duk_push_object(ctx);
    duk_put_prop_string(ctx, -2, kWrappersKey);

    auto prototype = duk_push_object(ctx);
    const std::pair<const char*, Field> readWrite[] = {
        {"id", Field::Identifier}, {"name", Field::Name}, {"className", Field::ClassName},
        {"type", Field::Type},     {"value", Field::Value}, {"checked", Field::Checked}};
    for (const auto& [name, field] : readWrite) defineAccessor(ctx, prototype, name, getField, setField, static_cast<duk_int_t>(field));
    const std::pair<const char*, Field> readOnly[] = {
        {"tagName", Field::TagName},     {"nodeName", Field::TagName},   {"textContent", Field::TextContent},
        {"innerText", Field::TextContent}, {"form", Field::Form},        {"children", Field::Children},
        {"parentNode", Field::Parent},   {"href", Field::Href}};
    for (const auto& [name, field] : readOnly) defineAccessor(ctx, prototype, name, getField, nullptr, static_cast<duk_int_t>(field));
    defineMethod(ctx, prototype, "getAttribute", getAttribute, 1);
    defineMethod(ctx, prototype, "setAttribute", setAttribute, 2);
    defineMethod(ctx, prototype, "removeAttribute", removeAttribute, 1);
    defineMethod(ctx, prototype, "hasAttribute", hasAttribute, 1);
    defineMethod(ctx, prototype, "submit", submit, 0);
    defineMethod(ctx, prototype, "click", click, 0);
    defineQueries(ctx, prototype);
    // The prototype is stored in the stash, where pushNode reads it for every new wrapper.
    duk_put_prop_string(ctx, -2, kElementPrototypeKey);
    duk_pop(ctx);  // stash

    duk_push_global_object(ctx);
    auto documentObject = duk_push_object(ctx);
    defineMethod(ctx, documentObject, "getElementById", getElementById, 1);
    defineMethod(ctx, documentObject, "getElementsByName", getElementsByName, 1);
    defineQueries(ctx, documentObject);
    defineAccessor(ctx, documentObject, "documentElement", getDocumentField, nullptr, 0);
    defineAccessor(ctx, documentObject, "body", getDocumentField, nullptr, 1);
    defineAccessor(ctx, documentObject, "title", getDocumentField, nullptr, 2);
    // document.forms lists every form, and each form with a non-empty name is also a property of
    // document under that name.
    auto forms = document.forms();
    pushNodes(ctx, forms);
    duk_put_prop_string(ctx, documentObject, "forms");
    for (auto* form : forms) {
        auto name = form->attribute("name");
        if (!name || name->empty()) continue;
        pushNode(ctx, form);
        duk_put_prop_lstring(ctx, documentObject, name->data(), name->size());
    }
    // One location object, carrying only href set to the page URL, serves as both
    // document.location and the global location.
    auto location = duk_push_object(ctx);
    pushString(ctx, document.url());
    duk_put_prop_string(ctx, location, "href");
    duk_dup(ctx, location);
    duk_put_prop_string(ctx, documentObject, "location");
    // The stack is now global, document, location. Each put pops the top, so location goes to the
    // global, then document does. Finally, window is set to the global object itself.
    duk_put_prop_string(ctx, -3, "location");
    duk_put_prop_string(ctx, -2, "document");
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -2, "window");
    duk_pop(ctx);  // global
    return 0;
}

duk_ret_t evaluateSafely(duk_context* ctx, void* userData) {
    auto script = *static_cast<std::string_view*>(userData);
    duk_push_string(ctx, "script");
    // Compiling with DUK_COMPILE_EVAL makes the value of the last expression statement the call's
    // result; "script" is the file name used in error messages.
    duk_compile_lstring_filename(ctx, DUK_COMPILE_EVAL, script.data(), script.size());
    duk_call(ctx, 0);
    // Undefined and null become the empty string. Anything else is coerced with ToString inside
    // the protected call, so a throwing toString is caught like any other error.
    if (duk_is_undefined(ctx, -1) || duk_is_null(ctx, -1)) {
        duk_pop(ctx);
        duk_push_string(ctx, "");
    } else {
        duk_to_string(ctx, -1);
    }
    return 1;
}

}  // namespace

ScriptContext::ScriptContext(HTMLDocumentPtr document, Callbacks callbacks, ScriptLimits limits)
    : document_(std::move(document)), callbacks_(std::move(callbacks)), limits_(limits),
      budget_(std::make_unique<Budget>()) {
    budget_->owner = this;
    budget_->memoryLimit = limits_.memoryBytes;
    budget_->stepLimit = limits_.instructionBudget;
    engine_ = duk_create_heap(allocate, reallocate, release, budget_.get(), fatal);
    // When the heap cannot be created, engine_ stays null and every evaluate reports that failure.
    if (engine_) installDocument();
}

ScriptContext::~ScriptContext() {
    if (engine_) duk_destroy_heap(engine_);
}

void ScriptContext::installDocument() {
    // The document's objects are made under the same budget as a script.
    budget_->evaluationDepth = 1;
    budget_->steps = 0;
    budget_->isStopped = false;
    budget_->deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                               std::chrono::duration<double>(limits_.seconds));
    // On failure the error is logged and scripts see whatever objects were made before it.
    if (duk_safe_call(engine_, installDocumentSafely, document_.get(), 0, 1) != DUK_EXEC_SUCCESS) {
        logFormat(LogLevel::Error, "The page's objects could not be made for scripts: {}",
                  duk_safe_to_string(engine_, -1));
    }
    // duk_safe_call leaves one value either way, the result or the error, and it is popped here.
    duk_pop(engine_);
    budget_->evaluationDepth = 0;
}

ScriptContext::Result ScriptContext::evaluate(std::string_view script) {
    if (!engine_) {
        return {"", makeError(kWebErrorDomain, kWebErrorScriptFailed,
                              {{kLocalizedDescriptionKey, "The script engine could not start."}})};
    }
    // Only the outermost evaluation resets the steps and the deadline. An evaluate entered while
    // another is running shares the running one's budget.
    if (budget_->evaluationDepth++ == 0) {
        budget_->steps = 0;
        budget_->isStopped = false;
        budget_->deadline = std::chrono::steady_clock::now() +
                            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(limits_.seconds));
    }
    auto status = duk_safe_call(engine_, evaluateSafely, &script, 0, 1);
    Result result;
    if (status == DUK_EXEC_SUCCESS) {
        duk_size_t length = 0;
        const char* text = duk_get_lstring(engine_, -1, &length);
        // The string evaluateSafely left is copied out; a null pointer is treated as empty.
        result.value.assign(text ? text : "", text ? length : 0);
    } else if (budget_->isStopped) {
        result.error = makeError(kWebErrorDomain, kWebErrorScriptStopped,
                                 {{kLocalizedDescriptionKey, "The script ran too long and was stopped."}});
    } else {
        // The error's text: safe_to_string cannot itself fail, whatever the script threw.
        std::string message = duk_safe_to_string(engine_, -1);
        result.error = makeError(kWebErrorDomain, kWebErrorScriptFailed, {{kLocalizedDescriptionKey, message}});
    }
    duk_pop(engine_);
    // The stop is cleared only when the outermost evaluation ends, so an outer script stopped
    // inside a nested one goes on unwinding.
    if (--budget_->evaluationDepth == 0) budget_->isStopped = false;
    return result;
}

}  // namespace platform::web

#pragma once
// A table form's model: the fields in display order, extra settings per field (the "<key>Field"
// answers), and its values by key. A form keeps its values in observable properties and registers
// them under their keys, so that the form controller reads and writes them by key while screens
// observe them; a form may also answer by key itself. A value of the wrong type is refused and
// logged, never a crash. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Form/FormField.hpp"

namespace platform::ui {

class Form {
public:
    Form() = default;
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    virtual std::vector<FormField> fields() = 0;
    virtual std::optional<FormField> extraSettingsForField(const std::string& /*key*/) { return std::nullopt; }

    // The value under a key (null when no property backs it).
    virtual FormValue valueForKey(const std::string& key) const;
    // Writes a value; false when no property backs the key or the value has the wrong type.
    virtual bool setValueForKey(const std::string& key, const FormValue& value);
    virtual bool hasValueForKey(const std::string& key) const { return accessors_.count(key) > 0; }

protected:
    void registerProperty(const std::string& key, Property<std::string>& property);
    void registerProperty(const std::string& key, Property<bool>& property);
    void registerProperty(const std::string& key, Property<long>& property);
    void registerProperty(const std::string& key, Property<double>& property);

private:
    struct Accessor {
        std::function<FormValue()> get;
        std::function<bool(const FormValue&)> set;
    };
    std::map<std::string, Accessor> accessors_;
};

}  // namespace platform::ui

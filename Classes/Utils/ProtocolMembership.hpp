#pragma once
// Answers whether an interface declares an operation. C++ keeps no runtime table of interface
// declarations, so each interface that needs asking publishes a descriptor next to itself
// (required and optional operations, instance and class level, and the interfaces it extends)
// and registers it by name. Stateless apart from that registry; any thread.

#include <string>
#include <vector>

namespace nqv {

struct ProtocolDescriptor {
    std::string name;
    std::vector<std::string> requiredInstanceMethods;
    std::vector<std::string> optionalInstanceMethods;
    std::vector<std::string> requiredClassMethods;
    std::vector<std::string> optionalClassMethods;
    std::vector<const ProtocolDescriptor*> extends;
};

class ProtocolMembership {
public:
    // False, after the fixed precondition report, when either argument is missing.
    static bool protocol(const ProtocolDescriptor* protocol, const std::string* selector);
    static bool protocolNamed(const std::string& name, const std::string* selector);

    // Makes a descriptor findable by name; the descriptor must outlive the process's queries.
    static void registerProtocol(const ProtocolDescriptor* protocol);
    static const ProtocolDescriptor* protocolWithName(const std::string& name);
    // The root object interface every interface extends.
    static const ProtocolDescriptor& rootObjectProtocol();
};

}  // namespace nqv

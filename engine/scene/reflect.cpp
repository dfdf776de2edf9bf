/*
 * Makes readable type names for messages, demangling a type on first request and caching the text.
 */
#include "engine/scene/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>

namespace engine::detail {

const char* DemangledName(const std::type_info& type) {
    // Kept for the process's life: diagnostics hand out views of it.
    static std::map<const std::type_info*, std::string> cache;
    auto it = cache.find(&type);
    if (it != cache.end()) return it->second.c_str();
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    // The prefixes go in this order, and only from the front: "engine::Node" becomes "Node".
    if (text.rfind("engine::", 0) == 0) text = text.substr(8);
    if (text.rfind("game::", 0) == 0) text = text.substr(6);
    // Map entries do not move on later inserts, so returned pointers stay valid.
    return cache.emplace(&type, text).first->second.c_str();
}

}  // namespace engine::detail

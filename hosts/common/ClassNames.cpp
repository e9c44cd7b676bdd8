/*
 * Turns a node's runtime type into a short printable name, and names a scene by the layer it
 * carries.
 */
#include "hosts/common/ClassNames.h"

#include "engine/scene/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace lagovine::hosts {

std::string nodeClass(const sol::Node* node) {
    if (!node) return "(none)";
    // Dereferencing gives the type of the actual object, so a MainMenu held as a Node pointer is
    // still named MainMenu.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; if it fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    for (const char* ns : {"lagovine::", "sol::"})
        if (name.rfind(ns, 0) == 0) name.erase(0, std::char_traits<char>::length(ns));
    return name;
}

std::string sceneClass(const sol::Scene* scene) {
    if (!scene) return "(none)";
    return nodeClass(scene->children().empty() ? static_cast<const sol::Node*>(scene)
                                               : scene->children().front().get());
}

} // namespace lagovine::hosts

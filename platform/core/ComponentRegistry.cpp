/*
 * Looks up types, fields, handlers and models by name, answering null for an unknown one. The
 * pointers refer to the registry's own entries, so callers must not outlive it with them.
 */
#include "platform/core/ComponentRegistry.h"

namespace spinville {

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    // Searches in declaration order; of two fields with one name the first wins.
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::findHandler(
    std::string_view handlerName) const {
    auto it = handlers.find(handlerName);
    return it == handlers.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ModelMaker* ComponentRegistry::findModel(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

}  // namespace spinville

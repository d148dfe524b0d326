/*
 * Folds a mesh's triangle list into its distinct vertices and one index per listed vertex, in a
 * single pass with a hash table over the vertices' raw bytes.
 */
#include "platform/scene/Mesh.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace spinville {

void buildIndices(Mesh& mesh) {
    struct Key {
        MeshVertex v;
        bool operator==(const Key& o) const {
            return std::memcmp(&v, &o.v, sizeof(MeshVertex)) == 0;
        }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(&k.v), sizeof(MeshVertex)));
        }
    };
    static_assert(sizeof(MeshVertex) == 32, "no padding bytes to compare");
    mesh.unique.clear();
    mesh.indices.clear();
    std::unordered_map<Key, uint32_t, Hash> seen;
    size_t split = mesh.model ? mesh.firstSeeThrough : mesh.vertices.size();
    mesh.uniqueSplit = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (i == split) {
            // See-through vertices never share with solid ones.
            seen.clear();
            mesh.uniqueSplit = mesh.unique.size();
        }
        // The index offered is the next free place in `unique`; a vertex seen before keeps its
        // first one, so a quad's six vertices may come out as 0 1 2 0 2 3.
        auto [it, added] = seen.emplace(Key{mesh.vertices[i]}, mesh.unique.size());
        if (added) mesh.unique.push_back(mesh.vertices[i]);
        mesh.indices.push_back(it->second);
    }
    // The loop never meets `split` here, so the whole unique list counts as solid.
    if (split >= mesh.vertices.size()) mesh.uniqueSplit = mesh.unique.size();
}

}  // namespace spinville

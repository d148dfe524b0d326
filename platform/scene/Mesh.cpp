/*
 * Turns a mesh's triangle list into an indexed one for drawing. buildIndices first merges
 * byte-identical vertices, solid and see-through apart, then has fixedFirst reorder each of the
 * two runs and renumber the indices to match. The order matters, since reordering needs the
 * finished runs and their split.
 */
#include "platform/scene/Mesh.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace spinville {

namespace {

// A part number beyond the mesh's parts counts as fixed, like 0.
bool moves(const Mesh& mesh, const MeshVertex& v) {
    return v.part >= 1 && v.part <= mesh.parts.size();
}

// Orders the unique vertices [first, last) fixed ones first, each kind in its old order, and
// points the indices at the new places; `movingFrom` is where the moving ones start.
void fixedFirst(Mesh& mesh, size_t first, size_t last, size_t& movingFrom) {
    std::vector<uint32_t> placeOf(last - first);
    std::vector<MeshVertex> ordered;
    ordered.reserve(last - first);
    for (int pass = 0; pass < 2; ++pass) {
        // With first 4 and parts 1, 0, 1, 0, placeOf becomes 6, 4, 7, 5 and movingFrom 6; if
        // nothing moves, it equals last.
        if (pass == 1) movingFrom = first + ordered.size();
        for (size_t i = first; i < last; ++i)
            if (moves(mesh, mesh.unique[i]) == (pass == 1)) {
                placeOf[i - first] = static_cast<uint32_t>(first + ordered.size());
                ordered.push_back(mesh.unique[i]);
            }
    }
    std::copy(ordered.begin(), ordered.end(), mesh.unique.begin() + static_cast<long>(first));
    for (uint32_t& index : mesh.indices)
        if (index >= first && index < last) index = placeOf[index - first];
}

}  // namespace

void buildIndices(Mesh& mesh) {
    struct Key {
        MeshVertex v;
        bool operator==(const Key& o) const {
            // Equality and hash both read the raw bytes, so 0.0 and -0.0 stay distinct vertices.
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
    // Only a model's firstSeeThrough counts; other meshes are solid throughout.
    size_t split = mesh.model ? mesh.firstSeeThrough : mesh.vertices.size();
    mesh.uniqueSplit = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (i == split) {
            // See-through vertices never share with solid ones.
            seen.clear();
            mesh.uniqueSplit = mesh.unique.size();
        }
        auto [it, added] = seen.emplace(Key{mesh.vertices[i]}, mesh.unique.size());
        if (added) mesh.unique.push_back(mesh.vertices[i]);
        mesh.indices.push_back(it->second);
    }
    // The loop never reaches such a split, so the whole list is the solid run.
    if (split >= mesh.vertices.size()) mesh.uniqueSplit = mesh.unique.size();
    fixedFirst(mesh, 0, mesh.uniqueSplit, mesh.movingFrom[0]);
    fixedFirst(mesh, mesh.uniqueSplit, mesh.unique.size(), mesh.movingFrom[1]);
}

}  // namespace spinville

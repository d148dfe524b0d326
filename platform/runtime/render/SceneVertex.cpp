/*
 * Describes scene vertices to OpenGL and packs a matrix into rows of floats; the vertex array and
 * its buffer must be bound before the attributes are pointed.
 */
#include "platform/runtime/render/SceneVertex.h"

namespace spinville::runtime {

void pointSceneVertexAttributes() {
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                          at(offsetof(SceneVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                          at(offsetof(SceneVertex, normal)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex),
                          at(offsetof(SceneVertex, color)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex),
                          at(offsetof(SceneVertex, extra)));
}

void writePose(float* texels, const glm::mat4& model) {
    // The inverse transpose keeps normals square to stretched faces: doubling x halves a normal's
    // x.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) texels[row * 4 + column] = model[column][row];
        for (int column = 0; column < 3; ++column)
            texels[12 + row * 4 + column] = normal[column][row];
        // Row 2 ends here at float 23; the colour texel, floats 24 to 27, is left untouched.
        texels[12 + row * 4 + 3] = 0;
    }
}

}  // namespace spinville::runtime

/*
 * Queues screenshot requests and later redraws the frame off screen to fulfil them. capture only
 * records a name and a scale; takePending hands each request to take, which draws, resolves, reads
 * back, flips, encodes and writes the picture. takePending needs a current GL context and leaves
 * the default framebuffer bound after a shot. A failed shot is reported on stderr and does not
 * stop the ones after it.
 */
#include "platform/runtime/render/GlScreenCapture.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/runtime/app/NewFile.h"

namespace spinville::runtime {

void GlScreenCapture::capture(std::string_view fileName, int superSize) {
    // A scale of zero or less becomes 1, the window's own resolution.
    pending_.push_back({std::string(fileName), std::max(superSize, 1)});
}

void GlScreenCapture::takePending(int drawableWidth, int drawableHeight, int msaa,
                                  const DrawFrame& draw) {
    std::vector<Request> requests;
    // Emptying the queue first means a request made while `draw` runs waits for the next call
    // instead of growing the list being walked.
    requests.swap(pending_);
    for (const Request& r : requests) take(r, drawableWidth, drawableHeight, msaa, draw);
}

bool GlScreenCapture::take(const Request& r, int width, int height, int msaa,
                           const DrawFrame& draw) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // The scale drops until both sides fit: 1920x1080 at 4 with a limit of 4096 goes to 3 (5760
    // wide), then to 2 (3840). It never goes below 1.
    int factor = r.superSize;
    while (factor > 1 && (width * factor > maxSize || height * factor > maxSize)) --factor;
    if (factor != r.superSize)
        std::fprintf(stderr,
                     "spinville: screenshot %s taken at %dx instead of %dx (the largest "
                     "picture this graphics driver draws is %d pixels wide)\n",
                     r.fileName.c_str(), factor, r.superSize, maxSize);
    const int w = width * factor, h = height * factor;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    // An msaa of 8 on a driver that allows 4 gives 4; 1 or less gives 0, which `storage` takes as
    // a plain buffer.
    samples = std::min<GLint>(samples, msaa > 1 ? msaa : 0);

    // A multisampled target is drawn into, then resolved into a plain one that is read back.
    GLuint fbo[2] = {0, 0}, color[2] = {0, 0}, depth = 0;
    glGenFramebuffers(2, fbo);
    glGenRenderbuffers(2, color);
    glGenRenderbuffers(1, &depth);
    auto storage = [&](GLuint rb, GLenum format, GLint s) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    storage(color[0], GL_RGBA8, samples);
    storage(depth, GL_DEPTH_COMPONENT24, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<unsigned char> rgba;
    if (complete) {
        draw(w, h, static_cast<float>(factor));
        GLuint readFrom = fbo[0];
        // glReadPixels cannot read a multisampled framebuffer, so the samples are first blitted
        // into the second one. That needs equal rectangles, hence the same w and h.
        if (samples > 1) {
            storage(color[1], GL_RGBA8, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo[1]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      color[1]);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[0]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo[1]);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            readFrom = fbo[1];
        }
        glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
        // Widening before the multiplication matters: 32768 x 16384 x 4 is 2^31, one more than a
        // 32-bit int holds.
        rgba.resize(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    // The GL objects go before `complete` is tested, so the failing path frees them too.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbo);
    glDeleteRenderbuffers(2, color);
    glDeleteRenderbuffers(1, &depth);
    if (!complete) {
        std::fprintf(stderr,
                     "spinville: screenshot %s: the graphics driver cannot draw a "
                     "%dx%d picture\n",
                     r.fileName.c_str(), w, h);
        return false;
    }

    // The picture is opaque whatever the UI left in the alpha channel; rows go top down.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // GL returns the bottom row first, so output row 0 comes from source row h - 1.
        const unsigned char* src = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        unsigned char* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) std::copy(src + x * 4, src + x * 4 + 3, dst + x * 3);
    }
    std::error_code ec;
    // create_directories also returns false when the folder already exists; only `ec` tells that
    // from a failure.
    if (!std::filesystem::create_directories(folder_, ec) && ec) {
        std::fprintf(stderr,
                     "spinville: cannot write screenshot %s: the folder %s cannot be made (%s)\n",
                     r.fileName.c_str(), folder_.c_str(), ec.message().c_str());
        return false;
    }
    std::string png;
    // It captures nothing, so it converts to the plain function pointer stb calls; `out` is the
    // `png` string, which grows with each chunk.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
    };
    // This text stands when encoding fails, since writeNewFile is then not called and cannot
    // supply its own.
    std::string error = "the picture could not be encoded";
    std::optional<std::string> written;
    if (stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3))
        written = writeNewFile(folder_, r.fileName, png, &error);
    if (!written) {
        std::fprintf(stderr, "spinville: cannot write screenshot %s in %s: %s\n",
                     r.fileName.c_str(), folder_.c_str(), error.c_str());
        return false;
    }
    const std::string& path = *written;
    std::printf("spinville: screenshot %s (%dx%d)\n", path.c_str(), w, h);
    std::fflush(stdout);
    // Reached only after the file is written, so failed shots are not listed.
    written_.push_back(path);
    return true;
}

}  // namespace spinville::runtime

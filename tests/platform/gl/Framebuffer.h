// What the pixel tests of the renderer share: an offscreen framebuffer of the phone's drawing
// buffer, and where two of its pictures differ.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/Gl.h"

namespace gltest {

// The phone's drawing buffer at its density cap: 390x844 CSS pixels at 2 pixels each.
constexpr int kWidth = 780, kHeight = 1688;

// An offscreen framebuffer of the game's size, with colour and depth as the canvas has.
class Framebuffer {
  public:
    Framebuffer() {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~Framebuffer() {
        glDeleteRenderbuffers(2, rb_);
        glDeleteFramebuffers(1, &fbo_);
    }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    bool complete() const { return complete_; }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    std::vector<unsigned char> pixels() const {
        bind();
        std::vector<unsigned char> out(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

  private:
    GLuint fbo_ = 0, rb_[2] = {0, 0};
    bool complete_ = false;
};

// Where two pictures differ: how many pixels, and the first of them (from the bottom left).
inline std::string Differences(const std::vector<unsigned char>& a,
                               const std::vector<unsigned char>& b) {
    int count = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
        if (count++ == 0) {
            firstX = static_cast<int>(i / 4) % kWidth;
            firstY = static_cast<int>(i / 4) / kWidth;
        }
    }
    if (count == 0) return "";
    std::ostringstream out;
    out << count << " pixels differ, the first at " << firstX << "," << kHeight - 1 - firstY
        << " from the top left";
    return out.str();
}

}  // namespace gltest

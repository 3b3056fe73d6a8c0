// Picture regions for a draw list without a GPU (tests of the draw list and of what it sees).
#pragma once

#include <cstdint>
#include <map>

#include "platform/gl/DrawList.h"

namespace gltest {

// Regions without a GPU: each picture on a page and place of its own, so that a picture given to
// the wrong quad, or quads batched across pages, show.
class TestRegions : public gl::RegionSource {
  public:
    gl::Region sprite(const eng::Sprite& s) override {
        auto [it, added] = known_.try_emplace(&s, gl::Region{});
        if (added) {
            int n = static_cast<int>(known_.size());
            it->second = {n % 3, 0.01f * static_cast<float>(n), 0, 0.5f, 0.5f, s.width, s.height};
        }
        return it->second;
    }
    gl::Region white() override { return {0, 0.9f, 0.9f, 0.91f, 0.91f, 1, 1}; }
    gl::Region dot() override { return {1, 0.8f, 0.8f, 0.85f, 0.85f, 32, 32}; }
    const gl::Glyph* glyph(uint32_t cp) override {
        auto [it, added] = glyphs_.try_emplace(cp, gl::Glyph{});
        if (added) {
            float w = 20.0f + static_cast<float>(cp % 7);
            it->second = {0, -40,   w,
                          8, w + 4, {0, 0.001f * static_cast<float>(cp), 0.1f, 0.2f, 0.3f}};
        }
        return &it->second;
    }
    float bakedSize() const override { return 64; }
    float ascent() const override { return 48; }
    float descent() const override { return 16; }

  private:
    std::map<const eng::Sprite*, gl::Region> known_;
    std::map<uint32_t, gl::Glyph> glyphs_;
};

}  // namespace gltest

// What the steady-frame benchmarks share: the hard board in play with nobody touching it, and
// the renderer's regions for building its draw list without a GPU.
#pragma once

#include "bench/support/HardGame.h"
#include "platform/gl/DrawList.h"

namespace bench {

// A hard game on the headless engine, played by the autoplayer until its first board is in play
// and its tiles have settled.
struct HardBoardInPlay : HardGame {
    HardBoardInPlay();
};

// Regions for the list builder without a GPU: every picture and glyph in one place.
class FlatRegions : public gl::RegionSource {
  public:
    gl::Region sprite(const eng::Sprite&) override { return {}; }
    gl::Region white() override { return {}; }
    gl::Region dot() override { return {}; }
    const gl::Glyph* glyph(uint32_t) override { return &glyph_; }
    float bakedSize() const override { return 64; }
    float ascent() const override { return 48; }
    float descent() const override { return 16; }

  private:
    gl::Glyph glyph_{0, -40, 30, 0, 34, {}};
};

}  // namespace bench

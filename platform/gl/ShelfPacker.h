// Places rectangles into a fixed page, row by row (shelves), with a gap around each one so that
// filtering never reaches a neighbour.
#pragma once

#include <optional>

namespace gl {

class ShelfPacker {
  public:
    ShelfPacker(int width, int height, int gap) : width_(width), height_(height), gap_(gap) {}

    struct Spot {
        int x, y;
    };
    // The top-left corner for a w x h rectangle, or nothing when the page is full.
    std::optional<Spot> place(int w, int h) {
        int gw = w + 2 * gap_, gh = h + 2 * gap_;
        if (gw > width_ || gh > height_) return std::nullopt;
        if (x_ + gw > width_) {
            y_ += shelf_;
            x_ = 0;
            shelf_ = 0;
        }
        if (y_ + gh > height_) return std::nullopt;
        Spot s{x_ + gap_, y_ + gap_};
        x_ += gw;
        if (gh > shelf_) shelf_ = gh;
        return s;
    }

  private:
    int width_, height_, gap_;
    int x_ = 0, y_ = 0, shelf_ = 0;
};

}  // namespace gl

// The pictures the renderer draws, as OpenGL textures. Small pictures share large atlas pages so
// that a whole board draws from one texture; large ones (help pages, logos) get a page of their
// own. Pictures load from PNG files in the asset folder the first time they are drawn, cached by
// file. One that is not there draws as nothing. In the browser a picture is still arriving while
// the page loads the packages (they come after the first frame) or decodes it: it is asked for
// again each time the draw list is brought up to date. A file that cannot be read (on the
// desktop), or a picture no package brought once all are in (in the browser), is missing for
// good: it is looked for once, logged once and never read again. The UI font is baked into the
// first page too, with a white texel for plain shapes and a soft spot for particles.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/DrawList.h"
#include "platform/gl/Gl.h"
#include "platform/gl/ShelfPacker.h"

namespace gl {

class TextureStore : public RegionSource {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // The font of every label, in the asset folder.
    static constexpr const char* kUiFontFile = "fonts/ui.ttf";
    TextureStore(std::string assetDir, LogFn log);
    ~TextureStore() override;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    Region sprite(const eng::Sprite& s) override;
    Region white() override { return white_; }
    Region dot() override { return dot_; }
    const Glyph* glyph(uint32_t codepoint) override;
    float bakedSize() const override { return kFontPixels; }
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }

    // Draws the UI font's letters onto their sheet: done when a text first needs them, or earlier
    // when the program has a moment to spare (the web page, on its second frame).
    void prepareText();
    // In the browser the font comes in a package after the first frame: until it is there, texts
    // draw no letters. Looks for it (call once a frame, before the draw list is brought up to
    // date); once it is there, every text is made again with its letters.
    void lookForFont();
    bool fontArriving() const { return font_ == Presence::Arriving; }
    uint64_t version() const override { return version_; }

    GLuint texture(int page) const;
    // Rebuilds the mipmaps of pages that changed; call before drawing.
    void prepare();
    // Whether a page changed since the last prepare().
    bool changed() const;
    size_t pageCount() const { return pages_.size(); }

  private:
    // The picture of a file, or a region that draws nothing and says why.
    Region byFile(const eng::Sprite& s);
    static constexpr int kAtlasSize = 2048;
    static constexpr int kGap = 4;
    static constexpr int kOwnPageAbove = 512;  // pictures larger than this get a page of their own
    static constexpr float kFontPixels = 64.0f;
    static constexpr int kFontSheet = 1024;  // the letters' sheet, square

    struct Page {
        GLuint tex = 0;
        int width = 0, height = 0;
        std::unique_ptr<ShelfPacker> packer;  // null for a page holding one picture
        bool dirty = false;
    };
    int newPage(int w, int h, bool shared);
    // Room for a w x h picture, and the upload of `rows` rows of it from `row` on.
    Region place(int w, int h, bool shared);
    void upload(const Region& r, int row, int w, int rows, const unsigned char* rgba);
    Region store(const unsigned char* rgba, int w, int h, bool shared = false);
    Region regionOf(int page, int x, int y, int w, int h) const;
    void openFont();

    std::string assetDir_;
    LogFn log_;
    std::vector<Page> pages_;
    std::map<std::string, Region> byFile_;  // also the pictures missing for good
    struct Known {
        std::string file;
        Region region;
    };
    std::unordered_map<const eng::Sprite*, Known> bySprite_;
    std::map<uint32_t, Glyph> glyphs_;
    std::vector<unsigned char> ttf_;  // the UI font's file
    Region sheet_;                    // where its letters go
    bool fontBaked_ = false;
    Presence font_ = Presence::Missing;
    uint64_t version_ = 0;          // counts the font's arrivals: one at most
    Region white_, dot_, nothing_;  // nothing_: transparent, drawn for a picture not there
    float ascent_ = 48, descent_ = 16;
};

}  // namespace gl

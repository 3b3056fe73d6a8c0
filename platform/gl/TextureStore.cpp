#include "platform/gl/TextureStore.h"

#include <stb_truetype.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <stb_image.h>
#endif

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "platform/FileBytes.h"

#ifdef __EMSCRIPTEN__
// In the browser the page's own image decoder reads every picture of a package as it arrives
// (the page's preload plugin keeps them by file path): faster than decoding in WebAssembly, off
// the page's thread, and it reads the smaller WebP form the web build ships some pictures in.
// 1 with the size of a decoded picture, 0 while it may still come (being decoded, or some package
// is not in yet: the page sets packagesLoaded once they all are, or one failed), -1 for none.
// clang-format off
EM_JS(int, tp_decoded_picture, (const char* path, int* width, int* height), {
    var name = UTF8ToString(path);
    var picture = Module["preloadedImages"] && Module["preloadedImages"][name];
    if (!picture)
        return (Module["picturesDecoding"] && Module["picturesDecoding"][name]) ||
               !Module["packagesLoaded"] ? 0 : -1;
    HEAP32[width >> 2] = picture.width;
    HEAP32[height >> 2] = picture.height;
    return 1;
});
// Whether some package may still bring a file (the page sets packagesLoaded once every one is in,
// or one failed).
// clang-format off
EM_JS(int, tp_packages_arriving, (), {
    return Module["packagesLoaded"] ? 0 : 1;
});
// clang-format on
// Copies the decoded picture into a texture at (x, y), then lets the page forget it.
EM_JS(void, tp_upload_decoded_picture, (const char* path, int texture, int x, int y), {
    var name = UTF8ToString(path);
    var picture = Module["preloadedImages"][name];
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, x, y, GLctx.RGBA, GLctx.UNSIGNED_BYTE, picture);
    if (picture.close) picture.close();
    delete Module["preloadedImages"][name];
});
// clang-format on
#endif

namespace gl {
namespace {

#ifndef __EMSCRIPTEN__
void ClearTexture(GLuint tex) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
}
#endif

}  // namespace

TextureStore::TextureStore(std::string assetDir, LogFn log)
    : assetDir_(std::move(assetDir)), log_(std::move(log)) {
    newPage(kAtlasSize, kAtlasSize, true);
    unsigned char px[8 * 8 * 4];
    std::fill(std::begin(px), std::end(px), 255);
    white_ = store(px, 8, 8);
    // Sample the white square's middle only, so filtering never mixes in its border.
    float du = (white_.u1 - white_.u0) * 0.25f, dv = (white_.v1 - white_.v0) * 0.25f;
    white_ = {white_.page, white_.u0 + du, white_.v0 + dv, white_.u1 - du, white_.v1 - dv, 1, 1};
    // A picture that is not there draws as nothing.
    std::fill(std::begin(px), std::end(px), 0);
    nothing_ = store(px, 8, 8);
    constexpr int kDot = 32;
    std::vector<unsigned char> spot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            spot[(y * kDot + x) * 4 + 3] = static_cast<unsigned char>(255.0f * std::sqrt(a));
        }
    dot_ = store(spot.data(), kDot, kDot);
    // The letters' place on the first page is kept now, so that the pictures after it lie where
    // they always do, whenever the font comes.
    sheet_ = place(kFontSheet, kFontSheet, true);  // text shares the page of the UI
    openFont();
}

TextureStore::~TextureStore() {
    for (Page& p : pages_)
        glDeleteTextures(1, &p.tex);
}

int TextureStore::newPage(int w, int h, bool shared) {
    Page p;
    p.width = w;
    p.height = h;
    glGenTextures(1, &p.tex);
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (shared) {
        // The gaps between pictures must stay transparent. WebGL hands out new textures cleared
        // to zero; OpenGL ES leaves them undefined, so there the GPU clears the page (no copy of
        // its size passes through memory).
#ifndef __EMSCRIPTEN__
        ClearTexture(p.tex);
#endif
        p.packer = std::make_unique<ShelfPacker>(w, h, kGap);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    p.dirty = true;
    pages_.push_back(std::move(p));
    return static_cast<int>(pages_.size()) - 1;
}

Region TextureStore::regionOf(int page, int x, int y, int w, int h) const {
    const Page& p = pages_[page];
    float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    return {page, x / pw, y / ph, (x + w) / pw, (y + h) / ph, w, h};
}

Region TextureStore::store(const unsigned char* rgba, int w, int h, bool shared) {
    Region r = place(w, h, shared);
    upload(r, 0, w, h, rgba);
    return r;
}

void TextureStore::upload(const Region& r, int row, int w, int rows, const unsigned char* rgba) {
    Page& p = pages_[r.page];
    int x = static_cast<int>(std::lround(r.u0 * static_cast<float>(p.width)));
    int y = static_cast<int>(std::lround(r.v0 * static_cast<float>(p.height)));
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    p.dirty = true;
}

Region TextureStore::place(int w, int h, bool shared) {
    int page = -1, x = 0, y = 0;
    if (shared || (w <= kOwnPageAbove && h <= kOwnPageAbove)) {
        for (int i = 0; i < static_cast<int>(pages_.size()) && page < 0; ++i) {
            if (!pages_[i].packer) continue;
            if (auto s = pages_[i].packer->place(w, h)) {
                page = i;
                x = s->x;
                y = s->y;
            }
        }
        if (page < 0) {
            page = newPage(kAtlasSize, kAtlasSize, true);
            auto s = pages_[page].packer->place(w, h);
            x = s->x;
            y = s->y;
        }
    } else {
        page = newPage(w, h, false);
    }
    return regionOf(page, x, y, w, h);
}

Region TextureStore::sprite(const eng::Sprite& s) {
    // Most frames ask for the same sprites again: the sprite's own address finds its region
    // without walking the file names; the name check covers a sprite replaced at that address.
    if (auto hit = bySprite_.find(&s); hit != bySprite_.end() && hit->second.file == s.file)
        return hit->second.region;
    const Region r = byFile(s);
    // One still arriving is not kept: it is asked for again until it is there.
    if (r.presence != Presence::Arriving) bySprite_[&s] = {s.file, r};
    return r;
}

Region TextureStore::byFile(const eng::Sprite& s) {
    auto it = byFile_.find(s.file);
    if (it != byFile_.end()) return it->second;
    std::string path = assetDir_ + "/" + s.file;
    std::optional<Region> r;
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    const int state = tp_decoded_picture(path.c_str(), &w, &h);
    if (state == 0) {
        Region arriving = nothing_;
        arriving.presence = Presence::Arriving;
        return arriving;
    }
    if (state > 0 && w > 0 && h > 0) {
        r = place(w, h, false);
        Page& p = pages_[r->page];
        tp_upload_decoded_picture(path.c_str(), static_cast<int>(p.tex),
                                  static_cast<int>(std::lround(r->u0 * p.width)),
                                  static_cast<int>(std::lround(r->v0 * p.height)));
        p.dirty = true;
    }
#else
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (px && w > 0 && h > 0) r = store(px, w, h);
    stbi_image_free(px);
#endif
    if (!r) {
        // Missing for good: a file on disk that cannot be read now will not become readable,
        // and in the browser every package is in. Kept, so that it is never read again.
        if (log_) log_("Missing picture " + path);
        r = nothing_;
        r->presence = Presence::Missing;
    }
    byFile_[s.file] = *r;
    return *r;
}

void TextureStore::openFont() {
    std::string path = assetDir_ + "/" + kUiFontFile;
    auto bytes = eng::ReadFileBytes(path);
#ifdef __EMSCRIPTEN__
    if (!bytes && tp_packages_arriving()) {
        font_ = Presence::Arriving;  // its package is on its way: looked for every frame
        return;
    }
#endif
    ttf_ = std::move(bytes).value_or(std::vector<uint8_t>{});
    stbtt_fontinfo info;
    if (ttf_.empty() ||
        !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
        if (log_) log_("Missing font " + path);
        ttf_.clear();
        font_ = Presence::Missing;
        return;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kFontPixels);
    ascent_ = asc * scale;
    descent_ = -desc * scale;
    font_ = Presence::There;
}

void TextureStore::lookForFont() {
    if (font_ != Presence::Arriving) return;
    openFont();
    if (font_ == Presence::Arriving) return;
    // Every text drawn so far was drawn without letters (and measured with a guessed height).
    ++version_;
    prepareText();
}

void TextureStore::prepareText() {
    if (ttf_.empty() || fontBaked_) return;
    fontBaked_ = true;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
    constexpr int kW = kFontSheet, kH = kFontSheet;
    std::vector<unsigned char> alpha(kW * kH, 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, alpha.data(), kW, kH, 0, 2, nullptr)) return;
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2026, 1}};
    // The font carries few of these: every code point it lacks shows the same outline (its
    // glyph 0), which is drawn once and shared.
    std::vector<int> codepoints;
    int lacking = -1;
    for (const Range& r : ranges)
        for (int cp = r.first; cp < r.first + r.count; ++cp)
            if (stbtt_FindGlyphIndex(&info, cp) != 0)
                codepoints.push_back(cp);
            else if (lacking < 0)
                lacking = cp;
    if (lacking >= 0) codepoints.push_back(lacking);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = kFontPixels;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    stbtt_PackFontRanges(&ctx, ttf_.data(), 0, &range, 1);
    stbtt_PackEnd(&ctx);
    // White letters whose alpha is the coverage, sent a band of rows at a time (only the rows
    // the letters use) so that the sheet never exists in memory at four bytes a pixel.
    const Region sheet = sheet_;
    int usedRows = 0;
    for (const stbtt_packedchar& pc : packed)
        usedRows = std::max(usedRows, static_cast<int>(pc.y1) + 1);
    constexpr int kBand = 64;
    std::vector<unsigned char> rgba(kW * kBand * 4, 255);
    for (int row = 0; row < std::min(usedRows, kH); row += kBand) {
        for (int i = 0; i < kW * kBand; ++i)
            rgba[i * 4 + 3] = alpha[row * kW + i];
        upload(sheet, row, kW, kBand, rgba.data());
    }
    float su = (sheet.u1 - sheet.u0) / kW, sv = (sheet.v1 - sheet.v0) / kH;
    auto glyphOf = [&](const stbtt_packedchar& pc) {
        Region g{sheet.page,
                 sheet.u0 + pc.x0 * su,
                 sheet.v0 + pc.y0 * sv,
                 sheet.u0 + pc.x1 * su,
                 sheet.v0 + pc.y1 * sv,
                 pc.x1 - pc.x0,
                 pc.y1 - pc.y0};
        return Glyph{pc.xoff, pc.yoff, pc.xoff2, pc.yoff2, pc.xadvance, g};
    };
    for (size_t i = 0; i < codepoints.size(); ++i)
        glyphs_[static_cast<uint32_t>(codepoints[i])] = glyphOf(packed[i]);
    if (lacking >= 0)
        for (const Range& r : ranges)
            for (int cp = r.first; cp < r.first + r.count; ++cp)
                if (!glyphs_.count(static_cast<uint32_t>(cp)))
                    glyphs_[static_cast<uint32_t>(cp)] = glyphs_[static_cast<uint32_t>(lacking)];
}

const Glyph* TextureStore::glyph(uint32_t cp) {
    prepareText();
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    if (cp >= 32) {
        auto q = glyphs_.find('?');
        if (q != glyphs_.end()) return &q->second;
    }
    return nullptr;
}

GLuint TextureStore::texture(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].tex : 0;
}

bool TextureStore::changed() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.dirty; });
}

void TextureStore::prepare() {
    for (Page& p : pages_)
        if (p.dirty) {
            glBindTexture(GL_TEXTURE_2D, p.tex);
            glGenerateMipmap(GL_TEXTURE_2D);
            p.dirty = false;
        }
}

}  // namespace gl

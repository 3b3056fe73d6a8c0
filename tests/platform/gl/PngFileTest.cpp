// A picture written to a PNG file reads back the same, and one that cannot be written whole
// says why instead of passing for written.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/PngFile.h"
#include "tests/support/GameFixture.h"

TEST(PngFile, WrittenWholeOrWithTheReason) {
    const int w = 3, h = 2;
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(40 * i), 200, 7, 255});
    gametest::TempDir dir;
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.file("shot.png"), ""},
        {"/dev/full", "No space left on device"},
        {dir.file("no-such-folder/shot.png"), "No such file or directory"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(gl::WritePngFile(c.path, w, h, rgba.data()), c.error);
    }
    int rw = 0, rh = 0, n = 0;
    unsigned char* back = stbi_load(cases[0].path.c_str(), &rw, &rh, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(back, back + rw * rh * 4), rgba);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    std::free(back);
}

/*
 * Checks that pictures survive being saved and loaded, as PNG exactly and as JPEG closely, and
 * that failures are reported as AssetError with the path. The PNG tests share one generated
 * pattern, while the JPEG test draws a gradient of its own. Files go to a directory that the
 * fixture creates before each test and deletes afterwards.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture don't meet in one
        // directory.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("quorrel_image_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// A small picture with distinct colours and alpha levels in each quadrant.
Image Pattern() {
    // The sides differ and red follows x while green follows y, so swapped axes or a flipped image
    // would show. The largest values, 7 * 30 = 210 and 5 * 40 = 200, still fit in a byte.
    Image image(8, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.SetPixel(
                x, y,
                Rgba8{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 40),
                      static_cast<std::uint8_t>(x < 4 ? 200 : 10),
                      static_cast<std::uint8_t>(y < 3 ? 255 : 128)});
        }
    }
    return image;
}

TEST_F(ImageFiles, PngRoundTripKeepsEveryPixel) {
    const Image original = Pattern();
    original.SavePng(dir_ / "a.png");
    EXPECT_EQ(Image::Load(dir_ / "a.png"), original);

    // The same bytes come back from memory.
    const std::vector<std::uint8_t> bytes = original.EncodePng();
    EXPECT_EQ(Image::Decode(bytes, "mem.png"), original);
}

TEST_F(ImageFiles, PngWithoutAlphaIsRgbAndOpaque) {
    const Image original = Pattern();
    const std::vector<std::uint8_t> bytes = original.EncodePng(false);
    ASSERT_GT(bytes.size(), 26u);
    // The colour type follows the 8-byte signature, 4 bytes of chunk length, 4 of chunk type, 4
    // each of width and height, and 1 of bit depth: 8 + 4 + 4 + 4 + 4 + 1 = 25.
    EXPECT_EQ(bytes[25], 2) << "IHDR colour type should be RGB";
    const Image back = Image::Decode(bytes, "rgb.png");
    for (int y = 0; y < original.Height(); ++y) {
        for (int x = 0; x < original.Width(); ++x) {
            Rgba8 expected = original.GetPixel(x, y);
            // Only alpha may change: the lower rows, stored with 128, come back as 255 with their
            // colours neither blended nor scaled.
            expected.a = 255;
            EXPECT_EQ(back.GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ImageFiles, JpegRoundTripIsClose) {
    // Smooth content: JPEG keeps it within a few levels.
    Image original(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            original.SetPixel(x, y,
                              Rgba8{static_cast<std::uint8_t>(x * 8),
                                    static_cast<std::uint8_t>(y * 8), 128, 255});
        }
    }
    original.SaveJpeg(dir_ / "a.jpg", 95);
    const Image back = Image::Load(dir_ / "a.jpg");
    ASSERT_EQ(back.Width(), 32);
    ASSERT_EQ(back.Height(), 32);
    int worst = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgba8 a = original.GetPixel(x, y), b = back.GetPixel(x, y);
            // The channels are promoted to int before subtracting, so a negative difference
            // doesn't wrap round.
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // JPEG stores no alpha, so loading has to fill in full opacity.
            EXPECT_EQ(b.a, 255);
        }
    }
    EXPECT_LE(worst, 12);
}

TEST_F(ImageFiles, FailuresNameTheFile) {
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before they are loaded. The second one only creates an empty file.
    std::ofstream(dir_ / "broken.png") << "not a picture";
    std::ofstream(dir_ / "empty.jpg");
    const std::filesystem::path cases[] = {dir_ / "missing.png", dir_ / "broken.png",
                                           dir_ / "empty.jpg", dir_ / "no_such_dir" / "out.png"};
    // Loads the first three paths; the fourth is kept for the save below. ADD_FAILURE lets the
    // remaining cases run, where FAIL would end the test.
    for (int i = 0; i < 3; ++i) {
        try {
            Image::Load(cases[i]);
            ADD_FAILURE() << "loaded " << cases[i];
        } catch (const AssetError& e) {
            EXPECT_EQ(e.Path(), cases[i].string());
            EXPECT_NE(std::string(e.what()).find(cases[i].filename().string()), std::string::npos);
            EXPECT_FALSE(e.Reason().empty());
        }
    }
    try {
        // Saving doesn't create missing parent directories; it reports the full target path
        // instead.
        Pattern().SavePng(cases[3]);
        ADD_FAILURE() << "saved into a missing directory";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.Path(), cases[3].string());
    }
}

}  // namespace
}  // namespace engine

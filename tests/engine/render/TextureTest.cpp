// Textures from memory and from PNG files, and the generated patterns the art uses.
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/core/Texture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Checks how textures are made, replaced and loaded from PNG files, then samples single pixels of
// the generated images. Images are addressed as At(x, y) with row 0 at the top. Bad input gives an
// empty texture or an invalid image together with a log line, not an exception, so those tests
// open a LogCapture before the failing calls. The two colours differ in alpha as well as hue, so
// the PNG round trip would also notice a lost alpha channel.
const glm::u8vec4 k_Red{255, 0, 0, 255};
const glm::u8vec4 k_Blue{0, 0, 255, 128};

std::filesystem::path TempFile(const std::string& name)
{
    // Only builds a path and creates nothing. A name with a folder in it gets the prefix on the
    // folder, not on the file.
    return std::filesystem::temp_directory_path() / ("tallowgate_texture_" + name);
}

TEST(Texture, FromPixelsChecksTheByteCount)
{
    const std::vector<std::uint8_t> pixels(2 * 3 * 4, 7);
    const auto texture = engine::Texture::FromPixels(2, 3, pixels.data(), pixels.size());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 3);
    engine::LogCapture log;
    // Nine RGBA pixels need 36 bytes and only 24 are given. The next call's byte count does match
    // its zero width, so there the size itself has to be refused.
    EXPECT_FALSE(engine::Texture::FromPixels(3, 3, pixels.data(), pixels.size()));
    EXPECT_FALSE(engine::Texture::FromPixels(0, 3, pixels.data(), 0));
    EXPECT_TRUE(log.Contains("24 bytes do not make a 3 x 3 RGBA texture"));
}

TEST(Texture, SetPixelsBumpsTheVersionAndRefusesBadImages)
{
    auto texture = engine::Texture::FromImage(engine::Image::Filled(4, 4, k_Red));
    ASSERT_TRUE(texture);
    const std::uint32_t version = texture->Version();
    // 8 x 2 has as many pixels as 4 x 4, so the new width shows that the dimensions are replaced
    // along with the bytes.
    EXPECT_TRUE(texture->SetPixels(engine::Image::Filled(8, 2, k_Blue)));
    EXPECT_GT(texture->Version(), version);
    EXPECT_EQ(texture->Width(), 8);
    engine::Image broken = engine::Image::Filled(2, 2, k_Red);
    // Leaves 15 of the 16 bytes that 2 x 2 pixels need.
    broken.Pixels.pop_back();
    EXPECT_FALSE(texture->SetPixels(broken));
    EXPECT_EQ(texture->Width(), 8) << "a refused image must leave the texture as it was";
}

TEST(Texture, PngRoundTripKeepsPixelsAndRowOrder)
{
    engine::Image image = engine::Image::Filled(3, 2, k_Red);
    // A single odd pixel in a corner makes a flip on either axis visible.
    image.Set(2, 1, k_Blue);  // bottom right
    const std::filesystem::path path = TempFile("roundtrip/image.png");
    ASSERT_TRUE(engine::Screenshot::WritePng(image, path));
    const auto texture = engine::Texture::FromPngFile(path, engine::Texture::Filter::Nearest);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Pixels().Pixels, image.Pixels);
    EXPECT_EQ(texture->Filtering(), engine::Texture::Filter::Nearest);
    // Removes the whole parent folder, so the file must stay in a subfolder of its own and never
    // directly in the temporary directory.
    std::filesystem::remove_all(path.parent_path());
}

TEST(Texture, UnreadablePngNamesTheFile)
{
    const std::filesystem::path garbage = TempFile("garbage.png");
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(garbage) << "not a png";
    engine::LogCapture log;
    EXPECT_FALSE(engine::Texture::FromPngFile(garbage));
    EXPECT_FALSE(engine::Texture::FromPngFile(TempFile("missing.png")));
    EXPECT_TRUE(log.Contains("cannot decode \"" + garbage.string() + "\""));
    EXPECT_TRUE(log.Contains("cannot open \"" + TempFile("missing.png").string() + "\""));
    std::filesystem::remove(garbage);
}

TEST(ProceduralTexture, CheckerAlternatesCells)
{
    // Eight pixels in four cells make cells of 2 pixels, red where the cell indices add up to an
    // even number: (2, 0) is cell (1, 0), blue; (7, 7) is cell (3, 3), red.
    const engine::Image image = engine::ProceduralTexture::Checker(8, 4, k_Red, k_Blue);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.At(0, 0), k_Red);
    EXPECT_EQ(image.At(1, 1), k_Red);
    EXPECT_EQ(image.At(2, 0), k_Blue);
    EXPECT_EQ(image.At(0, 2), k_Blue);
    EXPECT_EQ(image.At(7, 7), k_Red);
}

TEST(ProceduralTexture, StripesRunAcrossTheChosenAxis)
{
    const engine::Image vertical = engine::ProceduralTexture::Stripes(4, 2, 2, k_Red, k_Blue, true);
    EXPECT_EQ(vertical.At(1, 1), k_Red);
    EXPECT_EQ(vertical.At(2, 0), k_Blue);
    const engine::Image horizontal = engine::ProceduralTexture::Stripes(2, 4, 2, k_Red, k_Blue, false);
    EXPECT_EQ(horizontal.At(1, 1), k_Red);
    EXPECT_EQ(horizontal.At(0, 3), k_Blue);
}

TEST(ProceduralTexture, GradientRunsFromTopToBottom)
{
    // Row 1 of 3 is halfway, 1 / (3 - 1) = 0.5, so it holds half of each end colour channel.
    const engine::Image image = engine::ProceduralTexture::Gradient(2, 3, {0, 0, 0, 255}, {200, 100, 50, 255});
    EXPECT_EQ(image.At(1, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(image.At(0, 1), glm::u8vec4(100, 50, 25, 255));
    EXPECT_EQ(image.At(1, 2), glm::u8vec4(200, 100, 50, 255));
}

TEST(ProceduralTexture, ImpossibleSizesGiveAnEmptyImage)
{
    engine::LogCapture log;
    EXPECT_FALSE(engine::ProceduralTexture::Checker(0, 2, k_Red, k_Blue).IsValid());
    EXPECT_FALSE(engine::ProceduralTexture::Stripes(4, 4, 0, k_Red, k_Blue).IsValid());
    EXPECT_EQ(log.Count("cannot be drawn"), 2);
}

}  // namespace

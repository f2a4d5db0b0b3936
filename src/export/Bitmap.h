#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A picture as rows of RGB pixels from the top, read from and written as Windows bitmap (BMP) bytes.
// Graphic fields hold BMP files; other picture kinds are not read.
class TBitmap {
public:
    struct Pixel {
        std::uint8_t Red = 0, Green = 0, Blue = 0;
        bool operator==(const Pixel&) const = default;
    };

    TBitmap() = default;
    TBitmap(int width, int height);

    // An uncompressed bitmap file of 1, 4, 8, 24 or 32 bits per pixel; nothing for other bytes.
    static std::optional<TBitmap> FromBMP(std::string_view bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }
    const Pixel& At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    // The device-independent bitmap at 24 bits per pixel: the information header followed by the pixel
    // rows from the bottom, each padded to four bytes.
    std::string DIB() const;
    // The same behind a bitmap file header.
    std::string BMP() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// Lower-case hexadecimal digits of the bytes, two per byte.
std::string LowerHex(std::string_view bytes);
// Upper-case hexadecimal digits of the bytes, two per byte.
std::string UpperHex(std::string_view bytes);

} // namespace velmar

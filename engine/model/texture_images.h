#pragma once
// Image files read for texture upload.

#include <cstddef>
#include <cstdint>
#include <memory>

// Pixels of an image file for texture upload: rows top first, packed without
// padding, 3 bytes per pixel (red, green, blue; a transparent pixel is
// composited over black) whatever the file's own format.
struct DIBImage {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> bits;  // width x height x 3 bytes, or null when it could not be had
    size_t bitsSize = 0;
};

// Null when there is no path, the file cannot be read as an image, or its size
// is out of reason.
std::unique_ptr<DIBImage> ApplePortDIBImageLoad(const char* path);

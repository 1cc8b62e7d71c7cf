#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a PDF needs to know about a JPEG stream to embed it as is.
struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;     // 1 grey, 3 YCbCr/RGB, 4 CMYK
    bool adobeCmyk = false; // Adobe's inverted CMYK, which PDF readers must decode reversed
    double dpiX = 72.0;     // 72 when the file records no resolution
    double dpiY = 72.0;
};

// Reads the markers up to the first scan. Nothing for anything but a baseline, extended or
// progressive Huffman-coded JPEG with its size in the frame header.
std::optional<JpegInfo> readJpegInfo(std::string_view bytes);

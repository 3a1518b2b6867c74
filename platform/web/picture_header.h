// The size a JPEG or PNG file announces in its header, read without decoding the picture.
#pragma once

#include <cstddef>
#include <cstdint>

// False when the file is neither, or ends before its size.
bool readPictureHeader(const uint8_t* file, size_t length, uint32_t& width, uint32_t& height);

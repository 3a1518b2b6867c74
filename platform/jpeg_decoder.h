// The JPEG decoder behind the decoder's entry points (the browser edition has its own).
#pragma once

#include "platform/byte_source.h"
#include "platform/image_types.h"
#include "platform/row_target.h"

// Decodes the file into the target, or only reads its header when `target` is null. The header is
// filled as far as it was read, also when the answer is false.
bool decodeJpeg(ByteSource& bytes, RowTarget* target, ImageHeader& header);

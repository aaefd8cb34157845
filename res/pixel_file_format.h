// A bitmap kept as plain pixels (<n>.rgb32), for pictures the first paint
// draws: the program wraps the embedded bytes in an image and draws from
// them, with nothing to decode or allocate.
//
// Layout: the 8-byte magic, the width and the height as 32-bit little-endian
// numbers, then height rows of width pixels, each a 32-bit little-endian
// 0xffRRGGBB, with nothing between the rows. The header is 16 bytes, so that
// pixels stay 4-byte aligned behind the resource system's 4-byte length.
#pragma once

namespace vaz::res {

inline constexpr char kPixelFileMagic[8] = {'V', 'A', 'Z', 'P', 'I', 'X', '3', '2'};
inline constexpr int kPixelFileHeaderBytes = 16;

}  // namespace vaz::res

#pragma once

// One bit per active edit of MatrixTransfer. The layout matrices take the
// same bits for the steps of a placement (LayoutMatrix.h).

#include <cstdint>

namespace Tembrel::EditFlag {

inline constexpr std::uint32_t Mirror = 0x1;
inline constexpr std::uint32_t Rotate = 0x2;
inline constexpr std::uint32_t Scaling = 0x4;
inline constexpr std::uint32_t BindingOffset = 0x8;
inline constexpr std::uint32_t Booklet = 0x10;
inline constexpr std::uint32_t NUp = 0x20;
inline constexpr std::uint32_t Poster = 0x40;
inline constexpr std::uint32_t HeaderFooter = 0x80;
inline constexpr std::uint32_t Watermark = 0x100;
inline constexpr std::uint32_t Background = 0x200;

} // namespace Tembrel::EditFlag

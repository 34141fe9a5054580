// DefaultFont: the bytes of the font every text is drawn with: the built-in resource
// Resources/Fonts/wqy-microhei.ttc (copied there by the content build), else the system's copy.
//
//   std::shared_ptr<const std::vector<std::uint8_t>> font = engine::LoadDefaultFont();
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Null and an error log when no font file can be read. Read once, then shared.
std::shared_ptr<const std::vector<std::uint8_t>> LoadDefaultFont();

}  // namespace engine

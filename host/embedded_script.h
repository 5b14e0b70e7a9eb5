#pragma once
#include <cstddef>

namespace tarvolin {
// The application text, exactly as stored in script/; the trailing zero is not counted.
extern const unsigned char embedded_script[];
extern const std::size_t embedded_script_size;
}

#pragma once
#include <cstdio>

namespace tarvolin::platform {

// Opens a file as the application's runtime would: a mode holding "b" opens a plain
// byte stream, any other mode a text stream, whose reads turn CR LF into LF and end at
// the first 0x1A byte and whose writes turn each LF into CR LF. Text streams cannot
// seek (ESPIPE). A folder is never opened (EISDIR). Gives null with errno set.
std::FILE* open_file(const char* path, const char* mode);

}  // namespace tarvolin::platform

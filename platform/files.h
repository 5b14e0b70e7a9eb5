#pragma once
#include <cstdio>

namespace tarvolin::platform {

// Opens a file as the application's runtime would: a mode holding "b" opens a plain
// byte stream, any other mode a text stream, whose reads turn CR LF into LF and end at
// the first 0x1A byte and whose writes turn each LF into CR LF. Text streams cannot
// seek (ESPIPE). A folder is never opened (EISDIR). Gives null with errno set.
std::FILE* open_file(const char* path, const char* mode);

// Which side of a copy failed, if any; errno tells why.
enum class CopyFailure { none, reading, writing };

// Copies the bytes of `from` to `to`, creating or emptying `to`, a piece at a time,
// so that memory does not grow with the file. `to` is opened only once the first
// piece of `from` has been read, so a source that cannot be read touches nothing;
// a copy that fails once `to` is open is removed.
CopyFailure copy_file(const char* from, const char* to);

}  // namespace tarvolin::platform

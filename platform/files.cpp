// Files with the text-mode behaviour the application text was written for. A text
// stream is a fopencookie FILE*, so Lua's own file methods work on it unchanged.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace tarvolin::platform {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfText = 0x1A;
constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kCopyPiece = 1 << 17;

struct TextStream {
  int fd;
  bool file_ended;       // the descriptor has given end of file
  bool text_ended;       // a 0x1A byte was met: the stream reads as ended from there
  std::size_t pos;       // unread raw bytes are raw[pos, len)
  std::size_t len;
  std::size_t stop;      // index of the first 0x1A in raw, or len when there is none
  char raw[kBufferSize];
  char expanded[2 * kBufferSize];  // one chunk of written text with its LFs doubled
  char stdio[kBufferSize];         // the FILE*'s own buffer: one cookie call per 64 KiB
};

// What a text mode asks of the descriptor, and the same mode as fopencookie takes it
// (it knows no "b" and no extensions); false for a mode fopen would refuse.
struct TextMode {
  int flags;
  const char* cookie;
};

bool text_mode(const char* mode, TextMode& m) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const int access = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  const int exclusive = std::strchr(mode, 'x') ? O_EXCL : 0;  // C11's "wx": only a new file
  switch (mode[0]) {
    case 'r': m = {access, update ? "r+" : "r"}; return true;
    case 'w': m = {access | O_CREAT | O_TRUNC | exclusive, update ? "w+" : "w"}; return true;
    case 'a': m = {access | O_CREAT | O_APPEND, update ? "a+" : "a"}; return true;
    default: return false;
  }
}

// The first 0x1A byte or the end of the raw text.
void find_stop(TextStream& s) {
  const void* at = std::memchr(s.raw + s.pos, kEndOfText, s.len - s.pos);
  s.stop = at ? static_cast<const char*>(at) - s.raw : s.len;
}

ssize_t read_some(int fd, char* data, std::size_t size) {
  ssize_t got;
  do got = ::read(fd, data, size);
  while (got < 0 && errno == EINTR);
  return got;
}

// Reads more raw bytes, keeping an unread CR in front: its LF may be the next byte.
bool refill(TextStream& s) {
  const std::size_t kept = s.len - s.pos;
  std::memmove(s.raw, s.raw + s.pos, kept);
  s.pos = 0;
  s.len = kept;
  const ssize_t got = read_some(s.fd, s.raw + kept, sizeof s.raw - kept);
  if (got < 0) return false;
  if (got == 0) s.file_ended = true;
  s.len += got;
  find_stop(s);
  return true;
}

// Moves at most `room` bytes of translated text out of the raw buffer.
std::size_t translate(TextStream& s, char* out, std::size_t room) {
  std::size_t n = 0;
  while (n < room) {
    if (s.pos == s.stop) {
      if (s.stop < s.len) s.text_ended = true;
      break;
    }
    const char* from = s.raw + s.pos;
    const std::size_t span = std::min(s.stop - s.pos, room - n);
    const void* cr = std::memchr(from, kCr, span);
    const std::size_t plain = cr ? static_cast<const char*>(cr) - from : span;
    std::memcpy(out + n, from, plain);
    n += plain;
    s.pos += plain;
    if (!cr) continue;
    if (s.pos + 1 == s.len && !s.file_ended) break;  // its partner is not read yet
    const bool pair = s.pos + 1 < s.len && s.raw[s.pos + 1] == kLf;
    out[n++] = pair ? kLf : kCr;
    s.pos += pair ? 2 : 1;
  }
  return n;
}

ssize_t read_text(void* cookie, char* out, std::size_t size) {
  TextStream& s = *static_cast<TextStream*>(cookie);
  if (size == 0) return 0;
  for (;;) {
    const std::size_t n = translate(s, out, size);
    if (n > 0 || s.text_ended || s.file_ended) return n;
    if (!refill(s)) return -1;
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= put;
  }
  return true;
}

// Copies `in` to `out` with each LF turned into CR LF; gives the length written.
std::size_t expand_line_ends(const char* in, std::size_t size, char* out) {
  const char* const end = in + size;
  char* o = out;
  while (in < end) {
    const void* lf = std::memchr(in, kLf, end - in);
    const char* plain_end = lf ? static_cast<const char*>(lf) : end;
    o = std::copy(in, plain_end, o);
    in = plain_end;
    if (!lf) break;
    *o++ = kCr;
    *o++ = kLf;
    ++in;
  }
  return o - out;
}

// stdio takes any count short of `size` as an error and must never get a negative
// one: a failed write gives the count of input bytes written before it, errno set,
// which then reaches Lua from write, flush or close.
ssize_t write_text(void* cookie, const char* in, std::size_t size) {
  TextStream& s = *static_cast<TextStream*>(cookie);
  for (std::size_t done = 0; done < size;) {
    const std::size_t take = std::min(size - done, kBufferSize);
    const char* chunk = in + done;
    const bool plain = std::memchr(chunk, kLf, take) == nullptr;
    const std::size_t length = plain ? take : expand_line_ends(chunk, take, s.expanded);
    if (!write_all(s.fd, plain ? chunk : s.expanded, length)) return done;
    done += take;
  }
  return size;
}

// Positions in translated text do not map onto the file; refusing is better than
// landing somewhere else. stdio ignores ESPIPE where it only syncs (a flush).
int seek_text(void*, off64_t*, int) {
  errno = ESPIPE;
  return -1;
}

int close_text(void* cookie) {
  TextStream* s = static_cast<TextStream*>(cookie);
  const int result = ::close(s->fd);
  const int error = errno;
  delete s;
  errno = error;
  return result;
}

std::FILE* text_stream(int fd, const char* cookie_mode) {
  TextStream* s = new (std::nothrow) TextStream;
  if (s == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  s->fd = fd;
  s->file_ended = s->text_ended = false;
  s->pos = s->len = s->stop = 0;
  const cookie_io_functions_t functions = {read_text, write_text, seek_text, close_text};
  std::FILE* f = fopencookie(s, cookie_mode, functions);
  if (f == nullptr) {
    delete s;
    return nullptr;
  }
  setvbuf(f, s->stdio, _IOFBF, sizeof s->stdio);
  return f;
}

bool is_folder(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// The descriptor is closed on every failure; errno is the one that explains it.
std::FILE* refuse(int fd, int error) {
  ::close(fd);
  errno = error;
  return nullptr;
}

// Only a read-only open can reach a folder: the system refuses any open for
// writing with EISDIR itself.
bool read_only(const char* mode) { return mode[0] == 'r' && std::strchr(mode, '+') == nullptr; }

std::FILE* open_binary(const char* path, const char* mode) {
  std::FILE* f = std::fopen(path, mode);
  if (f == nullptr || !read_only(mode) || !is_folder(fileno(f))) return f;
  std::fclose(f);
  errno = EISDIR;
  return nullptr;
}

std::FILE* open_text(const char* path, const char* mode) {
  TextMode m;
  if (!text_mode(mode, m)) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = ::open(path, m.flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (read_only(mode) && is_folder(fd)) return refuse(fd, EISDIR);
  std::FILE* f = text_stream(fd, m.cookie);
  return f ? f : refuse(fd, errno);
}

// Writes `piece`, which holds the first `got` bytes of `in`, and the rest of `in`.
CopyFailure pump(int in, int out, char* piece, std::size_t size, ssize_t got) {
  while (got > 0) {
    if (!write_all(out, piece, got)) return CopyFailure::writing;
    got = read_some(in, piece, size);
  }
  return got < 0 ? CopyFailure::reading : CopyFailure::none;
}

// Closes the copy and removes it when the copy failed or the close did.
CopyFailure finish_copy(int out, const char* to, CopyFailure failure) {
  int error = errno;
  if (::close(out) != 0 && failure == CopyFailure::none) {
    failure = CopyFailure::writing;
    error = errno;
  }
  if (failure != CopyFailure::none) ::unlink(to);
  errno = error;
  return failure;
}

}  // namespace

CopyFailure copy_file(const char* from, const char* to) {
  static char piece[kCopyPiece];
  const int in = ::open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return CopyFailure::reading;
  CopyFailure failure = CopyFailure::reading;
  const ssize_t got = read_some(in, piece, sizeof piece);
  if (got >= 0) {
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    failure = out < 0 ? CopyFailure::writing : finish_copy(out, to, pump(in, out, piece, sizeof piece, got));
  }
  const int error = errno;
  ::close(in);
  errno = error;
  return failure;
}

std::FILE* open_file(const char* path, const char* mode) {
  return std::strchr(mode, 'b') ? open_binary(path, mode) : open_text(path, mode);
}

}  // namespace tarvolin::platform

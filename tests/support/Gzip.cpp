/*
 * Compresses a whole text with a single deflate call into a buffer sized beforehand by zlib's own
 * bound, then trims the buffer to the bytes written.
 */
#include "Gzip.h"

#include <zlib.h>

#include <stdexcept>

std::string Gzipped(std::string_view text, int level) {
  z_stream z{};
  // 16 + the largest window: gzip framing.
  if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // Checked after deflateEnd, so that throwing does not leak the stream's state.
  if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

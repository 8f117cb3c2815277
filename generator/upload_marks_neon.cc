// upload_marks.h with NEON on 64-bit ARM, sixteen bytes at a time.
#include <arm_neon.h>

#include "files/line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

namespace {

// The bits of four compared blocks (bytes of 0 or 0xFF), bit i for byte i of the 64. NEON has no
// byte mask of its own: each matching byte keeps the bit of its place among eight, and three
// rounds of adding neighbours gather each eight into one byte of the answer.
inline std::uint64_t mask_of(uint8x16_t first, uint8x16_t second, uint8x16_t third,
                             uint8x16_t fourth) {
  static constexpr std::uint8_t place_bits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                  1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bits = vld1q_u8(place_bits);
  const uint8x16_t halves = vpaddq_u8(vpaddq_u8(vandq_u8(first, bits), vandq_u8(second, bits)),
                                      vpaddq_u8(vandq_u8(third, bits), vandq_u8(fourth, bits)));
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(halves, halves)), 0);
}

uint8x16_t load(const char* at) { return vld1q_u8(reinterpret_cast<const std::uint8_t*>(at)); }

uint8x16_t equal(uint8x16_t bytes, char c) {
  return vceqq_u8(bytes, vdupq_n_u8(static_cast<std::uint8_t>(c)));
}

}  // namespace

void mark_neon(const char* bytes, std::size_t size, UploadMarks* marks) {
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    uint8x16_t stops[4];
    uint8x16_t ups[4];
    uint8x16_t confs[4];
    for (int block = 0; block < 4; ++block) {
      const char* const at = bytes + done + 16 * block;
      const uint8x16_t here = load(at);
      const uint8x16_t next = load(at + 1);
      stops[block] = vorrq_u8(vorrq_u8(equal(here, '\r'), equal(here, '\n')),
                              equal(here, end_of_file_mark));
      ups[block] = vandq_u8(equal(here, 'u'), equal(next, 'p'));
      confs[block] = vandq_u8(equal(here, 'f'), equal(next, ':'));
    }
    marks->stops = mask_of(stops[0], stops[1], stops[2], stops[3]);
    marks->ups = mask_of(ups[0], ups[1], ups[2], ups[3]);
    marks->confs = mask_of(confs[0], confs[1], confs[2], confs[3]);
  }
}

}  // namespace korvanix::upload_marks

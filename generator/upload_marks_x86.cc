// The upload marks that an x86-64 processor runs: SSE2 is in every one, AVX2 in most made since
// 2013, which the processor is asked for.
#include <array>

#include "upload_marks.h"

namespace korvanix {

std::span<const UploadMarker> runnable_upload_markers() {
  static constexpr std::array<UploadMarker, 3> markers = {{
      {"portable", upload_marks::mark_portable},
      {"SSE2", upload_marks::mark_sse2},
      {"AVX2", upload_marks::mark_avx2},
  }};
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return std::span(markers).first(avx2 ? 3 : 2);
}

}  // namespace korvanix

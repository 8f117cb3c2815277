// The upload marks that a 64-bit ARM processor runs: NEON is in every one.
#include <array>

#include "upload_marks.h"

namespace korvanix {

std::span<const UploadMarker> runnable_upload_markers() {
  static constexpr std::array<UploadMarker, 2> markers = {{
      {"portable", upload_marks::mark_portable},
      {"NEON", upload_marks::mark_neon},
  }};
  return markers;
}

}  // namespace korvanix

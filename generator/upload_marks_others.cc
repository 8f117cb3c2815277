// The upload marks on processors without an implementation of their own: the plain loop.
#include <array>

#include "upload_marks.h"

namespace korvanix {

std::span<const UploadMarker> runnable_upload_markers() {
  static constexpr std::array<UploadMarker, 1> markers = {{
      {"portable", upload_marks::mark_portable},
  }};
  return markers;
}

}  // namespace korvanix

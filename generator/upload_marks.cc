#include "upload_marks.h"

namespace korvanix {

MarkUploadBytes fastest_upload_marker() {
  static const MarkUploadBytes fastest = runnable_upload_markers().back().mark;
  return fastest;
}

}  // namespace korvanix

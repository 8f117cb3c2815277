#pragma once
// Sixteen bytes of a text looked at together, for scanners that look for a few rare byte values:
// `equal` gives a mask with bit i set where byte i of the block is one of the bytes asked for, so
// one test covers the whole block. SSE2 (x86) or NEON (64-bit ARM) does it in a few instructions
// where the processor has it; elsewhere a plain loop gives the same masks (and is what the others
// are tested against).

#include "text/byte_block_portable.h"
#if defined(__SSE2__)
#include "text/byte_block_sse2.h"
#elif defined(__aarch64__)
#include "text/byte_block_neon.h"
#endif

namespace korvanix {
#if defined(__SSE2__)
using ByteBlock = sse2::ByteBlock;
#elif defined(__aarch64__)
using ByteBlock = neon::ByteBlock;
#else
using ByteBlock = portable::ByteBlock;
#endif
}  // namespace korvanix

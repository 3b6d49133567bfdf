/*
 * Issues vzeroupper on x86 processors that report AVX; on other targets ClearUpperVectorState does
 * nothing.
 */
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The avx target lets this one function hold the instruction in a build without AVX; it runs only
// after the runtime check below.
__attribute__((target("avx"), noinline)) void zeroUpper() { __builtin_ia32_vzeroupper(); }

bool hasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace

void ClearUpperVectorState()
{
    // The processor is queried once, on the first call; later calls use the stored answer.
    static const bool avx = hasAvx();
    if (avx)
        zeroUpper();
}

#else

void ClearUpperVectorState() {}

#endif

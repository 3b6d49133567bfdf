#pragma once
// The program is built for every x86-64 processor (SSE2). Qt's own painting
// uses AVX where the processor has it and can leave the upper halves of the
// vector registers marked in use; on some processors each later call from
// the program's code into the C library's AVX/FMA variants of exp and log
// then pays a state change of a few hundred cycles. Kernels that call those
// functions for every cell of a grid begin with ClearUpperVectorState().

// Clears the upper halves of the vector registers (vzeroupper) where the
// processor has AVX; nothing elsewhere.
void ClearUpperVectorState();

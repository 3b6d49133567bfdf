#pragma once
// The test suite's seed-export mode: with TOLVANE_FUZZ_SEEDS set to a
// folder, every file the tests' fixtures hand to a reader is also written
// there as a seed of that reader's fuzz harness (<folder>/<harness>/<hash>),
// files read together joined at the harnesses' separator line. The
// template header is written once. Without the variable nothing happens.

namespace seeds {
void installSeedExport();
}

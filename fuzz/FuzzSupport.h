#pragma once
// What every reader harness shares: a scratch folder with the template
// header, the input written out as the files a reader is given, a prompter
// that answers from the input's own bytes, a load run as the open
// dispatcher runs it (merge and derivation), the check of its outcome and
// the reset that keeps nothing between inputs.
//
// A harness is one file fuzz/fuzz_<name>.cpp:
//
//     #include "FuzzSupport.h"
//     TOLVANE_FUZZ_HARNESS(name)
//     {
//         fuzz::Input in(data, size);
//         ...
//         return 0;
//     }
//
// Built with TOLVANE_FUZZ it is a libFuzzer program; in the test suite the
// same function is registered under its name for the replay test.
//
// The harnesses: syscal_binary (each input read as ".seq" and as ".000"),
// template_header (ReadTolvane_bin, then a fixed Electre II sequence opened
// with the template taken), electre_text, prosys_text, the four ABEM formats,
// scala_s2d, scala_d2d, zz, res2dinv_data, res2dinv_inv (over a fixed
// Res2dInv data set), sens2dinv (the set split at the separator line),
// geosoft, settings (the settings file and every registered section), the
// level and colour files (parsed without a window; fuzz/ClrCheck.h) and
// plan_file. A new harness is one file; optionally fuzz/dict/<name>.dict
// (libFuzzer dictionary) and the tap mapping of its reader in
// tests/support/fuzz_seeds.cpp. CMake globs it.
//
// Build: TOLVANE_FUZZ (off by default) with clang in its own folder
// build-fuzz/, everything compiled with
// -fsanitize=fuzzer-no-link,address,undefined; fuzz/coverage-ignore.txt
// leaves the standard library, Qt and the checked array types without
// coverage feedback (rebuild build-fuzz/ from clean after changing it).
// scripts/fuzz.sh builds, exports the seeds, runs the harnesses a few at a
// time with corpora, findings and logs outside the tree, and fails when a run
// found anything. Seeds: the core test program with
// TOLVANE_FUZZ_SEEDS=<folder> writes every fixture file as a seed of its
// harness (platform/InputTap.h); hand-written and minimised inputs live in
// tests/data/fuzz/<harness>/. Replay: the harnesses are also compiled into
// the core test program (TOLVANE_FUZZ_REPLAY: a violation throws instead of
// aborting); tests/fuzz/test_fuzz_replay.cpp runs them on those inputs and on
// cut and garbled copies of them (the reader tests hold no random loops of
// their own), and each fault found has its minimised input there and a test
// of the reader's exact message (tests/import/test_fuzz_regressions.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompter.h"

namespace fuzz {

// The line that separates the files of an input read as several files.
inline constexpr const char *FileSeparator = "--tolvane-fuzz-next-file--";

// The input's files: split at lines equal to FileSeparator (line ends of
// LF or CR LF around it belong to the separator).
std::vector<std::string> splitFiles(const std::uint8_t *data, std::size_t size);
// The reverse, for writing seeds.
std::string joinFiles(const std::vector<std::string> &files);

// Answers every question, file choice and number pick from a stream of
// bytes taken from the input (a hash of it, then its bytes in turn), and
// records what it was shown.
class BytePrompter : public Prompter
{
public:
    BytePrompter(const std::uint8_t *data, std::size_t size);

    void message(const std::string &text, Kind kind) override;
    int question(const std::string &text, int buttons, Kind kind) override;
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial) override;
    bool pickNumber(const std::string &caption, int &n, int lo, int hi, int step = 1) override;

    // The files that chooseFile offers, in turn (then nullopt).
    std::vector<std::string> offered;

    int messages = 0;       // message() calls
    int questions = 0;      // question(), pickNumber() and chooseFile() calls
    bool stopped = false;   // some answer was a "stop" (Cancel, Abort, No, a cancelled pick or choice)
    std::vector<std::string> shown;

    std::uint8_t next();

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint64_t hash_;
};

// The scratch folder of this process, with tolvane.bin (made once).
const std::string &scratchDir();
// Writes bytes as file `name` in the scratch folder; its path.
std::string writeFile(const std::string &name, const std::string &bytes);

// Sets the program's folder (where tolvane.bin lies), makes the scratch
// folder and has the readers take their files from exactly sized heap
// blocks, never from a mapping (MappedFile::setHeapCopies; a test that
// calls setUp turns it off again). The fuzzer's initialisation calls it
// with the harness's folder; the replay test with a folder of its own.
void setUp(const std::string &exeDir);

// A violated expectation: the fuzzer aborts (so that it reports the input),
// the replay test throws Violation.
struct Violation
{
    std::string what;
};
[[noreturn]] void fail(const std::string &what, const BytePrompter *p = nullptr);
inline void expect(bool ok, const std::string &what, const BytePrompter *p = nullptr)
{
    if (!ok)
        fail(what, p);
}

// Opens the file through the open dialog's entry `index` by the program's
// load (import/Load: the gathering around the reader, the derivation, the
// repeated quadripoles of sequences, the last subset made active, the bad
// count), and checks the outcome: a consistent data set (status 3 only from
// the Syscal files), or the refusal's message and an empty data set. An
// error the read turned into a message that was
// not a refusal (readFaults) is a violation either way. True when the data
// set holds readings.
bool openAndCheck(int index, const std::string &file, BytePrompter &p);

// The checks themselves. A consistent data set: the status of a load (2,
// 3, 3.5 or 5), counts within the capacities, subsets covering the
// readings, readings of 2 to 4 electrodes, indexes into the derived tables
// in range, and every number finite (firstNotFinite). A refusal: no
// readings, subsets or quadripoles left, and its message.
void checkConsistent(const BytePrompter &p);
void checkRefused(const BytePrompter &p);

// Everything back to the start state (the data set, its globals, the
// settings sections), nothing kept between inputs.
void resetAll();

// The harnesses built into this program (replay test).
using Entry = int (*)(const std::uint8_t *, std::size_t);
struct Harness
{
    const char *name;
    Entry entry;
};
std::vector<Harness> &harnesses();
struct Register
{
    Register(const char *name, Entry entry);
};

// libFuzzer's initialisation: the QCoreApplication and setUp with the
// harness's folder.
void initializeFuzzer(int *argc, char ***argv);

} // namespace fuzz

#ifdef TOLVANE_FUZZ_REPLAY
#define TOLVANE_FUZZ_HARNESS(name)                                                                                   \
    static int fuzzEntry_##name(const std::uint8_t *data, std::size_t size);                                         \
    static const fuzz::Register fuzzRegister_##name(#name, fuzzEntry_##name);                                        \
    static int fuzzEntry_##name(const std::uint8_t *data, std::size_t size)
#else
#define TOLVANE_FUZZ_HARNESS(name)                                                                                   \
    static int fuzzEntry_##name(const std::uint8_t *data, std::size_t size);                                         \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                                     \
    {                                                                                                                \
        fuzz::initializeFuzzer(argc, argv);                                                                          \
        return 0;                                                                                                    \
    }                                                                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                                \
    {                                                                                                                \
        return fuzzEntry_##name(data, size);                                                                         \
    }                                                                                                                \
    static int fuzzEntry_##name(const std::uint8_t *data, std::size_t size)
#endif

namespace fuzz {
// One input as one file named fileName, opened through entry `index` and
// checked; then everything is reset.
int runOneFile(int index, const char *fileName, const std::uint8_t *data, std::size_t size);
} // namespace fuzz

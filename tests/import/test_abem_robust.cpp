// The ABEM readers on files that are refused while data are loaded: a
// message, and the loaded data set as it was. (Cut and garbled copies of
// these files are the fuzz harnesses' inputs, tests/data/fuzz/abem_*/.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "support/abem_fixture.h"

namespace {

using synth::AbemReaderTest;

// Checks that four ABEM readers (ORG and XML sequences, TXT and AMP data) refuse a bad file
// appended to data already loaded, and leave those data as they were. Each Fixture pairs a reader
// index and a file name with one text the reader takes and one it refuses. The single test walks
// every ordered pair of fixtures, sixteen in all, including each format against itself. For each
// pair it loads the good text, snapshots Vari.loaded(), appends the refused text, and expects a
// failure, a shown message and an unchanged snapshot.
struct Fixture
{
    const char *name;
    int index;
    const char *file;
    std::string good;
    std::string refused;
};

// Ends every line with CRLF, the last one too, so {"a", "b"} gives "a\r\nb\r\n".
std::string lines(const std::vector<std::string> &l)
{
    std::string s;
    for (const auto &x : l)
        s += x + "\r\n";
    return s;
}

// Pads or cuts the label to 31 characters before the value, so "Filename:" (9 characters) is
// followed by 22 blanks and then the value.
std::string label(const std::string &l, const std::string &value)
{
    std::string s = l;
    s.resize(31, ' ');
    return s + value;
}

// The row count in the "Rows header/data/topography" line comes from rows.size(), so three rows
// give "12  3  0".
std::string amp(const std::string &coords, const std::vector<std::string> &rows)
{
    std::vector<std::string> l = {label("Filename:", "test"), "instrument", "date", "base",
                                  "Rows header/data/topography:   12  " + std::to_string(rows.size()) + "  0",
                                  label("Acquisition mode:", "3"), "operator", label("Array code:", "1"),
                                  label("Co-ordinate type:", coords), label("Electrode spacing:", "2"), "marine",
                                  "No. Time A(x) B(x) M(x) N(x) I(mA) Voltage(V) App.R(Ohmm) Error(%) a b c M"};
    l.insert(l.end(), rows.begin(), rows.end());
    return lines(l);
}

std::vector<Fixture> fixtures()
{
    return {
        {"ORG", iSeqEra, "p.org",
         lines({"1 Wenner (AMNB)", "4x21.adr", " 1  4  2  3", " 2  5  3  4", " 1  7  3  5", " 2  8  4  6"}),
         lines({"1 Wenner (AMNB)", "4x21.adr", " 1  4  2  3", " 0  0  3  4"})},
        {"XML", iProtocolABEM, "p.xml",
         "<?xml version=\"1.0\"?>\n<Protocol><SpreadFile>4x21</SpreadFile><Sequence><Measure><Tx>1 4</Tx>"
         "<Rx>2 3</Rx><Rx>5 6</Rx></Measure><Measure><Tx>2 5</Tx><Rx>3 4</Rx></Measure></Sequence></Protocol>\n",
         "<?xml version=\"1.0\"?>\n<Protocol><Sequence><Measure><Tx>1</Tx></Measure></Sequence></Protocol>\n"},
        {"TXT", iDataABEM, "d.txt",
         lines({"IP_WindowSecList: 0.01 0.02 0.04", "A(x)\tB(x)\tM(x)\tN(x)\tVoltage(V)\tI(mA)\tIP#1(mV/V)\tIP#2(mV/V)",
                "0\t3\t1\t2\t0.1\t50\t5\t4", "1\t4\t2\t3\t0.2\t50\t6\t3", "0\tinf\t2\t3\t0.1\t40\t7\t2"}),
         lines({"A(x)\tB(x)\tM(x)\tN(x)\tVoltage(V)\tI(mA)", "0\t3\t1\t2\t0.1\tx"})},
        {"AMP", iDataEra, "d.amp",
         amp("XYZ:1", {"1 0 0 6 2 4 50 0.1 100 1 0 0 0 5", "2 0 2 8 4 6 50 0.1 110 2 0 0 0 6",
                       "3 0 4 99999 6 8 50 0.1 120 3 0 0 0 7"}),
         amp("XYZ:3", {"1 0 0 6 2 4 50 0.1 100 1 0 0 0 5"})},
    };
}

class AbemRobust : public AbemReaderTest
{
};

TEST_F(AbemRobust, RefusedFileAppendedToLoadedDataLeavesThemAsTheyWere)
{
    for (const Fixture &loaded : fixtures()) {
        for (const Fixture &bad : fixtures()) {
            // Both resets run for each pair, so neither the data nor the messages of the previous
            // pair reach this one.
            Vari.reset();
            sp.clear();
            ASSERT_TRUE(load(loaded.index, write(loaded.file, loaded.good))) << loaded.name << ": " << sp.last();
            const tLoadedSet before = Vari.loaded();
            // Cleared again so the message check below sees only what the refused append showed.
            sp.clear();
            // The trailing true makes this an append onto the data just loaded, not a fresh open.
            EXPECT_FALSE(load(bad.index, write(std::string("bad_") + bad.file, bad.refused), true))
                << loaded.name << " + " << bad.name;
            EXPECT_FALSE(sp.shown.empty()) << loaded.name << " + " << bad.name;
            EXPECT_TRUE(Vari.loaded() == before) << loaded.name << " + " << bad.name;
        }
    }
}

} // namespace

// ABEM AMP data files, written here line by line: a header of labelled
// lines (labels of 31 characters), the column names, then the rows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/abem_amp.h"
#include "support/abem_fixture.h"

namespace {

using synth::AbemReaderTest;

// Pads or cuts the label to 31 characters so that each value starts in column 32; "Filename:" (9
// characters) gets 22 spaces.
std::string label(const std::string &l, const std::string &value)
{
    std::string s = l;
    s.resize(31, ' ');
    return s + value;
}

// Builds an AMP file in memory: each field holds one header value that a test may change before
// lines() joins the header, the column names and the rows.
struct AmpFile
{
    std::string comment = "Profile 7 north";
    std::string method = "1";
    std::string coords = "XYZ:1";
    std::string step = "2.5";
    // When set, replaces the whole fifth line, so a test can drop the label or change the counts.
    std::string rowsLine;   // line 5 when not empty
    std::string columns = "No. Time A(x) B(x) M(x) N(x) I(mA) Voltage(V) App.R(Ohmm) Error(%)";
    std::vector<std::string> rows;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> l = {
            label("Filename:", comment),
            label("Instrument ID:", "SAS4000"),
            label("Date & Time:", "2024-05-01 10:00"),
            label("Base station:", "0"),
            rowsLine.empty() ? "Rows header/data/topography:   12  " + std::to_string(rows.size()) + "  0" : rowsLine,
            label("Acquisition mode:", method),
            label("Operator:", "field"),
            label("Array code:", "1"),
            label("Co-ordinate type:", coords),
            label("Smallest electrode spacing:", step),
            label("Marine survey:", "0"),
            columns,
        };
        l.insert(l.end(), rows.begin(), rows.end());
        return l;
    }
};

class AmpReader : public AbemReaderTest
{
protected:
    // Each call writes the same "line.amp" with CR LF line ends, then reads it through the
    // iDataEra entry.
    bool readAmp(const AmpFile &f) { return read(iDataEra, write("line.amp", crlf(f.lines()))); }
};

TEST_F(AmpReader, MetreCoordinatesValuesAndHeader)
{
    AmpFile f;
    // The header keeps 44 of the 50 'c' characters and then "END", as the check of Sign.Comment
    // below expects.
    f.comment = std::string(50, 'c') + "END";
    // Row 1 holds 0.1 V at 50 mA and reads back as Vdata near 100. Row 2 has a negative error. Row
    // 3 has a zero error and a resistivity of 0.0001.
    f.rows = {"1 0.5 0 6 2 4 50 0.1 120.5 0.3", "2 0.5 2 8 4 6 40 -0.2 130 -1.6", "3 0.5 4 10 6 8 40 0.2 0.0001 0"};
    ASSERT_TRUE(readAmp(f)) << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 3);
    const tData1 &a = Vari.Data[1];
    EXPECT_EQ(a.nElectrodes, 4);
    EXPECT_EQ(a.xA, 0.0f);
    EXPECT_EQ(a.xB, 6.0f);
    EXPECT_EQ(a.xM, 2.0f);
    EXPECT_EQ(a.xN, 4.0f);
    EXPECT_EQ(a.KeyArr1, 3);
    EXPECT_EQ(a.Idata, 50.0f);
    EXPECT_NEAR(a.Vdata, 100, 1e-3);
    EXPECT_EQ(a.Rho_A, 120.5f);
    EXPECT_NEAR(a.er_real, 0.3, 1e-6);
    EXPECT_EQ(a.er, 0);
    // A negative error counts by its absolute value.
    EXPECT_NEAR(Vari.Data[2].er_real, 1.6, 1e-6);
    EXPECT_EQ(Vari.Data[2].er, 2);
    // An error of 0 is kept as 0.001; a resistivity below 0.001 is bad.
    EXPECT_NEAR(Vari.Data[3].er_real, 0.001, 1e-7);
    EXPECT_EQ(Vari.Data[3].er, erBad);
    EXPECT_EQ(Vari.Sign.Comment.str(), std::string(44, 'c') + "END");
    EXPECT_EQ(Vari.Sign.Author.str(), "ABEM");
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_EQ(abemamp::nHeader, 12);
    EXPECT_EQ(abemamp::KeyXYZ, 1);
    EXPECT_FALSE(abemamp::KeyNAN);
}

// With "XYZ:0" the position columns are electrode indexes multiplied by the 2.5 m spacing: index 4
// gives 10 m and index 12 gives 30 m. Indexes above 32000 (99999, 32001, 32500) mark an absent
// electrode.
TEST_F(AmpReader, ElectrodeIndexesAtTheStepAndAbsentElectrodes)
{
    AmpFile f;
    f.coords = "XYZ:0";
    f.columns = "No. Time A(x) A(y) A(z) B(x) B(y) B(z) M(x) M(y) M(z) N(x) N(y) N(z) I(mA) Voltage(V) "
                "App.R(Ohmm) Error(%)";
    f.rows = {
        "1 0 0 0 0 12 0 0 4 0 0 8 0 0 50 0.1 100 1",     // A 0, B 30, M 10, N 20 m
        "2 0 0 0 0 99999 0 0 4 0 0 6 0 0 50 0.1 110 1",  // B absent: pole-dipole
        "3 0 0 0 0 99999 0 0 4 0 0 32001 0 0 50 0.1 120 1", // B and N absent: pole-pole
        "4 0 0 0 0 2 0 0 6 0 0 32500 0 0 50 0.1 130 1",  // N absent: the current dipole's reciprocal
    };
    ASSERT_TRUE(readAmp(f)) << sp.last();
    EXPECT_EQ(abemamp::KeyXYZ, 2);
    EXPECT_EQ(abemamp::Step, 2.5f);
    ASSERT_EQ(Vari.Ndata, 4);
    // Rows are matched by their resistivity rather than by position, so the checks do not depend
    // on the order in which the reader stores them.
    for (long i = 1; i <= 4; ++i) {
        const tData1 &r = Vari.Data[i];
        if (r.Rho_A == 100.0f) {
            EXPECT_EQ(r.xM, 10.0f);
            EXPECT_EQ(r.xB, 30.0f);
            EXPECT_EQ(r.nElectrodes, 4);
        } else if (r.Rho_A == 110.0f) {
            EXPECT_EQ(r.nElectrodes, 3);
            EXPECT_EQ(r.xB, r.xA);
            EXPECT_EQ(r.KeyArr1, 4);
        } else if (r.Rho_A == 120.0f) {
            EXPECT_EQ(r.nElectrodes, 2);
            EXPECT_EQ(r.KeyArr1, 1);
            EXPECT_EQ(r.xM, 10.0f);
        } else {
            EXPECT_EQ(r.Rho_A, 130.0f);
            EXPECT_EQ(r.nElectrodes, 3);
            // Row 4 has A at 0 m, B at index 2 (5 m) and M at index 6 (15 m). M becomes the pole
            // at 15 m, and A and B become the dipole at 0 and 5 m.
            EXPECT_EQ(r.xA, 15.0f); // M as the pole, A and B as the dipole
            EXPECT_EQ(r.xM, 0.0f);
            EXPECT_EQ(r.xN, 5.0f);
        }
    }
}

TEST_F(AmpReader, NanErrorsAndChargeability)
{
    AmpFile f;
    // Acquisition mode 3 with the extra T1 to T3 and M columns turns IP on. The M column becomes
    // Eta_A.
    f.method = "3";
    f.columns = "No. Time A(x) B(x) M(x) N(x) I(mA) Voltage(V) App.R(Ohmm) Error(%) T1 T2 T3 M";
    f.rows = {"1 0 0 6 2 4 50 0.1 100 NaN 1 2 3 12.5", "2 0 2 8 4 6 50 0.1 100 nan 1 2 3 x",
              "3 0 4 10 6 8 50 0.1 100 150 1 2 3 4"};
    ASSERT_TRUE(readAmp(f)) << sp.last();
    EXPECT_TRUE(abemamp::KeyNAN);
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_EQ(Vari.Data[1].er, 0);
    EXPECT_NEAR(Vari.Data[1].er_real, 0.001, 1e-7);
    EXPECT_EQ(Vari.Data[1].Eta_A, 12.5f);
    // The M value "x" is stored as 0 and still keeps the row.
    EXPECT_EQ(Vari.Data[2].Eta_A, 0.0f);
    EXPECT_EQ(Vari.Data[3].er, erBad);
    // An error of 150 % marks the reading bad and is stored as 100.
    EXPECT_EQ(Vari.Data[3].er_real, 100.0f);
    EXPECT_EQ(Vari.Data[3].Eta_A, 4.0f);
}

TEST_F(AmpReader, UnreadableRowsAskOkOrCancel)
{
    AmpFile f;
    f.rows = {"1 0 0 6 2 4 50 0.1 100 1", "x 0 2 8 4 6 50 0.1 100 1", "3 0 4 10 6 8 50 v 100 1",
              "4 0 6 12 8 10 50 0.1 100 1"};
    // OK to both: the row without a number is dropped, the row with a bad
    // voltage stays bad although its error column reads 1.
    sp.answers = {Prompter::Ok, Prompter::Ok};
    ASSERT_TRUE(readAmp(f)) << sp.last();
    ASSERT_EQ(sp.shown.size(), 2u);
    // The two questions differ in wording: only the first has the full stops, and both texts are
    // checked exactly.
    EXPECT_EQ(sp.shown[0].text, "IOerror in line 14. Press Cancel to stop.");
    EXPECT_TRUE(sp.shown[0].question);
    EXPECT_EQ(sp.shown[0].kind, Prompter::Error);
    EXPECT_EQ(sp.shown[1].text, "IOerror in line 15 Press Cancel to stop");
    ASSERT_EQ(Vari.Ndata, 3);
    int bad = 0;
    for (long i = 1; i <= 3; ++i) {
        EXPECT_NE(Vari.Data[i].nElectrodes, 0);
        if (Vari.Data[i].er == erBad) {
            ++bad;
            EXPECT_EQ(Vari.Data[i].er_real, 100.0f);
        }
    }
    EXPECT_EQ(bad, 1);

    // Cancel stops the read at either question.
    for (int at = 0; at < 2; ++at) {
        sp.clear();
        sp.answers = at == 0 ? std::deque<int>{Prompter::Cancel} : std::deque<int>{Prompter::Ok, Prompter::Cancel};
        EXPECT_FALSE(readAmp(f)) << at;
        EXPECT_EQ(sp.shown.size(), static_cast<std::size_t>(at + 1));
        expectEmpty();
    }
}

TEST_F(AmpReader, RowNumberForms)
{
    // A whole number other than 0 (sign and leading zeros allowed) keeps the
    // row; anything else asks, and OK drops the row.
    struct Case { const char *number; bool kept; };
    const Case cases[] = {
        {"7", true},          {"007", true},         {"+7", true},
        {"-7", true},         {"0", false},          {"7.0", false},
        {"1e2", false},       {"7x", false},         {"- 7", false},
        {"123456789012345678", true},                {"1234567890123456789", true},
        {"99999999999999999999", false},             {"0000000000000000000000000012", true},
        {"+-7", false},       {"-+7", false},        {"++7", false},        {"+", false},
    };
    AmpFile f;
    for (const Case &c : cases)
        f.rows.push_back(std::string(c.number) + " 0 0 6 2 4 50 0.1 100 1");
    // One OK per case is queued, more than the refused rows need. Comparing the asked texts with
    // the expected ones checks exactly which rows asked.
    sp.answers.assign(std::size(cases), Prompter::Ok);
    ASSERT_TRUE(readAmp(f)) << sp.last();
    std::vector<std::string> asked, want;
    for (const auto &m : sp.shown)
        asked.push_back(m.text);
    long kept = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].kept)
            ++kept;
        else
            want.push_back("IOerror in line " + std::to_string(13 + i) + ". Press Cancel to stop.");
    }
    EXPECT_EQ(asked, want);
    EXPECT_EQ(Vari.Ndata, kept);
}

TEST_F(AmpReader, HeaderRefusals)
{
    struct Case { const char *name; AmpFile f; const char *message; Prompter::Kind kind; };
    std::vector<Case> cases;
    AmpFile f;
    f.rows = {"1 0 0 6 2 4 50 0.1 100 1"};
    // Copies the one-row base file and applies the change, so each case differs from a readable
    // file in one point only.
    auto with = [&](auto change) {
        AmpFile g = f;
        change(g);
        return g;
    };
    cases.push_back({"no Rows", with([](AmpFile &g) { g.rowsLine = "Lines: 12 1 0"; }),
                     "\"Rows header/data/topography:\" is not found", Prompter::Information});
    cases.push_back({"zero header", with([](AmpFile &g) { g.rowsLine = "Rows header/data/topography: 0 1 0"; }),
                     "Header count is zero", Prompter::Information});
    cases.push_back({"header count missing", with([](AmpFile &g) { g.rowsLine = "Rows header/data/topography:"; }),
                     "Bad ABEM AMP file\r\nLine 5 holds no header count: \"Rows header/data/topography:\"",
                     Prompter::Information});
    cases.push_back({"header longer than file",
                     with([](AmpFile &g) { g.rowsLine = "Rows header/data/topography: 40 1 0"; }),
                     "Bad ABEM AMP file\r\nThe file ends inside its header of 40 lines", Prompter::Information});
    cases.push_back({"coordinate type", with([](AmpFile &g) { g.coords = "XYZ:2"; }),
                     "Unsupported Co-ordinate type of file: XYZ:2", Prompter::Information});
    cases.push_back({"method without number", with([](AmpFile &g) { g.method = "none"; }),
                     "Bad ABEM AMP file\r\nHeader line 6 holds no number: \"Acquisition mode:              none\"",
                     Prompter::Error});
    cases.push_back({"step without number", with([](AmpFile &g) { g.step = ""; }),
                     "Bad ABEM AMP file\r\nHeader line 10 holds no electrode spacing: \"Smallest electrode spacing:    \"",
                     Prompter::Error});
    cases.push_back({"no rows", with([](AmpFile &g) { g.rows.clear(); }),
                     "Bad ABEM AMP file\r\nNo data rows after the header", Prompter::Information});
    // Each number is in range, what is computed from them is not.
    cases.push_back({"index times spacing", with([](AmpFile &g) {
                         g.coords = "XYZ:0";
                         g.step = "1e38";
                         g.rows = {"1 0 0 0 0 3 0 0 1 0 0 2 0 0 50 0.1 100 1",
                                   "2 0 0 0 0 4 0 0 1 0 0 2 0 0 50 0.1 100 1"};
                     }),
                     "Electrode position is out of range in line 14", Prompter::Error});
    // B and N beyond 32000 are absent: a pole-pole datum (A + M) / 2.
    cases.push_back({"datum of metre positions",
                     with([](AmpFile &g) { g.rows = {"1 0 -3e38 99999 -1e38 99999 50 0.1 100 1"}; }),
                     "Electrode position is out of range in line 13", Prompter::Error});
    // 1e36 V taken as millivolts is 1e39.
    cases.push_back({"volts as millivolts", with([](AmpFile &g) { g.rows = {"1 0 0 6 2 4 50 1e36 100 1"}; }),
                     "Voltage is out of range in line 13", Prompter::Error});
    // Every case must fail with exactly one message of the expected kind and text, and leave the
    // data set empty. The prompter is cleared first so that messages from earlier cases are not
    // counted.
    for (const Case &c : cases) {
        sp.clear();
        EXPECT_FALSE(readAmp(c.f)) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.message) << c.name;
        EXPECT_EQ(sp.shown[0].kind, c.kind) << c.name;
        expectEmpty();
    }
}

} // namespace

#include <gtest/gtest.h>

#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Subsets.h"
#include "support/synthetic.h"

namespace {

class SubsetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
    }
    void TearDown() override { Vari.reset(); }
};

} // namespace

TEST_F(SubsetsTest, RangeIsTheChosenSubsetWithSeveral)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 1, 1)));
    const long one = Vari.Ndata;
    tSubsetRange r = SubsetRange(0);
    EXPECT_FALSE(r.subset); // one subset: every reading
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, one);

    ASSERT_TRUE(synth::appendMeasured(synth::wenner(8, 1, 2)));
    ASSERT_EQ(Vari.nFiles, 2);
    r = SubsetRange(1);
    EXPECT_TRUE(r.subset);
    EXPECT_EQ(r.first, one + 1);
    EXPECT_EQ(r.last, Vari.Ndata);
    for (long k : {-1L, 2L, 5L}) { // no item chosen, or no such item: every reading
        r = SubsetRange(k);
        EXPECT_FALSE(r.subset) << k;
        EXPECT_EQ(r.first, 1) << k;
        EXPECT_EQ(r.last, Vari.Ndata) << k;
    }
}

TEST_F(SubsetsTest, ShortNameIsTheFileNameWithoutExtension)
{
    struct Case { std::string item, name; };
    const Case cases[] = {
        {"profile1 - C:\\my.dir\\", "profile1"},       // the folder's "." is not the file's
        {"line.2019.dat - C:\\a.b\\", "line"},
        {"t1.dat - /data/x.y/", "t1"},
        {"my file - C:\\d.e\\", "my"},                 // no "." in the name: up to the first blank
        {"line1.dat Wenner", "line1"},                 // a reader's own label
        {"Schlumberger (AMNB)", "Schlumberger"},
        {".hidden - C:\\d\\", ".hidden "},             // empty before the ".": the first 8 characters
        {"NoSeparatorsAtAll", "NoSepara"},
    };
    for (const Case &c : cases) {
        Vari.FileList = {c.item};
        EXPECT_EQ(GetName(1), c.name) << c.item;
    }
    EXPECT_EQ(GetName(0), "");
    EXPECT_EQ(GetName(2), "");
}

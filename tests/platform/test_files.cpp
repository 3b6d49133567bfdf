/*
 * Tests for the text and binary file helpers: line splitting, whole-file reads and writes, CRLF
 * line output, the in-memory TextWriter, case-insensitive line search, and the little-endian
 * BinaryWriter and BinaryReader pair. The file tests work inside a QTemporaryDir, which is removed
 * when it goes out of scope. Bad paths must throw IoError, and reads past the end must throw
 * ShortRead, which IoError handlers also catch.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/BinaryIO.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

using Lines = std::vector<std::string>;

TEST(TextFile, SplitLinesAcceptsLfCrLfAndCr)
{
    // Each line end counts once, whether CRLF, LF or a lone CR. A final line end adds no empty
    // last line, but two ends in a row give an empty line between them; LF then CR, and CR then
    // CRLF, are each two ends.
    struct Case { std::string text; Lines lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},   // LF then CR: two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textfile::splitLines(c.text), c.lines) << "text: " << c.text;
}

TEST(TextFile, BytesRoundTripAndLinesAreWrittenWithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("t.txt").toStdString();

    std::string bytes;
    // Every byte value from 1 to 255 is written, so a text-mode translation or a stop at a high
    // byte would break the round trip.
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    textfile::writeAll(path, bytes);
    EXPECT_EQ(textfile::readAll(path), bytes);

    // writeLines ends every line with CRLF, the last one included, and readLines splits that back
    // into the same three lines, keeping the empty one.
    textfile::writeLines(path, {"M\xfc" "ller", "", "x"});
    EXPECT_EQ(textfile::readAll(path), "M\xfc" "ller\r\n\r\nx\r\n");
    EXPECT_EQ(textfile::readLines(path), (Lines{"M\xfc" "ller", "", "x"}));
    EXPECT_TRUE(textfile::fileExists(path));
    // fileExists is false for a folder, not only for a path that is missing.
    EXPECT_FALSE(textfile::fileExists(dir.path().toStdString()));

    // TextWriter gathers text in memory: line() with no argument ends the current line, and
    // line(s) appends s and then a line end.
    TextWriter w;
    w << "a" << "\t" << "b";
    w.line();
    w.line("c");
    EXPECT_EQ(w.text(), "a\tb\r\nc\r\n");
}

TEST(TextFile, UnreadableFilesThrowIoErrorNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string missing = dir.filePath("missing.txt").toStdString();
    try {
        textfile::readAll(missing);
        FAIL() << "no IoError";
    } catch (const IoError &e) {
        // The path must appear somewhere in the error message.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    // A folder is no file, although it opens as a stream.
    EXPECT_THROW(textfile::readAll(dir.path().toStdString()), IoError);
    // A write fails when a parent folder is missing; no folders are made on the way.
    EXPECT_THROW(textfile::writeAll(dir.filePath("no/such/x.txt").toStdString(), "x"), IoError);
}

TEST(TextFile, FindLineNoCase)
{
    Lines l{"Header", "[DATA]", "x", "[data]"};
    // findLineNoCase returns the 0-based index of the first line equal to the key when case is
    // ignored, searching from an optional start index. It returns -1 when no line matches, and a
    // prefix alone does not match.
    EXPECT_EQ(textfile::findLineNoCase(l, "[Data]"), 1);
    EXPECT_EQ(textfile::findLineNoCase(l, "[Data]", 2), 3);
    EXPECT_EQ(textfile::findLineNoCase(l, "[data", 0), -1);
}

TEST(BinaryIO, LittleEndianFieldsRoundTrip)
{
    BinaryWriter w;
    w.u8(0xAB);
    w.i16(-2);
    w.u16(0x1234);
    w.i32(-100000);
    w.u32(0xDEADBEEF);
    w.f32(-1e16f);
    w.bytes("_DOC_", 5);
    w.zeros(2);
    // The field sizes add up to 24 bytes: 1+2+2+4+4+4+5+2.
    EXPECT_EQ(w.size(), 1u + 2 + 2 + 4 + 4 + 4 + 5 + 2);
    // Bytes 3 and 4 hold the u16 written after the u8 and the i16.
    EXPECT_EQ(w.data()[3], 0x34); // low byte first
    EXPECT_EQ(w.data()[4], 0x12);

    BinaryReader r(w.data());
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i32(), -100000);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.f32(), -1e16f);
    char sig[5];
    r.bytes(sig, 5);
    EXPECT_EQ(std::string(sig, 5), "_DOC_");
    // Only the two zero bytes from zeros(2) are left unread.
    EXPECT_EQ(r.remaining(), 2u);
}

TEST(BinaryIO, ReadsPastTheEndThrowShortRead)
{
    BinaryReader r(std::vector<std::uint8_t>{1, 2, 3});
    // Four bytes are needed but only three exist; the failed read leaves pos() at 0.
    EXPECT_THROW(r.u32(), ShortRead);
    EXPECT_EQ(r.pos(), 0u); // a failed read does not move
    r.skip(2);
    try {
        r.u16();
        FAIL() << "no ShortRead";
    } catch (const ShortRead &e) {
        // The offset is where the failed read began, here 2 after skipping two bytes.
        EXPECT_EQ(e.offset, 2u);
    }
    EXPECT_EQ(r.u8(), 3);
    EXPECT_THROW(r.u8(), ShortRead);
    char buf[4];
    EXPECT_THROW(r.bytes(buf, 1), ShortRead);
    // Seeking to the size itself is allowed and one past it throws; from there even skip(1)
    // throws.
    EXPECT_THROW(r.seek(4), ShortRead);
    EXPECT_NO_THROW(r.seek(3));
    EXPECT_THROW(r.skip(1), ShortRead);
    // ShortRead is an IoError, so readers catching that see it too.
    EXPECT_THROW(r.i32(), IoError);
}

TEST(BinaryIO, FilesRoundTripAndBadPathsThrowIoError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("t.bin").toStdString();
    BinaryWriter w;
    w.u32(7);
    w.save(path);
    // fromFile loads the whole file, so size() is the four bytes written.
    BinaryReader r = BinaryReader::fromFile(path);
    EXPECT_EQ(r.size(), 4u);
    EXPECT_EQ(r.u32(), 7u);

    EXPECT_THROW(BinaryReader::fromFile(dir.filePath("missing.bin").toStdString()), IoError);
    // A folder path is rejected just like a missing file.
    EXPECT_THROW(BinaryReader::fromFile(dir.path().toStdString()), IoError);
    EXPECT_THROW(w.save(dir.filePath("no/such/t.bin").toStdString()), IoError);
}

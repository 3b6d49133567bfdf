/*
 * Reads and writes the fixed-layout binary records of Syscal files one field at a time: the
 * document record, the configuration record, electrodes, quadripoles and readings. The trailing
 * numbers in the read functions give each field's byte offset. Each write function mirrors its
 * reader in the same order and writes zeros where the reader skips padding. The file also builds
 * the template's bytes from templateSign and templateConfig and compares records field by field.
 * ReadTolvane_bin loads that template from the program's folder into Vari.
 */
#include "datamodel/SyscalRecords.h"

#include <cstring>

#include "datamodel/Messages.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"

namespace syscal {

namespace {

template <std::size_t N>
void readChars(BinaryReader &r, CharField<N> &f)
{
    // Exactly N raw bytes, with no terminator added or looked for.
    r.bytes(f.data(), N);
}

template <std::size_t N>
void writeChars(BinaryWriter &w, const CharField<N> &f)
{
    w.bytes(f.data(), N);
}

// A bit comparison makes a NaN equal to itself and keeps 0.0 apart from -0.0, unlike ==.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Only the first 5 bytes of the signature are compared.
bool hasDocSignature(const tSign &s) { return std::memcmp(s.Signature.data(), DocSignature, 5) == 0; }

// ------------------------------------------------------------ document record
void readSign(BinaryReader &r, tSign &s)
{
    // The record is 156 bytes: a 5-byte signature, a 20-byte title ending at 25, then one padding
    // byte before Version at 26.
    readChars(r, s.Signature); // 0
    readChars(r, s.title);     // 5
    r.skip(1);                 // 25
    s.Version = r.i16();       // 26
    s.DateCr = r.i32();        // 28
    s.Fill1 = r.i32();         // 32
    s.DateMd = r.i32();        // 36
    s.Fill2 = r.i32();         // 40
    s.Taille = r.i32();        // 44
    readChars(r, s.Author);    // 48
    readChars(r, s.Comment);   // 80
    s.Flag = r.u8();           // 128
    r.skip(3);                 // 129
    s.AlphaK = r.i32();        // 132
    readChars(r, s.pipo);      // 136
    s.TypeDoc = r.u16();       // 146
    s.TypeVue = r.u16();       // 148
    s.Etat = r.u16();          // 150
    s.b = r.u8();              // 152
    r.skip(3);                 // 153
}

void writeSign(BinaryWriter &w, const tSign &s)
{
    writeChars(w, s.Signature);
    writeChars(w, s.title);
    // Padding is not kept on read, so it is written as zeros; this keeps every later field at its
    // offset.
    w.zeros(1);
    w.i16(s.Version);
    w.i32(s.DateCr);
    w.i32(s.Fill1);
    w.i32(s.DateMd);
    w.i32(s.Fill2);
    w.i32(s.Taille);
    writeChars(w, s.Author);
    writeChars(w, s.Comment);
    w.u8(s.Flag);
    w.zeros(3);
    w.i32(s.AlphaK);
    writeChars(w, s.pipo);
    w.u16(s.TypeDoc);
    w.u16(s.TypeVue);
    w.u16(s.Etat);
    w.u8(s.b);
    w.zeros(3);
}

// ------------------------------------------------------- configuration record
void readConfig(BinaryReader &r, tConfig &c)
{
    // The record is 32 bytes; the title takes the 10 bytes from 12 to 22.
    c.MinStack = r.u8();     // 0
    c.Error = r.u8();        // 1
    c.nElectrod = r.i16();   // 2
    c.Temps = r.i16();       // 4
    c.MaxStack = r.i16();    // 6
    c.fill = r.i16();        // 8
    c.nQuadripole = r.i16(); // 10
    readChars(r, c.titre);   // 12
    r.skip(2);               // 22
    c.Area = r.f32();        // 24
    c.Line = r.f32();        // 28
}

void writeConfig(BinaryWriter &w, const tConfig &c)
{
    w.u8(c.MinStack);
    w.u8(c.Error);
    w.i16(c.nElectrod);
    w.i16(c.Temps);
    w.i16(c.MaxStack);
    w.i16(c.fill);
    // The in-memory count goes through checkedCast to the file's 16-bit width.
    w.i16(checkedCast<std::int16_t>(c.nQuadripole)); // 16 bits in the file
    writeChars(w, c.titre);
    w.zeros(2);
    w.f32(c.Area);
    w.f32(c.Line);
}

// ------------------------------------------------- electrodes and quadripoles
void readElectrode(BinaryReader &r, tElectrode &e)
{
    // The electrode record is 20 bytes, with two bytes of padding after numb and after fill.
    e.numb = r.i16(); // 0
    r.skip(2);        // 2
    e.x = r.f32();    // 4
    e.y = r.f32();    // 8
    e.z = r.f32();    // 12
    e.fill = r.i16(); // 16
    r.skip(2);        // 18
}

void writeElectrode(BinaryWriter &w, const tElectrode &e)
{
    w.i16(e.numb);
    w.zeros(2);
    w.f32(e.x);
    w.f32(e.y);
    w.f32(e.z);
    w.i16(e.fill);
    w.zeros(2);
}

void readQuadro(BinaryReader &r, tDispositif &q)
{
    // The quadripole record is 16 bytes; K sits at 12 after two padding bytes.
    q.eA = r.i16();   // 0
    q.eB = r.i16();   // 2
    q.eM = r.i16();   // 4
    q.eN = r.i16();   // 6
    q.KeyK = r.i16(); // 8
    r.skip(2);        // 10
    q.K = r.f32();    // 12
}

void writeQuadro(BinaryWriter &w, const tDispositif &q)
{
    w.i16(q.eA);
    w.i16(q.eB);
    w.i16(q.eM);
    w.i16(q.eN);
    w.i16(q.KeyK);
    w.zeros(2);
    w.f32(q.K);
}

// ------------------------------------------------------------------ readings
void readViePP(BinaryReader &r, tViePP &v)
{
    // The record is 20 bytes; pp is filled at indices 1..4.
    v.V = r.f32();    // 0
    v.i = r.f32();    // 4
    v.err = r.i16();  // 8
    for (long k = 1; k <= 4; ++k)
        v.pp[k] = r.i16(); // 10, 12, 14, 16
    r.skip(2);        // 18
}

void writeViePP(BinaryWriter &w, const tViePP &v)
{
    w.f32(v.V);
    w.f32(v.i);
    w.i16(v.err);
    for (long k = 1; k <= 4; ++k)
        w.i16(v.pp[k]);
    w.zeros(2);
}

void readVie(BinaryReader &r, tViePP &v)
{
    // The reset leaves pp and every field this 12-byte record lacks at their defaults.
    v = tViePP();
    v.V = r.f32();   // 0
    v.i = r.f32();   // 4
    v.err = r.i16(); // 8
    r.skip(2);       // 10
}

void writeVie(BinaryWriter &w, const tViePP &v)
{
    // Only V, i and err are written; pp is not part of this record.
    w.f32(v.V);
    w.f32(v.i);
    w.i16(v.err);
    w.zeros(2);
}

// ------------------------------------------------------------------ template
tSign templateSign()
{
    tSign s;
    s.Signature.set(DocSignature);
    s.title.set("tolvane");
    s.Version = 1;
    // Neither a sequence (768) nor a data file with raw readings (256): the
    // readers that start from the template have no raw Syscal readings.
    s.TypeDoc = 0;
    return s;
}

tConfig templateConfig()
{
    tConfig c;
    // The start values of the template's configuration.
    c.MinStack = 3;
    c.Error = 0;
    c.nElectrod = 40;
    c.Temps = 500;
    c.MaxStack = 6;
    return c;
}

namespace {
BinaryWriter templateWriter()
{
    // The template is the 156-byte document record followed by the 32-byte configuration record,
    // 188 bytes in all.
    BinaryWriter w;
    writeSign(w, templateSign());
    writeConfig(w, templateConfig());
    return w;
}
} // namespace

std::vector<std::uint8_t> templateBytes() { return templateWriter().data(); }

void writeTemplate(const std::string &path) { templateWriter().save(path); }

std::string endsInside(const std::string &what)
{
    // BadFile, a CRLF line break, then "The file ends inside " and what was being read.
    return std::string(BadFile) + "\r\n" + "The file ends inside " + what;
}

bool sameSign(const tSign &a, const tSign &b)
{
    // Every field except the padding is compared with ==.
    return a.Signature == b.Signature && a.title == b.title && a.Version == b.Version && a.DateCr == b.DateCr &&
           a.Fill1 == b.Fill1 && a.DateMd == b.DateMd && a.Fill2 == b.Fill2 && a.Taille == b.Taille &&
           a.Author == b.Author && a.Comment == b.Comment && a.Flag == b.Flag && a.AlphaK == b.AlphaK &&
           a.pipo == b.pipo && a.TypeDoc == b.TypeDoc && a.TypeVue == b.TypeVue && a.Etat == b.Etat && a.b == b.b;
}

bool sameConfig(const tConfig &a, const tConfig &b)
{
    // Area and Line are compared by their bits; the other fields are compared with ==.
    return a.MinStack == b.MinStack && a.Error == b.Error && a.nElectrod == b.nElectrod && a.Temps == b.Temps &&
           a.MaxStack == b.MaxStack && a.fill == b.fill && a.nQuadripole == b.nQuadripole && a.titre == b.titre &&
           sameBits(a.Area, b.Area) && sameBits(a.Line, b.Line);
}

} // namespace syscal

std::string templateFileName()
{
    // A separator is added only when missing; an empty folder gives the bare name "tolvane.bin".
    std::string dir = Vari.PathToExe;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\')
        dir += '/';
    return dir + "tolvane.bin";
}

bool ReadTolvane_bin()
{
    const std::string name = templateFileName();
    BinaryReader r;
    tSign s;
    tConfig c;
    try {
        // An IoError while opening the file or reading the document record gives the
        // file-not-found message.
        r = BinaryReader::fromFile(name);
        syscal::readSign(r, s);
    } catch (const IoError &) {
        prompter().message(fileNotFoundText(name), Prompter::Error);
        return false;
    }
    // The signature is checked before the configuration record is read.
    if (!syscal::hasDocSignature(s)) {
        prompter().message(syscal::BadFile, Prompter::Error);
        return false;
    }
    try {
        syscal::readConfig(r, c);
    } catch (const ShortRead &) {
        prompter().message(syscal::endsInside("its configuration record") + "\r\n" + name, Prompter::Error);
        return false;
    }
    // Vari changes only after both records are read and the signature matches, so every failure
    // leaves Vari as it was.
    Vari.Sign = s;
    Vari.Config = c;
    // The electrode count is set to 40 whatever the file holds.
    Vari.Config.nElectrod = 40;
    // Below 3, so SectionPlan plans no sections from this state.
    Vari.Status = 2;
    return true;
}

#include "sequences/kesmir.h"

#include <QDomDocument>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "datamodel/BadReadings.h"
#include "platform/SafeWrite.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/SeqCommon.h"

// Names of the bus codes from aLeftMin to aBin, indexed by the code itself (the table spans
// 25..31).
const FArr<std::string, 25, 31> INOUTtxt = {
    {{"LeftMin", "LeftNin", "RightMin", "RightNin", "LeftAin", "RightAin", "Bin"}}};

// Station holds the committed state of each station for the current injection; TestStation is the
// trial copy that a placement edits and then commits or discards.
tStations Station, TestStation;
tTypeMN TypeMN = NormalMN;

// A cleared station has every receiver sign set to 1; its other fields keep tStation's defaults.
void ClearStation(std::uint8_t n)
{
    tStation s;
    s.RxSign.fill(1);
    Station[n] = s;
}

// With SegmentLength L, electrodes 1..L lie on station 1 and electrode L+1 starts station 2;
// electrode 0 (none) gives station 0.
int GetNstation(int n) { return n == 0 ? 0 : (n - 1) / SegmentLength + 1; }

// Position within the station, 1..SegmentLength: electrode L gives L (the zero remainder maps to
// L) and L+1 gives 1.
std::uint8_t GetElectrodeNumber(int n)
{
    if (n == 0)
        return 0;
    const int k = n % SegmentLength;
    return static_cast<std::uint8_t>(k == 0 ? SegmentLength : k);
}

namespace {

QString num(long v) { return QString::number(v); }

// "station-number" of an electrode.
QString stationText(int e) { return num(GetNstation(e)) + '-' + num(GetElectrodeNumber(e)); }

// The export's run: the operations that the export nests and the locals
// they share.
class tKesmirExport
{
public:
    // DataNumbers[q] starts as q-1, the input index, and follows its quadripole through every
    // exchange.
    explicit tKesmirExport(const tKesmirInput &in) : in_(in)
    {
        const long n = static_cast<long>(in.Quads.size());
        Quadro.resize(static_cast<std::size_t>(n) + 1);
        DataNumbers.resize(static_cast<std::size_t>(n) + 1);
        for (long q = 1; q <= n; ++q) {
            Quadro[q] = in.Quads[q - 1];
            DataNumbers[q] = q - 1;
        }
        nQuadroAll = n;
    }

    tKesmirLayout run()
    {
        CreateXML();
        nStation = (in_.nElectrod + SegmentLength - 1) / SegmentLength;
        nInj = 0;
        long i = 1;
        while (i <= nQuadroAll) {
            // Quadripoles with a bad reading are never placed and keep their position.
            if (isBad(i)) {
                ++i;
                continue;
            }
            // A new injection.
            ++nInj;
            // Each injection starts from empty stations, so receivers are shared only among the
            // quadripoles of one injection.
            for (int s = 1; s <= nStation; ++s)
                ClearStation(static_cast<std::uint8_t>(s));
            QDomElement sequence = RootNode.firstChildElement(QStringLiteral("Sequence"));
            CurNode = appendElement(sequence, QStringLiteral("Injection"), num(nInj));
            tDispositif &Q = Quadro[i];
            // The original A and B are kept before the pole swap below, so the block is matched
            // against neighbours that are still unswapped.
            OldEa = Q.eA;
            OldEb = Q.eB;
            // A pole given by B alone is turned around so the current electrode sits in A: A 0, B
            // 12 becomes A 12, B 0. Only this first quadripole is changed.
            if (Q.eA == 0) {
                Q.eA = Q.eB;
                Q.eB = 0;
            }
            nStatA = GetNstation(Q.eA);
            nStatB = GetNstation(Q.eB);
            QDomElement tx = appendElement(CurNode, QStringLiteral("Tx"), num(Q.eA) + ' ' + num(Q.eB));
            appendElement(tx, QStringLiteral("StationAB"), stationText(Q.eA) + ' ' + stationText(Q.eB));
            tKesmirInjection inj;
            inj.Number = nInj;
            inj.A = Q.eA;
            inj.B = Q.eB;
            injections_.push_back(inj);

            // The injection's block.
            MNcount = 1;
            // The block is the run of consecutive positions with the same original A and B, bad
            // readings included.
            while (i + MNcount <= nQuadroAll && Quadro[i + MNcount].eA == OldEa && Quadro[i + MNcount].eB == OldEb)
                ++MNcount;

            // Placement.
            GoodMNcount = 0;
            badMNcount = 0;
            while (GoodMNcount + badMNcount < MNcount) {
                const long c = i + GoodMNcount;
                bool placed = false;
                if (!isBad(c)) {
                    tDispositif &q = Quadro[c];
                    // M odd and N even is the normal case. The reverse pair is exchanged. Two
                    // electrodes on the same line need two receiver slots (OddMN or EvenMN).
                    const bool oddM = q.eM % 2 != 0, oddN = q.eN % 2 != 0;
                    r_Sign = 1;
                    if (oddM && !oddN)
                        TypeMN = NormalMN;
                    else if (!oddM && oddN) {
                        // The exchange turns the reading's sign: the factor follows.
                        std::swap(q.eM, q.eN);
                        q.K = -q.K;
                        TypeMN = NormalMN;
                        r_Sign = -1;
                    } else if (oddM)
                        TypeMN = OddMN;
                    else
                        TypeMN = EvenMN;
                    // Each try starts from the committed stations. TryMN restores the copy after a
                    // failure, so a later choice never sees half-made edits.
                    TestStation = Station;
                    // Stations are tried in this order: M's station, N's station, then one between
                    // them.
                    placed = TryMN(q.eM, q.eN, StatM, 1) || TryMN(q.eM, q.eN, StatN, 1) ||
                             TryMN(q.eM, q.eN, StatBetween, 1);
                }
                if (placed) {
                    Station = TestStation;
                    WriteMN(c);
                    ++GoodMNcount;
                    // After a success, the first unplaced quadripole is swapped with the next
                    // unseen one, so the candidate is again at i+Good.
                    if (badMNcount > 0 && GoodMNcount + badMNcount < MNcount)
                        ExchangeQuadro(i + GoodMNcount, i + GoodMNcount + badMNcount);
                } else {
                    // A failed candidate goes to the end of the unplaced run and the next unseen
                    // one is brought to i+Good. For the last one the loop stops before the second
                    // exchange.
                    if (badMNcount > 0)
                        ExchangeQuadro(i + GoodMNcount, i + GoodMNcount + badMNcount);
                    ++badMNcount;
                    if (GoodMNcount + badMNcount >= MNcount)
                        break;
                    ExchangeQuadro(i + GoodMNcount, i + GoodMNcount + badMNcount);
                }
            }
            // The listing reads the committed Station after all placements of the block.
            writeListingLine(inj.A, inj.B);
            // The first candidate of an injection always fits on freshly
            // cleared stations, so the loop advances.
            i += std::max<long>(GoodMNcount, 1);
        }

        tKesmirLayout out;
        out.Injections = std::move(injections_);
        for (long q = 1; q <= nQuadroAll; ++q) {
            out.Quads.push_back(Quadro[q]);
            out.Order.push_back(DataNumbers[q]);
        }
        out.Listing = listing_.text();
        const QByteArray xml = XML.toByteArray(2);
        out.Xml.assign(xml.constData(), static_cast<std::size_t>(xml.size()));
        return out;
    }

private:
    // The bad flag follows the quadripole, because DataNumbers holds its input index at every
    // position.
    bool isBad(long q) const { return in_.Bad[static_cast<std::size_t>(DataNumbers[q])]; }

    // The text node goes in before any child, so an element reads as its text followed by its
    // children, e.g. Tx's electrodes, then StationAB.
    QDomElement appendElement(QDomElement parent, const QString &name, const QString &text)
    {
        QDomElement e = XML.createElement(name);
        parent.appendChild(e);
        // The text first, the child elements after it.
        e.appendChild(XML.createTextNode(text));
        return e;
    }

    // Builds the skeleton: the declaration, a Protocol root with its Cables element, and an empty
    // Sequence that run fills with Injection elements.
    void CreateXML()
    {
        XML = QDomDocument();
        XML.appendChild(XML.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
        RootNode = XML.createElement(QStringLiteral("Protocol"));
        XML.appendChild(RootNode);
        QDomElement cables = XML.createElement(QStringLiteral("Cables"));
        RootNode.appendChild(cables);
        appendElement(cables, QStringLiteral("Number"), QStringLiteral("3"));
        appendElement(cables, QStringLiteral("Length"), QStringLiteral("24"));
        RootNode.appendChild(XML.createElement(QStringLiteral("Sequence")));
    }

    // On refusal, TestStation is reset from Station, which undoes any edits tryMN made before it
    // failed.
    bool TryMN(int M, int N, tTypeStatMN tStat, std::uint8_t RxFrequency)
    {
        const bool ok = tryMN(M, N, tStat, RxFrequency);
        if (!ok)
            TestStation = Station;
        return ok;
    }

    bool tryMN(int M, int N, tTypeStatMN tStat, std::uint8_t RxFrequency)
    {
        const int sM = GetNstation(M), sN = GetNstation(N);
        int s = sM;
        // StatN is refused when N shares M's station, already tried as StatM. StatBetween needs at
        // least one station in between and takes the midpoint: stations 1 and 4 give 2.
        if (tStat == StatN) {
            if (sN == sM)
                return false;
            s = sN;
        } else if (tStat == StatBetween) {
            if (std::abs(sM - sN) < 2)
                return false;
            s = (sM + sN) / 2;
        }
        nStatMN = s;
        tStation &st = TestStation[s];
        // A station has four receivers. OddMN and EvenMN take two, so they are refused when three
        // are in use.
        if (st.ReceiverNumber == 4 || (st.ReceiverNumber == 3 && TypeMN != NormalMN))
            return false;
        // The next free receiver w1 has inputs 2*w1-1 and 2*w1; a station's first receiver uses
        // inputs 1 and 2.
        const int w1 = st.ReceiverNumber + 1;
        st.ReceiverNumber = static_cast<std::uint8_t>(w1);
        st.ReceiverFrequency[w1] = RxFrequency;
        int inM = 2 * w1 - 1, inN = 2 * w1;
        if (TypeMN == NormalMN)
            WorkRX = w1;
        else {
            // OddMN uses the odd inputs of both receivers (1 and 3 for w1 = 1) and measures on w1,
            // with w2's frequency 0. EvenMN uses the even inputs (2 and 4), measures on w2 and
            // sets w1's frequency to 0.
            const int w2 = w1 + 1;
            st.ReceiverNumber = static_cast<std::uint8_t>(w2);
            if (TypeMN == OddMN) {
                st.ReceiverFrequency[w2] = 0;
                WorkRX = w1;
                inN = 2 * w2 - 1;
            } else {
                st.ReceiverFrequency[w2] = RxFrequency;
                st.ReceiverFrequency[w1] = 0;
                WorkRX = w2;
                inM = 2 * w1;
                inN = 2 * w2;
            }
            st.KeyOfevenMNlength[w1] = true;
        }
        // What each input receives.
        for (const auto &[e, input] : {std::pair{M, inM}, std::pair{N, inN}}) {
            // An electrode on station s goes straight to an input by its local number. One from
            // another station comes over that side's bus on its line, and each side and line can
            // serve once per station.
            const int t = GetNstation(e);
            const int line = e % 2 != 0 ? 1 : 2;
            if (t == s)
                st.Receiver[input] = GetElectrodeNumber(e);
            else if (t < s) {
                if (st.KeyLeftIn[line])
                    return false;
                st.KeyLeftIn[line] = true;
                st.Receiver[input] = line == 1 ? aLeftMin : aLeftNin;
            } else {
                if (st.KeyRightIn[line])
                    return false;
                st.KeyRightIn[line] = true;
                st.Receiver[input] = line == 1 ? aRightMin : aRightNin;
            }
        }
        // Routing over the bus lines.
        for (int e : {M, N}) {
            // A remote electrode also needs its route reserved on every station it passes.
            const int t = GetNstation(e);
            if (t < s && !TryBringFromLeft(e, s))
                return false;
            if (t > s && !TryBringFromRight(e, s))
                return false;
        }
        // The measuring receiver's sign is -1 when M and N were exchanged.
        st.RxSign[WorkRX] = r_Sign;
        return true;
    }

    // The electrode's station sends it out to the right on its line, and each station strictly
    // between passes it on and marks its left input as used. An output or input already taken
    // refuses.
    bool TryBringFromLeft(int e, int s)
    {
        const int t = GetNstation(e);
        const int line = e % 2 != 0 ? 1 : 2;
        if (TestStation[t].OutRight[line] != 0)
            return false;
        TestStation[t].OutRight[line] = GetElectrodeNumber(e);
        for (int k = t + 1; k < s; ++k) {
            if (TestStation[k].KeyLeftIn[line])
                return false;
            TestStation[k].KeyLeftIn[line] = true;
            TestStation[k].OutRight[line] = line == 1 ? aLeftMin : aLeftNin;
        }
        return true;
    }

    // The mirror of TryBringFromLeft, for an electrode right of s.
    bool TryBringFromRight(int e, int s)
    {
        const int t = GetNstation(e);
        const int line = e % 2 != 0 ? 1 : 2;
        if (TestStation[t].OutLeft[line] != 0)
            return false;
        TestStation[t].OutLeft[line] = GetElectrodeNumber(e);
        for (int k = s + 1; k < t; ++k) {
            if (TestStation[k].KeyRightIn[line])
                return false;
            TestStation[k].KeyRightIn[line] = true;
            TestStation[k].OutLeft[line] = line == 1 ? aRightMin : aRightNin;
        }
        return true;
    }

    // Writes an Rx element under the current Injection and records the same pair, station and
    // receiver in the injection's summary.
    void WriteMN(long c)
    {
        const tDispositif &q = Quadro[c];
        QDomElement rx = appendElement(CurNode, QStringLiteral("Rx"), num(q.eM) + ' ' + num(q.eN));
        appendElement(rx, QStringLiteral("StationMN"), num(nStatMN) + ' ' + num(WorkRX));
        appendElement(rx, QStringLiteral("Moduls"), stationText(q.eM) + ' ' + stationText(q.eN));
        injections_.back().Rx.push_back({q.eM, q.eN, nStatMN, WorkRX});
    }

    // Bus codes print as their names; any other code is a local electrode number.
    static std::string GetNumberTXT(std::uint8_t code)
    {
        if (code >= aLeftMin && code <= aBin)
            return INOUTtxt[code];
        return std::to_string(code);
    }

    // One line per injection: the quoted A-B pair, then for each station its receiver count and
    // the input pair of each receiver.
    void writeListingLine(int A, int B)
    {
        std::string s = "\" " + std::to_string(A) + "-" + std::to_string(B) + " \"\t";
        for (int k = 1; k <= nStation; ++k) {
            const tStation &st = Station[k];
            s += std::to_string(st.ReceiverNumber) + "\t\" ";
            for (int r = 1; r <= st.ReceiverNumber; ++r)
                s += GetNumberTXT(st.Receiver[2 * r - 1]) + "-" + GetNumberTXT(st.Receiver[2 * r]) + " ";
            s += " \"\t";
        }
        listing_.line(s);
    }

    // Both arrays are swapped together so each position keeps the input index of its quadripole.
    void ExchangeQuadro(long a, long b)
    {
        std::swap(Quadro[a], Quadro[b]);
        std::swap(DataNumbers[a], DataNumbers[b]);
    }

    const tKesmirInput &in_;
    // 1-based copies: the quadripoles as the export edits and reorders them,
    // and for each position the input index of its quadripole (which stands
    // for its reading).
    std::vector<tDispositif> Quadro;
    std::vector<long> DataNumbers;
    long nQuadroAll = 0;
    int nStation = 0;

    QDomDocument XML;
    QDomElement RootNode, CurNode;
    int nInj = 0;
    // The original A and B of the injection being built.
    int OldEa = 0, OldEb = 0;
    int nStatA = 0, nStatB = 0, nStatMN = 0;
    int WorkRX = 0;
    int r_Sign = 1;
    // Size of the current block, and how many of its quadripoles are placed and unplaced so far.
    long MNcount = 0, GoodMNcount = 0, badMNcount = 0;

    std::vector<tKesmirInjection> injections_;
    TextWriter listing_;
};

std::string KesmirFolderOverride;
bool KesmirFolderOverridden = false;

} // namespace

tKesmirLayout StationLayout(const tKesmirInput &in) { return tKesmirExport(in).run(); }

std::string KesmirFolder() { return KesmirFolderOverridden ? KesmirFolderOverride : Vari.PathToExe; }

// The previous override and its flag are saved so the destructor restores them, which lets nested
// scopes unwind in order.
KesmirFolderScope::KesmirFolderScope(std::string folder)
    : old_(KesmirFolderOverridden ? KesmirFolderOverride : std::string())
{
    wasSet_ = KesmirFolderOverridden;
    KesmirFolderOverride = std::move(folder);
    KesmirFolderOverridden = true;
}

KesmirFolderScope::~KesmirFolderScope()
{
    KesmirFolderOverride = old_;
    KesmirFolderOverridden = wasSet_;
}

std::string KesmirRefusal()
{
    const tVariState &v = Vari;
    const std::string head = "The station layout cannot be written: ";
    // Checks run in order and the first refusal is returned; an empty string allows the export.
    if (v.Status != 2 || v.nFiles < 1)
        return head + "no sequence is loaded.";
    const long nEl = v.Config.nElectrod;
    const long maxEl = static_cast<long>(SegmentLength) * nMaxStation;
    if (nEl > maxEl)
        return head + "the sequence has " + std::to_string(nEl) + " electrodes, the stations serve at most " +
               std::to_string(maxEl) + ".";
    // Only the last load counts: its readings run from the first reading of file F to the last of
    // file L.
    const long F = firstOfLastLoad(), L = v.nFiles;
    if (F < 1 || F > L)
        return head + "no sequence is loaded.";
    const long first = v.DataList[F].nData1, last = v.DataList[L].NdataLst;
    const long n = last - first + 1;
    if (n < 1)
        return head + "the sequence has no quadripoles.";
    if (n > v.Quadro.high())
        return head + "the sequence has " + std::to_string(n) + " readings but " +
               std::to_string(v.Quadro.high()) + " quadripoles.";
    // Every quadripole 1..n must be named by some reading of the last load; numbers outside 1..n
    // are ignored here.
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    for (long r = first; r <= last; ++r) {
        const long q = v.Data[r].nDatai;
        if (q >= 1 && q <= n)
            seen[static_cast<std::size_t>(q)] = 1;
    }
    for (long q = 1; q <= n; ++q)
        if (!seen[static_cast<std::size_t>(q)])
            return head + "quadripole " + std::to_string(q) + " has no reading.";
    for (long q = 1; q <= n; ++q) {
        const tDispositif &d = v.Quadro[q];
        const std::string which = "quadripole " + std::to_string(q) + " (A " + std::to_string(d.eA) + ", B " +
                                  std::to_string(d.eB) + ", M " + std::to_string(d.eM) + ", N " +
                                  std::to_string(d.eN) + ")";
        if (d.eM == 0 || d.eN == 0)
            return head + which + " lacks a potential electrode.";
        // 0 passes here because A or B may be absent (a pole); M and N were already required to be
        // nonzero.
        for (int e : {d.eA, d.eB, d.eM, d.eN})
            if (e < 0 || e > nEl)
                return head + which + " names an electrode outside 1.." + std::to_string(nEl) + ".";
    }
    return {};
}

bool SaveXML_Kesmir()
{
    const std::string refusal = KesmirRefusal();
    if (!refusal.empty()) {
        prompter().message(refusal, Prompter::Warning);
        return false;
    }
    // DataNumbers maps each quadripole position to its reading. That reading's bad flag becomes
    // Bad[q-1], the index the export uses.
    GetDataNumbers();
    tKesmirInput in;
    in.nElectrod = Vari.Config.nElectrod;
    for (long q = 1; q <= nQuadroAll; ++q) {
        in.Quads.push_back(Vari.Quadro[q]);
        in.Bad.push_back(IsBadValue(static_cast<long>(DataNumbers[q])));
    }
    const tKesmirLayout out = StationLayout(in);

    const std::string folder = KesmirFolder();
    safewrite::FileSet set;
    set.add(folder + "/kesmir.txt", out.Listing);
    set.add(folder + "/tresna.xml", out.Xml);
    set.commit();

    // Both files stand: the order and the edits go into the last load, and
    // every reading keeps pointing at its own quadripole.
    std::vector<std::int32_t> readings(static_cast<std::size_t>(nQuadroAll) + 1);
    // out.Order holds the 0-based input index j, i.e. old position j+1, so the quadripole now at q
    // keeps the reading old DataNumbers[j+1]. Order {1, 0} swaps the first two readings. The copy
    // is taken first because the next loop overwrites DataNumbers.
    for (long q = 1; q <= nQuadroAll; ++q)
        readings[static_cast<std::size_t>(q)] = DataNumbers[out.Order[static_cast<std::size_t>(q - 1)] + 1];
    for (long q = 1; q <= nQuadroAll; ++q) {
        Vari.Quadro[q] = out.Quads[static_cast<std::size_t>(q - 1)];
        DataNumbers[q] = readings[static_cast<std::size_t>(q)];
        // The reading points back at its quadripole's new position.
        Vari.Data[DataNumbers[q]].nDatai = static_cast<std::int32_t>(q);
    }
    return true;
}

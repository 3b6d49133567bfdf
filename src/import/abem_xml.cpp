/*
 * Reads an ABEM XML protocol into quadripoles and hands them to ProtocolFinish. ReadFile_XMLABEM
 * loads and parses the file with QDomDocument and checks that the root is a "Protocol" element
 * with children. It then walks the root's children from last to first. A "Sequence" goes to
 * GetProtocol, which passes each "Measure" to GetInjection, which reads each "Tx"/"Rx" pair
 * through GetValues; "SpreadFile" and "Description" fill the author and the comment. Every step
 * looks at children through childrenOf, so comments and white-space-only text never count, and
 * faults inside a Sequence are shown as information boxes and returned as false.
 */
#include "import/abem_xml.h"

#include <QDomDocument>
#include <QFile>

#include <charconv>

#include "datamodel/Clip.h"
#include "datamodel/Vari.h"
#include "import/ReadMessages.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/protocol_finish.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"

namespace {

// Text as the core keeps it: one byte per character (the low byte).
std::string bytesOf(const QString &s)
{
    // Each character keeps only its low 8 bits, so one above U+00FF turns into another byte:
    // U+0141 gives 0x41.
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s)
        out.push_back(static_cast<char>(c.unicode() & 0xFF));
    return out;
}

// An empty string counts as blank, since the loop finds no non-space character.
bool isBlankText(const QString &s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// The children that count: elements and text that is not only white space;
// comments, processing instructions and indentation are passed over.
std::vector<QDomNode> childrenOf(const QDomNode &n)
{
    std::vector<QDomNode> out;
    for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isElement())
            out.push_back(c);
        else if ((c.isText() || c.isCDATASection()) && !isBlankText(c.nodeValue()))
            out.push_back(c);
    }
    return out;
}

// True when at least one element or non-blank text child is there; the whole child list is built
// to find out.
bool hasChildren(const QDomNode &n) { return !childrenOf(n).empty(); }

// The value of a node: the text of an element (empty without children), the
// characters of a text node.
std::string valueOf(const QDomNode &n)
{
    // For an element this is the joined text of all its descendant text nodes, as
    // QDomElement::text gives it.
    if (n.isElement())
        return bytesOf(n.toElement().text());
    return bytesOf(n.nodeValue());
}

std::string nameOf(const QDomNode &n) { return bytesOf(n.nodeName()); }

void plainBox(const std::string &text) { prompter().message(text, Prompter::Information); }

// Only a word that from_chars reads to its very end as an integer in 0..32767 is taken: "12a",
// "-1", "40000" and an empty word all fail.
bool readNumber(const std::string &w, long &v)
{
    if (w.empty())
        return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v >= 0 && v <= 32767;
}

// Carried inside each quadripole, so later messages can name where the Rx element sits in the
// file.
std::string lineOf(const QDomNode &n) { return "line " + std::to_string(n.lineNumber()); }

} // namespace

bool GetValues(const QDomNode &element, long &first, long &second)
{
    // Only the first counted child of the element is read; further children are ignored.
    const std::vector<QDomNode> ch = childrenOf(element);
    if (ch.empty())
        return false;
    std::string st = valueOf(ch.front());
    const std::size_t b = st.find_first_of(FiguresChars);
    if (b == std::string::npos)
        return false;
    const std::size_t e = st.find_last_of(FiguresChars);
    // The text is cut to the span from the first to the last FiguresChars character, both
    // included: b = 1 and e = 3 keep 3 characters.
    st = st.substr(b, e - b + 1);
    std::string w1, w2;
    GetFirstWord(st, w1);
    GetFirstWord(st, w2);
    // Both words must pass readNumber; a missing second word is empty and so fails.
    return readNumber(w1, first) && readNumber(w2, second);
}

bool GetInjection(const QDomNode &measure, std::vector<tProtocolQuad> &quads)
{
    // a and b carry the latest Tx forward, so each Rx pairs with the most recent Tx before it, and
    // with 0 and 0 when no Tx came first.
    long a = 0, b = 0;
    for (const QDomNode &c : childrenOf(measure)) {
        const std::vector<QDomNode> inner = childrenOf(c);
        // This check runs before the name test, so an empty child of any name stops the whole
        // Measure.
        if (inner.empty()) {
            plainBox("Empty XML node \"" + valueOf(c) + "\" is found instead \"Measure\"");
            return false;
        }
        const std::string name = nameOf(c);
        // Children with other names are passed over without a message.
        if (name != "Tx" && name != "Rx")
            continue;
        // A Tx or Rx must hold text only; a nested element under it is refused.
        if (hasChildren(inner.front())) {
            plainBox("Not empty XML node \"" + nameOf(inner.front()) + "\" is found instead \"Tx/Rx\" values");
            return false;
        }
        long x = 0, y = 0;
        if (!GetValues(c, x, y)) {
            plainBox("Error by read " + name + " values: \"" + valueOf(inner.front()) + "\"");
            return false;
        }
        if (name == "Tx") {
            a = x;
            b = y;
        } else {
            // The limit is checked before every push, and refuseRead does not return, so quads
            // never grows past protocolQuadMax().
            if (static_cast<long>(quads.size()) >= protocolQuadMax())
                refuseRead(tooManyQuadripolesText());
            // Tx "1 2" followed by Rx "3 4" and Rx "4 5" gives the quadripoles 1 2 3 4 and 1 2 4
            // 5.
            quads.push_back({a, b, x, y, lineOf(c)});
        }
    }
    return true;
}

bool GetProtocol(const QDomNode &sequence, std::vector<tProtocolQuad> &quads)
{
    for (const QDomNode &c : childrenOf(sequence)) {
        // A non-blank text child has no children either, so it is reported here with its text.
        if (!hasChildren(c)) {
            plainBox("Empty XML node \"" + valueOf(c) + "\" is found instead \"Measure\"");
            return false;
        }
        if (nameOf(c) != "Measure") {
            plainBox("XML node \"" + nameOf(c) + "\" is found instead \"Measure\"");
            return false;
        }
        // Quadripoles of successive Measures are appended to the same vector.
        if (!GetInjection(c, quads))
            return false;
    }
    return true;
}

bool ReadFile_XMLABEM(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    tVariState &v = beginRead();

    QFile f(QFile::decodeName(QByteArray::fromStdString(req.fileName)));
    // refuseRead does not return, so a file that cannot be opened ends the read here.
    if (!f.open(QIODevice::ReadOnly))
        refuseRead("File \"" + req.fileName + "\" not found");
    const QByteArray bytes = f.readAll();
    f.close();
    QDomDocument doc;
    QString error;
    int errorLine = 0, errorColumn = 0;
    // The raw bytes go to the parser, which picks the encoding itself; on failure its line and
    // column go into the message.
    if (!doc.setContent(bytes, &error, &errorLine, &errorColumn))
        refuseRead("XML error in line " + std::to_string(errorLine) + ", column " + std::to_string(errorColumn) +
                   ": " + bytesOf(error));

    const QDomElement root = doc.documentElement();
    const bool rootChildren = !root.isNull() && hasChildren(root);
    // A missing root, a root without counted children, or one with another name is refused; only
    // the box text changes for a "Spead" root with children.
    if (!rootChildren || nameOf(root) != "Protocol") {
        plainBox(rootChildren && nameOf(root) == "Spead" ? "This is spread file" : "Not Protocolfile");
        refuseRead("");
    }

    // Cleared first, so a file without a Description leaves the comment empty.
    v.Sign.Comment.set("");
    bool good = false;
    bool sequence = false; // a Sequence with children was met
    std::vector<tProtocolQuad> quads;
    const std::vector<QDomNode> children = childrenOf(root);
    // Because the walk runs backwards, the first SpreadFile and the first Description in document
    // order also overwrite any later ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const QDomNode &c = *it;
        // A child without counted children, such as an empty Sequence, is skipped and does not set
        // sequence.
        if (!hasChildren(c))
            continue;
        const std::string name = nameOf(c);
        if (name == "Sequence") {
            // The first Sequence of the document decides; only its
            // quadripoles are kept.
            std::vector<tProtocolQuad> mine;
            sequence = true;
            good = GetProtocol(c, mine);
            quads = std::move(mine);
        } else if (name == "SpreadFile") {
            const std::string val = valueOf(c);
            // A value longer than tAuthorSt::size() - 1 characters is replaced by "ABEM" as a
            // whole instead of being cut.
            v.Sign.Author.set(val.size() > tAuthorSt::size() - 1 ? std::string("ABEM") : val);
        } else if (name == "Description") {
            // Cut to CommLength - 1 characters; a shorter text is kept whole.
            v.Sign.Comment.set(valueOf(c).substr(0, CommLength - 1));
        }
    }
    // A protocol without a Sequence that holds anything is refused as one
    // without quadripoles (and so is one whose Sequence gave none).
    if (!sequence)
        refuseRead(noQuadripolesText());
    // good is false only when GetProtocol has already shown its box, so the refusal carries no
    // text of its own.
    if (!good)
        refuseRead(""); // told already
    // Only the quadripoles of the Sequence that decided reach ProtocolFinish.
    ProtocolFinish(quads, req.nFilesOld, 1.0f);
    return true;
}

// The two generated players read back with the test's own SWF reader: the
// compressed header, the tags in order (no font among them), the video
// object on the stage, and a script that parses cleanly to its end, reads
// the page's parameters and drives the stream. Then the script compiler
// itself: precedence, short-circuits, branches and its faults.
#include "core/items/embedded_items.h"
#include "script_compiler.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vexo;

namespace {

// Yields an empty array when the file cannot be opened, so callers catch a missing player with a
// plain isEmpty check rather than a separate error.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Little-endian reads that fail the test instead of reading past the end.
class Reader
{
public:
    // Takes its own copy of the bytes and reads from offset 0; every read past the end sets a flag
    // that stays set and yields zero or an empty array, so a truncated input gives wrong values
    // but never reads out of range.
    explicit Reader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype pos() const { return m_pos; }
    quint32 u8()
    {
        if (m_pos >= m_bytes.size()) {
            m_overrun = true;
            return 0;
        }
        return quint8(m_bytes[m_pos++]);
    }
    // Each read goes through u8, so a short tail leaves the missing bytes as zero and sets the
    // overrun flag.
    quint32 u16() { return u8() | (u8() << 8); }
    quint32 u32() { return u16() | (u16() << 16); }
    QByteArray take(qsizetype n)
    {
        // A negative length counts as an overrun too, so a corrupt length field cannot move the
        // position backwards.
        if (n < 0 || m_pos + n > m_bytes.size()) {
            m_overrun = true;
            return {};
        }
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    QByteArray str()
    {
        // The terminating zero is consumed but not returned; with no zero left, the position stays
        // put and the flag is set.
        const qsizetype zero = m_bytes.indexOf('\0', m_pos);
        if (zero < 0) {
            m_overrun = true;
            return {};
        }
        const QByteArray out = m_bytes.mid(m_pos, zero - m_pos);
        m_pos = zero + 1;
        return out;
    }
    // Unsigned bit fields, most significant bit first.
    quint32 bits(int n)
    {
        // Leftover bits of the current byte carry over between calls until alignToByte drops them.
        // Example: for the byte 0x78 (01111000), bits(5) gives 01111 = 15 and leaves three bits
        // for the next call.
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            if (m_bitsLeft == 0) {
                m_bitByte = u8();
                m_bitsLeft = 8;
            }
            v = (v << 1) | ((m_bitByte >> --m_bitsLeft) & 1u);
        }
        return v;
    }
    void alignToByte() { m_bitsLeft = 0; }
    bool overrun() const { return m_overrun; }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    quint32 m_bitByte = 0;
    int m_bitsLeft = 0;
    bool m_overrun = false;
};

struct SwfTag
{
    int code;
    QByteArray body;
};

struct Movie
{
    QByteArray signature;
    int version = 0;
    quint32 declaredLength = 0;
    quint32 realLength = 0;
    int widthTwips = 0;
    int heightTwips = 0;
    int frameCount = 0;
    QList<SwfTag> tags;
    bool tagsEndCleanly = false;
};

// Expects at least the eight header bytes: three signature bytes, a version byte and the
// little-endian total length.
Movie readMovie(const QByteArray &file)
{
    Movie m;
    m.signature = file.left(3);
    m.version = quint8(file.at(3));
    m.declaredLength = Reader(file.mid(4, 4)).u32();
    // qUncompress wants the expected size in four big-endian bytes first.
    QByteArray sized(4, '\0');
    // The declared length counts the eight uncompressed header bytes, so the body's expected size
    // is eight less; a declared 1000 asks for 992 bytes.
    qToBigEndian(m.declaredLength - 8, sized.data());
    const QByteArray body = qUncompress(sized + file.mid(8));
    // Adding the eight back makes realLength directly comparable with declaredLength; a failed or
    // short decompression shows up as a mismatch.
    m.realLength = quint32(body.size() + 8);

    Reader r(body);
    // The frame size rectangle starts with a 5-bit width, then holds four signed-looking fields of
    // that width each, read here as unsigned.
    const int nbits = int(r.bits(5));
    const auto field = [&] { return int(r.bits(nbits)); };
    const int xmin = field(), xmax = field(), ymin = field(), ymax = field();
    m.widthTwips = xmax - xmin;
    m.heightTwips = ymax - ymin;
    r.alignToByte();
    r.u16(); // frame rate
    m.frameCount = int(r.u16());
    while (!r.atEnd() && !r.overrun()) {
        const quint32 header = r.u16();
        // A tag header keeps the code in its top ten bits and a length in the low six; six set
        // bits mean a 32-bit length follows. Example: header 0x1144 is code 69 with a 4-byte body.
        quint32 length = header & 0x3f;
        if (length == 0x3f)
            length = r.u32();
        m.tags.append({int(header >> 6), r.take(qsizetype(length))});
        // Reading stops at the end tag (code 0), so anything after it stays unread and makes atEnd
        // false below.
        if (m.tags.last().code == 0)
            break;
    }
    // Clean means no overrun, the end tag is the last tag, and it ends at the very last byte of
    // the body.
    m.tagsEndCleanly = !r.overrun() && r.atEnd() && !m.tags.isEmpty() && m.tags.last().code == 0;
    return m;
}

// What a script does, as far as the test needs: its strings, the names it
// reads as variables, and whether every action and branch is well formed.
struct Script
{
    QList<quint32> codes; // every action's code in order
    QStringList pushedStrings;
    QSet<QString> variablesRead;
    QSet<QString> methodsCalled;
    bool wellFormed = false;
    QString fault;
};

// Walks the actions once, in byte order; a body defined by a function action is not skipped, so
// its actions are checked and listed like any others.
Script readScript(const QByteArray &code)
{
    Script s;
    Reader r(code);
    // Offsets where an action starts; every branch target must be one of them.
    QSet<qsizetype> starts;
    QList<qsizetype> branchTargets;
    // Only a string pushed by the action right before counts as the name a get-variable or
    // call-method action uses; every short action clears it.
    QString lastString;
    bool ended = false;
    while (!r.atEnd() && !r.overrun()) {
        starts.insert(r.pos());
        const quint32 op = r.u8();
        s.codes.append(op);
        if (op == 0x00) {
            ended = true;
            break;
        }
        // Codes below 0x80 have no length field and no data; any code outside the known set ends
        // the read as a fault.
        if (op < 0x80) {
            static const QSet<quint32> known = {0x07, 0x0b, 0x0c, 0x0d, 0x12, 0x17, 0x1c, 0x1d,
                                                0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x47, 0x48,
                                                0x49, 0x4c, 0x4e, 0x4f, 0x52, 0x53, 0x67};
            if (!known.contains(op)) {
                s.fault = QStringLiteral("unknown action 0x%1").arg(op, 0, 16);
                return s;
            }
            if (op == 0x1c)
                s.variablesRead.insert(lastString);
            if (op == 0x52)
                s.methodsCalled.insert(lastString);
            lastString.clear();
            continue;
        }
        // Codes from 0x80 on carry a 16-bit length and that many data bytes, read through their
        // own Reader so a wrong length is caught below.
        const qsizetype length = qsizetype(r.u16());
        Reader data(r.take(length));
        switch (op) {
        case 0x96: // push
            while (!data.atEnd() && !data.overrun()) {
                const quint32 type = data.u8();
                // Type 0 holds a zero-terminated string; types 7, 6 and 5 are skipped as 4, 8 and
                // 1 bytes, types 2 and 3 carry no data, and anything else is a fault.
                if (type == 0) {
                    lastString = QString::fromUtf8(data.str());
                    s.pushedStrings.append(lastString);
                } else if (type == 7) {
                    data.u32();
                } else if (type == 6) {
                    data.take(8);
                } else if (type == 5) {
                    data.u8();
                } else if (type != 2 && type != 3) {
                    s.fault = QStringLiteral("unexpected push type %1").arg(type);
                    return s;
                }
            }
            break;
        case 0x99: // jump
        case 0x9d: // if
            // The signed offset counts from the byte after the branch action, which is r.pos()
            // here; 0xFFFB is read as -5 and lands five bytes back.
            branchTargets.append(r.pos() + qint16(quint16(data.u16())));
            break;
        case 0x9b: { // function: its body follows inline and is read on
            data.str();
            const quint32 params = data.u16();
            for (quint32 i = 0; i < params; ++i)
                data.str();
            // The last 16-bit field is read only to consume it, so the length check still holds.
            data.u16();
            break;
        }
        default:
            s.fault = QStringLiteral("unknown action 0x%1").arg(op, 0, 16);
            return s;
        }
        // The data must be used exactly: reading past it or leaving bytes over both mean the
        // declared length is wrong.
        if (data.overrun() || !data.atEnd()) {
            s.fault = QStringLiteral("action 0x%1 has a wrong length").arg(op, 0, 16);
            return s;
        }
    }
    // Stopping at the first End is not enough; bytes after it also count as a fault.
    if (!ended || !r.atEnd() || r.overrun()) {
        s.fault = QStringLiteral("the script does not end with End at its last byte");
        return s;
    }
    for (qsizetype target : branchTargets) {
        if (!starts.contains(target)) {
            s.fault = QStringLiteral("a branch lands inside an action");
            return s;
        }
    }
    s.wellFormed = true;
    return s;
}

// A path fixed at compile time by the build: the folder the generated players are read from and
// compared with.
const QString kBuilt = QStringLiteral(VEXO_PLAYERS_DIR);

} // namespace

class SwfPlayersTest : public QObject
{
    Q_OBJECT
private slots:
    void playerIsAStreamingMovieWithControls_data();
    void playerIsAStreamingMovieWithControls();
    void generatorWritesTheSameBytesEveryRun();
    void compilerKeepsPrecedenceAndOrder_data();
    void compilerKeepsPrecedenceAndOrder();
    void compilerNamesTheLineOfAFault_data();
    void compilerNamesTheLineOfAFault();
};

// Each player reads only its own page parameters, so each row's foreign list is the other player's
// list, checked as never read.
void SwfPlayersTest::playerIsAStreamingMovieWithControls_data()
{
    const QStringList player1 = {"file", "width", "height", "searchbar"};
    const QStringList player2 = {"flv",        "title",    "margin",
                                 "showvolume", "showtime", "showfullscreen"};
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QStringList>("foreignParameters");
    QTest::newRow("player 1") << "player1" << 9 << player1 << player2;
    QTest::newRow("player 2") << "player2" << 8 << player2 << player1;
}

void SwfPlayersTest::playerIsAStreamingMovieWithControls()
{
    QFETCH(QString, name);
    QFETCH(int, version);
    QFETCH(QStringList, parameters);
    QFETCH(QStringList, foreignParameters);

    const QByteArray file = readFile(kBuilt + "/" + name + ".swf");
    QVERIFY(!file.isEmpty());
    // Limits the file to 16 KiB; the message shows the actual size when it is over.
    QVERIFY2(file.size() <= 16 * 1024, qPrintable(QString::number(file.size())));
    // The program carries exactly the generated movie.
    QCOMPARE(ReadEmbeddedItem(QStringLiteral("flash"), name).value_or(QByteArray()), file);

    const Movie movie = readMovie(file);
    QCOMPARE(movie.signature, QByteArray("CWS"));
    QCOMPARE(movie.version, version);
    QCOMPARE(movie.realLength, movie.declaredLength);
    QVERIFY(movie.widthTwips > 0 && movie.heightTwips > 0);
    QCOMPARE(movie.frameCount, 1);
    QVERIFY(movie.tagsEndCleanly);

    QList<int> codes;
    for (const SwfTag &t : movie.tags)
        codes.append(t.code);
    // FileAttributes, background, video, its placement, script, frame, end:
    // no font travels in the movie, text uses the device font.
    QCOMPARE(codes, (QList<int>{69, 9, 60, 26, 12, 1, 0}));
    // Tag 0 is FileAttributes by the order checked just above; its first four bytes are its flags.
    QVERIFY2(!(Reader(movie.tags[0].body).u32() & 0x08), "an AVM1 movie, not AS3");

    // The placement must refer to the video by the character id that the video tag starts with.
    Reader video(movie.tags[2].body);
    const quint32 videoId = video.u16();
    Reader place(movie.tags[3].body);
    const quint32 flags = place.u8();
    QVERIFY((flags & 0x22) == 0x22); // has a character and a name
    place.u16();                     // depth
    QCOMPARE(place.u16(), videoId);
    if (flags & 0x04) {
        place.bits(7); // no scale, no rotation, translate width
        place.alignToByte();
    }
    // The name is what the script looks up, so it must be exactly "video".
    QCOMPARE(place.str(), QByteArray("video"));

    const Script script = readScript(movie.tags[4].body);
    QVERIFY2(script.wellFormed, qPrintable(script.fault));
    for (const QString &p : parameters)
        QVERIFY2(script.variablesRead.contains(p), qPrintable(p));
    for (const QString &p : foreignParameters)
        QVERIFY2(!script.variablesRead.contains(p), qPrintable(p));
    for (const char *s : {"NetConnection", "NetStream", "video", "onStatus", "onMetaData",
                          "NetStream.Play.Stop", "NetStream.Play.StreamNotFound", "onPress",
                          "onEnterFrame", "displayState", "fullScreen", "_sans"})
        QVERIFY2(script.pushedStrings.contains(QLatin1String(s)), s);
    for (const char *m : {"connect", "attachVideo", "attachAudio", "play", "pause", "seek",
                          "setVolume", "createTextField", "createEmptyMovieClip"})
        QVERIFY2(script.methodsCalled.contains(QLatin1String(m)), m);
}

// The generator runs twice into fresh folders; both outputs must match each other and the built
// players, so a stale or nondeterministic build fails.
void SwfPlayersTest::generatorWritesTheSameBytesEveryRun()
{
    QTemporaryDir first, second;
    QVERIFY(first.isValid() && second.isValid());
    for (const QTemporaryDir *dir : {&first, &second})
        QCOMPARE(QProcess::execute(QStringLiteral(VEXO_SWF_PLAYERS_EXE),
                                   {dir->path(), QStringLiteral(VEXO_PLAYER_SCRIPTS_DIR)}),
                 0);
    for (const char *name : {"/player1.swf", "/player2.swf"}) {
        const QByteArray made = readFile(first.path() + name);
        QVERIFY(!made.isEmpty());
        QCOMPARE(readFile(second.path() + name), made);
        QCOMPARE(readFile(kBuilt + name), made);
    }
}

// Copies the compiler's bytes into a QByteArray for readScript; a ScriptError from CompileScript
// passes through to the caller.
QByteArray compiled(const char *source)
{
    const Bytes code = CompileScript(source);
    return QByteArray(reinterpret_cast<const char *>(code.data()), qsizetype(code.size()));
}

void SwfPlayersTest::compilerKeepsPrecedenceAndOrder_data()
{
    // Action codes: 0x96 push, 0x1c get variable, 0x1d set variable, 0x47 add,
    // 0x0b subtract, 0x0c multiply, 0x4c duplicate, 0x12 not, 0x9d branch if
    // true, 0x99 jump, 0x17 pop, 0x3d call, 0x52 call method, 0x67 greater,
    // 0x9b function, 0x3c define local, 0x3e return; 0x07 stop, 0x00 end.
    using Codes = QList<quint32>;
    QTest::addColumn<QString>("source");
    QTest::addColumn<Codes>("codes");
    // The product is computed before the sum: push x, push and get a, b and c, multiply, add, set
    // x; every compiled script here ends with stop and end.
    QTest::newRow("product before sum")
        << "x = a + b * c;"
        << Codes{0x96, 0x96, 0x1c, 0x96, 0x1c, 0x96, 0x1c, 0x0c, 0x47, 0x1d, 0x07, 0x00};
    QTest::newRow("brackets first")
        << "x = (a + b) * c;"
        << Codes{0x96, 0x96, 0x1c, 0x96, 0x1c, 0x47, 0x96, 0x1c, 0x0c, 0x1d, 0x07, 0x00};
    QTest::newRow("subtraction from the left")
        << "x = a - b - c;"
        << Codes{0x96, 0x96, 0x1c, 0x96, 0x1c, 0x0b, 0x96, 0x1c, 0x0b, 0x1d, 0x07, 0x00};
    // For a || b, a is duplicated and the branch jumps past b when it is true, leaving the copy as
    // the result; otherwise pop drops it. The && part negates before branching, so c is evaluated
    // only when b is true.
    QTest::newRow("and before or, both short")
        << "x = a || b && c;" << Codes{0x96, 0x96, 0x1c, 0x4c, 0x9d, 0x17, 0x96, 0x1c, 0x4c,
                                       0x12, 0x9d, 0x17, 0x96, 0x1c, 0x1d, 0x07, 0x00};
    // a <= b is compiled as not (a > b): greater, then not.
    QTest::newRow("at most is not greater")
        << "x = a <= b;" << Codes{0x96, 0x96, 0x1c, 0x96, 0x1c, 0x67, 0x12, 0x1d, 0x07, 0x00};
    QTest::newRow("conditional") << "x = c ? 1 : 2;" << Codes{0x96, 0x96, 0x1c, 0x9d, 0x96,
                                                              0x99, 0x96, 0x1d, 0x07, 0x00};
    QTest::newRow("if and else") << "if (a) f(); else g();"
                                 << Codes{0x96, 0x1c, 0x12, 0x9d, 0x96, 0x96, 0x3d, 0x17,
                                          0x99, 0x96, 0x96, 0x3d, 0x17, 0x07, 0x00};
    // Arguments are pushed last first (2, then 1), then their count, the object and the method
    // name before call method, and pop drops the unused result.
    QTest::newRow("method arguments last first")
        << "o.m(1, 2);" << Codes{0x96, 0x96, 0x96, 0x96, 0x1c, 0x96, 0x52, 0x17, 0x07, 0x00};
    QTest::newRow("function with a local")
        << "function f(n) { var y = n; return y; }"
        << Codes{0x9b, 0x96, 0x96, 0x1c, 0x3c, 0x96, 0x1c, 0x3e, 0x07, 0x00};
}

void SwfPlayersTest::compilerKeepsPrecedenceAndOrder()
{
    QFETCH(QString, source);
    QFETCH(QList<quint32>, codes);
    const Script script = readScript(compiled(qPrintable(source)));
    QVERIFY2(script.wellFormed, qPrintable(script.fault));
    QCOMPARE(script.codes, codes);
}

void SwfPlayersTest::compilerNamesTheLineOfAFault_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing operand") << "x = ;"
                                     << "script line 1: unexpected ';'";
    QTest::newRow("unclosed bracket") << "a = 1;\nb = (2;"
                                      << "script line 2: expected ')'";
    QTest::newRow("unclosed string") << "x = 'abc;"
                                     << "script line 1: unclosed string";
    QTest::newRow("unclosed block") << "if (a) {\n"
                                    << "script line 2: missing '}'";
    QTest::newRow("assignment to a call") << "f() = 1;"
                                          << "script line 1: cannot assign";
    QTest::newRow("stray character") << "x = 1 # 2;"
                                     << "script line 1: unexpected character";
}

// The message only has to start with the expected text, so detail after it is allowed; a compile
// that throws nothing fails the row, and another exception type is not caught here.
void SwfPlayersTest::compilerNamesTheLineOfAFault()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    try {
        compiled(qPrintable(source));
        QFAIL("the compiler accepted it");
    } catch (const ScriptError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(message), e.what());
    }
}

// Runs the slots without a GUI application; the moc include is needed because the class with
// Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(SwfPlayersTest)
#include "swf_players_test.moc"

// The reference server's answers: the JSON writer that the record lists go through, the time
// stamps in them, and the memory of large answers that is written into again. The bytes matter,
// not only what they mean: clients read them, the stores are compared byte for byte, and
// numbers keep the form they have always had.

#include "api/answer_buffers.h"
#include "api/iso_timestamp.h"
#include "api/json_writer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <random>

using namespace qel::backend;

namespace {

// Sets the process's time zone for one test and restores it after.
class ZoneScope {
public:
    explicit ZoneScope(const QByteArray& zone)
        : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadZone;
};

QByteArray written(const std::function<void(JsonWriter&)>& write) {
    JsonWriter json;
    write(json);
    return json.take();
}

// What the lists have always had for a time stamp: Qt's local time with its offset in minutes.
QByteArray qtLocalText(qint64 seconds) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    const int offset = local.offsetFromUtc();
    QByteArray text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    if (offset == 0)
        return text + 'Z';
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? '-' : '+') + QByteArray::number(minutes / 60).rightJustified(2, '0') + ':' +
           QByteArray::number(minutes % 60).rightJustified(2, '0');
}

} // namespace

class TestBackendAnswers : public QObject {
    Q_OBJECT

private slots:
    void stringsAreEscapedWhereJsonAsks_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("plain") << QByteArray("EK 2041") << QByteArray(R"("EK 2041")");
        QTest::newRow("empty") << QByteArray("") << QByteArray(R"("")");
        QTest::newRow("quote and backslash")
            << QByteArray("O'Hare \"T1\" \\ B") << QByteArray("\"O'Hare \\\"T1\\\" \\\\ B\"");
        QTest::newRow("line breaks and tab") << QByteArray("a\nb\rc\td") << QByteArray(R"("a\nb\rc\td")");
        QTest::newRow("other control characters")
            << QByteArray("\x01\x08\x0c\x1f", 4) << QByteArray(R"("\u0001\u0008\u000c\u001f")");
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QByteArray(R"("a\u0000b")");
        QTest::newRow("DEL and UTF-8 pass as they are")
            << QByteArray("\x7f Zürich ✈ 市 🛫") << QByteArray("\"\x7f Zürich ✈ 市 🛫\"");
        QTest::newRow("escape after a long plain run")
            << QByteArray(300, 'x') + '"' + QByteArray(300, 'y')
            << '"' + QByteArray(300, 'x') + "\\\"" + QByteArray(300, 'y') + '"';
        QTest::newRow("only escapes")
            << QByteArray(2000, '\n') << '"' + QByteArray("\\n").repeated(2000) + '"';
    }

    void stringsAreEscapedWhereJsonAsks() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, json);
        QCOMPARE(written([&](JsonWriter& w) { w.utf8String(utf8); }), json);
        QCOMPARE(written([&](JsonWriter& w) { w.string(QString::fromUtf8(utf8)); }), json);
        // And it reads back as the same text.
        const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']');
        QCOMPARE(document.array().at(0).toString(), QString::fromUtf8(utf8));
    }

    void numbersKeepTheirForm_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("json");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("whole") << 575.0 << QByteArray("575");
        QTest::newRow("half") << 351.5 << QByteArray("351.5");
        QTest::newRow("negative fee") << -14597.5 << QByteArray("-14597.5");
        QTest::newRow("a tenth") << 0.1 << QByteArray("0.1");
        QTest::newRow("a sum that is not three tenths") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("exponent shorter") << 100000.0 << QByteArray("1e+05");
        QTest::newRow("as long either way: decimal") << 10000.0 << QByteArray("10000");
        QTest::newRow("small, exponent shorter") << 0.0001 << QByteArray("1e-04");
        QTest::newRow("small, decimal shorter") << 0.00012 << QByteArray("0.00012");
        QTest::newRow("many digits, decimal") << 123456789012345680.0 << QByteArray("123456789012345680");
        QTest::newRow("three-digit exponent") << 1.5e300 << QByteArray("1.5e+300");
        QTest::newRow("smallest subnormal")
            << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
        QTest::newRow("largest") << std::numeric_limits<double>::max()
                                 << QByteArray("1.7976931348623157e+308");
        QTest::newRow("not a number") << nan << QByteArray("null");
        QTest::newRow("infinity") << -infinity << QByteArray("null");
    }

    void numbersKeepTheirForm() {
        QFETCH(double, value);
        QFETCH(QByteArray, json);
        QCOMPARE(written([&](JsonWriter& w) { w.real(value); }), json);
    }

    // The form QByteArray::number's shortest representation gives, which the answers had before
    // the writer formatted numbers itself, for doubles of every kind.
    void realsMatchTheShortestQtForm() {
        std::mt19937_64 random(20261215);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < 200'000; ++i) {
            quint64 bits = random();
            double any;
            std::memcpy(&any, &bits, sizeof any);
            const double values[] = {any, std::round(unit(random) * 1e7) / 100.0,
                                     std::ldexp(unit(random), int(random() % 400) - 200),
                                     double(qint64(random() >> (random() % 64)))};
            for (const double value : values) {
                if (!std::isfinite(value))
                    continue;
                const QByteArray expected =
                    value == 0 ? QByteArray("0")
                               : QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
                const QByteArray actual = written([&](JsonWriter& w) { w.real(value); });
                if (actual != expected)
                    QFAIL(qPrintable(QStringLiteral("%1: %2, not %3")
                                         .arg(value, 0, 'g', 17)
                                         .arg(QString::fromLatin1(actual), QString::fromLatin1(expected))));
            }
        }
    }

    void integersAtTheirLimits() {
        QCOMPARE(written([](JsonWriter& w) {
                     w.beginArray();
                     for (const qint64 value : {qint64(0), qint64(-1), std::numeric_limits<qint64>::min(),
                                                std::numeric_limits<qint64>::max()})
                         w.integer(value);
                     w.endArray();
                 }),
                 QByteArray("[0,-1,-9223372036854775808,9223372036854775807]"));
    }

    void containersGetTheirCommas() {
        const QByteArray json = written([](JsonWriter& w) {
            w.beginObject();
            w.key(QLatin1String("a"));
            w.beginArray();
            w.integer(1);
            w.beginObject();
            w.key(QLatin1String("b"));
            w.beginArray();
            w.endArray();
            w.endObject();
            w.beginArray();
            w.endArray();
            w.boolean(false);
            w.endArray();
            w.key(QLatin1String("c"));
            w.beginObject();
            w.endObject();
            w.key(QLatin1String("d"));
            w.null();
            w.key(QLatin1String("e"));
            w.raw(R"({"x":[1]})");
            w.key(QLatin1String("f"));
            w.boolean(true);
            w.endObject();
        });
        QCOMPARE(json, QByteArray(R"({"a":[1,{"b":[]},[],false],"c":{},"d":null,"e":{"x":[1]},"f":true})"));
    }

    void takeStartsAnEmptyDocument() {
        JsonWriter json;
        json.beginArray();
        json.integer(1);
        json.endArray();
        QCOMPARE(json.take(), QByteArray("[1]"));
        json.beginArray();
        json.integer(2);
        json.endArray();
        QCOMPARE(json.take(), QByteArray("[2]"));
        QCOMPARE(json.take(), QByteArray());
    }

    // A buffer handed in gives its memory, not its contents; a document larger than any room
    // taken at first grows, whatever the sizes of the pieces.
    void buffersGiveTheirRoomAndDocumentsGrow_data() {
        QTest::addColumn<QByteArray>("buffer");
        QTest::newRow("no buffer") << QByteArray();
        QByteArray small(64, 'x');
        QTest::newRow("a used small buffer") << small;
        QByteArray large;
        large.reserve(1 << 20);
        large.fill('x', 1000);
        QTest::newRow("a used large buffer") << large;
    }

    void buffersGiveTheirRoomAndDocumentsGrow() {
        QFETCH(QByteArray, buffer);
        JsonWriter json(buffer);
        json.beginArray();
        constexpr int kItems = 200'000;
        for (int i = 0; i < kItems; ++i) {
            json.beginObject();
            json.key(QLatin1String("id"));
            json.integer(i);
            json.key(QLatin1String("note"));
            json.utf8String(i % 1000 == 0 ? QByteArray(5000, '"') : QByteArray("n"));
            json.endObject();
        }
        json.endArray();
        const QByteArray text = json.take();
        QVERIFY(!text.contains('x'));
        QJsonParseError error;
        const QJsonArray items = QJsonDocument::fromJson(text, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(items.size(), kItems);
        QCOMPARE(items.last().toObject().value("id").toInt(), kItems - 1);
        QCOMPARE(items.at(3000).toObject().value("note").toString(), QString(5000, QLatin1Char('"')));
    }

    // Memory of a large answer is handed out again once its connection has let it go, never
    // while it holds it.
    void answerMemoryIsReusedOnlyOnceSent() {
        AnswerBuffers buffers(2);
        constexpr qsizetype kLarge = AnswerBuffers::kSmallestKept;
        QByteArray sending(kLarge, 'a');
        const char* memory = sending.constData();
        buffers.keep(sending);

        const QByteArray meanwhile = buffers.take(kLarge);
        QVERIFY(meanwhile.constData() != memory);
        QVERIFY(meanwhile.capacity() >= kLarge);
        QCOMPARE(sending, QByteArray(kLarge, 'a'));

        sending = QByteArray(); // sent
        const QByteArray reused = buffers.take(kLarge);
        QCOMPARE(reused.constData(), memory);
        QCOMPARE(reused.size(), 0);
        QVERIFY(reused.capacity() >= kLarge);
    }

    // The smallest kept buffer that is large enough; only the latest are kept, and clear() lets
    // them all go. (Told apart by their room: freed memory may come back at the same address.)
    void answerMemoryKeptIsTheLatestAndFitsBest() {
        constexpr qsizetype kMiB = 1024 * 1024;
        AnswerBuffers buffers(2);
        for (const qsizetype size : {1 * kMiB, 3 * kMiB, 2 * kMiB})
            buffers.keep(QByteArray(size, 'x'));                       // the 1 MiB one is pushed out
        buffers.keep(QByteArray(kMiB - 1, 'x'));                       // too small to keep
        QCOMPARE(buffers.take(kMiB / 2 + 1).capacity(), kMiB / 2 + 1); // small: never from the kept
        QCOMPARE(buffers.take(2 * kMiB + 1).capacity(), 3 * kMiB);
        QCOMPARE(buffers.take(kMiB).capacity(), 2 * kMiB);
        QCOMPARE(buffers.take(kMiB).capacity(), kMiB); // none left: a new one

        buffers.keep(QByteArray(2 * kMiB, 'x'));
        buffers.clear();
        QCOMPARE(buffers.take(kMiB).capacity(), kMiB);
    }

    void timestampsInTheServersZone_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("epoch") << QByteArray("UTC") << qint64(0) << QByteArray("1970-01-01T00:00:00Z");
        QTest::newRow("before the epoch")
            << QByteArray("UTC") << qint64(-1) << QByteArray("1969-12-31T23:59:59Z");
        QTest::newRow("leap day of a fourth century")
            << QByteArray("UTC") << qint64(951782400) << QByteArray("2000-02-29T00:00:00Z");
        QTest::newRow("no leap day in 2100")
            << QByteArray("UTC") << qint64(4107542399) << QByteArray("2100-02-28T23:59:59Z");
        QTest::newRow("March 2100") << QByteArray("UTC") << qint64(4107542400)
                                    << QByteArray("2100-03-01T00:00:00Z");
        QTest::newRow("1900") << QByteArray("UTC") << qint64(-2208988800)
                              << QByteArray("1900-01-01T00:00:00Z");
        QTest::newRow("last of year 9999")
            << QByteArray("UTC") << qint64(253402300799) << QByteArray("9999-12-31T23:59:59Z");
        QTest::newRow("year 10000") << QByteArray("UTC") << qint64(253402300800)
                                    << QByteArray("10000-01-01T00:00:00Z");
        QTest::newRow("first of year 1")
            << QByteArray("UTC") << qint64(-62135596800) << QByteArray("0001-01-01T00:00:00Z");
        // QDate has no year 0: the year before 1 is -1.
        QTest::newRow("year -1") << QByteArray("UTC") << qint64(-62135596801)
                                 << QByteArray("-001-12-31T23:59:59Z");
        QTest::newRow("before summer time")
            << QByteArray("Europe/Berlin") << qint64(1774745999) << QByteArray("2026-03-29T01:59:59+01:00");
        QTest::newRow("summer time") << QByteArray("Europe/Berlin") << qint64(1774746000)
                                     << QByteArray("2026-03-29T03:00:00+02:00");
        QTest::newRow("last summer second")
            << QByteArray("Europe/Berlin") << qint64(1792889999) << QByteArray("2026-10-25T02:59:59+02:00");
        QTest::newRow("the hour again")
            << QByteArray("Europe/Berlin") << qint64(1792890000) << QByteArray("2026-10-25T02:00:00+01:00");
        QTest::newRow("half hour ahead")
            << QByteArray("Asia/Kolkata") << qint64(1781000000) << QByteArray("2026-06-09T15:43:20+05:30");
        QTest::newRow("half hour behind, summer") << QByteArray("America/St_Johns") << qint64(1781000000)
                                                  << QByteArray("2026-06-09T07:43:20-02:30");
        QTest::newRow("half hour behind, winter") << QByteArray("America/St_Johns") << qint64(1798000000)
                                                  << QByteArray("2026-12-23T00:56:40-03:30");
        QTest::newRow("three quarters ahead")
            << QByteArray("Pacific/Chatham") << qint64(1781000000) << QByteArray("2026-06-09T22:58:20+12:45");
    }

    void timestampsInTheServersZone() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, seconds);
        QFETCH(QByteArray, text);
        const ZoneScope scope(zone);
        IsoTimestampFormatter formatter;
        QCOMPARE(formatter.format(seconds), text);
    }

    // One formatter over two years, in steps that cross quarter hours, days, months and both
    // changes of summer time, as a list of flights does: its remembered offsets must never be
    // those of another moment.
    void timestampsOfAListMatchQtsLocalTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("St. John's") << QByteArray("America/St_Johns");
        QTest::newRow("Lord Howe (half an hour of summer time)") << QByteArray("Australia/Lord_Howe");
    }

    void timestampsOfAListMatchQtsLocalTime() {
        QFETCH(QByteArray, zone);
        const ZoneScope scope(zone);
        IsoTimestampFormatter formatter;
        constexpr qint64 kStart = 1767225600; // 2026-01-01T00:00:00Z
        constexpr qint64 kStep = 7 * 3600 + 13 * 60 + 11;
        for (qint64 seconds = kStart; seconds < kStart + 2 * 366 * 86400; seconds += kStep) {
            const QByteArray expected = qtLocalText(seconds);
            const QByteArray actual = formatter.format(seconds);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2, not %3")
                                     .arg(seconds)
                                     .arg(QString::fromLatin1(actual), QString::fromLatin1(expected))));
        }
    }
};

QTEST_GUILESS_MAIN(TestBackendAnswers)
#include "tst_backend_answers.moc"

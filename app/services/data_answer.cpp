#include "services/data_answer.h"

#include "models/record_fields.h"
#include "services/backend_client.h"
#include "services/large_pages.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qel::backend {

namespace {

using json::JsonKind;

// ---- Failure texts, shared by both readers ---------------------------------------------

QString notAnArray(QLatin1StringView key) {
    return QStringLiteral("\"%1\" is not an array").arg(key);
}

QString elementNotAnObject(QLatin1StringView key, qsizetype index) {
    return QStringLiteral("\"%1\" element %2 is not an object").arg(key).arg(index);
}

QString unreadableElement(QLatin1StringView key, qsizetype index, const JsonTypeError& failure) {
    return QStringLiteral("\"%1\" element %2: %3").arg(key).arg(index).arg(failure.text());
}

QString tooManyRecords(QLatin1StringView key, qsizetype most) {
    return QStringLiteral("\"%1\" holds more than %2 records").arg(key).arg(most);
}

QString tooMuchMemory(qint64 most) {
    constexpr qint64 kMiB = 1024 * 1024;
    return QStringLiteral("reading the answer would take more than %1")
        .arg(most % kMiB == 0 ? QStringLiteral("%1 MiB").arg(most / kMiB)
                              : QStringLiteral("%1 bytes").arg(most));
}

// ---- What reading an answer may hold ------------------------------------------------------

// The memory one answer's reading holds, charged from every thread that reads it: before it is
// taken where its size is known beforehand (the chunks' indexes, the records' cells), as it is
// taken where it is not (texts), and once made for the first pass's index, whose size only its
// making tells. Once over its limit, it stays exceeded and the answer is refused.
class MemoryBudget {
public:
    explicit MemoryBudget(qint64 limit) : _limit(limit) {}

    qint64 limit() const { return _limit; }
    // Takes `bytes` (gives them back when negative); false once the budget is exceeded.
    bool charge(qint64 bytes) {
        if (_limit <= 0)
            return true;
        if (_charged.fetch_add(bytes, std::memory_order_relaxed) + bytes > _limit)
            _exceeded.store(true, std::memory_order_relaxed);
        return !exceeded();
    }
    bool exceeded() const { return _exceeded.load(std::memory_order_relaxed); }

private:
    const qint64 _limit;
    std::atomic<qint64> _charged{0};
    std::atomic<bool> _exceeded{false};
};

// What the allocator hands out for `bytes`: its size classes are at most a quarter apart, and a
// block carries a header.
constexpr qint64 allocationBytes(qint64 bytes) {
    return bytes + bytes / 4 + 16;
}

// A QString made for `units` UTF-16 code units, with its header and terminating zero.
constexpr qint64 textBytes(qint64 units) {
    return allocationBytes(16 + 2 * (units + 1));
}

// A date-time with an offset from UTC keeps it in a block of its own; a local one, converted
// once, also has its entry in the reader's table of local times.
constexpr qint64 kDateTimeBytes = allocationBytes(48);

template <typename Record> constexpr qint64 cellsBytes(qint64 count) {
    return count * qint64(sizeof(Record));
}

// An upper estimate of what Qt's reader holds for `body`: its document and the texts of the
// records read from it. Measured on Qt 6.4 (bench_answer_bounds): an element of an array or
// object takes 16 bytes and its list grows to twice what it holds; an object or array that is
// not empty about 160 bytes; a string a header of 8 bytes and its text, UTF-8 or UTF-16 as
// written; a record's copy of a text is UTF-16. Each byte is charged the most its kind of token
// can take, so that a body of tiny containers or values costs what it would. A body in another
// charset is decoded first, to UTF-16 and then UTF-8, both held while Qt parses.
qint64 qtReadingBytes(const QByteArray& body, const QByteArray& contentType) {
    static constexpr std::array<quint8, 256> kBytesPerByte = [] {
        std::array<quint8, 256> cost{};
        cost.fill(4);
        cost['{'] = cost['['] = 160;
        cost[','] = cost[':'] = 32;
        cost['"'] = 10;
        return cost;
    }();
    qint64 bytes = 0;
    for (const char c : body)
        bytes += kBytesPerByte[static_cast<unsigned char>(c)];
    if (!declaresUtf8(contentType))
        bytes += 6 * qint64(body.size());
    return bytes;
}

// Calls `f` with std::type_identity of the record type of `kind`.
template <typename F> decltype(auto) withRecordType(RecordKind kind, F&& f) {
    switch (kind) {
    case RecordKind::Flight:
        return f(std::type_identity<FlightRecord>());
    case RecordKind::Stand:
        return f(std::type_identity<ResourceStand>());
    case RecordKind::Gate:
        return f(std::type_identity<ResourceGate>());
    case RecordKind::Counter:
        return f(std::type_identity<ResourceCounter>());
    case RecordKind::Carousel:
        return f(std::type_identity<ResourceCarousel>());
    case RecordKind::Invoice:
        return f(std::type_identity<BillingInvoice>());
    case RecordKind::Bag:
        return f(std::type_identity<BrsBag>());
    case RecordKind::FboMovement:
        return f(std::type_identity<FboMovement>());
    case RecordKind::RampTask:
        return f(std::type_identity<RampServiceTask>());
    }
    Q_UNREACHABLE();
    return f(std::type_identity<FlightRecord>());
}

RecordList emptyList(RecordKind kind) {
    return withRecordType(kind, [](auto type) -> RecordList { return QList<typename decltype(type)::type>(); });
}

// ---- The reference reader: QJsonDocument and fromJson ------------------------------------

// What the reading of one answer may cost: its limits, and the memory already taken.
struct AnswerBounds {
    explicit AnswerBounds(const RequestLimits& limits)
        : mostRecords(limits.maxListRecords), memory(limits.maxAnswerMemory) {}

    const qsizetype mostRecords;
    MemoryBudget memory;
};

template <typename Record, typename Read>
void readListWithQt(const QJsonValue& value, QLatin1StringView key, ListOutcome& outcome,
                    AnswerBounds& bounds, Read read) {
    if (!value.isArray()) {
        outcome.failure = notAnArray(key);
        return;
    }
    const QJsonArray array = value.toArray();
    // Refusals of the whole answer.
    if (bounds.mostRecords > 0 && array.size() > bounds.mostRecords)
        throw GatewayError(tooManyRecords(key, bounds.mostRecords));
    if (!bounds.memory.charge(cellsBytes<Record>(array.size())))
        throw GatewayError(tooMuchMemory(bounds.memory.limit()));
    QList<Record> records;
    records.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonValue element = array.at(index);
        if (!element.isObject()) {
            outcome.failure = elementNotAnObject(key, index);
            return;
        }
        try {
            records.append(read(element.toObject()));
        } catch (const JsonTypeError& failure) {
            outcome.failure = unreadableElement(key, index, failure);
            return;
        }
    }
    outcome.records = std::move(records);
}

ListOutcome readListWithQt(const QJsonObject& data, const ListRequest& request, const QDateTime& now,
                           AnswerBounds& bounds) {
    ListOutcome outcome;
    outcome.records = emptyList(request.kind);
    const QJsonValue value = data.value(request.key);
    outcome.present = !value.isUndefined() && !value.isNull();
    if (!outcome.present)
        return outcome;
    const QLatin1StringView key = request.key;
    switch (request.kind) {
    case RecordKind::Flight:
        readListWithQt<FlightRecord>(value, key, outcome, bounds,
                                     [&now](const QJsonObject& j) { return FlightRecord::fromJson(j, now); });
        break;
    case RecordKind::Stand:
        readListWithQt<ResourceStand>(value, key, outcome, bounds, &ResourceStand::fromJson);
        break;
    case RecordKind::Gate:
        readListWithQt<ResourceGate>(value, key, outcome, bounds, &ResourceGate::fromJson);
        break;
    case RecordKind::Counter:
        readListWithQt<ResourceCounter>(value, key, outcome, bounds, &ResourceCounter::fromJson);
        break;
    case RecordKind::Carousel:
        readListWithQt<ResourceCarousel>(value, key, outcome, bounds, &ResourceCarousel::fromJson);
        break;
    case RecordKind::Invoice:
        readListWithQt<BillingInvoice>(value, key, outcome, bounds, &BillingInvoice::fromJson);
        break;
    case RecordKind::Bag:
        readListWithQt<BrsBag>(value, key, outcome, bounds,
                               [&now](const QJsonObject& j) { return BrsBag::fromJson(j, now); });
        break;
    case RecordKind::FboMovement:
        readListWithQt<FboMovement>(value, key, outcome, bounds,
                                    [&now](const QJsonObject& j) { return FboMovement::fromJson(j, now); });
        break;
    case RecordKind::RampTask:
        readListWithQt<RampServiceTask>(value, key, outcome, bounds, [&now](const QJsonObject& j) {
            return RampServiceTask::fromJson(j, now);
        });
        break;
    }
    return outcome;
}

// ---- Shared texts and date-times -------------------------------------------------------

// A hash of a text inside the answer, eight bytes at a time. Reading a few bytes past the text
// is safe: the answer is followed by kAnswerPadding readable bytes, and they are masked off.
std::uint64_t hashBytes(const char* data, size_t size) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = size * kMultiplier;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    if (at < size) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        word &= ~std::uint64_t(0) >> (8 * (8 - (size - at)));
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    return hash ^ (hash >> 32);
}

// The values of a list repeat: airlines, airports, types, statuses, stands, times of day. A
// value met before is given the same implicitly shared QString (or QDateTime), which costs
// neither an allocation nor memory per record. A small direct-mapped table keyed by the value's
// bytes (kept in the entry, as the text it was read from is gone by the next chunk): values seen
// once (flight numbers, registrations) only displace an entry, which comes back when met again.
// Longer values are not kept.
template <typename Value> class ValuePool {
public:
    static constexpr size_t kLongestKey = 32;

    // `entries`: a power of two.
    explicit ValuePool(size_t entries) : _entries(entries) { Q_ASSERT((entries & (entries - 1)) == 0); }

    template <typename Make> Value get(const char* data, size_t size, Make make) {
        if (size > kLongestKey)
            return make(data, size);
        const std::uint64_t hash = hashBytes(data, size);
        Entry& entry = _entries[hash & (_entries.size() - 1)];
        if (!entry.used || entry.hash != hash || entry.size != size ||
            std::memcmp(entry.key, data, size) != 0) {
            entry.used = true;
            entry.hash = hash;
            entry.size = static_cast<quint8>(size);
            std::memcpy(entry.key, data, size);
            entry.value = make(data, size);
        }
        return entry.value;
    }

private:
    struct Entry {
        std::uint64_t hash = 0;
        char key[kLongestKey] = {};
        quint8 size = 0;
        bool used = false;
        Value value;
    };
    std::vector<Entry> _entries;
};

// Entries for a table of values met in `bytes` of answer: about one for every 32 bytes, as a
// power of two from 64 to `most`. Most answers are a few records, and a reader is made for each
// answer: its tables are made to their size.
size_t poolEntries(size_t bytes, size_t most) {
    return std::clamp(std::bit_ceil(bytes / 32 + 1), size_t(64), most);
}

// The values made for records are charged to the answer's memory: noted here as they are made,
// and charged a megabyte at a time, so that the threads seldom meet on the budget.
struct Pools {
    Pools(size_t answerBytes, MemoryBudget& memory)
        : texts(poolEntries(answerBytes, 4096)), dateTimes(poolEntries(answerBytes, 1024)), memory(memory) {}

    ValuePool<QString> texts;
    ValuePool<QDateTime> dateTimes;
    LocalTimeConverter localTimes;
    // Local times by their wall-clock reading: each distinct one is converted once per answer.
    QHash<qint64, QDateTime> localDateTimes;
    MemoryBudget& memory;
    qint64 uncharged = 0;

    // Memory taken for a value a record keeps.
    void took(qint64 bytes) {
        uncharged += bytes;
        if (uncharged >= 1024 * 1024)
            charge();
    }
    // Charges what was taken since the last charge; false once the budget is exceeded.
    bool charge() {
        const qint64 bytes = std::exchange(uncharged, 0);
        return memory.charge(bytes);
    }

    QString text(const char* data, size_t size) {
        return texts.get(data, size, [this](const char* d, size_t n) {
            took(textBytes(static_cast<qint64>(n)));
            return QString::fromUtf8(d, static_cast<qsizetype>(n));
        });
    }
    QDateTime dateTime(const char* data, size_t size) {
        return dateTimes.get(data, size, [this](const char* d, size_t n) {
            took(kDateTimeBytes);
            const std::optional<IsoDateTimeParts> parts = parseIsoDateTimeParts(d, static_cast<qsizetype>(n));
            if (!parts)
                return QDateTime();
            if (parts->offsetSeconds)
                return toDateTime(*parts);
            const qint64 wall = QDateTime(parts->date, parts->time, Qt::UTC).toMSecsSinceEpoch();
            auto known = localDateTimes.constFind(wall);
            if (known == localDateTimes.constEnd())
                known = localDateTimes.insert(wall, localTimes.convert(parts->date, parts->time));
            return *known;
        });
    }
};

// ---- Scalars as Qt's JSON reader reads them ----------------------------------------------

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view token) {
    while (!token.empty() && isJsonSpace(token.back()))
        token.remove_suffix(1);
    return token;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of a string's content (between its quotes) with its escapes resolved, as UTF-16
// code units the way Qt's reader makes them (a lone surrogate escape stays a lone unit).
// False for an escape outside the JSON grammar, which Qt reads in its own lenient way; the
// answer is then read by Qt.
bool unescape(const char* text, size_t size, QString* out) {
    if (out)
        out->reserve(static_cast<qsizetype>(size));
    size_t at = 0;
    while (at < size) {
        const void* found = std::memchr(text + at, '\\', size - at);
        const size_t run =
            found ? static_cast<size_t>(static_cast<const char*>(found) - text) - at : size - at;
        if (std::memchr(text + at, '"', run))
            return false;
        if (out && run > 0)
            out->append(QString::fromUtf8(text + at, static_cast<qsizetype>(run)));
        at += run;
        if (at == size)
            break;
        if (at + 1 >= size)
            return false;
        const char escape = text[at + 1];
        char16_t unit = 0;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            unit = static_cast<char16_t>(escape);
            break;
        case 'b':
            unit = 0x8;
            break;
        case 'f':
            unit = 0xc;
            break;
        case 'n':
            unit = 0xa;
            break;
        case 'r':
            unit = 0xd;
            break;
        case 't':
            unit = 0x9;
            break;
        case 'u': {
            if (at + 6 > size)
                return false;
            int value = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(text[at + 2 + i]);
                if (digit < 0)
                    return false;
                value = value * 16 + digit;
            }
            unit = static_cast<char16_t>(value);
            at += 4;
            break;
        }
        default:
            return false;
        }
        if (out)
            out->append(QChar(unit));
        at += 2;
    }
    return true;
}

// Whether text[0, size) holds a backslash, eight bytes at a time. Whole words are read: a text
// of the answer is followed by readable bytes (its closing quote, what follows it, the padding).
bool hasBackslash(const char* text, size_t size) {
    constexpr quint64 kOnes = 0x0101010101010101ull;
    constexpr quint64 kHighs = 0x8080808080808080ull;
    constexpr quint64 kBackslashes = kOnes * '\\';
    // A zero byte of `x` sets its high bit in (x - kOnes) & ~x; bits may also be set above a zero
    // byte, never in a word without one.
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, text + at, 8);
        const quint64 x = word ^ kBackslashes;
        if ((x - kOnes) & ~x & kHighs)
            return true;
    }
    if (at == size)
        return false;
    quint64 word;
    std::memcpy(&word, text + at, 8);
    // The bytes past the end are made non-zero.
    const quint64 x = (word ^ kBackslashes) | (~quint64(0) << (8 * (size - at)));
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// Whether a string's content (between its quotes) is in the grammar, and whether it holds an
// escape. Stage 1 ends a string's token at the quote that closes it, so the content holds no
// other raw quote; an escaped content is checked in full.
bool readStringContent(const char* text, size_t size, bool& escaped) {
    escaped = hasBackslash(text, size);
    return !escaped || unescape(text, size, nullptr);
}

// A number token of the JSON grammar. Written without fraction or exponent and within 64 bits it
// is an integer; anything else is a double, correctly rounded. (Qt's reader also turns integral
// doubles such as 12.0 into integers; the reading rules treat both alike.) Qt refuses numbers beyond the
// double range and numbers that round to zero although not written as zero; this refuses them too, and
// subnormal results besides (Qt reads the answer then).
bool readNumber(std::string_view token, JsonKind& kind, qint64& integer, double& number) {
    const char* const begin = token.data();
    const char* const end = begin + token.size();
    const char* at = begin;
    const auto isDigit = [&] { return at < end && *at >= '0' && *at <= '9'; };
    bool negative = false;
    if (at < end && *at == '-') {
        negative = true;
        ++at;
    }
    const char* const digitsBegin = at;
    if (at < end && *at == '0') {
        ++at;
    } else if (isDigit()) {
        while (isDigit())
            ++at;
    } else {
        return false;
    }
    const char* const digitsEnd = at;
    bool nonZeroMantissa = false;
    for (const char* d = digitsBegin; d < digitsEnd; ++d)
        nonZeroMantissa = nonZeroMantissa || *d != '0';
    bool fraction = false;
    if (at < end && *at == '.') {
        ++at;
        if (!isDigit())
            return false;
        fraction = true;
        while (isDigit()) {
            nonZeroMantissa = nonZeroMantissa || *at != '0';
            ++at;
        }
    }
    bool exponent = false;
    if (at < end && (*at == 'e' || *at == 'E')) {
        ++at;
        if (at < end && (*at == '+' || *at == '-'))
            ++at;
        if (!isDigit())
            return false;
        exponent = true;
        while (isDigit())
            ++at;
    }
    if (at != end)
        return false;

    if (!fraction && !exponent) {
        // Accumulated as a negative number, whose range reaches one further.
        constexpr qint64 minimum = std::numeric_limits<qint64>::min();
        qint64 value = 0;
        bool fits = true;
        for (const char* d = digitsBegin; d < digitsEnd && fits; ++d) {
            const int digit = *d - '0';
            if (value < (minimum + digit) / 10)
                fits = false;
            else
                value = value * 10 - digit;
        }
        if (fits && (negative || value != minimum)) {
            kind = JsonKind::Integer;
            integer = negative ? value : -value;
            return true;
        }
    }
    double value = 0;
    const std::from_chars_result parsed = std::from_chars(begin, end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value))
        return false;
    if (value == 0 ? nonZeroMantissa : !std::isnormal(value))
        return false;
    kind = JsonKind::Double;
    number = value;
    return true;
}

// ---- The fast reader ---------------------------------------------------------------------

// Qt refuses answers nested deeper than 1024 arrays and objects; the fast reader leaves those
// (and anything close) to it.
constexpr int kMaxDepth = 1000;

// The bytes of a list read as one piece by one thread.
constexpr size_t kChunkBytes = 256 * 1024;

// A key of an object: its bytes as written when it holds no escape, otherwise resolved.
struct Key {
    const char* data = nullptr;
    size_t size = 0;
};

class FastValue {
public:
    FastValue() = default;

    JsonKind kind() const { return _kind; }
    bool boolean() const { return _boolean; }
    qint64 integer() const { return _integer; }
    double number() const { return _number; }
    QString string() const { return _escaped ? keptUnescaped() : _pools->text(_text, _size); }
    template <typename F> auto withText(F f) const {
        if (!_escaped)
            return f(_text, static_cast<qsizetype>(_size));
        const QString text = unescaped();
        return f(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    }
    QDateTime dateTime() const { return _escaped ? keptUnescapedDateTime() : _pools->dateTime(_text, _size); }

    // Reads a scalar token (string, number, true, false, null); false when it is not one of
    // the JSON grammar. A value that is only checked needs no pools.
    bool setScalar(std::string_view token, Pools* pools) {
        _pools = pools;
        token = trimmed(token);
        if (token.empty())
            return false;
        switch (token.front()) {
        case '"': {
            if (token.size() < 2 || token.back() != '"')
                return false;
            _kind = JsonKind::String;
            _text = token.data() + 1;
            _size = token.size() - 2;
            return readStringContent(_text, _size, _escaped);
        }
        case 't':
            _kind = JsonKind::Boolean;
            _boolean = true;
            return token == "true";
        case 'f':
            _kind = JsonKind::Boolean;
            _boolean = false;
            return token == "false";
        case 'n':
            _kind = JsonKind::Null;
            return token == "null";
        default:
            return readNumber(token, _kind, _integer, _number);
        }
    }
    void setContainer(JsonKind kind) { _kind = kind; }

private:
    QString unescaped() const {
        QString text;
        unescape(_text, _size, &text); // checked when the value was read
        return text;
    }
    // The same, for a record to keep: its memory is the answer's.
    QString keptUnescaped() const {
        _pools->took(textBytes(static_cast<qint64>(_size)));
        return unescaped();
    }
    QDateTime keptUnescapedDateTime() const {
        _pools->took(kDateTimeBytes);
        return parseIsoDateTime(unescaped());
    }

    JsonKind _kind = JsonKind::Missing;
    bool _boolean = false;
    bool _escaped = false;
    qint64 _integer = 0;
    double _number = 0;
    const char* _text = nullptr;
    size_t _size = 0;
    Pools* _pools = nullptr;
};

// Resolved keys, each followed by zero bytes so that they can be compared word by word.
using ResolvedKeys = std::deque<std::string>;

// A key from its text between the quotes, resolved when it holds an escape.
bool readKeyText(const char* raw, size_t size, Key& key, ResolvedKeys& resolved) {
    if (!hasBackslash(raw, size)) {
        key = {raw, size};
        return true;
    }
    QString text;
    if (!unescape(raw, size, &text))
        return false;
    const std::string bytes = text.toStdString();
    resolved.push_back(bytes + std::string(24, '\0'));
    key = {resolved.back().data(), bytes.size()};
    return true;
}

// Whether a key read from the answer (followed by readable bytes) is `name`.
bool keyIs(const Key& key, const json::JsonKey& name) {
    if (key.size != static_cast<size_t>(name.size))
        return false;
    if (key.size > 24)
        return std::memcmp(key.data, name.data, key.size) == 0;
    for (size_t word = 0; word * 8 < key.size; ++word) {
        quint64 value;
        std::memcpy(&value, key.data + word * 8, 8);
        const size_t left = key.size - word * 8;
        if (left < 8)
            value &= ~quint64(0) >> (8 * (8 - left));
        if (value != name.words[word])
            return false;
    }
    return true;
}

bool keyIs(const Key& key, std::string_view name) {
    return key.size == name.size() && std::memcmp(key.data, name.data(), name.size()) == 0;
}

// ---- Walking simdjson's structural index ----------------------------------------------
//
// Both passes read the structural index of simdjson's first stage (the place of every brace,
// bracket, colon, comma and value, with the strings and their UTF-8 checked), walked by hand. A
// list's elements are flat objects of scalars, and the walk over one member is a few
// instructions, where simdjson's On Demand API spends many times that on its bookkeeping. The
// walk checks the grammar as strictly as Qt's reader; anything else makes the answer one for Qt.
//
// (simdjson offers its first stage only through its implementation classes, which it documents
// as internal. They have kept their shape across its versions, and the headers and the library
// come from one package, so the two cannot disagree.)

class StructuralIndex {
public:
    // Indexes bytes[0, size), which must lie outside any string at both ends. False when they
    // are not indexable JSON text (invalid UTF-8, an unclosed string, a raw control character).
    bool index(const char* bytes, size_t size) {
        if (!_stage || _stage->capacity() < size) {
            // Grown by doubling at least: the chunks of a large list come close to one size.
            const size_t capacity = std::max(size, _stage ? 2 * _stage->capacity() : size);
            const simdjson::error_code error =
                _stage ? _stage->set_capacity(capacity)
                       : simdjson::get_active_implementation()->create_dom_parser_implementation(
                             capacity, simdjson::DEFAULT_MAX_DEPTH, _stage);
            if (error) {
                _stage.reset();
                return false;
            }
        }
        if (_stage->stage1(reinterpret_cast<const uint8_t*>(bytes), size, simdjson::stage1_mode::regular))
            return false;
        return true;
    }
    // The offset of each structural character and value start, followed by one more: the size.
    const uint32_t* positions() const { return _stage->structural_indexes.get(); }
    uint32_t count() const { return _stage->n_structural_indexes; }

private:
    std::unique_ptr<simdjson::internal::dom_parser_implementation> _stage;
};

class StructureWalk {
public:
    StructureWalk(const char* bytes, const StructuralIndex& index)
        : _bytes(bytes), _at(index.positions()), _end(index.positions() + index.count()) {}

    bool atEnd() const { return _at == _end; }
    // The character the walk stands at, or none past the last.
    char peek() const { return _at < _end ? _bytes[*_at] : '\0'; }
    void advance() { ++_at; }
    bool skip(char c) {
        if (peek() != c)
            return false;
        ++_at;
        return true;
    }
    // Where the walk stands in the text, and where the character it last passed ends.
    size_t offset() const { return *_at; }
    size_t offsetBefore() const { return _at[-1] + 1; }
    // The value the walk stands at, as written up to the next structural character (blanks
    // after it included). There is always a next position: the index ends with the size.
    std::string_view token() const { return {_bytes + _at[0], static_cast<size_t>(_at[1] - _at[0])}; }

    // Reads a member's key and its colon; the walk then stands at the value.
    bool key(Key& key, ResolvedKeys& resolved) {
        if (peek() != '"')
            return false;
        const std::string_view text = trimmed(token());
        ++_at;
        if (!skip(':') || text.size() < 2 || text.back() != '"')
            return false;
        return readKeyText(text.data() + 1, text.size() - 2, key, resolved);
    }

    // Passes the object or array the walk stands at by counting its brackets, without checking
    // what is inside.
    bool passBrackets() {
        static constexpr std::array<qint8, 256> kDepthChange = [] {
            std::array<qint8, 256> change{};
            change['{'] = change['['] = 1;
            change['}'] = change[']'] = -1;
            return change;
        }();
        qsizetype depth = 0;
        do {
            if (_at == _end)
                return false;
            depth += kDepthChange[static_cast<unsigned char>(_bytes[*_at++])];
        } while (depth > 0);
        return true;
    }

    // Checks the value the walk stands at, as a value the reader does not use, and passes it.
    // `scalar`, when given, receives a scalar's text as written (left empty for an object or an
    // array).
    bool validateValue(int depth, std::string_view* scalar = nullptr) {
        const char first = peek();
        if (first == '{' || first == '[') {
            if (depth + 1 > kMaxDepth)
                return false;
            const char close = first == '{' ? '}' : ']';
            ++_at;
            if (skip(close))
                return true;
            ResolvedKeys resolved;
            for (;;) {
                Key ignored;
                // Each key is let go at once: an object of many escaped keys costs nothing.
                resolved.clear();
                if (first == '{' && !key(ignored, resolved))
                    return false;
                if (!validateValue(depth + 1))
                    return false;
                if (skip(','))
                    continue;
                return skip(close);
            }
        }
        std::string_view text;
        if (!passScalar(text))
            return false;
        if (scalar)
            *scalar = text;
        return true;
    }

    // Checks that the walk stands at a scalar of the grammar (a string, a number, true, false or
    // null), passes it, and gives its text as written.
    bool passScalar(std::string_view& text) {
        const char first = peek();
        if (atEnd() || first == '{' || first == '[' || first == '}' || first == ']' || first == ',' ||
            first == ':')
            return false;
        text = trimmed(token());
        if (!FastValue().setScalar(text, nullptr))
            return false;
        ++_at;
        return true;
    }

private:
    const char* _bytes;
    const uint32_t* _at;
    const uint32_t* _end;
};

// One element object of a list, its members read once in document order and then looked up by
// the record's rules. Backend answers list the keys in the records' reading order, so each
// look-up starts where the last one ended. Qt keeps the last of duplicate keys; a record whose
// object repeats a key it reads is read again looking up the last occurrences.
class FastObject {
public:
    // A record reads a few dozen keys. An element of more members is left to Qt's reader, whose
    // document of it is charged to the answer: held here, each member would take 80 bytes.
    static constexpr size_t kMostMembers = 1024;

    // Reads the members of the object the walk stands at, up to and including its closing brace;
    // false when it is not JSON that Qt reads the same way, or has more than kMostMembers.
    bool collect(StructureWalk& walk, Pools& pools, int depth) {
        _members.clear();
        _resolvedKeys.clear();
        walk.advance(); // the opening brace
        if (walk.skip('}'))
            return true;
        for (;;) {
            if (_members.size() == kMostMembers)
                return false;
            Member& member = _members.emplace_back();
            if (!walk.key(member.key, _resolvedKeys))
                return false;
            const char first = walk.peek();
            if (first == '{' || first == '[') {
                if (!walk.validateValue(depth))
                    return false;
                member.value.setContainer(first == '{' ? JsonKind::Object : JsonKind::Array);
            } else if (!member.value.setScalar(walk.token(), &pools)) {
                return false;
            } else {
                walk.advance();
            }
            member.fingerprint = fingerprint(member.key);
            if (walk.skip(','))
                continue;
            return walk.skip('}');
        }
    }

    void startReading(bool lastOccurrences) {
        _lastOccurrences = lastOccurrences;
        _cursor = 0;
        _usedKeys = 0;
        for (Member& member : _members)
            member.used = false;
    }

    const FastValue& find(const json::JsonKey& wanted) const {
        static const FastValue missing;
        const size_t count = _members.size();
        if (_lastOccurrences) {
            for (size_t i = count; i-- > 0;) {
                if (keyIs(_members[i].key, wanted))
                    return _members[i].value;
            }
            return missing;
        }
        for (size_t step = 0; step < count; ++step) {
            const size_t i = (_cursor + step) % count;
            if (keyIs(_members[i].key, wanted)) {
                _members[i].used = true;
                _usedKeys |= keyBit(_members[i]);
                _cursor = i + 1;
                return _members[i].value;
            }
        }
        return missing;
    }

    // Whether a member not looked up repeats a key that was: then the first occurrence may
    // have been read where Qt keeps the last. (A key looked up and not found is in no member.)
    bool repeatsAnAskedKey() const {
        for (const Member& unused : _members) {
            if (unused.used || !(_usedKeys & keyBit(unused)))
                continue;
            for (const Member& used : _members) {
                if (used.used && used.fingerprint == unused.fingerprint && used.key.size == unused.key.size &&
                    std::memcmp(used.key.data, unused.key.data, used.key.size) == 0)
                    return true;
            }
        }
        return false;
    }

private:
    struct Member {
        Key key;
        quint64 fingerprint = 0; // equal for equal keys: their first eight bytes and their length
        FastValue value;
        bool used = false;
    };
    // A key is followed by readable bytes (its closing quote, a colon, a value, the buffer's
    // padding), so its first word can be loaded whole.
    static quint64 fingerprint(const Key& key) {
        quint64 word;
        std::memcpy(&word, key.data, 8);
        if (key.size < 8)
            word = key.size == 0 ? 0 : word & (~quint64(0) >> (8 * (8 - key.size)));
        return word ^ (quint64(key.size) << 56);
    }
    // One bit of 64 for a key, the same for equal keys.
    static quint64 keyBit(const Member& member) { return quint64(1) << ((member.fingerprint * 0x9E3779B97F4A7C15ull) >> 58); }
    mutable std::vector<Member> _members;
    mutable quint64 _usedKeys = 0; // the bits of the keys looked up
    ResolvedKeys _resolvedKeys;
    mutable size_t _cursor = 0;
    bool _lastOccurrences = false;
};

using FastRules = json::JsonRules<FastObject>;

template <typename Read> auto readRecord(FastObject& object, Read read) {
    object.startReading(false);
    try {
        auto record = read(FastRules(object));
        if (!object.repeatsAnAskedKey())
            return record;
    } catch (const JsonTypeError&) {
        if (!object.repeatsAnAskedKey())
            throw;
    }
    object.startReading(true);
    return read(FastRules(object));
}

// ---- Reading a list in chunks -------------------------------------------------------------
//
// The fast reader goes over an answer twice. The first pass checks the envelope and every value
// outside the requested lists as strictly as Qt's reader would, and cuts each requested list into
// chunks of a few hundred kilobytes as it goes, without reading the elements. Each chunk is read
// on its own (indexed again, then walked) by whichever thread is free, from the moment it is cut:
// the pool's threads start on the first chunks while the first pass is still going, and the
// thread of the first pass joins them when it is done. The first pass's index of the whole answer
// (four bytes for every comma, colon, bracket and value, as large as the records) is let go as
// soon as the pass ends, so the answer's memory is never the index beside all of its records.
// The lists' records are made when the first pass is over, with the index gone; the chunks read
// before then are read into cells of their own, and moved into place at the end.

// The depth of a list's elements in the answer: root object, "data" object, the list's array.
constexpr int kElementDepth = 3;

// A run of a list's elements as they stand in the answer, with the commas between them.
struct Chunk {
    qsizetype list; // index into the requests
    size_t first;   // index of its first element
    size_t count;   // number of elements
    size_t offset;  // where its first element begins in the answer
    size_t size;    // from there to the end of its last element
};

// One requested list as the first pass found it.
struct SurveyedList {
    bool present = false;
    QString failure; // set when the value under the key is not an array
};

// The records of one list, or of one chunk read early, each element in its own cell.
class ListCells {
public:
    virtual ~ListCells() = default;
};

template <typename Record> class RecordCells : public ListCells {
public:
    explicit RecordCells(size_t count) {
        records.reserve(static_cast<qsizetype>(count));
        preferLargePages(records.data(), static_cast<qsizetype>(count * sizeof(Record)));
        records.resize(static_cast<qsizetype>(count));
        cells = records.data();
    }
    QList<Record> records;
    Record* cells = nullptr; // taken once, so that threads filling distinct cells never detach
};

std::unique_ptr<ListCells> cellsFor(RecordKind kind, size_t count) {
    return withRecordType(kind, [count](auto type) -> std::unique_ptr<ListCells> {
        return std::make_unique<RecordCells<typename decltype(type)::type>>(count);
    });
}

RecordList takeRecords(RecordKind kind, ListCells& cells) {
    return withRecordType(kind, [&cells](auto type) -> RecordList {
        return std::move(static_cast<RecordCells<typename decltype(type)::type>&>(cells).records);
    });
}

// One record by its type's reading rules.
template <typename Record> Record readFastRecord(const FastRules& in, const json::ReadingMoment& moment) {
    if constexpr (std::is_same_v<Record, FlightRecord>)
        return json::readFlight(in, moment);
    else if constexpr (std::is_same_v<Record, ResourceStand>)
        return json::readStand(in);
    else if constexpr (std::is_same_v<Record, ResourceGate>)
        return json::readGate(in);
    else if constexpr (std::is_same_v<Record, ResourceCounter>)
        return json::readCounter(in);
    else if constexpr (std::is_same_v<Record, ResourceCarousel>)
        return json::readCarousel(in);
    else if constexpr (std::is_same_v<Record, BillingInvoice>)
        return json::readInvoice(in);
    else if constexpr (std::is_same_v<Record, BrsBag>)
        return json::readBag(in);
    else if constexpr (std::is_same_v<Record, FboMovement>)
        return json::readFboMovement(in, moment);
    else
        return json::readRampTask(in, moment);
}

// What reading one chunk found.
struct ChunkOutcome {
    bool readable = true;         // false: not JSON that Qt reads alike; the answer goes to Qt
    qsizetype failedElement = -1; // the first element that cannot be read, if any
    QString failure;
    std::unique_ptr<ListCells> ownCells; // its records, when read during the first pass
};

// A reader of chunks, one per thread, with its own index and shared values. A chunk that would
// take the answer over its memory is not read (unreadable, with the budget exceeded).
class ChunkReader {
public:
    ChunkReader(const char* bytes, size_t size, const json::ReadingMoment& moment, MemoryBudget& memory)
        : _bytes(bytes), _moment(moment), _pools(size, memory) {}

    // Reads the chunk's elements into out[0, chunk.count).
    template <typename Record> ChunkOutcome read(const Chunk& chunk, QLatin1StringView key, Record* out) {
        ChunkOutcome outcome;
        const char* const begin = _bytes + chunk.offset;
        // The index is kept for the next chunk: it holds up to four bytes for each byte of the
        // largest chunk so far (one element may make a chunk as large as the answer).
        const qint64 indexBytes = 4 * static_cast<qint64>(chunk.size);
        if (indexBytes > _indexCharged) {
            if (!_pools.memory.charge(indexBytes - _indexCharged)) {
                outcome.readable = false;
                return outcome;
            }
            _indexCharged = indexBytes;
        }
        if (!_index.index(begin, chunk.size)) {
            outcome.readable = false;
            return outcome;
        }
        StructureWalk walk(begin, _index);
        for (size_t i = 0; i < chunk.count; ++i) {
            const auto index = static_cast<qsizetype>(chunk.first + i);
            if (_pools.memory.exceeded()) {
                outcome.readable = false;
                return outcome;
            }
            if (i > 0 && !walk.skip(',')) {
                outcome.readable = false;
                return outcome;
            }
            if (outcome.failedElement >= 0 || walk.peek() != '{') {
                // Past a failure, or not an object: the rest only has to be valid JSON.
                if (!walk.validateValue(kElementDepth)) {
                    outcome.readable = false;
                    return outcome;
                }
                if (outcome.failedElement < 0) {
                    outcome.failedElement = index;
                    outcome.failure = elementNotAnObject(key, index);
                }
                continue;
            }
            if (!_object.collect(walk, _pools, kElementDepth + 1)) {
                outcome.readable = false;
                return outcome;
            }
            try {
                out[i] = readRecord(_object, [this](const FastRules& in) { return readFastRecord<Record>(in, _moment); });
            } catch (const JsonTypeError& failure) {
                outcome.failedElement = index;
                outcome.failure = unreadableElement(key, index, failure);
            }
        }
        if (!walk.atEnd() || !_pools.charge())
            outcome.readable = false;
        return outcome;
    }

private:
    const char* _bytes;
    const json::ReadingMoment& _moment;
    StructuralIndex _index;
    qint64 _indexCharged = 0;
    Pools _pools;
    FastObject _object;
};

// The chunks of an answer's lists, as the first pass cuts them, read on every thread the pool has
// free and, once the first pass is over, on its thread too. Chunks taken during the first pass
// are read into cells of their own; the lists' cells are made after it.
class ChunkWork {
public:
    ChunkWork(const char* bytes, size_t size, const QList<ListRequest>& lists, const QDateTime& now,
              AnswerBounds& bounds)
        : _bytes(bytes), _size(size), _lists(lists), _moment(now), _bounds(bounds),
          _counts(static_cast<size_t>(lists.size())), _cells(static_cast<size_t>(lists.size())) {}
    ~ChunkWork() {
        // Only when the first pass ends in an exception: the helpers are stopped before the
        // answer they read goes.
        fail();
        waitForHelpers();
    }
    ChunkWork(const ChunkWork&) = delete;
    ChunkWork& operator=(const ChunkWork&) = delete;

    // A chunk the first pass cut. A full one (its list goes on after it) shows that the answer is
    // large: the pool's free threads are asked to help from then on.
    void add(const Chunk& chunk, bool full) {
        {
            const std::lock_guard lock(_mutex);
            _chunks.push_back(chunk);
            _outcomes.emplace_back();
        }
        _ready.notify_one();
        if (full)
            startHelpers();
    }

    // The end of a list of `count` elements.
    void endList(qsizetype list, size_t count) { _counts[static_cast<size_t>(list)] = count; }

    AnswerBounds& bounds() { return _bounds; }
    // Refuses the answer for `why`: nothing more is read, and it is not left to Qt's reader.
    void refuse(const QString& why) {
        {
            const std::lock_guard lock(_mutex);
            _refusal = why;
        }
        fail();
    }

    // The first pass is over; `surveyed` when it found the answer one for the fast reader. Makes
    // the lists' cells (only now: the first pass's index is gone), reads the chunks left into
    // them, here and on the helpers, and moves the records read early into place. False when
    // the answer must be read by Qt.
    bool finish(bool surveyed) {
        std::vector<std::unique_ptr<ListCells>> cells(_counts.size());
        for (size_t list = 0; surveyed && list < _counts.size(); ++list) {
            if (!_counts[list])
                continue;
            const RecordKind kind = _lists.at(static_cast<qsizetype>(list)).kind;
            surveyed = _bounds.memory.charge(withRecordType(kind, [this, list](auto type) {
                return cellsBytes<typename decltype(type)::type>(qint64(*_counts[list]));
            }));
            if (surveyed)
                cells[list] = cellsFor(kind, *_counts[list]);
        }
        bool helpersWanted = false;
        {
            const std::lock_guard lock(_mutex);
            _cells = std::move(cells);
            _closed = true;
            _failed = _failed || !surveyed;
            helpersWanted = !_failed && _chunks.size() - _next > 1;
        }
        _ready.notify_all();
        if (helpersWanted)
            startHelpers();
        if (surveyed)
            work();
        waitForHelpers();
        if (_failed)
            return false;
        placeEarlyRecords();
        return true;
    }

    // After finish: the chunks in the order they were cut, with what reading each found.
    const std::deque<Chunk>& chunks() const { return _chunks; }
    const std::deque<ChunkOutcome>& outcomes() const { return _outcomes; }
    // After finish: how many chunks were read while the first pass went on.
    qsizetype earlyChunks() const { return _earlyChunks; }
    // After finish: the list's cells, or none when it had no array.
    ListCells* cells(qsizetype list) const { return _cells[static_cast<size_t>(list)].get(); }
    // After finish: why the answer was refused, if it was.
    QString refusal() const {
        if (_bounds.memory.exceeded())
            return tooMuchMemory(_bounds.memory.limit());
        return _refusal;
    }

private:
    void startHelpers() {
        QThreadPool& pool = *QThreadPool::globalInstance();
        // The thread of the first pass is one of the pool's.
        const int wanted = std::max(1, pool.maxThreadCount()) - 1;
        while (!_poolFull && _helpersStarted < wanted) {
            {
                const std::lock_guard lock(_mutex);
                ++_helpersRunning;
            }
            if (!pool.tryStart([this] {
                    work();
                    // Told under the lock: once the first pass's thread sees the last helper
                    // done, this object may go, and no helper may touch it after that.
                    const std::lock_guard lock(_mutex);
                    --_helpersRunning;
                    _ready.notify_all();
                })) {
                const std::lock_guard lock(_mutex);
                --_helpersRunning;
                _poolFull = true;
                break;
            }
            ++_helpersStarted;
        }
    }

    void waitForHelpers() {
        std::unique_lock lock(_mutex);
        _ready.wait(lock, [this] { return _helpersRunning == 0; });
    }

    void fail() {
        {
            const std::lock_guard lock(_mutex);
            _failed = true;
        }
        _ready.notify_all();
    }

    // Takes chunks until there are none left, or until one is found unreadable.
    void work() {
        try {
            ChunkReader reader(_bytes, _size, _moment, _bounds.memory);
            for (;;) {
                const Chunk* chunk = nullptr;
                ChunkOutcome* outcome = nullptr;
                ListCells* cells = nullptr;
                {
                    std::unique_lock lock(_mutex);
                    _ready.wait(lock, [this] { return _failed || _closed || _next < _chunks.size(); });
                    if (_failed || _next == _chunks.size())
                        return;
                    // A deque keeps its elements in place as it grows.
                    chunk = &_chunks[_next];
                    outcome = &_outcomes[_next];
                    ++_next;
                    cells = _cells[static_cast<size_t>(chunk->list)].get();
                }
                *outcome = read(reader, *chunk, cells);
                if (!outcome->readable)
                    fail();
            }
        } catch (...) {
            fail();
        }
    }

    // Reads a chunk into its list's cells or, before they are made, into cells of its own.
    ChunkOutcome read(ChunkReader& reader, const Chunk& chunk, ListCells* listCells) {
        const ListRequest& request = _lists.at(chunk.list);
        return withRecordType(request.kind, [&](auto type) {
            using Record = typename decltype(type)::type;
            if (listCells)
                return reader.read(chunk, request.key, static_cast<RecordCells<Record>*>(listCells)->cells + chunk.first);
            if (!_bounds.memory.charge(cellsBytes<Record>(qint64(chunk.count)))) {
                ChunkOutcome refused;
                refused.readable = false;
                return refused;
            }
            auto own = std::make_unique<RecordCells<Record>>(chunk.count);
            ChunkOutcome outcome = reader.read(chunk, request.key, own->cells);
            outcome.ownCells = std::move(own);
            return outcome;
        });
    }

    void placeEarlyRecords() {
        for (size_t c = 0; c < _chunks.size(); ++c) {
            ChunkOutcome& outcome = _outcomes[c];
            if (!outcome.ownCells)
                continue;
            ++_earlyChunks;
            const Chunk& chunk = _chunks[c];
            withRecordType(_lists.at(chunk.list).kind, [&](auto type) {
                using Record = typename decltype(type)::type;
                Record* const from = static_cast<RecordCells<Record>&>(*outcome.ownCells).cells;
                std::move(from, from + chunk.count, static_cast<RecordCells<Record>&>(*cells(chunk.list)).cells + chunk.first);
            });
            outcome.ownCells.reset();
        }
    }

    const char* const _bytes;
    const size_t _size;
    const QList<ListRequest>& _lists;
    const json::ReadingMoment _moment;
    AnswerBounds& _bounds;

    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Chunk> _chunks;
    std::deque<ChunkOutcome> _outcomes;
    std::vector<std::optional<size_t>> _counts; // each list's length, once the first pass found it
    std::vector<std::unique_ptr<ListCells>> _cells; // made when the first pass is over
    size_t _next = 0;     // the first chunk no thread has taken
    bool _closed = false; // the first pass cuts no more
    bool _failed = false;
    QString _refusal;
    qsizetype _earlyChunks = 0;

    int _helpersRunning = 0;

    // The first pass's thread alone starts helpers.
    int _helpersStarted = 0;
    bool _poolFull = false;
};

// ---- First pass ----------------------------------------------------------------------------

// Cuts the array the walk stands at (the requested list `list`) into chunks, and passes it. Only
// scalars are checked here; an object or array element is passed by its brackets, and its chunk
// checks it in full. False when the answer must be read by Qt, or is refused: a list longer than
// its bound is refused at its first element past it.
bool surveyArray(StructureWalk& walk, qsizetype list, QLatin1StringView key, ChunkWork& work) {
    const qsizetype mostRecords = work.bounds().mostRecords;
    walk.advance(); // the opening bracket
    size_t count = 0;
    Chunk chunk{list, 0, 0, 0, 0};
    if (!walk.skip(']')) {
        for (;;) {
            const char first = walk.peek();
            const size_t begin = walk.offset();
            size_t end = 0;
            if (first == '{' || first == '[') {
                if (!walk.passBrackets())
                    return false;
                end = walk.offsetBefore();
            } else {
                std::string_view text;
                if (!walk.passScalar(text))
                    return false;
                end = begin + text.size();
            }
            if (chunk.count > 0 && end - chunk.offset > kChunkBytes) {
                work.add(chunk, true);
                chunk = Chunk{list, count, 0, 0, 0};
            }
            if (chunk.count == 0)
                chunk.offset = begin;
            chunk.size = end - chunk.offset;
            ++chunk.count;
            ++count;
            if (mostRecords > 0 && count > size_t(mostRecords)) {
                work.refuse(tooManyRecords(key, mostRecords));
                return false;
            }
            if (walk.skip(','))
                continue;
            if (!walk.skip(']'))
                return false;
            break;
        }
    }
    work.endList(list, count);
    if (chunk.count > 0)
        work.add(chunk, false);
    return true;
}

// The envelope, checked; each requested list found and given to `work`. Nothing when the answer
// must be read by Qt.
struct Survey {
    bool success = false;
    bool dataPresent = false;
    bool dataIsObject = false;
    std::vector<SurveyedList> lists;
};

std::optional<Survey> survey(const char* bytes, size_t size, const QList<ListRequest>& lists, ChunkWork& work) {
    // The index of the whole answer lives only as long as this pass, and is charged as long.
    StructuralIndex index;
    if (!index.index(bytes, size))
        return std::nullopt;
    const qint64 indexBytes = 4 * qint64(index.count());
    if (!work.bounds().memory.charge(indexBytes))
        return std::nullopt;
    const auto giveBack = qScopeGuard([&work, indexBytes] { work.bounds().memory.charge(-indexBytes); });
    StructureWalk walk(bytes, index);
    if (walk.peek() != '{')
        return std::nullopt;
    walk.advance();

    Survey found;
    found.lists.resize(static_cast<size_t>(lists.size()));
    bool dataSeen = false;
    // A key is compared as soon as it is read: resolved keys are let go member by member.
    ResolvedKeys resolvedKeys;
    bool more = !walk.skip('}');
    while (more) {
        Key key;
        resolvedKeys.clear();
        if (!walk.key(key, resolvedKeys))
            return std::nullopt;
        // A scalar's text, for "success" and "data".
        std::string_view token;
        // Qt keeps the last of repeated keys: every occurrence is read, the last one counts.
        if (keyIs(key, json::JsonKey("success"))) {
            if (!walk.validateValue(1, &token))
                return std::nullopt;
            found.success = token == "true";
        } else if (!keyIs(key, json::JsonKey("data"))) {
            if (!walk.validateValue(1))
                return std::nullopt;
        } else if (dataSeen) {
            // An answer with two "data" keys is left to Qt: the lists of the first would go
            // unread, and unchecked.
            return std::nullopt;
        } else if (walk.peek() != '{') {
            dataSeen = true;
            if (!walk.validateValue(1, &token))
                return std::nullopt;
            found.dataPresent = token != "null";
        } else {
            dataSeen = true;
            found.dataPresent = true;
            found.dataIsObject = true;
            walk.advance();
            bool moreLists = !walk.skip('}');
            while (moreLists) {
                Key memberKey;
                resolvedKeys.clear();
                if (!walk.key(memberKey, resolvedKeys))
                    return std::nullopt;
                qsizetype wanted = -1;
                for (qsizetype i = 0; i < lists.size(); ++i) {
                    const QLatin1StringView name = lists.at(i).key;
                    if (keyIs(memberKey, std::string_view(name.data(), static_cast<size_t>(name.size()))))
                        wanted = i;
                }
                if (wanted < 0) {
                    if (!walk.validateValue(2))
                        return std::nullopt;
                } else {
                    SurveyedList& list = found.lists[static_cast<size_t>(wanted)];
                    // A list named twice is left to Qt as well.
                    if (list.present || !list.failure.isEmpty())
                        return std::nullopt;
                    if (walk.peek() == '[') {
                        list.present = true;
                        if (!surveyArray(walk, wanted, lists.at(wanted).key, work))
                            return std::nullopt;
                    } else {
                        std::string_view listToken;
                        if (!walk.validateValue(2, &listToken))
                            return std::nullopt;
                        list.present = listToken != "null";
                        if (list.present)
                            list.failure = notAnArray(lists.at(wanted).key);
                    }
                }
                if (walk.skip(','))
                    continue;
                if (!walk.skip('}'))
                    return std::nullopt;
                moreLists = false;
            }
        }
        if (walk.skip(','))
            continue;
        if (!walk.skip('}'))
            return std::nullopt;
        more = false;
    }
    // Anything after the root object is a failure of the whole answer; Qt words it.
    if (!walk.atEnd())
        return std::nullopt;
    return found;
}

// ---- Both passes ---------------------------------------------------------------------------

// The answer read by simdjson, or nothing when Qt must read it (see the file's header).
std::optional<DataAnswer> readFast(const char* bytes, size_t size, const QList<ListRequest>& lists,
                                   const QDateTime& now, AnswerBounds& bounds) {
    ChunkWork work(bytes, size, lists, now, bounds);
    const std::optional<Survey> found = survey(bytes, size, lists, work);
    // The lists are read even when the answer is not a success or has no data: they still have
    // to be JSON that Qt reads alike.
    const bool finished = work.finish(found.has_value());
    if (const QString refusal = work.refusal(); !refusal.isEmpty()) {
        DataAnswer refused;
        refused.readFast = true;
        refused.failure = refusal;
        return refused;
    }
    if (!finished || !found)
        return std::nullopt;

    DataAnswer answer;
    answer.readFast = true;
    answer.chunksReadEarly = work.earlyChunks();
    answer.success = found->success;
    answer.hasData = found->dataPresent;
    if (!answer.success || !answer.hasData)
        return answer;
    if (!found->dataIsObject) {
        answer.failure = QStringLiteral("\"data\" in the answer is not an object");
        return answer;
    }

    for (qsizetype i = 0; i < lists.size(); ++i) {
        const SurveyedList& list = found->lists[static_cast<size_t>(i)];
        ListOutcome outcome;
        outcome.present = list.present;
        outcome.failure = list.failure;
        // The first element that cannot be read, in array order, whichever chunk found it.
        qsizetype failedElement = -1;
        for (size_t c = 0; c < work.chunks().size(); ++c) {
            const ChunkOutcome& chunk = work.outcomes()[c];
            if (work.chunks()[c].list == i && chunk.failedElement >= 0 &&
                (failedElement < 0 || chunk.failedElement < failedElement)) {
                failedElement = chunk.failedElement;
                outcome.failure = chunk.failure;
            }
        }
        ListCells* const cells = work.cells(i);
        outcome.records = outcome.failure.isEmpty() && cells ? takeRecords(lists.at(i).kind, *cells)
                                                             : emptyList(lists.at(i).kind);
        answer.lists.append(std::move(outcome));
    }
    return answer;
}

} // namespace

DataAnswer readDataAnswerWithQt(const QByteArray& body, const QByteArray& contentType,
                                const QList<ListRequest>& lists, const QDateTime& now,
                                const RequestLimits& limits) {
    DataAnswer answer;
    try {
        AnswerBounds bounds(limits);
        // Qt's document is made whole before anything of it can be looked at: its cost is
        // estimated from the bytes, before parsing.
        if (bounds.memory.limit() > 0 && !bounds.memory.charge(qtReadingBytes(body, contentType)))
            throw GatewayError(tooMuchMemory(bounds.memory.limit()));
        const Envelope envelope = readEnvelope(parseBody(body, contentType));
        answer.success = envelope.success;
        answer.hasData = envelope.hasData();
        if (answer.success && answer.hasData) {
            const QJsonObject data = envelope.dataObject();
            for (const ListRequest& request : lists)
                answer.lists.append(readListWithQt(data, request, now, bounds));
        }
    } catch (const std::exception& failure) {
        answer.lists.clear();
        answer.failure = QString::fromUtf8(failure.what());
    }
    return answer;
}

DataAnswer readDataAnswer(const QByteArray& body, const QByteArray& contentType,
                          const QList<ListRequest>& lists, const QDateTime& now,
                          const RequestLimits& limits) {
    if (declaresUtf8(contentType)) {
        try {
            AnswerBounds bounds(limits);
            std::optional<DataAnswer> answer;
            if (body.capacity() - body.size() >= kAnswerPadding) {
                answer = readFast(body.constData(), static_cast<size_t>(body.size()), lists, now, bounds);
            } else {
                QByteArray padded(body.size() + kAnswerPadding, Qt::Uninitialized);
                std::memcpy(padded.data(), body.constData(), static_cast<size_t>(body.size()));
                answer = readFast(padded.constData(), static_cast<size_t>(body.size()), lists, now, bounds);
            }
            if (answer)
                return std::move(*answer);
        } catch (const std::bad_alloc&) {
            // Qt's reader is given the chance (and words the failure).
        }
    }
    return readDataAnswerWithQt(body, contentType, lists, now, limits);
}

QCoro::Task<DataAnswer> getDataAnswer(NetworkTransport& transport, QString url, Headers headers,
                                      QList<ListRequest> lists, std::function<QDateTime()> now,
                                      RequestLimits limits) {
    RawAnswer answer = co_await fetch(transport, QByteArrayLiteral("GET"), std::move(url), std::move(headers),
                                      QByteArray(), limits);
    const QDateTime moment = now();
    // Built in a statement of its own: GCC 12 destroys temporaries of a co_await expression
    // that captured coroutine locals twice.
    QFuture<DataAnswer> reading =
        QtConcurrent::run(&readDataAnswer, answer.body, answer.contentType, lists, moment, limits);
    DataAnswer read = co_await reading;
    read.httpStatus = answer.status;
    co_return read;
}

const QList<ListRequest>& allListRequests() {
    static const QList<ListRequest> lists{
        {QLatin1StringView("flights"), RecordKind::Flight},
        {QLatin1StringView("stands"), RecordKind::Stand},
        {QLatin1StringView("gates"), RecordKind::Gate},
        {QLatin1StringView("counters"), RecordKind::Counter},
        {QLatin1StringView("carousels"), RecordKind::Carousel},
        {QLatin1StringView("invoices"), RecordKind::Invoice},
        {QLatin1StringView("bags"), RecordKind::Bag},
        {QLatin1StringView("movements"), RecordKind::FboMovement},
        {QLatin1StringView("tasks"), RecordKind::RampTask},
    };
    return lists;
}

} // namespace qel::backend

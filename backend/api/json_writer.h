#pragma once

// Appends compact JSON text to a byte array. Used for the record lists, which can hold hundreds
// of thousands of records: writing them directly is many times faster than building QJsonObjects
// first.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QStringView>
#include <QVarLengthArray>

namespace qel::backend {

class JsonWriter {
public:
    explicit JsonWriter(QByteArray& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member; keys are ASCII names chosen by this program.
    void key(QLatin1String name);

    void string(QStringView text);
    void utf8String(QByteArrayView utf8);
    void integer(qint64 value);
    void real(double value); // NaN and infinities become null, as JSON has no form for them
    void boolean(bool value);
    void null();
    // An already encoded JSON value.
    void raw(const QByteArray& json);

private:
    void beforeValue();

    QByteArray& m_out;
    QVarLengthArray<bool, 8> m_first; // per open container: nothing written in it yet
    bool m_afterKey = false;
};

} // namespace qel::backend

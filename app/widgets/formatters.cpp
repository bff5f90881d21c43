#include "widgets/formatters.h"

#include <QLocale>

#include <cmath>

namespace qel {

QString formatMoney(double amount) {
    if (!std::isfinite(amount))
        return QStringLiteral("$") + QString::number(amount);
    // The US English locale groups digits with commas, whatever the default locale is.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    QString digits = us.toString(std::fabs(amount), 'f', 2);
    const bool negative = amount < 0 && digits != QLatin1String("0.00");
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

QString formatShortestDecimal(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // The shortest round-trip digits and their decimal exponent, from "d.ddde+XX".
    const QString scientific = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt(); // value = d.ddd x 10^exponent
    const auto count = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal point

    QString text;
    if (point > 21 || point < -5) {
        // Very large or very small: exponent notation, "1e+21", "1.5e-7".
        text = digits.left(1);
        if (count > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += QLatin1Char('e');
        text += QLatin1Char(exponent < 0 ? '-' : '+');
        text += QString::number(std::abs(exponent));
    } else if (point >= count) {
        // A whole number written out in full: 100000 -> "100000.0", not "1e+05".
        text = digits + QString(point - count, QLatin1Char('0')) + QLatin1String(".0");
    } else if (point > 0) {
        text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    } else {
        text = QLatin1String("0.") + QString(-point, QLatin1Char('0')) + digits;
    }
    return std::signbit(value) ? QLatin1Char('-') + text : text;
}

QString formatTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString formatTimeWithSeconds(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString formatTimeUtc(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("HH:mm"));
}

QString formatTimeWithSecondsUtc(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace qel

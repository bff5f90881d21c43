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
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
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

#pragma once

// Number and time texts with fixed patterns: they read the same whatever the display
// language or the system locale.

#include <QDateTime>
#include <QString>

namespace qel {

// "$" + the amount with a comma between groups of three integer digits and exactly two
// decimals: 14597.5 -> "$14,597.50", 0 -> "$0.00", -1234.5 -> "-$1,234.50". An amount that
// rounds to zero cents has no minus sign.
QString formatMoney(double amount);

// The shortest decimal text that reads back as the same number, always with a decimal point
// for finite whole numbers: 575 -> "575.0", 3.5 -> "3.5", 98.4 -> "98.4", 100000 ->
// "100000.0", 0.0001 -> "0.0001". Only below 1e-6 and from 1e21 on is it written with an
// exponent ("1e-7", "1.5e+21").
QString formatShortestDecimal(double value);

// Times of day in local time: "HH:mm" and "HH:mm:ss".
QString formatTime(const QDateTime& time);
QString formatTimeWithSeconds(const QDateTime& time);

// The same patterns in UTC.
QString formatTimeUtc(const QDateTime& time);
QString formatTimeWithSecondsUtc(const QDateTime& time);

} // namespace qel

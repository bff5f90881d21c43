#pragma once

// The translation table: the user-visible texts that follow the chosen display language.
// Everything else the application shows is fixed English text written in the screens.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qel {

// One entry of the language pickers.
struct AppLanguage {
    QString code;        // two-letter code, the key of the language table
    QString englishName; // the language's name in English
    QString nativeName;  // the language's name in that language
    bool isRtl = false;  // written right to left
};

// One language table: its keys in table order, and the texts by key.
struct LanguageTable {
    QStringList keys;
    QHash<QString, QString> texts;
};

// Language code -> table. "en" must be present: every lookup falls back to it.
using LocalizedValues = QHash<QString, LanguageTable>;

class AppLocalizations {
public:
    // The text of `key` in `languageCode`. A code without a table reads the English table;
    // a key missing from the table reads the English text; a key no table has comes back
    // unchanged. Never returns an empty text for a known key.
    static QString t(const QString& key, const QString& languageCode);

    // The same lookup over any set of tables (the application's own is `localizedValues()`).
    static QString lookup(const LocalizedValues& tables, const QString& key, const QString& languageCode);

    // The built-in tables, built once on first use and read-only afterwards.
    static const LocalizedValues& localizedValues();

    // Language codes of the built-in tables, in table order ("en", "ar", "es", "fr", "de", "zh").
    static const QStringList& languageCodes();

    // The language pickers' entries, in display order.
    static const QList<AppLanguage>& supportedLanguages();
};

} // namespace qel

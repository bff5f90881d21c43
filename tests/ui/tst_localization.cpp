// The translation table: lookup fallbacks, table completeness and order, the texts the
// product defines, the conventions of the other languages, and the language list.

#include "localization/app_localizations.h"

#include <QRegularExpression>
#include <QTest>

using qel::AppLocalizations;

namespace {

// Pins what AppLocalizations returns by comparing it with expectations written out by hand, so a
// change to a shipped text or key has to be repeated here. Each test slot has a partner ending in
// _data that fills a table of rows; Qt Test then calls the slot once per row, and QFETCH reads the
// columns by name. Most checks go through t(key, language) on the shipped tables, while one passes
// its own small tables to lookup(). The key list below serves both the completeness check and the
// count of texts left equal to English, and its order matters because it is compared as a
// sequence.
const QStringList kKeysInOrder{"app_title",
                               "app_subtitle",
                               "nav_aocc",
                               "nav_aodb",
                               "nav_rms",
                               "nav_fids",
                               "nav_acdm",
                               "nav_billing",
                               "nav_settings",
                               "airport_code",
                               "airport_dataid",
                               "departures",
                               "arrivals",
                               "flight",
                               "airline",
                               "destination",
                               "origin",
                               "time",
                               "gate",
                               "stand",
                               "runway",
                               "status",
                               "belt",
                               "aircraft",
                               "pax",
                               "on_time",
                               "boarding",
                               "gate_closed",
                               "departed",
                               "airborne",
                               "approaching",
                               "landed",
                               "arrived",
                               "delayed",
                               "cancelled",
                               "stands_total",
                               "gates_total",
                               "counters_total",
                               "belts_total",
                               "otp_rate",
                               "active_flights",
                               "airfield_weather",
                               "active_incidents",
                               "new_flight",
                               "assign_resource",
                               "generate_invoice",
                               "live_simulation",
                               "backend_mode",
                               "switch_language",
                               "log_incident",
                               "quick_demo",
                               "register_airport",
                               "login",
                               "search_placeholder",
                               "session_not_saved",
                               "cause_unreachable",
                               "cause_untrusted",
                               "cause_timed_out",
                               "cause_too_large",
                               "cause_unreadable",
                               "cause_error_page",
                               "cause_refused",
                               "cause_refused_status",
                               "cause_invalid_address",
                               "cause_cancelled",
                               "sign_in_cancelled",
                               "cancel",
                               "data_loading",
                               "load_failed_flights",
                               "load_failed_resources",
                               "load_failed_invoices",
                               "load_failed_bags",
                               "load_failed_movements",
                               "load_failed_tasks",
                               "load_failed_all",
                               "retry",
                               "dismiss",
                               "table_empty",
                               "table_loading"};

// One expected text. The members are plain pointers to string literals, so the table needs no
// QString construction until givenTexts_data() turns its entries into rows.
struct GivenText {
    const char* key;
    const char* language;
    // Holds UTF-8 bytes, so it has to be decoded with QString::fromUtf8; reading it as Latin-1
    // would turn the ü of "Abflüge" into two wrong characters.
    const char* text;
};

// Texts fixed by the product: every English text, and the other languages' texts of the
// board keys, the status words and the language label.
const GivenText kGivenTexts[] = {
    {"departures", "ar", "المغادرون"},
    {"departures", "es", "Salidas"},
    {"departures", "fr", "Départs"},
    {"departures", "de", "Abflüge"},
    {"departures", "zh", "出港航班"},
    {"arrivals", "ar", "القادمون"},
    {"arrivals", "es", "Llegadas"},
    {"arrivals", "fr", "Arrivées"},
    {"arrivals", "de", "Ankünfte"},
    {"arrivals", "zh", "进港航班"},
    {"flight", "ar", "الرحلة"},
    {"flight", "es", "Vuelo"},
    {"flight", "fr", "Vol"},
    {"flight", "de", "Flug"},
    {"flight", "zh", "航班号"},
    {"airline", "ar", "شركة الطيران"},
    {"airline", "es", "Aerolínea"},
    {"airline", "fr", "Compagnie"},
    {"airline", "de", "Fluggesellschaft"},
    {"airline", "zh", "航空公司"},
    {"destination", "ar", "الوجهة"},
    {"destination", "es", "Destino"},
    {"destination", "fr", "Destination"},
    {"destination", "de", "Zielort"},
    {"destination", "zh", "目的地"},
    {"origin", "ar", "جهة القدوم"},
    {"origin", "es", "Origen"},
    {"origin", "fr", "Origine"},
    {"origin", "de", "Herkunft"},
    {"origin", "zh", "始发地"},
    {"time", "ar", "الوقت"},
    {"time", "es", "Hora"},
    {"time", "fr", "Heure"},
    {"time", "de", "Zeit"},
    {"time", "zh", "时刻"},
    {"gate", "ar", "البوابة"},
    {"gate", "es", "Puerta"},
    {"gate", "fr", "Porte"},
    {"gate", "de", "Gate"},
    {"gate", "zh", "登机口"},
    {"stand", "ar", "الموقف"},
    {"stand", "es", "Puesto"},
    {"stand", "fr", "Poste"},
    {"stand", "de", "Position"},
    {"stand", "zh", "机位"},
    {"status", "ar", "الحالة"},
    {"status", "es", "Estado"},
    {"status", "fr", "Statut"},
    {"status", "de", "Status"},
    {"status", "zh", "运行状态"},
    {"belt", "ar", "سير الحقائب"},
    {"belt", "es", "Cinta"},
    {"belt", "fr", "Tapis"},
    {"belt", "de", "Gepäckband"},
    {"belt", "zh", "行李转盘"},
    {"on_time", "ar", "في الموعد"},
    {"on_time", "es", "EN HORA"},
    {"on_time", "fr", "À L'HEURE"},
    {"on_time", "de", "PÜNKTLICH"},
    {"on_time", "zh", "正常准点"},
    {"boarding", "ar", "صعود الركاب"},
    {"boarding", "es", "EMBARCANDO"},
    {"boarding", "fr", "EMBARQUEMENT"},
    {"boarding", "de", "BOARDING"},
    {"boarding", "zh", "正在登机"},
    {"gate_closed", "ar", "أغلقت البوابة"},
    {"gate_closed", "es", "PUERTA CERRADA"},
    {"gate_closed", "fr", "PORTE FERMÉE"},
    {"gate_closed", "de", "GATE GESCHLOSSEN"},
    {"gate_closed", "zh", "登机口关闭"},
    {"departed", "ar", "غادرت"},
    {"departed", "es", "DESPEGADO"},
    {"departed", "fr", "PARTI"},
    {"departed", "de", "GESTARTET"},
    {"departed", "zh", "已起飞"},
    {"airborne", "ar", "في الجو"},
    {"airborne", "es", "EN VUELO"},
    {"airborne", "fr", "EN VOL"},
    {"airborne", "de", "IN DER LUFT"},
    {"airborne", "zh", "空中飞行"},
    {"approaching", "ar", "قيد الاقتراب"},
    {"approaching", "es", "APROXIMANDO"},
    {"approaching", "fr", "EN APPROCHE"},
    {"approaching", "de", "IM SINKFLUG"},
    {"approaching", "zh", "进近下降中"},
    {"landed", "ar", "هبطت"},
    {"landed", "es", "ATERRIZADO"},
    {"landed", "fr", "ATTERRI"},
    {"landed", "de", "GELANDET"},
    {"landed", "zh", "已着陆"},
    {"arrived", "ar", "وصلت"},
    {"arrived", "es", "LLEGADO"},
    {"arrived", "fr", "ARRIVÉ"},
    {"arrived", "de", "ANGEKOMMEN"},
    {"arrived", "zh", "已到港入位"},
    {"delayed", "ar", "متأخرة"},
    {"delayed", "es", "RETRASADO"},
    {"delayed", "fr", "RETARDÉ"},
    {"delayed", "de", "VERSPÄTET"},
    {"delayed", "zh", "航班延误"},
    {"cancelled", "ar", "ملغاة"},
    {"cancelled", "es", "CANCELADO"},
    {"cancelled", "fr", "ANNULÉ"},
    {"cancelled", "de", "GESTRICHEN"},
    {"cancelled", "zh", "航班取消"},
    {"switch_language", "ar", "اللغة / Language"},
    {"switch_language", "es", "Idioma / Language"},
    {"switch_language", "fr", "Langue / Language"},
    {"switch_language", "de", "Sprache / Language"},
    {"switch_language", "zh", "语言选择 / Language"},
    {"app_title", "en", "Corvane QEL"},
    {"app_subtitle", "en", "Next-Gen Halvern"},
    {"nav_aocc", "en", "AOCC Nerve Center"},
    {"nav_aodb", "en", "AODB Flight Ops"},
    {"nav_rms", "en", "RMS Asset Manager"},
    {"nav_fids", "en", "FIDS Digital Signage"},
    {"nav_acdm", "en", "A-CDM Turnaround"},
    {"nav_billing", "en", "Commercial & Billing"},
    {"nav_settings", "en", "System & API Config"},
    {"airport_code", "en", "Airport Code"},
    {"airport_dataid", "en", "Airport Hub"},
    {"departures", "en", "Departures"},
    {"arrivals", "en", "Arrivals"},
    {"flight", "en", "Flight"},
    {"airline", "en", "Airline"},
    {"destination", "en", "Destination"},
    {"origin", "en", "Origin"},
    {"time", "en", "Time"},
    {"gate", "en", "Gate"},
    {"stand", "en", "Stand"},
    {"runway", "en", "Runway"},
    {"status", "en", "Status"},
    {"belt", "en", "Belt"},
    {"aircraft", "en", "Aircraft"},
    {"pax", "en", "Passengers"},
    {"on_time", "en", "ON TIME"},
    {"boarding", "en", "BOARDING"},
    {"gate_closed", "en", "GATE CLOSED"},
    {"departed", "en", "DEPARTED"},
    {"airborne", "en", "AIRBORNE"},
    {"approaching", "en", "APPROACHING"},
    {"landed", "en", "LANDED"},
    {"arrived", "en", "ARRIVED"},
    {"delayed", "en", "DELAYED"},
    {"cancelled", "en", "CANCELLED"},
    {"stands_total", "en", "Aircraft Stands"},
    {"gates_total", "en", "Boarding Gates"},
    {"counters_total", "en", "Check-in Desks"},
    {"belts_total", "en", "Baggage Belts"},
    {"otp_rate", "en", "On-Time Performance"},
    {"active_flights", "en", "Active Movements"},
    {"airfield_weather", "en", "Airfield METAR Weather"},
    {"active_incidents", "en", "Active Operations Alerts"},
    {"new_flight", "en", "Schedule Flight"},
    {"assign_resource", "en", "Allocate Resource"},
    {"generate_invoice", "en", "Generate Aeronautical Invoice"},
    {"live_simulation", "en", "Live Telemetry Simulation"},
    {"backend_mode", "en", "Live Cloud API Mode"},
    {"switch_language", "en", "Language / اللغة"},
    {"log_incident", "en", "Report Incident"},
    {"quick_demo", "en", "Instant Demo Mode"},
    {"register_airport", "en", "Register New Airport"},
    {"login", "en", "Personnel Sign In"},
    {"search_placeholder", "en", "Search flight, airline, destination..."},
};

// Supplies the rows of conventionsOfOtherLanguages(). It is kept by hand, unlike the rows of
// everyTableHasAllKeysInOrder(), which come from languageCodes(), so a language added to the
// product gets its conventions checked only once its code is added here.
const QStringList kOtherLanguages{QStringLiteral("ar"), QStringLiteral("es"), QStringLiteral("fr"),
                                  QStringLiteral("de"), QStringLiteral("zh")};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot whose name ends in _data is not a test itself but is called to fill the rows for the slot
// it is named after, so the two names must stay in step. A failing check ends the current row, and
// the remaining rows still run.
class TestLocalization : public QObject {
    Q_OBJECT

private slots:
    void lookupFallbacks_data();
    void lookupFallbacks();
    void missingKeyFallsBackToEnglish_data();
    void missingKeyFallsBackToEnglish();
    void everyTableHasAllKeysInOrder_data();
    void everyTableHasAllKeysInOrder();
    void givenTexts_data();
    void givenTexts();
    void moduleAbbreviationsInNavigation_data();
    void moduleAbbreviationsInNavigation();
    void conventionsOfOtherLanguages_data();
    void conventionsOfOtherLanguages();
    void supportedLanguages();
};

// The rows cover two fallback steps: a language without a table reads the English one, and a key
// that English lacks too is returned as it was given.
void TestLocalization::lookupFallbacks_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    // "it" is not among the six supported codes, so the English text is expected.
    QTest::newRow("unknown language reads English") << "departures"
                                                    << "it"
                                                    << "Departures";
    // An empty code gets no special treatment: it is one more language without a table.
    QTest::newRow("empty language reads English") << "nav_aocc"
                                                  << ""
                                                  << "AOCC Nerve Center";
    // "DE" does not find the "de" table, so the result is "Time" and not "Zeit".
    QTest::newRow("codes are case-sensitive") << "time"
                                              << "DE"
                                              << "Time";
    // German is a supported language, so this row isolates the missing key: both the German and
    // the English table lack it, and the key itself comes back.
    QTest::newRow("unknown key comes back unchanged") << "no_such_key"
                                                      << "de"
                                                      << "no_such_key";
    QTest::newRow("unknown key in unknown language") << "no_such_key"
                                                     << "it"
                                                     << "no_such_key";
    // Follows the same rule as an unknown key: the key is returned, and here that is an empty
    // string.
    QTest::newRow("empty key") << ""
                               << "fr"
                               << "";
    // The board looks status words up in lower case: two-word statuses match no key.
    QTest::newRow("two-word status misses its underscore key") << "gate closed"
                                                               << "de"
                                                               << "gate closed";
    // Counterpart of the row before: a status of one word equals its key once in lower case, so
    // the translation is found.
    QTest::newRow("one-word status in German") << "delayed"
                                               << "de" << QString::fromUtf8("VERSPÄTET");
    QTest::newRow("one-word status in Arabic") << "boarding"
                                               << "ar" << QString::fromUtf8("صعود الركاب");
    // The language has to be one other than English for this row to prove anything. The English
    // text of "delayed" is also "DELAYED", so with "en" a lookup that ignored case would give the
    // same result; in German it would give "VERSPÄTET" instead.
    QTest::newRow("keys are case-sensitive") << "DELAYED"
                                             << "de"
                                             << "DELAYED";
}

void TestLocalization::lookupFallbacks() {
    QFETCH(QString, key);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(AppLocalizations::t(key, language), expected);
}

// The expected values refer to the two small tables built in the test body, not to the shipped
// ones: English there has gate and runway, French has gate only.
void TestLocalization::missingKeyFallsBackToEnglish_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key the table has") << "gate"
                                       << "fr"
                                       << "Porte";
    // The French table exists but lacks this key, so the fallback is made per key and not only per
    // language.
    QTest::newRow("key only English has") << "runway"
                                          << "fr"
                                          << "Runway";
    // Here the whole table is missing, and the result must be the same as for a table that lacks
    // the key.
    QTest::newRow("unknown language, English key") << "runway"
                                                   << "it"
                                                   << "Runway";
    // The shipped French table translates "belt" as "Tapis". Getting the key back therefore also
    // shows that lookup() reads the tables it is given and does not reach for the shipped ones.
    QTest::newRow("key no table has") << "belt"
                                      << "fr"
                                      << "belt";
}

// A table that lacks a key is not possible in the shipped data, so the lookup is checked on a
// small set of tables of its own.
void TestLocalization::missingKeyFallsBackToEnglish() {
    QFETCH(QString, key);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    qel::LocalizedValues tables;
    // A table has two parts: the list of keys in order, then the map from key to text. Both name
    // the same keys here, as in a well-formed table.
    tables.insert(QStringLiteral("en"), {{QStringLiteral("gate"), QStringLiteral("runway")},
                                         {{QStringLiteral("gate"), QStringLiteral("Gate")},
                                          {QStringLiteral("runway"), QStringLiteral("Runway")}}});
    // Runway is left out of both parts, which is the gap the "key only English has" row depends
    // on.
    tables.insert(QStringLiteral("fr"),
                  {{QStringLiteral("gate")}, {{QStringLiteral("gate"), QStringLiteral("Porte")}}});
    // Calls lookup() directly because t() takes no tables and could not be pointed at this set.
    QCOMPARE(AppLocalizations::lookup(tables, key, language), expected);
}

// Takes its rows from languageCodes(), so a language added to that list is checked without a
// change here.
void TestLocalization::everyTableHasAllKeysInOrder_data() {
    QTest::addColumn<QString>("language");
    for (const QString& code : AppLocalizations::languageCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void TestLocalization::everyTableHasAllKeysInOrder() {
    QFETCH(QString, language);
    const auto& tables = AppLocalizations::localizedValues();
    // Must come before value(): for an unknown code that call yields an empty default table, and
    // the failure would then look like a wrong key list instead of a missing language.
    QVERIFY(tables.contains(language));
    // Binding to a const reference keeps a returned temporary alive until the end of the function.
    const qel::LanguageTable& table = tables.value(language);
    // Compares the lists element by element, so a missing, extra, repeated or moved key fails.
    QCOMPARE(table.keys, kKeysInOrder);
    // Together with the loop below this rules out stray texts: if every expected key has a text
    // and the sizes agree, no room is left for a text under another key.
    QCOMPARE(table.texts.size(), kKeysInOrder.size());
    for (const QString& key : kKeysInOrder) {
        // A key absent from the map yields an empty string, so this one check catches a missing
        // text as well as an empty one or one made of spaces. The message names the spot, for
        // example "de/gate".
        QVERIFY2(!table.texts.value(key).trimmed().isEmpty(), qPrintable(language + "/" + key));
        // Ties the public lookup to the stored data: t() must return the table's own text
        // unaltered, not the English fallback.
        QCOMPARE(AppLocalizations::t(key, language), table.texts.value(key));
    }
}

// Makes one row per entry of kGivenTexts, so each wrong text is reported separately instead of the
// first one hiding the rest.
void TestLocalization::givenTexts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    for (const GivenText& given : kGivenTexts) {
        // Puts the language before the key, so the entry for "gate" in German becomes the row
        // "de/gate". Codes and keys are plain ASCII, which makes Latin-1 enough for the name.
        const QString name =
            QStringLiteral("%1/%2").arg(QLatin1String(given.language), QLatin1String(given.key));
        // The text column needs fromUtf8 because it holds Arabic, Chinese and accented letters.
        QTest::newRow(qPrintable(name)) << QString::fromUtf8(given.key) << QString::fromUtf8(given.language)
                                        << QString::fromUtf8(given.text);
    }
}

void TestLocalization::givenTexts() {
    QFETCH(QString, key);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // An exact comparison: capitals, accents and inner spaces all count.
    QCOMPARE(AppLocalizations::t(key, language), expected);
}

// Pairs each module's navigation key with the abbreviation that must survive translation. The
// abbreviation cannot be derived from the key by upper-casing it: nav_acdm goes with "A-CDM",
// hyphen included.
void TestLocalization::moduleAbbreviationsInNavigation_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("abbreviation");
    QTest::newRow("nav_aocc") << "nav_aocc"
                              << "AOCC";
    QTest::newRow("nav_aodb") << "nav_aodb"
                              << "AODB";
    QTest::newRow("nav_rms") << "nav_rms"
                             << "RMS";
    QTest::newRow("nav_fids") << "nav_fids"
                              << "FIDS";
    QTest::newRow("nav_acdm") << "nav_acdm"
                              << "A-CDM";
}

void TestLocalization::moduleAbbreviationsInNavigation() {
    QFETCH(QString, key);
    QFETCH(QString, abbreviation);
    // Arabic labels carry the abbreviation last and in parentheses, as in "… (AOCC)".
    QVERIFY(AppLocalizations::t(key, "ar").endsWith(" (" + abbreviation + ")"));
    // Chinese labels start with the abbreviation, followed by a space.
    QVERIFY(AppLocalizations::t(key, "zh").startsWith(abbreviation + " "));
    // The abbreviation has to stand as a word of its own, bounded by white space or an end of the
    // text: "AOCC Leitstelle" matches, "(AOCC)" does not. The escape makes each character of the
    // abbreviation match literally.
    const QRegularExpression word("(^|\\s)" + QRegularExpression::escape(abbreviation) + "($|\\s)");
    // The position is left open for these three languages. The language is passed as the failure
    // message because the row name gives only the key.
    for (const char* language : {"es", "fr", "de"})
        QVERIFY2(word.match(AppLocalizations::t(key, QLatin1String(language))).hasMatch(), language);
}

void TestLocalization::conventionsOfOtherLanguages_data() {
    QTest::addColumn<QString>("language");
    for (const QString& code : kOtherLanguages)
        QTest::newRow(qPrintable(code)) << code;
}

// Each row applies the rules shared by all five languages first, then those that depend on the
// language, and last a limit on texts equal to English.
void TestLocalization::conventionsOfOtherLanguages() {
    QFETCH(QString, language);
    // Has no word boundaries, so an abbreviation is found even inside a longer word. It also lists
    // BRS and FBO, which have no row in moduleAbbreviationsInNavigation().
    const QRegularExpression moduleWord("AOCC|AODB|RMS|FIDS|A-CDM|BRS|FBO");
    // These two entries name no module, so their labels must not contain a module's abbreviation.
    for (const char* key : {"nav_billing", "nav_settings"})
        QVERIFY2(!moduleWord.match(AppLocalizations::t(QLatin1String(key), language)).hasMatch(), key);
    // The English text is "On-Time Performance", without the abbreviation, so a language that
    // merely fell back to English would fail here.
    QVERIFY(AppLocalizations::t("otp_rate", language).contains("OTP"));
    // The English text contains METAR as well, so this check alone does not tell a translation
    // from a fallback.
    QVERIFY(AppLocalizations::t("airfield_weather", language).contains("METAR"));

    const QString title = AppLocalizations::t("app_title", language);
    // Arabic and Chinese keep the first word of the title and translate what follows; the other
    // three languages keep the English title whole.
    if (language == "ar" || language == "zh") {
        QVERIFY(title.startsWith("Corvane "));
        // The prefix has 8 characters including its space, so the title needs at least 9: the
        // prefix alone is not accepted.
        QVERIFY(title.size() > QStringLiteral("Corvane ").size());
        // Needed because the English title would pass both checks above.
        QVERIFY(title != "Corvane QEL");
    } else {
        QCOMPARE(title, QStringLiteral("Corvane QEL"));
    }

    // Arabic and Chinese are left out because their scripts have no upper case: toUpper() would
    // change nothing and the check could not fail.
    if (language == "es" || language == "fr" || language == "de") {
        for (const char* key : {"on_time", "boarding", "gate_closed", "departed", "airborne", "approaching",
                                "landed", "arrived", "delayed", "cancelled"}) {
            const QString text = AppLocalizations::t(QLatin1String(key), language);
            // A text already in capitals is unchanged by toUpper(), accents included: "À L'HEURE"
            // passes, while "À l'heure" would fail.
            QVERIFY2(text == text.toUpper(), key);
        }
    }
    // Every text is this language's own, apart from the words the tables share on purpose.
    int sameAsEnglish = 0;
    // Counts the keys whose text equals the English one. A key missing from the language's table
    // is counted too, since t() then returns the English text.
    for (const QString& key : kKeysInOrder)
        sameAsEnglish += AppLocalizations::t(key, language) == AppLocalizations::t(key, "en") ? 1 : 0;
    // German sits exactly at the limit: "Corvane QEL", "Gate", "Status" and "BOARDING" are the
    // same in both languages, which makes 4. One more German text equal to English would fail the
    // row.
    QVERIFY2(sameAsEnglish <= 4, qPrintable(QString::number(sameAsEnglish)));
}

// Checks the language list against the other two sources, the code list and the tables, and then
// fixes its order and names.
void TestLocalization::supportedLanguages() {
    const auto& languages = AppLocalizations::supportedLanguages();
    QStringList codes;
    for (const qel::AppLanguage& language : languages) {
        codes.append(language.code);
        // Compares in both directions: Arabic must be marked right to left, and no other language
        // may be.
        QCOMPARE(language.isRtl, language.code == "ar");
        // A listed language without a table would otherwise go unnoticed, because lookups in it
        // would quietly give English.
        QVERIFY(AppLocalizations::localizedValues().contains(language.code));
        QVERIFY(!language.englishName.isEmpty());
    }
    // The two lists are offered by separate functions, so their agreement in content and order is
    // checked here.
    QCOMPARE(codes, AppLocalizations::languageCodes());
    // Fixes the order, which the indices below rely on. The extra parentheses are required:
    // without them the preprocessor would split the braced list at its commas into further macro
    // arguments.
    QCOMPARE(codes, (QStringList{"en", "ar", "es", "fr", "de", "zh"}));
    // Reading by fixed position is valid only after the comparison above has passed, since a
    // failure there leaves the function before at() could go out of range.
    QCOMPARE(languages.at(1).nativeName, QString::fromUtf8("العربية"));
    QCOMPARE(languages.at(2).nativeName, QString::fromUtf8("Español"));
    QCOMPARE(languages.at(3).nativeName, QString::fromUtf8("Français"));
    QCOMPARE(languages.at(4).nativeName, QStringLiteral("Deutsch"));
    QCOMPARE(languages.at(5).nativeName, QString::fromUtf8("简体中文"));
    QCOMPARE(languages.at(5).englishName, QStringLiteral("Chinese"));
}

// Runs under a QCoreApplication, so the test needs no display, and the code it calls has to work
// without a GUI application object.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"

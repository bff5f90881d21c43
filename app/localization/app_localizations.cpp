/*
 * Holds the program's translated texts and finds the one to show for a key and a language code.
 * The texts are compiled in as rows, one per key with a column per language; on first use they are
 * turned into one hash table per language, which is not changed afterwards. A look-up tries the
 * requested language, then English, then gives back the key itself, so there is always something
 * to return. The languages offered in the pickers are written out separately at the end, so a new
 * language has to be entered both there and in the column order.
 */
#include "localization/app_localizations.h"

#include <array>

namespace qel {

namespace {

// Sizes both the column order and the texts of each row, so the two grow together. Raising it lets
// the compiler accept a further column but does not make it demand one: an array given too few
// texts is filled up with null pointers, and such a text would come out of the tables empty
// instead of falling back to English. Every row therefore needs its new text in the same change.
constexpr int kLanguageCount = 6;

// Column order of the rows below; also the order of the language tables.
constexpr std::array<const char*, kLanguageCount> kLanguageOrder{"en", "ar", "es", "fr", "de", "zh"};

// One key with its translations side by side, kept as plain pointers to string literals so that
// the whole table can be constexpr and needs no work until buildTables() reads it.
struct Row {
    // Has to be unique among the rows. If a key were entered twice, the later row's texts would
    // replace the earlier ones in the hash, while the key list would name the key twice.
    const char* key;
    // The position alone says which language a text is in: in the row for "gate", index 3 is the
    // French "Porte" and index 4 the German "Gate". Swapped columns still compile and show up only
    // on screen. A %1 in a text is a place the caller fills with QString::arg(), so each
    // translation in the row has to keep it.
    std::array<const char*, kLanguageCount> texts;
};

// Every key in table order with its text in each language, in the order of kLanguageOrder.
// Module abbreviations (AOCC, AODB, ...) stay in Latin letters in every language.
// clang-format off
constexpr Row kRows[] = {
    {"app_title", {"Corvane QEL", "Corvane لعمليات المطارات", "Corvane QEL", "Corvane QEL", "Corvane QEL", "Corvane 机场运营平台"}},
    {"app_subtitle", {"Next-Gen Halvern", "Halvern الجيل القادم", "Halvern de Nueva Generación", "Halvern Nouvelle Génération", "Halvern der nächsten Generation", "新一代 Halvern"}},
    {"nav_aocc", {"AOCC Nerve Center", "مركز قيادة العمليات (AOCC)", "Centro de Mando AOCC", "Centre de Contrôle AOCC", "AOCC Leitstelle", "AOCC 运控指挥中心"}},
    {"nav_aodb", {"AODB Flight Ops", "عمليات الرحلات (AODB)", "Operaciones de Vuelo AODB", "Opérations Vols AODB", "AODB Flugbetrieb", "AODB 航班运行"}},
    {"nav_rms", {"RMS Asset Manager", "إدارة الموارد (RMS)", "Gestor de Recursos RMS", "Gestion des Ressources RMS", "RMS Ressourcenverwaltung", "RMS 资源管理"}},
    {"nav_fids", {"FIDS Digital Signage", "شاشات معلومات الرحلات (FIDS)", "Señalización Digital FIDS", "Affichage Dynamique FIDS", "FIDS Digitale Anzeigen", "FIDS 航班信息显示"}},
    {"nav_acdm", {"A-CDM Turnaround", "إدارة دوران الطائرات (A-CDM)", "Rotación de Aeronaves A-CDM", "Rotation des Avions A-CDM", "A-CDM Flugzeugabfertigung", "A-CDM 过站保障"}},
    {"nav_billing", {"Commercial & Billing", "التجارة والفوترة", "Comercial y Facturación", "Commercial et Facturation", "Vertrieb & Abrechnung", "商务与结算"}},
    {"nav_settings", {"System & API Config", "إعدادات النظام والواجهة البرمجية", "Configuración de Sistema y API", "Configuration Système et API", "System- & API-Konfiguration", "系统与 API 配置"}},
    {"airport_code", {"Airport Code", "رمز المطار", "Código de Aeropuerto", "Code Aéroport", "Flughafencode", "机场代码"}},
    {"airport_dataid", {"Airport Hub", "مركز المطار", "Hub Aeroportuario", "Hub Aéroportuaire", "Flughafen-Drehkreuz", "机场枢纽"}},
    {"departures", {"Departures", "المغادرون", "Salidas", "Départs", "Abflüge", "出港航班"}},
    {"arrivals", {"Arrivals", "القادمون", "Llegadas", "Arrivées", "Ankünfte", "进港航班"}},
    {"flight", {"Flight", "الرحلة", "Vuelo", "Vol", "Flug", "航班号"}},
    {"airline", {"Airline", "شركة الطيران", "Aerolínea", "Compagnie", "Fluggesellschaft", "航空公司"}},
    {"destination", {"Destination", "الوجهة", "Destino", "Destination", "Zielort", "目的地"}},
    {"origin", {"Origin", "جهة القدوم", "Origen", "Origine", "Herkunft", "始发地"}},
    {"time", {"Time", "الوقت", "Hora", "Heure", "Zeit", "时刻"}},
    {"gate", {"Gate", "البوابة", "Puerta", "Porte", "Gate", "登机口"}},
    {"stand", {"Stand", "الموقف", "Puesto", "Poste", "Position", "机位"}},
    {"runway", {"Runway", "المدرج", "Pista", "Piste", "Start- und Landebahn", "跑道"}},
    {"status", {"Status", "الحالة", "Estado", "Statut", "Status", "运行状态"}},
    {"belt", {"Belt", "سير الحقائب", "Cinta", "Tapis", "Gepäckband", "行李转盘"}},
    {"aircraft", {"Aircraft", "الطائرة", "Aeronave", "Appareil", "Flugzeug", "机型"}},
    {"pax", {"Passengers", "الركاب", "Pasajeros", "Passagers", "Passagiere", "旅客人数"}},
    {"on_time", {"ON TIME", "في الموعد", "EN HORA", "À L'HEURE", "PÜNKTLICH", "正常准点"}},
    {"boarding", {"BOARDING", "صعود الركاب", "EMBARCANDO", "EMBARQUEMENT", "BOARDING", "正在登机"}},
    {"gate_closed", {"GATE CLOSED", "أغلقت البوابة", "PUERTA CERRADA", "PORTE FERMÉE", "GATE GESCHLOSSEN", "登机口关闭"}},
    {"departed", {"DEPARTED", "غادرت", "DESPEGADO", "PARTI", "GESTARTET", "已起飞"}},
    {"airborne", {"AIRBORNE", "في الجو", "EN VUELO", "EN VOL", "IN DER LUFT", "空中飞行"}},
    {"approaching", {"APPROACHING", "قيد الاقتراب", "APROXIMANDO", "EN APPROCHE", "IM SINKFLUG", "进近下降中"}},
    {"landed", {"LANDED", "هبطت", "ATERRIZADO", "ATTERRI", "GELANDET", "已着陆"}},
    {"arrived", {"ARRIVED", "وصلت", "LLEGADO", "ARRIVÉ", "ANGEKOMMEN", "已到港入位"}},
    {"delayed", {"DELAYED", "متأخرة", "RETRASADO", "RETARDÉ", "VERSPÄTET", "航班延误"}},
    {"cancelled", {"CANCELLED", "ملغاة", "CANCELADO", "ANNULÉ", "GESTRICHEN", "航班取消"}},
    {"stands_total", {"Aircraft Stands", "مواقف الطائرات", "Puestos de Estacionamiento", "Postes de Stationnement", "Flugzeugpositionen", "停机位"}},
    {"gates_total", {"Boarding Gates", "بوابات الصعود", "Puertas de Embarque", "Portes d'Embarquement", "Flugsteige", "登机口"}},
    {"counters_total", {"Check-in Desks", "مكاتب تسجيل الوصول", "Mostradores de Facturación", "Comptoirs d'Enregistrement", "Check-in-Schalter", "值机柜台"}},
    {"belts_total", {"Baggage Belts", "سيور الحقائب", "Cintas de Equipaje", "Tapis à Bagages", "Gepäckbänder", "行李转盘"}},
    {"otp_rate", {"On-Time Performance", "الأداء في الموعد (OTP)", "Puntualidad OTP", "Ponctualité OTP", "OTP Pünktlichkeit", "OTP 准点率"}},
    {"active_flights", {"Active Movements", "الحركات النشطة", "Movimientos Activos", "Mouvements Actifs", "Aktive Bewegungen", "活动架次"}},
    {"airfield_weather", {"Airfield METAR Weather", "طقس المطار (METAR)", "Meteorología METAR del Aeródromo", "Météo Aérodrome METAR", "METAR Flugplatzwetter", "机场 METAR 天气"}},
    {"active_incidents", {"Active Operations Alerts", "تنبيهات العمليات النشطة", "Alertas Operativas Activas", "Alertes Opérationnelles Actives", "Aktive Betriebswarnungen", "当前运行告警"}},
    {"new_flight", {"Schedule Flight", "جدولة رحلة", "Programar Vuelo", "Planifier un Vol", "Flug planen", "新建航班"}},
    {"assign_resource", {"Allocate Resource", "تخصيص مورد", "Asignar Recurso", "Allouer une Ressource", "Ressource zuweisen", "分配资源"}},
    {"generate_invoice", {"Generate Aeronautical Invoice", "إصدار فاتورة ملاحية", "Generar Factura Aeronáutica", "Générer une Facture Aéronautique", "Luftfahrtrechnung erstellen", "生成航空业务发票"}},
    {"live_simulation", {"Live Telemetry Simulation", "محاكاة القياس عن بعد المباشرة", "Simulación de Telemetría en Vivo", "Simulation de Télémétrie en Direct", "Live-Telemetrie-Simulation", "实时遥测模拟"}},
    {"backend_mode", {"Live Cloud API Mode", "وضع الواجهة السحابية المباشرة", "Modo API en la Nube", "Mode API Cloud en Direct", "Live-Cloud-API-Modus", "云端 API 实时模式"}},
    {"switch_language", {"Language / اللغة", "اللغة / Language", "Idioma / Language", "Langue / Language", "Sprache / Language", "语言选择 / Language"}},
    {"log_incident", {"Report Incident", "الإبلاغ عن حادث", "Reportar Incidente", "Signaler un Incident", "Vorfall melden", "上报事件"}},
    {"quick_demo", {"Instant Demo Mode", "وضع العرض الفوري", "Modo Demo Instantáneo", "Mode Démo Instantané", "Sofort-Demomodus", "即时演示模式"}},
    {"register_airport", {"Register New Airport", "تسجيل مطار جديد", "Registrar Nuevo Aeropuerto", "Enregistrer un Nouvel Aéroport", "Neuen Flughafen registrieren", "注册新机场"}},
    {"login", {"Personnel Sign In", "تسجيل دخول الموظفين", "Acceso del Personal", "Connexion du Personnel", "Personal-Anmeldung", "员工登录"}},
    {"search_placeholder", {"Search flight, airline, destination...", "ابحث عن رحلة، شركة طيران، وجهة...", "Buscar vuelo, aerolínea, destino...", "Rechercher vol, compagnie, destination...", "Flug, Airline, Ziel suchen...", "搜索航班、航空公司、目的地..."}},
    // The sign-in's answer when the session to remember could not be saved.
    {"session_not_saved", {"The session could not be saved: this computer's credential store is unavailable or locked. Unlock it, or sign in without Auto-Login.", "تعذّر حفظ الجلسة: مخزن بيانات الاعتماد في هذا الجهاز غير متاح أو مقفل. افتحه، أو سجّل الدخول دون الدخول التلقائي.", "No se pudo guardar la sesión: el almacén de credenciales de este equipo no está disponible o está bloqueado. Desbloquéelo o inicie sesión sin el inicio automático.", "Impossible d'enregistrer la session : le trousseau d'identifiants de cet ordinateur est indisponible ou verrouillé. Déverrouillez-le ou connectez-vous sans la connexion automatique.", "Die Sitzung konnte nicht gespeichert werden: Der Anmeldedatenspeicher dieses Computers ist nicht verfügbar oder gesperrt. Entsperren Sie ihn oder melden Sie sich ohne automatische Anmeldung an.", "无法保存会话：此计算机的凭据存储不可用或已锁定。请将其解锁，或在不启用自动登录的情况下登录。"}},
    {"cause_unreachable", {"The server could not be reached.", "تعذّر الوصول إلى الخادم.", "No se pudo contactar con el servidor.", "Le serveur est injoignable.", "Der Server ist nicht erreichbar.", "无法连接到服务器。"}},
    {"cause_untrusted", {"The server's certificate is not trusted.", "شهادة الخادم غير موثوقة.", "El certificado del servidor no es de confianza.", "Le certificat du serveur n'est pas approuvé.", "Dem Zertifikat des Servers wird nicht vertraut.", "服务器证书不受信任。"}},
    {"cause_timed_out", {"The server did not answer in time.", "لم يستجب الخادم في الوقت المحدد.", "El servidor no respondió a tiempo.", "Le serveur n'a pas répondu à temps.", "Der Server hat nicht rechtzeitig geantwortet.", "服务器未及时响应。"}},
    {"cause_too_large", {"The server's answer is too large.", "ردّ الخادم كبير جدًا.", "La respuesta del servidor es demasiado grande.", "La réponse du serveur est trop volumineuse.", "Die Antwort des Servers ist zu groß.", "服务器的响应过大。"}},
    {"cause_unreadable", {"The server's answer could not be read.", "تعذّرت قراءة ردّ الخادم.", "No se pudo leer la respuesta del servidor.", "La réponse du serveur est illisible.", "Die Antwort des Servers ist nicht lesbar.", "无法读取服务器的响应。"}},
    {"cause_error_page", {"The server answered with an error page (HTTP %1).", "ردّ الخادم بصفحة خطأ (HTTP %1).", "El servidor respondió con una página de error (HTTP %1).", "Le serveur a répondu par une page d'erreur (HTTP %1).", "Der Server hat mit einer Fehlerseite geantwortet (HTTP %1).", "服务器返回了错误页面（HTTP %1）。"}},
    {"cause_refused", {"The server refused the request.", "رفض الخادم الطلب.", "El servidor rechazó la solicitud.", "Le serveur a refusé la requête.", "Der Server hat die Anfrage abgelehnt.", "服务器拒绝了请求。"}},
    {"cause_refused_status", {"The server refused the request (HTTP %1).", "رفض الخادم الطلب (HTTP %1).", "El servidor rechazó la solicitud (HTTP %1).", "Le serveur a refusé la requête (HTTP %1).", "Der Server hat die Anfrage abgelehnt (HTTP %1).", "服务器拒绝了请求（HTTP %1）。"}},
    {"cause_invalid_address", {"The backend address is not valid.", "عنوان الخادم غير صالح.", "La dirección del servidor no es válida.", "L'adresse du serveur n'est pas valide.", "Die Serveradresse ist ungültig.", "服务器地址无效。"}},
    {"cause_cancelled", {"The request was cancelled.", "أُلغي الطلب.", "La solicitud se canceló.", "La requête a été annulée.", "Die Anfrage wurde abgebrochen.", "请求已取消。"}},
    {"sign_in_cancelled", {"Sign-in cancelled.", "أُلغي تسجيل الدخول.", "Inicio de sesión cancelado.", "Connexion annulée.", "Anmeldung abgebrochen.", "登录已取消。"}},
    {"cancel", {"Cancel", "إلغاء", "Cancelar", "Annuler", "Abbrechen", "取消"}},
    {"data_loading", {"Loading the airport's data…", "جارٍ تحميل بيانات المطار…", "Cargando los datos del aeropuerto…", "Chargement des données de l'aéroport…", "Die Daten des Flughafens werden geladen …", "正在加载机场数据…"}},
    {"load_failed_flights", {"Flights could not be loaded: %1", "تعذّر تحميل الرحلات: %1", "No se pudieron cargar los vuelos: %1", "Les vols n'ont pas pu être chargés : %1", "Flüge konnten nicht geladen werden: %1", "无法加载航班：%1"}},
    {"load_failed_resources", {"Resources could not be loaded: %1", "تعذّر تحميل الموارد: %1", "No se pudieron cargar los recursos: %1", "Les ressources n'ont pas pu être chargées : %1", "Ressourcen konnten nicht geladen werden: %1", "无法加载资源：%1"}},
    {"load_failed_invoices", {"Invoices could not be loaded: %1", "تعذّر تحميل الفواتير: %1", "No se pudieron cargar las facturas: %1", "Les factures n'ont pas pu être chargées : %1", "Rechnungen konnten nicht geladen werden: %1", "无法加载发票：%1"}},
    {"load_failed_bags", {"Bags could not be loaded: %1", "تعذّر تحميل الأمتعة: %1", "No se pudieron cargar los equipajes: %1", "Les bagages n'ont pas pu être chargés : %1", "Gepäckstücke konnten nicht geladen werden: %1", "无法加载行李：%1"}},
    {"load_failed_movements", {"VIP movements could not be loaded: %1", "تعذّر تحميل حركات كبار الشخصيات: %1", "No se pudieron cargar los movimientos VIP: %1", "Les mouvements VIP n'ont pas pu être chargés : %1", "VIP-Bewegungen konnten nicht geladen werden: %1", "无法加载要客动态：%1"}},
    {"load_failed_tasks", {"Ramp tasks could not be loaded: %1", "تعذّر تحميل مهام الساحة: %1", "No se pudieron cargar las tareas de plataforma: %1", "Les tâches de piste n'ont pas pu être chargées : %1", "Vorfeldaufträge konnten nicht geladen werden: %1", "无法加载机坪任务：%1"}},
    {"load_failed_all", {"The airport's data could not be loaded: %1", "تعذّر تحميل بيانات المطار: %1", "No se pudieron cargar los datos del aeropuerto: %1", "Les données de l'aéroport n'ont pas pu être chargées : %1", "Die Daten des Flughafens konnten nicht geladen werden: %1", "无法加载机场数据：%1"}},
    {"retry", {"Retry", "إعادة المحاولة", "Reintentar", "Réessayer", "Erneut versuchen", "重试"}},
    {"dismiss", {"Dismiss", "إغلاق", "Descartar", "Ignorer", "Schließen", "关闭"}},
    {"table_empty", {"No records", "لا توجد سجلات", "No hay registros", "Aucun enregistrement", "Keine Einträge", "暂无记录"}},
    {"table_loading", {"Loading…", "جارٍ التحميل…", "Cargando…", "Chargement…", "Wird geladen …", "加载中…"}},
};
// clang-format on

LocalizedValues buildTables() {
    // Turns the rows round: they are grouped by key, the result is grouped by language. Each pass
    // of the outer loop picks one column out of all rows and so completes one language's table.
    LocalizedValues tables;
    // The same index selects the language code and the text column, which is what ties the two
    // arrays together.
    for (int language = 0; language < kLanguageCount; ++language) {
        LanguageTable table;
        // Each language walks the same rows in the same order, so the built-in tables all have
        // identical key lists. A key missing from just one language can therefore occur only in
        // other tables handed to lookup().
        for (const Row& row : kRows) {
            const QString key = QString::fromUtf8(row.key);
            // The hash below has no order of its own; this list is what preserves the order of the
            // rows.
            table.keys.append(key);
            // The texts hold Arabic, Chinese and accented letters as UTF-8 bytes, so they have to
            // be decoded as UTF-8; reading them as Latin-1 would turn each such letter into
            // several wrong ones.
            table.texts.insert(key, QString::fromUtf8(row.texts[language]));
        }
        // Latin-1 is enough here because the codes are plain ASCII. The table is stored only once
        // it is filled, as the hash keeps its own copy and later changes to the local one would
        // not reach it.
        tables.insert(QString::fromLatin1(kLanguageOrder[language]), table);
    }
    return tables;
}

} // namespace

// Falls back in two separate steps: first for the whole language, then for the single key. With
// the built-in tables, "gate" in "fr" gives "Porte", "gate" in "it" gives the English "Gate"
// because there is no such table, and an unknown key such as "gat" comes back as "gat" in any
// language.
QString AppLocalizations::lookup(const LocalizedValues& tables, const QString& key,
                                 const QString& languageCode) {
    static const QString english = QStringLiteral("en");
    // Found up front because it serves both fallbacks: in place of an unknown language, and for a
    // key the chosen language lacks.
    const auto englishTable = tables.constFind(english);
    // The code has to match exactly, letter case included. A regional code such as "de-DE" does
    // not find the "de" table and is answered in English, so callers have to pass the short code.
    auto table = tables.constFind(languageCode);
    if (table == tables.cend())
        table = englishTable;
    // Still needed after the fallback: a set of tables without English leaves the iterator at the
    // end, where it must not be dereferenced.
    if (table != tables.cend()) {
        // What counts is whether the key is present, not what its text is. An entry with an empty
        // text is found and returned as it is, without trying English.
        const auto text = table->texts.constFind(key);
        if (text != table->texts.cend())
            return *text;
    }
    // Reached when the chosen table lacks the key. If that table was already the English one, this
    // search simply misses again and the key is returned below.
    if (englishTable != tables.cend()) {
        const auto text = englishTable->texts.constFind(key);
        if (text != englishTable->texts.cend())
            return *text;
    }
    // Showing the key keeps a mistyped or forgotten entry visible on screen. The caller gets no
    // other sign that the look-up failed.
    return key;
}

// Reads the built-in tables, so the first call in the process also pays for building them.
QString AppLocalizations::t(const QString& key, const QString& languageCode) {
    return lookup(localizedValues(), key, languageCode);
}

// Hands out a reference to the one shared set, so callers can keep it without copying and have no
// way to change it through this reference.
const LocalizedValues& AppLocalizations::localizedValues() {
    // A static local is initialised on the first call, and C++ makes other threads that arrive
    // meanwhile wait until it is complete. No order of start-up between source files has to be
    // observed.
    static const LocalizedValues tables = buildTables();
    return tables;
}

const QStringList& AppLocalizations::languageCodes() {
    // Taken from the column order rather than from the keys of the tables, since a QHash yields
    // its keys in no fixed order. The lambda is called on the spot and only once, which lets the
    // finished list be const.
    static const QStringList codes = [] {
        QStringList list;
        for (const char* code : kLanguageOrder)
            list.append(QString::fromLatin1(code));
        return list;
    }();
    return codes;
}

// This list is not derived from kLanguageOrder, so the two have to be kept in step by hand. A code
// entered here without a table would be offered to the user, yet every text would appear in
// English.
const QList<AppLanguage>& AppLocalizations::supportedLanguages() {
    // The values follow the order of the fields in AppLanguage: code, English name, native name,
    // right to left. Only Arabic sets the last one. Native names with letters outside ASCII are
    // decoded from UTF-8.
    static const QList<AppLanguage> languages{
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), false},
        {QStringLiteral("ar"), QStringLiteral("Arabic"), QString::fromUtf8("العربية"), true},
        {QStringLiteral("es"), QStringLiteral("Spanish"), QString::fromUtf8("Español"), false},
        {QStringLiteral("fr"), QStringLiteral("French"), QString::fromUtf8("Français"), false},
        {QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), false},
        {QStringLiteral("zh"), QStringLiteral("Chinese"), QString::fromUtf8("简体中文"), false},
    };
    return languages;
}

} // namespace qel

/*
 * Turns the program's arguments into a Command: either the filled options of one command or a
 * CommandLineMessage with text to show. parseCommandLine takes the command word off the list and
 * passes the rest to that command's parser, which declares its options, runs parseOptions and then
 * reads and checks the values. A wrong value is thrown as a ParseFailure and becomes an error
 * message in parseCommandLine, so the helpers need no error returns of their own. Options have to
 * be added to the parser before parseOptions runs. No database or file is opened here; locations
 * and paths are passed on as text.
 */
#include "commands/command_line.h"

#include <QCommandLineParser>
#include <QHostAddress>

#ifndef QEL_DEFAULT_SEED_PASSWORD
#error "QEL_DEFAULT_SEED_PASSWORD must be defined by the build (CMake cache variable QEL_PREFILL_PASSWORD)"
#endif
#ifndef QEL_BACKEND_VERSION
#error "QEL_BACKEND_VERSION must be defined by the build"
#endif

namespace qel::backend {

namespace {

constexpr quint16 kDefaultHttpPort = 8080;
constexpr quint16 kDefaultHttpsPort = 8443;
// A relative name, so without --db the serve command uses a file in the directory it was started
// from. Seed, user and airport insist on an explicit --db.
constexpr char kDefaultDatabase[] = "qel-backend.sqlite";

// Shared by the serve, seed, user and airport parsers, so its name, help and default are the same
// in all of them. As it has a default, value() alone cannot tell whether it was given; commands
// that need it ask isSet() too.
const QCommandLineOption kDb{
    QStringLiteral("db"),
    QStringLiteral("SQLite database file (created when missing), or a PostgreSQL connection URI "
                   "postgresql://[user@][host][:port][/dbname][?param=value...]; what the URI leaves out "
                   "comes from the PG* environment variables. Keep the password in PGPASSWORD or "
                   "~/.pgpass rather than on the command line."),
    QStringLiteral("FILE|URI"), QString::fromLatin1(kDefaultDatabase)};
const QCommandLineOption kFastHash{
    QStringLiteral("fast-hash"),
    QStringLiteral("Hash new passwords with the library's minimum limits instead of "
                   "the interactive ones. For test databases only.")};

struct ParseFailure {
    QString message;
};

// Both limits are themselves allowed. Text that is no whole number, such as "1.5" or "10k", fails
// in toLongLong, as does a number too large for 64 bits. Callers may narrow the result to int as
// long as the maximum they pass fits one.
qint64 parseInteger(const QString& text, qint64 minimum, qint64 maximum, const QString& option) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        throw ParseFailure{QStringLiteral("--%1 needs a whole number from %2 to %3, not \"%4\".")
                               .arg(option)
                               .arg(minimum)
                               .arg(maximum)
                               .arg(text)};
    return value;
}

// Seconds with up to three decimals ("0.25"), returned as milliseconds.
qint64 parseSeconds(const QString& text, qint64 minimumMs, qint64 maximumMs, const QString& option) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    const double ms = seconds * 1000.0;
    if (!ok || !(ms >= double(minimumMs) && ms <= double(maximumMs)))
        throw ParseFailure{QStringLiteral("--%1 needs a number of seconds from %2 to %3, not \"%4\".")
                               .arg(option)
                               .arg(double(minimumMs) / 1000.0)
                               .arg(double(maximumMs) / 1000.0)
                               .arg(text)};
    // Rounds to whole milliseconds after the range check: "0.25" gives 250 and "0.0016" gives 2,
    // while with a minimum of 1 ms "0.0004" has already been refused.
    return qRound64(ms);
}

// An empty result means that the port is off, which differs from 0, a port the system picks. The
// word is matched in lower case only; "OFF" goes on to parseInteger and is refused.
std::optional<quint16> parsePort(const QString& text, const QString& option) {
    if (text == QLatin1String("off"))
        return std::nullopt;
    return quint16(parseInteger(text, 0, 65535, option));
}

// Brings the prefix to one form, with a slash in front and none at the end: "backend/api/" becomes
// "/backend/api". A lone "/" is cut down to nothing and gets no slash back, which leaves no
// prefix.
QByteArray normalizedBasePath(const QString& text) {
    QString path = text.trimmed();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Only visible ASCII may remain, without '?' and '#', which would end the path in a URL. This
    // also means that the conversion to Latin-1 below loses no character.
    for (QChar c : path)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e || c == QLatin1Char('?') || c == QLatin1Char('#'))
            throw ParseFailure{QStringLiteral("--base-path must be a plain URL path such as /backend/api.")};
    return path.toLatin1();
}

// Parses `arguments` (program name first, command word removed) with the given options.
bool parseOptions(QCommandLineParser& parser, const QStringList& arguments, CommandLineMessage* message) {
    // With this mode "-db" is read as "--db" and not as the separate short options d and b.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    // parse() reports errors through its result, whereas process() would print them and end the
    // program; this way the caller gets them as a message.
    if (!parser.parse(arguments)) {
        *message = {parser.errorText(), true};
        return false;
    }
    // Asked only after a successful parse, so --help next to an unknown option yields the error.
    // The flag false marks text the user asked for; true marks a mistake.
    if (parser.isSet(help)) {
        *message = {parser.helpText(), false};
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = {QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().front()),
                    true};
        return false;
    }
    return true;
}

// The options are declared first, then parsed, then read in the order in which they depend on each
// other: the TLS files before the HTTPS port, and both ports before the test that one of them is
// on. The first wrong value ends the reading.
Command parseServe(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the Corvane QEL reference backend server."));
    const QCommandLineOption host{QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1")};
    const QCommandLineOption httpPort{QStringLiteral("http-port"),
                                      QStringLiteral("HTTP port; 0 picks a free one, \"off\" disables HTTP."),
                                      QStringLiteral("PORT"), QString::number(kDefaultHttpPort)};
    // Declared without a default value, because the default depends on --cert and --key; isSet()
    // later tells "not given" from a given port.
    const QCommandLineOption httpsPort{
        QStringLiteral("https-port"),
        QStringLiteral(
            "HTTPS port; 0 picks a free one, \"off\" disables HTTPS. Default: %1 when --cert and --key "
            "are given, else off.")
            .arg(kDefaultHttpsPort),
        QStringLiteral("PORT")};
    const QCommandLineOption cert{QStringLiteral("cert"), QStringLiteral("PEM certificate for HTTPS."),
                                  QStringLiteral("FILE")};
    const QCommandLineOption key{QStringLiteral("key"), QStringLiteral("PEM private key for HTTPS."),
                                 QStringLiteral("FILE")};
    const QCommandLineOption basePath{QStringLiteral("base-path"),
                                      QStringLiteral("Path prefix of every endpoint."),
                                      QStringLiteral("PATH"), QStringLiteral("/backend/api")};
    const QCommandLineOption tokenTtl{
        QStringLiteral("token-ttl"),
        QStringLiteral("Lifetime of session tokens in seconds (default 43200 = 12 h)."),
        QStringLiteral("SECONDS"), QStringLiteral("43200")};
    const QCommandLineOption clockOffset{
        QStringLiteral("clock-offset"),
        QStringLiteral("Test hook: runs the server's clock this many seconds ahead "
                       "(negative: behind)."),
        QStringLiteral("SECONDS"), QStringLiteral("0")};
    // Default-constructed only to read their initial values. The defaults of the options below are
    // taken from them, so such a default is changed in its struct and not here.
    const ConnectionLimits connectionDefaults;
    const HashWorkerSettings hashDefaults;
    const SignInThrottleSettings throttleDefaults;
    const ServiceSettings serviceDefaults;
    // The opposite of parseSeconds: 2500 ms is shown as "2.5" and, when the option is not given,
    // is parsed back to 2500. QString::number keeps six significant digits, so a default has to
    // manage with those.
    auto secondsText = [](qint64 ms) { return QString::number(double(ms) / 1000.0); };
    const QCommandLineOption maxConnections{
        QStringLiteral("max-connections"),
        QStringLiteral("Connections open at once; one more is answered 503 and closed."), QStringLiteral("N"),
        QString::number(connectionDefaults.maxConnections)};
    const QCommandLineOption maxPerAddress{
        QStringLiteral("max-connections-per-address"),
        QStringLiteral("Connections open at once from one client address (IPv6: one /64); one more is "
                       "answered 503 and closed. Behind a reverse proxy, set it to --max-connections."),
        QStringLiteral("N"), QString::number(connectionDefaults.maxConnectionsPerAddress)};
    const QCommandLineOption idleTimeout{
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds a connection may wait between requests, or without reading its answers."),
        QStringLiteral("SECONDS"), secondsText(connectionDefaults.idleTimeoutMs)};
    const QCommandLineOption headTimeout{
        QStringLiteral("head-timeout"),
        QStringLiteral("Seconds from a request's first byte (or a TLS connection's start) to the end of its "
                       "header fields; later is answered 408."),
        QStringLiteral("SECONDS"), secondsText(connectionDefaults.headTimeoutMs)};
    const QCommandLineOption bodyTimeout{
        QStringLiteral("body-timeout"),
        QStringLiteral("Seconds from the end of a request's header fields to the end of its body; later "
                       "is answered 408."),
        QStringLiteral("SECONDS"), secondsText(connectionDefaults.bodyTimeoutMs)};
    const QCommandLineOption maxUnsent{
        QStringLiteral("max-unsent-bytes"),
        QStringLiteral("A connection is not read while more of its answers than this wait to be sent."),
        QStringLiteral("BYTES"), QString::number(connectionDefaults.maxUnsentBytes)};
    const QCommandLineOption maxPendingBodies{
        QStringLiteral("max-pending-body-bytes"),
        QStringLiteral("Memory for the request bodies being received, together (bodies up to 16 KiB are "
                       "not counted); a body that does not fit is answered 503."),
        QStringLiteral("BYTES"), QString::number(connectionDefaults.maxPendingBodyBytes)};
    const QCommandLineOption hashThreads{QStringLiteral("hash-threads"),
                                         QStringLiteral("Threads that hash and verify passwords."),
                                         QStringLiteral("N"), QString::number(hashDefaults.threads)};
    const QCommandLineOption hashQueue{
        QStringLiteral("hash-queue"),
        QStringLiteral("Sign-ins and registrations that may wait for a hashing thread; more are answered "
                       "503."),
        QStringLiteral("N"), QString::number(hashDefaults.maxQueued)};
    const QCommandLineOption listThreads{
        QStringLiteral("list-threads"),
        QStringLiteral("Threads that read the lists, each with a database connection of its own; 0 reads "
                       "them on the server's thread."),
        QStringLiteral("N"), QString::number(serviceDefaults.listThreads)};
    const QCommandLineOption failureDelay{
        QStringLiteral("failure-delay-max"),
        QStringLiteral("Longest wait imposed on sign-ins from an address or for a username after repeated "
                       "failures; an attempt whose turn is further off is answered 429 unchecked. 0 turns "
                       "the slow-down off."),
        QStringLiteral("SECONDS"), secondsText(throttleDefaults.maxDelayMs)};
    // These options and the ones in the second call below belong to the same parser. An option
    // left out of both would be unknown on the command line, and value() would find nothing for
    // it.
    parser.addOptions({kDb,         host,        httpPort,    httpsPort,        cert,           key,
                       basePath,    tokenTtl,    clockOffset, kFastHash,        maxConnections, idleTimeout,
                       headTimeout, bodyTimeout, maxUnsent,   maxPendingBodies, hashThreads,    hashQueue,
                       listThreads, failureDelay});
    const QCommandLineOption registration{
        QStringLiteral("registration"),
        QStringLiteral("\"open\": anyone who reaches the server may register a new airport and becomes its "
                       "administrator (demonstrations); \"closed\": registrations are refused, and accounts "
                       "come from the user and airport commands."),
        QStringLiteral("open|closed"), QStringLiteral("closed")};
    const QCommandLineOption logFormat{
        QStringLiteral("log-format"),
        QStringLiteral(
            "\"journal\": lines with syslog priorities (<3>, <4>, ...) and without time stamps, for "
            "systemd's journal; \"plain\": time-stamped lines; \"auto\": journal when standard "
            "error is the journal (JOURNAL_STREAM)."),
        QStringLiteral("auto|plain|journal"), QStringLiteral("auto")};
    const QCommandLineOption trustedProxy{
        QStringLiteral("trusted-proxy"),
        QStringLiteral("A reverse proxy in front of the server (may be given more than once): from it, the "
                       "X-Real-IP header names the client, for the sign-in slow-down. From anyone else the "
                       "header is ignored."),
        QStringLiteral("ADDRESS")};
    parser.addOptions({registration, logFormat, maxPerAddress, trustedProxy});

    CommandLineMessage message;
    if (!parseOptions(parser, arguments, &message))
        return message;

    ServeOptions options;
    options.databaseLocation = parser.value(kDb);
    // Takes IPv4 and IPv6 addresses in written form; host names are not looked up, so "localhost"
    // is refused.
    if (!options.address.setAddress(parser.value(host)))
        throw ParseFailure{QStringLiteral("--host needs an IP address, not \"%1\".").arg(parser.value(host))};
    options.httpPort = parsePort(parser.value(httpPort), httpPort.names().front());
    options.certificatePath = parser.value(cert);
    options.keyPath = parser.value(key);
    const bool haveTls = !options.certificatePath.isEmpty() && !options.keyPath.isEmpty();
    // The two sides differ when just one of the files is named, so a certificate without its key
    // stops here instead of being dropped silently.
    if (options.certificatePath.isEmpty() != options.keyPath.isEmpty())
        throw ParseFailure{QStringLiteral("--cert and --key go together.")};
    // A given value wins, also "off" with a certificate present. Without one, a certificate and
    // key turn on port 8443; otherwise the port stays as ServeOptions set it up.
    if (parser.isSet(httpsPort))
        options.httpsPort = parsePort(parser.value(httpsPort), httpsPort.names().front());
    else if (haveTls)
        options.httpsPort = kDefaultHttpsPort;
    // Tests whether a port is there, not its number: --https-port 0 without certificate files
    // counts as HTTPS being on and is refused.
    if (options.httpsPort && !haveTls)
        throw ParseFailure{QStringLiteral("HTTPS needs --cert and --key (see the make-cert command).")};
    if (!options.httpPort && !options.httpsPort)
        throw ParseFailure{QStringLiteral("Both HTTP and HTTPS are off; nothing to serve.")};
    options.service.basePath = normalizedBasePath(parser.value(basePath));
    options.service.tokenTtlSeconds =
        parseInteger(parser.value(tokenTtl), 1, 366LL * 24 * 60 * 60, tokenTtl.names().front());
    // About 100 years either way, 3,162,240,000 seconds. That is beyond a 32-bit int, so the LL is
    // needed to form the product in 64 bits.
    options.service.clock.offsetSeconds = parseInteger(parser.value(clockOffset), -100LL * 366 * 24 * 3600,
                                                       100LL * 366 * 24 * 3600, clockOffset.names().front());
    options.service.hashStrength = parser.isSet(kFastHash) ? HashStrength::Fast : HashStrength::Interactive;

    // In milliseconds: 86,400,000, which fits an int. The casts of the timeouts below rely on
    // that.
    constexpr qint64 kDay = 24LL * 3600 * 1000;
    // 2 to the power of 40, or 1,099,511,627,776. It does not fit an int, so the byte limits below
    // are not narrowed.
    constexpr qint64 kMaxBytes = 1LL << 40;
    auto name = [](const QCommandLineOption& option) { return option.names().front(); };
    ConnectionLimits& limits = options.limits;
    limits.maxConnections =
        int(parseInteger(parser.value(maxConnections), 1, 1'000'000, name(maxConnections)));
    limits.maxConnectionsPerAddress =
        int(parseInteger(parser.value(maxPerAddress), 1, 1'000'000, name(maxPerAddress)));
    // values() returns one entry for each time the option was given, and none without it, so by
    // default no proxy is added. One bad address refuses the whole command line.
    for (const QString& proxy : parser.values(trustedProxy)) {
        const QHostAddress address(proxy.trimmed());
        if (address.isNull())
            throw ParseFailure{QStringLiteral("--trusted-proxy needs an IP address, not \"%1\".").arg(proxy)};
        limits.trustedProxies.append(address);
    }
    // The minimum is 1 ms, so a timeout cannot be switched off with 0.
    limits.idleTimeoutMs = int(parseSeconds(parser.value(idleTimeout), 1, kDay, name(idleTimeout)));
    limits.headTimeoutMs = int(parseSeconds(parser.value(headTimeout), 1, kDay, name(headTimeout)));
    limits.bodyTimeoutMs = int(parseSeconds(parser.value(bodyTimeout), 1, kDay, name(bodyTimeout)));
    limits.maxUnsentBytes = parseInteger(parser.value(maxUnsent), 1, kMaxBytes, name(maxUnsent));
    limits.maxPendingBodyBytes =
        parseInteger(parser.value(maxPendingBodies), 0, kMaxBytes, name(maxPendingBodies));
    options.service.hashWorkers.threads =
        int(parseInteger(parser.value(hashThreads), 1, 64, name(hashThreads)));
    options.service.hashWorkers.maxQueued =
        int(parseInteger(parser.value(hashQueue), 0, 100'000, name(hashQueue)));
    options.service.listThreads = int(parseInteger(parser.value(listThreads), 0, 64, name(listThreads)));
    options.service.signInThrottle.maxDelayMs =
        parseSeconds(parser.value(failureDelay), 0, kDay, name(failureDelay));
    const QString registrationValue = parser.value(registration);
    // Compared exactly, so "Open" is refused too, and a mistyped word is reported instead of being
    // taken for one of the two. With just these two words left, the assignment below needs to test
    // for only one.
    if (registrationValue != QLatin1String("open") && registrationValue != QLatin1String("closed"))
        throw ParseFailure{QStringLiteral("--registration needs \"open\" or \"closed\", not \"%1\".")
                               .arg(registrationValue)};
    options.service.registrationOpen = registrationValue == QLatin1String("open");
    const QString logFormatValue = parser.value(logFormat);
    // Only "plain" and "journal" set the field. "auto" passes through the chain without effect, so
    // logFormat keeps the value ServeOptions gives it, and any other word is refused.
    if (logFormatValue == QLatin1String("plain"))
        options.logFormat = LogFormat::Plain;
    else if (logFormatValue == QLatin1String("journal"))
        options.logFormat = LogFormat::Journal;
    else if (logFormatValue != QLatin1String("auto"))
        throw ParseFailure{
            QStringLiteral("--log-format needs \"auto\", \"plain\" or \"journal\", not \"%1\".")
                .arg(logFormatValue)};
    return options;
}

Command parseSeed(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loads the demonstration airport APT-DXB-9021 (Dubai) with its users and lists."));
    const QCommandLineOption password{
        QStringLiteral("admin-password"),
        QStringLiteral("Password of every seeded user (default: the build setting QEL_PREFILL_PASSWORD)."),
        QStringLiteral("PASSWORD"), QStringLiteral(QEL_DEFAULT_SEED_PASSWORD)};
    const QCommandLineOption flights{QStringLiteral("synthetic-flights"),
                                     QStringLiteral("Number of generated flights to add."),
                                     QStringLiteral("N"), QStringLiteral("0")};
    const QCommandLineOption bags{QStringLiteral("synthetic-bags"),
                                  QStringLiteral("Number of generated bags to add."), QStringLiteral("N"),
                                  QStringLiteral("0")};
    const QCommandLineOption invoices{QStringLiteral("synthetic-invoices"),
                                      QStringLiteral("Number of generated invoices to add."),
                                      QStringLiteral("N"), QStringLiteral("0")};
    const QCommandLineOption replace{
        QStringLiteral("replace"),
        QStringLiteral("Rebuild the demonstration airport if the database has it.")};
    const QCommandLineOption asOf{
        QStringLiteral("as-of"),
        QStringLiteral("Seed as if it were this moment (ISO 8601 with offset, e.g. 2026-12-15T08:00:00Z) "
                       "instead of now, for reproducible demonstrations."),
        QStringLiteral("TIME")};
    parser.addOptions({kDb, password, flights, bags, invoices, replace, asOf, kFastHash});

    CommandLineMessage message;
    if (!parseOptions(parser, arguments, &message))
        return message;
    // The default database name does not count here: without this test a bare "seed" would put the
    // demonstration airport into the serve command's default file.
    if (!parser.isSet(kDb))
        throw ParseFailure{QStringLiteral("seed needs --db FILE or --db postgresql://...")};

    constexpr qint64 kMaxGenerated = 10'000'000;
    SeedOptions options;
    options.databaseLocation = parser.value(kDb);
    options.request.adminPassword = parser.value(password);
    // Reached by an empty argument or by an empty build setting; either way the command ends
    // before any user is seeded with it.
    if (options.request.adminPassword.isEmpty())
        throw ParseFailure{QStringLiteral("--admin-password must not be empty.")};
    options.request.syntheticFlights =
        parseInteger(parser.value(flights), 0, kMaxGenerated, flights.names().front());
    options.request.syntheticBags = parseInteger(parser.value(bags), 0, kMaxGenerated, bags.names().front());
    options.request.syntheticInvoices =
        parseInteger(parser.value(invoices), 0, kMaxGenerated, invoices.names().front());
    options.request.replace = parser.isSet(replace);
    if (parser.isSet(asOf)) {
        // A time without an offset parses as local time and would mean different moments in
        // different time zones, so it is refused. With an offset, 12:00+04:00 is stored as 08:00
        // UTC. Without --as-of the field keeps its initial value.
        options.asOf = QDateTime::fromString(parser.value(asOf), Qt::ISODate);
        if (!options.asOf.isValid() || options.asOf.timeSpec() == Qt::LocalTime)
            throw ParseFailure{QStringLiteral(
                "--as-of needs an ISO 8601 time with its offset, such as 2026-12-15T08:00:00Z.")};
        options.asOf = options.asOf.toUTC();
    }
    options.hashStrength = parser.isSet(kFastHash) ? HashStrength::Fast : HashStrength::Interactive;
    return options;
}

Command parseMakeCert(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates cert.pem and key.pem, a self-signed certificate for localhost and 127.0.0.1."));
    const QCommandLineOption out{QStringLiteral("out"), QStringLiteral("Directory for cert.pem and key.pem."),
                                 QStringLiteral("DIR")};
    const QCommandLineOption force{QStringLiteral("force"), QStringLiteral("Replace existing files.")};
    parser.addOptions({out, force});

    CommandLineMessage message;
    if (!parseOptions(parser, arguments, &message))
        return message;
    // Only the option's presence is tested here, not whether the directory exists.
    if (!parser.isSet(out))
        throw ParseFailure{QStringLiteral("make-cert needs --out DIR.")};
    return MakeCertOptions{parser.value(out), parser.isSet(force)};
}

// This option and the two after it are each used by several user and airport actions, which add
// just those that apply to them.
const QCommandLineOption kUsername{QStringLiteral("username"), QStringLiteral("The user's username."),
                                   QStringLiteral("NAME")};
const QCommandLineOption kAirport{QStringLiteral("airport"),
                                  QStringLiteral("The airport: its data id (APT-DXB-9021) or its IATA code."),
                                  QStringLiteral("AIRPORT")};
const QCommandLineOption kPasswordFile{
    QStringLiteral("password-file"),
    QStringLiteral("Read the new password from the first line of FILE (\"-\": standard input) instead of "
                   "asking for it twice at the terminal. Never put a password on the command line."),
    QStringLiteral("FILE")};

// The value of an option the command cannot do without (a default value does not count).
QString required(const QCommandLineParser& parser, const QCommandLineOption& option, const QString& command) {
    // Blanks alone count as missing, since the value is trimmed before the test. The command's
    // name goes into the message, as in "user add needs --airport."
    const QString value = parser.isSet(option) ? parser.value(option).trimmed() : QString();
    if (value.isEmpty())
        throw ParseFailure{QStringLiteral("%1 needs --%2.").arg(command, option.names().front())};
    return value;
}

Command parseUser(QStringList arguments) {
    static const QStringList actions{QStringLiteral("add"), QStringLiteral("passwd"),
                                     QStringLiteral("disable"), QStringLiteral("list")};
    // The command word is already gone, so the action stands right after the program name. Options
    // cannot come before it: in "user --db x list" the action would be "--db", which is refused.
    const QString action = arguments.size() > 1 ? arguments.at(1) : QString();
    if (!actions.contains(action)) {
        // Asking for help yields the usage text as an answer; leaving the action out yields the
        // same text as a mistake, which is what the flag action.isEmpty() says.
        if (action == QLatin1String("--help") || action == QLatin1String("-h") || action.isEmpty())
            return CommandLineMessage{
                QStringLiteral("Usage: qel-backend user add|passwd|disable|list --db FILE|URI [options]\n"
                               "Each takes --help."),
                action.isEmpty()};
        return CommandLineMessage{
            QStringLiteral("Unknown user command \"%1\"; use add, passwd, disable or list.").arg(action),
            true};
    }
    // Leaves the program name first and the options after it, as parseOptions expects; otherwise
    // the action would be reported as an unexpected argument.
    arguments.removeAt(1);
    const QString command = QStringLiteral("user ") + action;

    QCommandLineParser parser;
    const QCommandLineOption email{QStringLiteral("email"), QStringLiteral("The user's e-mail address."),
                                   QStringLiteral("ADDRESS")};
    const QCommandLineOption fullName{QStringLiteral("full-name"),
                                      QStringLiteral("The name shown for the user (default: the username)."),
                                      QStringLiteral("NAME")};
    // The help text is built from knownRoles(), the list the value is later checked against, so
    // the two cannot drift apart.
    const QCommandLineOption role{
        QStringLiteral("role"),
        QStringLiteral("The user's role: %1.").arg(knownRoles().join(QStringLiteral(", "))),
        QStringLiteral("ROLE")};
    UserOptions options;
    // Each action adds only the options it uses, so "user disable --password-file x", for example,
    // is refused as an unknown option. It also makes the --help text specific to the action.
    if (action == QLatin1String("add")) {
        options.action = UserOptions::Action::Add;
        parser.setApplicationDescription(QStringLiteral("Adds a user to an airport."));
        parser.addOptions({kDb, kAirport, kUsername, role, email, fullName, kPasswordFile, kFastHash});
    } else if (action == QLatin1String("passwd")) {
        options.action = UserOptions::Action::Passwd;
        parser.setApplicationDescription(
            QStringLiteral("Sets a user's password; the user's sessions end, on every instance."));
        parser.addOptions({kDb, kUsername, kPasswordFile, kFastHash});
    } else if (action == QLatin1String("disable")) {
        options.action = UserOptions::Action::Disable;
        parser.setApplicationDescription(QStringLiteral(
            "Disables a user: it can no longer sign in, and its sessions end, on every instance."));
        parser.addOptions({kDb, kUsername});
    } else {
        options.action = UserOptions::Action::List;
        parser.setApplicationDescription(
            QStringLiteral("Lists the users, one a line, tab-separated: id, username, airport, role, state, "
                           "e-mail, full name."));
        parser.addOptions({kDb, kAirport});
    }

    CommandLineMessage message;
    if (!parseOptions(parser, arguments, &message))
        return message;
    options.databaseLocation = required(parser, kDb, command);
    switch (options.action) {
    case UserOptions::Action::Add:
        options.airport = required(parser, kAirport, command);
        options.username = required(parser, kUsername, command);
        // Put in upper case before the check, so "operator" is taken as OPERATOR; the message
        // below quotes what was typed.
        options.role = required(parser, role, command).toUpper();
        if (!knownRoles().contains(options.role))
            throw ParseFailure{QStringLiteral("Unknown role \"%1\"; use one of %2.")
                                   .arg(parser.value(role), knownRoles().join(QStringLiteral(", ")))};
        options.email = parser.value(email).trimmed();
        options.fullName = parser.value(fullName).trimmed();
        // Adding a user also needs what setting a password needs. The username is read a second
        // time there, with the same result.
        [[fallthrough]];
    case UserOptions::Action::Passwd:
        options.username = required(parser, kUsername, command);
        options.passwordFile = parser.value(kPasswordFile);
        options.hashStrength = parser.isSet(kFastHash) ? HashStrength::Fast : HashStrength::Interactive;
        break;
    case UserOptions::Action::Disable:
        options.username = required(parser, kUsername, command);
        break;
    case UserOptions::Action::List:
        // Optional here: an empty airport lists the users of all airports.
        options.airport = parser.value(kAirport).trimmed();
        break;
    }
    return options;
}

Command parseAirport(QStringList arguments) {
    const QString action = arguments.size() > 1 ? arguments.at(1) : QString();
    if (action != QLatin1String("list") && action != QLatin1String("disable")) {
        if (action == QLatin1String("--help") || action == QLatin1String("-h") || action.isEmpty())
            return CommandLineMessage{
                QStringLiteral("Usage: qel-backend airport list|disable --db FILE|URI [options]\n"
                               "Each takes --help."),
                action.isEmpty()};
        return CommandLineMessage{
            QStringLiteral("Unknown airport command \"%1\"; use list or disable.").arg(action), true};
    }
    arguments.removeAt(1);
    QCommandLineParser parser;
    AirportOptions options;
    if (action == QLatin1String("disable")) {
        options.action = AirportOptions::Action::Disable;
        parser.setApplicationDescription(QStringLiteral("Disables an airport: its users can no longer sign "
                                                        "in, its sessions end and its data is no longer "
                                                        "served, on every instance. Nothing is deleted."));
        parser.addOptions({kDb, kAirport});
    } else {
        // No action is set in this branch, so listing relies on the initial value in
        // AirportOptions being one other than Disable.
        parser.setApplicationDescription(
            QStringLiteral("Lists the airports, one a line, tab-separated: id, data id, IATA, ICAO, state, "
                           "users, name."));
        parser.addOptions({kDb});
    }
    CommandLineMessage message;
    if (!parseOptions(parser, arguments, &message))
        return message;
    const QString command = QStringLiteral("airport ") + action;
    options.databaseLocation = required(parser, kDb, command);
    // The option is added to the parser for disable only, so required() would refuse each list
    // command if it were called for one.
    if (options.action == AirportOptions::Action::Disable)
        options.airport = required(parser, kAirport, command);
    return options;
}

} // namespace

QString programVersion() {
    return QStringLiteral(QEL_BACKEND_VERSION);
}

// Spelled in upper case, because parseUser converts the input before it looks here. Help and error
// texts show the roles in this order. The list is built on first use and shared, so the returned
// reference stays valid between calls.
const QStringList& knownRoles() {
    static const QStringList roles{
        QStringLiteral("SUPERADMIN"),  QStringLiteral("AIRPORT_DIRECTOR"), QStringLiteral("AOCC_DIRECTOR"),
        QStringLiteral("OPERATOR"),    QStringLiteral("RAMP_OFFICER"),     QStringLiteral("GROUND_HANDLER"),
        QStringLiteral("BRS_AGENT"),   QStringLiteral("BILLING_OFFICER"),  QStringLiteral("FINANCE"),
        QStringLiteral("FBO_MANAGER"), QStringLiteral("FIDS_KIOSK")};
    return roles;
}

Command parseCommandLine(const QStringList& arguments) {
    QStringList rest = arguments;
    // Recognized only as the sole argument; next to others, as in "serve --version", it goes to
    // the command's parser, which does not know it.
    if (rest.size() == 2 && rest.at(1) == QLatin1String("--version"))
        return CommandLineMessage{
            QStringLiteral("qel-backend %1 (Qt %2)").arg(programVersion(), QString::fromLatin1(qVersion())),
            false};
    // Serve is assumed when the first argument is missing or starts with a dash, so "--http-port
    // 9000" alone starts the server and a bare --help shows serve's help.
    QString command = QStringLiteral("serve");
    if (rest.size() > 1 && !rest.at(1).startsWith(QLatin1Char('-')))
        command = rest.takeAt(1);
    try {
        if (command == QLatin1String("serve"))
            return parseServe(rest);
        if (command == QLatin1String("seed"))
            return parseSeed(rest);
        if (command == QLatin1String("make-cert"))
            return parseMakeCert(rest);
        if (command == QLatin1String("user"))
            return parseUser(rest);
        if (command == QLatin1String("airport"))
            return parseAirport(rest);
        return CommandLineMessage{
            QStringLiteral("Unknown command \"%1\"; use serve, seed, make-cert, user or "
                           "airport (each takes --help), or --version.")
                .arg(command),
            true};
    } catch (const ParseFailure& failure) {
        // The parsers' ParseFailure exceptions end here, so the caller receives a wrong value as
        // an ordinary message marked as a mistake. Exceptions of other types pass through.
        return CommandLineMessage{failure.message, true};
    }
}

} // namespace qel::backend

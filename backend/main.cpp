// qel-backend: the reference backend server of Corvane QEL. See README.md.

#include "commands/command_line.h"
#include "commands/commands.h"
#include "common/core_dumps.h"

#include <QCoreApplication>
#include <QTextStream>

#include <sodium.h>

using namespace qel::backend;

int main(int argc, char* argv[]) {
    // Runs before the command line is read, so no later step handles a password while core dumps
    // are still enabled.
    disableCoreDumps();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qel-backend"));
    // Only a negative result is a failure; sodium_init() returns 1 when the library was already
    // initialised.
    if (sodium_init() < 0) {
        QTextStream(stderr) << "qel-backend: libsodium could not be initialised" << Qt::endl;
        return 1;
    }

    const Command command = parseCommandLine(QCoreApplication::arguments());
    if (const auto* message = std::get_if<CommandLineMessage>(&command)) {
        QTextStream(message->isError ? stderr : stdout) << message->text << Qt::endl;
        // A usage error exits with 2 and writes to stderr; a requested text goes to stdout and
        // exits with 0.
        return message->isError ? 2 : 0;
    }
    if (const auto* serve = std::get_if<ServeOptions>(&command))
        return runServe(*serve);
    if (const auto* seed = std::get_if<SeedOptions>(&command))
        return runSeed(*seed);
    if (const auto* user = std::get_if<UserOptions>(&command))
        return runUser(*user);
    if (const auto* airport = std::get_if<AirportOptions>(&command))
        return runAirport(*airport);
    // std::get throws for any other alternative, so a new command type needs its own branch above
    // this line.
    return runMakeCert(std::get<MakeCertOptions>(command));
}

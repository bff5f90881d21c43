// Launch to first frame: halvern until its first frame is on screen, beside a minimal Qt Widgets
// program showing one window until its first frame (the floor). Both are whole processes started
// one after the other, alternately; each says "FIRST FRAME" on its standard output once its
// window is drawn (halvern with QEL_EXIT_AFTER_FIRST_FRAME set), and the figures are medians of
// the wall time from the start of the process to that line (and, for information, to the
// process's exit). Each run gets a fresh settings folder, so no session is saved and halvern's
// first frame is the sign-in screen. Target: within 1.3x of the floor.
//
// Both inherit the environment, so run it as the user would see it: under a display with a
// session bus (scripts/with-secret-service xvfb-run -a bench_startup) or headless
// (QT_QPA_PLATFORM=offscreen bench_startup).
//
// Run: bench_startup [rounds]   (default 15)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The quickest and the first and third quartiles: on a shared machine a busy moment only ever
// adds time, and the spread says how busy the run was.
QString spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&values](double fraction) {
        return values.at(std::size_t(fraction * double(values.size() - 1)));
    };
    return QString::asprintf("quickest %.1f, quartiles %.1f-%.1f ms", values.front(), at(0.25), at(0.75));
}

struct Launch {
    double firstFrame = -1; // milliseconds from the start to the "first frame" line
    double exit = -1;       // to the process's end
};

// One start of `program`; negative times when it failed.
Launch launch(const QString& program, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QEL_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Launch result;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (process.waitForReadyRead(60'000) && process.readAllStandardOutput().startsWith("FIRST FRAME"))
        result.firstFrame = double(clock.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || result.firstFrame < 0) {
        std::printf("  %s failed (%s)\n", qPrintable(program), qPrintable(process.errorString()));
        return Launch();
    }
    result.exit = double(clock.nsecsElapsed()) / 1e6;
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    const QString floorProgram = QStringLiteral(QEL_FLOOR_PATH);
    const QString halvernProgram = QStringLiteral(QEL_HALVERN_PATH);
    QTemporaryDir home;

    // Once each unmeasured, so that both start from the same warm file cache.
    launch(floorProgram, home.path());
    launch(halvernProgram, home.path());
    std::vector<double> floors, floorExits;
    std::vector<double> halverns, halvernExits;
    for (int round = 0; round < rounds; ++round) {
        const Launch floor = launch(floorProgram, home.path());
        const Launch halvern = launch(halvernProgram, home.path());
        if (floor.firstFrame < 0 || halvern.firstFrame < 0)
            return 1;
        floors.push_back(floor.firstFrame);
        floorExits.push_back(floor.exit);
        halverns.push_back(halvern.firstFrame);
        halvernExits.push_back(halvern.exit);
    }
    const double floor = median(floors);
    const double halvern = median(halverns);
    std::printf("Launch to first frame (QT_QPA_PLATFORM=%s), medians of %d alternating runs:\n",
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))), rounds);
    std::printf("  floor: a minimal Qt Widgets program, one window    %7.1f ms   (to its exit %.1f ms)\n",
                floor, median(floorExits));
    std::printf(
        "  halvern to the sign-in screen's first frame         %7.1f ms   %.2fx the floor (target <= 1.3x; "
        "to its exit %.1f ms)\n",
        halvern, halvern / floor, median(halvernExits));
    std::printf("  spread: floor %s; halvern %s\n", qPrintable(spread(floors)), qPrintable(spread(halverns)));
    std::printf("  quickest run of each: %.2fx\n", *std::min_element(halverns.begin(), halverns.end()) /
                                                      *std::min_element(floors.begin(), floors.end()));
    return 0;
}

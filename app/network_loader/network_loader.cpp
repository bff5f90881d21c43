#include "network_loader/network_loader.h"

#include "services/debug_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace qel::backend {

namespace {

using OpenFunction = Transport* (*)(int interfaceVersion);

// Every request fails, naming why there is no network library.
class UnavailableTransport final : public Transport {
public:
    explicit UnavailableTransport(QString why) : _why(std::move(why)) {}

    QCoro::Task<Exchange> exchange(QByteArray, QString, Headers, QByteArray, RequestLimits) override {
        co_return Exchange{RawAnswer{}, _why};
    }
    void abortAll() override {}
    QNetworkAccessManager* manager() override { return nullptr; }

private:
    QString _why;
};

// What opening the library gave: its path, and its entry function or why there is none.
struct Opened {
    QString path;
    OpenFunction open = nullptr;
    QString failure;
};

Opened openLibrary(const QString& folder) {
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(networkLibraryFileName()));
    // Never unloaded: the transports it makes live as long as their engines.
    QLibrary library(path);
    OpenFunction open = nullptr;
    if (library.load())
        open = reinterpret_cast<OpenFunction>(library.resolve("qelOpenNetworkTransport"));
    if (!open) {
        const QString failure =
            QStringLiteral("the network library %1 cannot be used: %2").arg(path, library.errorString());
        debugLog(QStringLiteral("Network library: ") + failure);
        return {path, nullptr, failure};
    }
    debugLog(QStringLiteral("Network library: ") + path);
    return {path, open, QString()};
}

std::unique_ptr<Transport> transportOf(const Opened& opened) {
    if (!opened.open)
        return std::make_unique<UnavailableTransport>(opened.failure);
    if (Transport* transport = opened.open(kTransportInterfaceVersion))
        return std::unique_ptr<Transport>(transport);
    return std::make_unique<UnavailableTransport>(
        QStringLiteral("the network library %1 is of another build of the program").arg(opened.path));
}

// The folder of the binary this code is part of: the application's library, or the executable
// when the loader is linked into one.
QString folderOfThisCode() {
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&folderOfThisCode), &module)) {
        std::wstring path(32768, L'\0'); // the longest path Windows knows
        const DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (length > 0 && length < path.size())
            return QFileInfo(QString::fromWCharArray(path.data(), int(length))).absolutePath();
    }
#else
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&folderOfThisCode), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0')
        return QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
#endif
    // Linked into the executable itself (the dynamic linker names it by an empty string).
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString networkLibraryFileName() {
    return QStringLiteral(QEL_NETWORK_LIBRARY_FILE);
}

std::unique_ptr<Transport> openTransportIn(const QString& folder) {
    return transportOf(openLibrary(folder));
}

std::unique_ptr<Transport> openTransport() {
    // Opened on the first request, once; every engine's transport comes from the same library.
    static const Opened opened = openLibrary(folderOfThisCode());
    return transportOf(opened);
}

} // namespace qel::backend

#include "services/platform_charsets.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <QHash>

#include <limits>
#endif

namespace qel::backend {

#ifdef Q_OS_WIN

namespace {

// The Windows code page of a charset name, or 0.
UINT codePageOf(const QByteArray& charset) {
    static const QHash<QByteArray, UINT> codePages = [] {
        QHash<QByteArray, UINT> pages{
            {"us-ascii", 20127}, {"koi8-r", 20866},     {"koi8-u", 21866},    {"shift_jis", 932},
            {"gbk", 936},        {"gb2312", 936},       {"gb18030", 54936},   {"big5", 950},
            {"euc-kr", 949},     {"euc-jp", 20932},     {"ibm866", 866},      {"cp866", 866},
            {"macintosh", 10000}, {"iso-2022-jp", 50220},
        };
        for (UINT page = 1250; page <= 1258; ++page) {
            pages.insert("windows-" + QByteArray::number(page), page);
            pages.insert("cp" + QByteArray::number(page), page);
        }
        for (UINT part = 2; part <= 15; ++part) {
            if (part != 10 && part != 11 && part != 12 && part != 14) // no Windows code page
                pages.insert("iso-8859-" + QByteArray::number(part), 28590 + part);
        }
        return pages;
    }();
    return codePages.value(charset.trimmed().toLower(), 0);
}

} // namespace

bool platformDecodes(const QByteArray& charset) {
    return codePageOf(charset) != 0;
}

std::optional<QString> platformDecode(const QByteArray& charset, const QByteArray& bytes) {
    const UINT page = codePageOf(charset);
    if (page == 0)
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    // Invalid input is refused rather than replaced, where the code page can tell (the single-byte
    // ones decode every byte, as Qt's decoders do).
    // (ISO-2022-JP takes no flags at all.)
    const DWORD flags = page == 50220 ? 0 : MB_ERR_INVALID_CHARS;
    const int length = MultiByteToWideChar(page, flags, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(page, flags, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()),
                        length);
    return text;
}

#else

bool platformDecodes(const QByteArray&) {
    return false;
}

std::optional<QString> platformDecode(const QByteArray&, const QByteArray&) {
    return std::nullopt;
}

#endif

} // namespace qel::backend

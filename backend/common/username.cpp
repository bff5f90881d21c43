#include "common/username.h"

#include <unicode/uspoof.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace qel::backend {

namespace {

// Characters that draw nothing but are letters or marks by category: Unicode's default
// ignorable ones outside the format category (combining grapheme joiner, Hangul fillers,
// Khmer inherent vowels, Mongolian variation selectors, variation selectors, tags) and the
// blank Braille pattern.
bool isBlankLetterOrMark(char32_t c) {
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || c == 0x2800 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

QString usernameKey(const QString& username) {
    // Folding can produce text that normalises further ("ǰ" folds to j + combining caron), so
    // normalise once more afterwards.
    return username.normalized(QString::NormalizationForm_KC)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_KC);
}

QString usernameSkeleton(const QString& username) {
    struct Closer {
        void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
    };
    // Only read after it is made, which ICU allows from any thread.
    static const std::unique_ptr<USpoofChecker, Closer> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, Closer> made(uspoof_open(&status));
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU spoof checker: ") + u_errorName(status));
        return made;
    }();
    const QString key = usernameKey(username);
    std::vector<UChar> skeleton(size_t(key.size()) * 2 + 16);
    for (int round = 0; round < 2; ++round) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            uspoof_getSkeleton(checker.get(), 0, reinterpret_cast<const UChar*>(key.utf16()),
                               int32_t(key.size()), skeleton.data(), int32_t(skeleton.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            skeleton.resize(size_t(length) + 1);
            continue;
        }
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU confusable skeleton: ") + u_errorName(status));
        return QString(reinterpret_cast<const QChar*>(skeleton.data()), length);
    }
    throw std::runtime_error("ICU confusable skeleton: the skeleton kept growing");
}

bool hasInvisibleCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        if (QChar::isHighSurrogate(codePoint)) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return true;
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isLowSurrogate(codePoint)) {
            return true;
        }
        if (isBlankLetterOrMark(codePoint))
            return true;
        switch (QChar::category(codePoint)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace qel::backend

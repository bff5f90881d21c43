/*
 * Keeps plain preferences in a QSettings object and turns its quiet error status into StoreError
 * exceptions. The typed getters go through read(), which checks the status before it looks the key
 * up; a missing entry comes back as nullopt, while an entry of the wrong type throws. Each change
 * is made in memory first and then passes through commit(), which writes it out and checks the
 * result.
 */
#include "services/settings_preferences_store.h"

namespace qel {

namespace {
QString statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("the preferences file cannot be accessed");
    case QSettings::FormatError:
        return QStringLiteral("the preferences file is malformed");
    case QSettings::NoError:
        break;
    }
    return QStringLiteral("no error");
}
} // namespace

SettingsPreferencesStore::SettingsPreferencesStore()
    : _settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Corvane"), QStringLiteral("QEL"))) {}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& iniFilePath)
    : _settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

QVariant SettingsPreferencesStore::read(const QString& key) {
    if (_settings->status() != QSettings::NoError) {
        throw StoreError(statusText(_settings->status()));
    }
    return _settings->value(key);
}

// sync() has to come before the status check, because setValue() and remove() report no failure
// themselves. `what` opens the message, as in "writing a/b: the preferences file cannot be
// accessed".
void SettingsPreferencesStore::commit(const QString& what) {
    _settings->sync();
    if (_settings->status() != QSettings::NoError) {
        throw StoreError(what + QStringLiteral(": ") + statusText(_settings->status()));
    }
}

// Text-based formats (INI) hand flags back as the texts "true" and "false", so both a
// real boolean and those two texts count as a flag; anything else is a wrongly typed entry.
std::optional<bool> SettingsPreferencesStore::getBool(const QString& key) {
    const QVariant value = read(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    const QString text = value.toString();
    // The type is checked as well as the text, so a number or a list throws even where it could be
    // converted. The comparison is exact: "true" is a flag, "True" and "1" are not.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        if (text == QLatin1String("true")) {
            return true;
        }
        if (text == QLatin1String("false")) {
            return false;
        }
    }
    throw StoreError(QStringLiteral("the entry ") + key + QStringLiteral(" is not a flag"));
}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) {
    const QVariant value = read(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        return value.toString();
    }
    // A list or another structured value is not a text entry.
    throw StoreError(QStringLiteral("the entry ") + key + QStringLiteral(" is not a text"));
}

bool SettingsPreferencesStore::contains(const QString& key) {
    // The value is dropped; the call is made for its status check, so that an unreadable file
    // throws instead of passing for an absent key.
    read(key);
    return _settings->contains(key);
}

void SettingsPreferencesStore::setBool(const QString& key, bool value) {
    _settings->setValue(key, value);
    commit(QStringLiteral("writing ") + key);
}

void SettingsPreferencesStore::setString(const QString& key, const QString& value) {
    _settings->setValue(key, value);
    commit(QStringLiteral("writing ") + key);
}

void SettingsPreferencesStore::remove(const QString& key) {
    _settings->remove(key);
    commit(QStringLiteral("removing ") + key);
}

} // namespace qel

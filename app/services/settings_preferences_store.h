#pragma once

#include "services/preferences_store.h"

#include <QSettings>

#include <memory>

namespace qel {

// The plain preferences store on QSettings: the platform's per-user settings location by
// default, or a given INI file (tests, portable installations).
class SettingsPreferencesStore final : public PreferencesStore {
public:
    SettingsPreferencesStore();
    explicit SettingsPreferencesStore(const QString& iniFilePath);

    std::optional<bool> getBool(const QString& key) override;
    std::optional<QString> getString(const QString& key) override;
    bool contains(const QString& key) override;
    void setBool(const QString& key, bool value) override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    QVariant read(const QString& key);
    void commit(const QString& what);

    std::unique_ptr<QSettings> _settings;
};

} // namespace qel

#pragma once

// The plain per-user preferences store (flags and texts). The engine talks to it only
// through this interface so that tests can give it a store in a temporary folder or one
// that fails on purpose.

#include <QString>

#include <optional>
#include <stdexcept>

namespace qel {

// Any failure of a store (unreadable file, write refused, wrong value type, service not
// running). The engine catches it and writes one log line.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // Absent keys give nullopt; a value of another type throws StoreError.
    virtual std::optional<bool> getBool(const QString& key) = 0;
    virtual std::optional<QString> getString(const QString& key) = 0;
    virtual bool contains(const QString& key) = 0;

    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace qel

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::com {

// The per-user registration store: what self-registering libraries write
// about their classes and what hosts read to find a class's library. It is
// a tree of keys (paths joined by '\', matched without regard to case), each
// with named text values (the empty name is the key's default value), kept
// in one text file:
//
//   [CLSID\{CE82495D-3881-4F53-A1A2-7F4D129F59C5}\InprocServer32]
//   @=/opt/ostrel/libkpControls4.so
//   ThreadingModel=Apartment
//
// Keys are written in sorted order, so the same content always gives the same
// file, and removing what was added gives back the file as it was.
class RegistrationStore {
public:
    explicit RegistrationStore(QString filePath);

    // The current user's store: the file named by OSTREL_COM_STORE when that
    // is set (tools and tests point libraries at another store through it),
    // otherwise ostrel4/components.reg under $XDG_CONFIG_HOME (~/.config
    // when unset).
    static QString defaultPath();

    QString filePath() const { return m_filePath; }

    // Reads the file; a missing file is an empty store. On a malformed file
    // nothing is changed, false is returned and `error` says where.
    bool load(QString* error = nullptr);
    // Writes the file atomically, creating its folder.
    bool save(QString* error = nullptr) const;

    bool hasKey(const QString& key) const;
    void createKey(const QString& key);
    // Removes the key with all its values and subkeys.
    void removeKey(const QString& key);
    void setValue(const QString& key, const QString& name, const QString& value);
    std::optional<QString> value(const QString& key, const QString& name = {}) const;
    void removeValue(const QString& key, const QString& name);
    // Names of the direct subkeys of `key` ("" for the roots).
    QStringList subkeys(const QString& key) const;
    // Every stored key, in the store's order.
    QStringList keys() const;

    friend bool operator==(const RegistrationStore& a, const RegistrationStore& b)
    {
        return a.m_keys == b.m_keys;
    }

    // The text the store saves as.
    QString toText() const;
    bool fromText(const QString& text, QString* error);

private:
    struct Key {
        QString path;                  // as first spelt
        QMap<QString, QString> values; // lower-case name -> value
        QMap<QString, QString> names;  // lower-case name -> name as spelt
        friend bool operator==(const Key&, const Key&) = default;
    };

    static QString normalised(const QString& key);

    QString m_filePath;
    QMap<QString, Key> m_keys; // lower-case path -> key
};

} // namespace platform::com

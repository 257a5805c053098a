/*
 * Keeps the registration store in memory as a case-insensitive tree and converts it to and from a
 * line-based text file. Each key is a QMap entry under its lower-case path, holding its first
 * spelling and its values under lower-case names; a parent stored only through subkeys exists
 * implicitly. Because QMap is sorted, the subkeys of a path lie in one run starting at
 * lowerBound(path + '\'), which hasKey, removeKey and subkeys scan.
 */
#include "platform/com/RegistrationStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace platform::com {

namespace {

// Written as the first line; fromText skips it like any line starting with ';'.
const QString kHeader = QStringLiteral("; Ostrel component registration store");

// Backslash, newline and carriage return become two-character escapes so text stays on one line;
// in names '=' is escaped too, so a=b is written a\=b.
QString escaped(const QString& text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (isName && c == u'=')
            out += QStringLiteral("\\=");
        else
            out += c;
    }
    // A name must not read as the default value, a comment or a key line.
    if (isName && (out.startsWith(u'@') || out.startsWith(u';') || out.startsWith(u'[')))
        out.prepend(u'\\');
    return out;
}

// Reads an escaped text up to an unescaped '=' (names) or to the end.
// Returns the position after the stop character, or -1 on a bad escape.
qsizetype unescape(const QString& line, qsizetype from, bool stopAtEquals, QString* out)
{
    // Any escaped character other than n or r stands for itself, which is how \\, \= and a leading
    // \@ come back.
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\') {
            if (++i >= line.size())
                return -1;
            const QChar e = line[i];
            if (e == u'n')
                *out += u'\n';
            else if (e == u'r')
                *out += u'\r';
            else
                *out += e;
        } else if (stopAtEquals && c == u'=') {
            // For ThreadingModel=Apartment the '=' is at 14, so the value starts at 15.
            return i + 1;
        } else {
            *out += c;
        }
    }
    // A name without an unescaped '=' is an error; a value simply runs to the end.
    return stopAtEquals ? -1 : line.size();
}

} // namespace

RegistrationStore::RegistrationStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString RegistrationStore::defaultPath()
{
    const QString explicitPath = qEnvironmentVariable("OSTREL_COM_STORE");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/ostrel4/components.reg");
}

QString RegistrationStore::normalised(const QString& key)
{
    // Keys are single lines of text: the store's file holds one per line.
    QString path = key;
    path.replace(u'\n', u' ').replace(u'\r', u' ');
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

bool RegistrationStore::hasKey(const QString& key) const
{
    const QString lower = normalised(key).toLower();
    if (lower.isEmpty())
        return true;
    if (m_keys.contains(lower))
        return true;
    // A key stored only through its subkeys still counts: with CLSID\{x}\InprocServer32 stored,
    // hasKey("CLSID") finds it as the first entry at or after clsid\.
    const auto it = m_keys.lowerBound(lower + u'\\');
    return it != m_keys.end() && it.key().startsWith(lower + u'\\');
}

void RegistrationStore::createKey(const QString& key)
{
    const QString path = normalised(key);
    if (path.isEmpty())
        return;
    auto& entry = m_keys[path.toLower()];
    if (entry.path.isEmpty())
        entry.path = path;
}

void RegistrationStore::removeKey(const QString& key)
{
    const QString lower = normalised(key).toLower();
    if (lower.isEmpty())
        return;
    m_keys.remove(lower);
    // The separator keeps removing CLSID\{x} from also taking a sibling such as CLSID\{x}y.
    const QString prefix = lower + u'\\';
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix);)
        it = m_keys.erase(it);
}

void RegistrationStore::setValue(const QString& key, const QString& name, const QString& value)
{
    // An empty path creates no key, so the look-up below fails and nothing is set.
    createKey(key);
    auto it = m_keys.find(normalised(key).toLower());
    if (it == m_keys.end())
        return;
    // Values match without case, but each write replaces the name's spelling, so the last spelling
    // is the one saved.
    it->values.insert(name.toLower(), value);
    it->names.insert(name.toLower(), name);
}

std::optional<QString> RegistrationStore::value(const QString& key, const QString& name) const
{
    const auto it = m_keys.constFind(normalised(key).toLower());
    if (it == m_keys.constEnd())
        return std::nullopt;
    const auto v = it->values.constFind(name.toLower());
    if (v == it->values.constEnd())
        return std::nullopt;
    return *v;
}

void RegistrationStore::removeValue(const QString& key, const QString& name)
{
    const auto it = m_keys.find(normalised(key).toLower());
    if (it == m_keys.end())
        return;
    it->values.remove(name.toLower());
    it->names.remove(name.toLower());
}

QStringList RegistrationStore::subkeys(const QString& key) const
{
    const QString path = normalised(key);
    const QString prefix = path.isEmpty() ? QString() : path.toLower() + u'\\';
    QStringList result;
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix); ++it) {
        // Children come from the stored spelling: for key CLSID and path CLSID\{x}\InprocServer32,
        // rest is {x}\InprocServer32 and the child is {x}; repeats are skipped.
        const QString rest = it->path.mid(prefix.size());
        const QString child = rest.section(u'\\', 0, 0);
        if (!result.contains(child, Qt::CaseInsensitive))
            result.append(child);
    }
    return result;
}

QStringList RegistrationStore::keys() const
{
    QStringList result;
    for (const auto& k : m_keys)
        result.append(k.path);
    return result;
}

QString RegistrationStore::toText() const
{
    QString text = kHeader + u'\n';
    for (const auto& k : m_keys) {
        // Paths are written unescaped in brackets; the map's order by lower-case path and name
        // makes the text the same for the same content.
        text += u'[' + k.path + QStringLiteral("]\n");
        for (auto it = k.values.constBegin(); it != k.values.constEnd(); ++it) {
            const QString& name = k.names.value(it.key());
            // The empty name is written as @, the form fromText reads back as the default value.
            text += (name.isEmpty() ? QStringLiteral("@") : escaped(name, true)) + u'=' +
                    escaped(*it, false) + u'\n';
        }
    }
    return text;
}

bool RegistrationStore::fromText(const QString& text, QString* error)
{
    // Parsing fills a separate map and replaces m_keys only at the end, so any failure leaves the
    // store as it was.
    QMap<QString, Key> keys;
    Key* current = nullptr;
    QString currentLower;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        auto fail = [&](const char* what) {
            if (error)
                *error =
                    QStringLiteral("%1, line %2: %3").arg(m_filePath).arg(n + 1).arg(QLatin1String(what));
            return false;
        };
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail("a key line must end with ']'");
            const QString path = normalised(line.mid(1, line.size() - 2));
            if (path.isEmpty())
                return fail("empty key");
            currentLower = path.toLower();
            // A key header seen twice merges into one key, keeping the first spelling.
            current = &keys[currentLower];
            if (current->path.isEmpty())
                current->path = path;
            continue;
        }
        if (!current)
            return fail("a value before the first key");
        QString name;
        qsizetype pos;
        // Checked before unescaping, since an escaped name never starts with '@'; \@ reads back as
        // the name @.
        if (line.startsWith(QStringLiteral("@="))) {
            pos = 2;
        } else {
            pos = unescape(line, 0, true, &name);
            if (pos < 0)
                return fail("expected name=value");
            if (name.isEmpty())
                return fail("empty value name (the default value is written '@')");
        }
        QString value;
        if (unescape(line, pos, false, &value) < 0)
            return fail("bad escape in value");
        current->values.insert(name.toLower(), value);
        current->names.insert(name.toLower(), name);
    }
    m_keys = std::move(keys);
    return true;
}

bool RegistrationStore::load(QString* error)
{
    QFile file(m_filePath);
    if (!file.exists()) {
        // Clears what was held before, so a deleted file reloads as an empty store.
        m_keys.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(m_filePath, file.errorString());
        return false;
    }
    return fromText(QString::fromUtf8(file.readAll()), error);
}

bool RegistrationStore::save(QString* error) const
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and commit replaces the target, so a failed save leaves
    // the previous file in place.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString());
        return false;
    }
    file.write(toText().toUtf8());
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform::com

/*
 * Holds an INI text as an ordered list of sections of key=value pairs, parsed from and rendered to
 * UTF-8. Load and Save move the whole text through a file, and Save writes through QSaveFile, so
 * the target changes only on commit. Each lookup goes through find, which compares section names
 * ignoring case; keys are also compared ignoring case. A write updates the first matching key or
 * appends the key to its section, and creates the section at the end when needed, so each name
 * ignoring case has one section.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

bool IniFile::Load(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened leaves the current content as it was.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    SetText(f.readAll());
    return true;
}

bool IniFile::Save(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Text());
    return f.commit();
}

void IniFile::SetText(const QByteArray& utf8)
{
    m_sections.clear();
    Section* current = nullptr;
    // The '\r' of CRLF lines is removed by the trim below.
    const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2);
            // A repeated section header adds to the first section of that name.
            current = find(name);
            if (!current) {
                m_sections.append({name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Only the whole line is trimmed, so "a = b" gives key "a" and value " b". Repeated keys
        // are both kept, and reads return the first.
        current->values.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

QByteArray IniFile::Text() const
{
    QString out;
    for (const Section& s : m_sections) {
        // Each section ends with a blank line, and lines end with CRLF.
        out += u'[' + s.name + QStringLiteral("]\r\n");
        for (const auto& kv : s.values)
            out += kv.first + u'=' + kv.second + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

IniFile::Section* IniFile::find(const QString& section)
{
    for (Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool IniFile::SectionExists(const QString& section) const { return find(section) != nullptr; }

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = find(section))
        for (const auto& kv : s->values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return kv.second;
    return def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // A missing key gives an empty string, which fails the conversion, so def is returned. A value
    // that is not a number also returns def.
    const int v = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero integer is true; a value that is not a number gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section* s = find(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (auto& kv : s->values)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    s->values.append({key, value});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = find(section))
        for (const auto& kv : s->values)
            keys << kv.first;
    return keys;
}

QList<QPair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const
{
    const Section* s = find(section);
    return s ? s->values : QList<QPair<QString, QString>>();
}

void IniFile::EraseSection(const QString& section)
{
    // At most one section has this name, since SetText and WriteString reuse an existing one.
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            return;
        }
}

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A profile (INI) text in memory: sections and keys keep their file order, names compare
// ignoring case, new keys go to the end of their section.
class IniFile {
public:
    bool Load(const QString& path);
    bool Save(const QString& path) const;
    void SetText(const QByteArray& utf8);
    QByteArray Text() const;

    bool SectionExists(const QString& section) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    // name=value pairs of a section in file order.
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
    void EraseSection(const QString& section);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    QList<Section> m_sections;
};

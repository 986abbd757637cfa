#pragma once

#include <QString>
#include <QStringList>

// Keyword splitter of SELECT texts: finds the first occurrence of each keyword of a fixed
// sequence, blind to literals, comments and parentheses. Two variants with the same
// name: the grid's and the lookup combo box's.

namespace Unit_NDBGrid {

struct TSQLStatment {
    QString Original;
    QString Select;
    QString SelectOnly;
    QString From;
    QString Where;
    QString GroupBy;
    QString OrderBy;
    QString Limit;
    QString TableName;
    QString Alias;
};

class TSQLSimpleParser {
public:
    TSQLSimpleParser();

    const QString& SQL() const { return FSQL; }
    void setSQL(const QString& Value);
    TSQLStatment SetSQL(const QString& Value);

    QString Select() const;
    QString SelectOnly() const;
    QString From() const;
    QString Where() const;
    QString GroupBy() const;
    QString OrderBy() const;
    QString Limit() const;
    QString TableName() const;
    QString Alias() const;
    QString GetAliasFromField(const QString& sFieldName) const;

    const TSQLStatment& statment() const { return Statment; }
    QStringList ListSequenceCmd;

private:
    QString clause(int index) const;

    QString FSQL;
    TSQLStatment Statment;
};

}  // namespace Unit_NDBGrid

namespace Unit_NDBLookupComboBox {

class TSQLSimpleParser {
public:
    TSQLSimpleParser();

    const QString& SQL() const { return FSQL; }
    void setSQL(const QString& Value);

    QString SqlClause() const;
    QString Select() const;
    QString Where() const;
    QString GroupBy() const;
    QString OrderBy() const;
    QString Limit() const;

    QStringList ListSequenceCmd;

private:
    QString clause(int index) const;

    QString FSQL;
};

}  // namespace Unit_NDBLookupComboBox

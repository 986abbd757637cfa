#pragma once

#include "GridSearch.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The clauses of a lookup combo box's list query, as the lookup variant of the keyword
// parser cuts them.
struct TSqlStatment {
    QString SqlClause;
    QString Select;
    QString Where;
    QString GroupBy;
    QString OrderBy;
    QString Limit;
    // Whether the clause chosen by iFlag (0 SqlClause .. 5 Limit) holds " " + word + " " (case-sensitive).
    bool FindReserveWord(int iFlag, const QString& ReserveWord) const;
};

namespace lookupsql {

TSqlStatment FillSqlStatment(const QStringList& selectSql);
// The list field names of "descricao;codigo".
QStringList ListFieldNames(const QString& listField);
// The list query rewritten for an incremental search on its list fields, line by line.
QStringList SearchSql(const TSqlStatment& st, const QStringList& listFields);
// The table alias and dot written before a field in the select list ("t." for t.id).
QString KeyFieldPrefix(const TSqlStatment& st, const QString& name);
// The statement that tells whether a key value exists.
QString KeyValueSql(const TSqlStatment& st, const QString& keyField, const QVariant& value, const LiteralFn& literal);
QString AsWarningText(const QString& boxName, const QString& formName);

}  // namespace lookupsql

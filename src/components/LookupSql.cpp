/*
 * Builds the SQL of a lookup box from a SELECT split into clauses. FillSqlStatment joins the
 * statement's lines with CRLF and has TSQLSimpleParser fill a TSqlStatment. SearchSql adds an
 * upper-cased LIKE :param test for each list field, and KeyValueSql adds an equality on the key
 * field, qualified by the prefix KeyFieldPrefix finds in the SELECT list. ListFieldNames splits a
 * field list on semicolons, and AsWarningText builds the message about an AS expression.
 */
#include "LookupSql.h"

#include "SqlSimpleParser.h"
#include "SqlText.h"


bool TSqlStatment::FindReserveWord(int iFlag, const QString& ReserveWord) const
{
    // The word must be surrounded by spaces and is compared with case: "FROM" matches " FROM " but
    // not a FROM at the start of the clause. iFlag 0 to 5 picks the clause, and any other value
    // gives false.
    const QString word = u' ' + ReserveWord + u' ';
    switch (iFlag) {
    case 0: return SqlClause.contains(word);
    case 1: return Select.contains(word);
    case 2: return Where.contains(word);
    case 3: return GroupBy.contains(word);
    case 4: return OrderBy.contains(word);
    case 5: return Limit.contains(word);
    default: return false;
    }
}

namespace lookupsql {

TSqlStatment FillSqlStatment(const QStringList& selectSql)
{
    QString text;
    for (const QString& line : selectSql)
        text += line + QStringLiteral("\r\n");
    Unit_NDBLookupComboBox::TSQLSimpleParser p;
    p.setSQL(text);
    return {p.SqlClause(), p.Select(), p.Where(), p.GroupBy(), p.OrderBy(), p.Limit()};
}

QStringList ListFieldNames(const QString& listField)
{
    QStringList out;
    // Blank entries are dropped, so "NOME; CODIGO;;" gives NOME and CODIGO.
    for (const QString& f : listField.split(u';'))
        if (!TrimBlanks(f).isEmpty())
            out << TrimBlanks(f);
    return out;
}

QStringList SearchSql(const TSqlStatment& st, const QStringList& listFields)
{
    QStringList lines;
    lines << st.SqlClause;
    const bool hasWhere = !TrimBlanks(st.Where).isEmpty();
    // with a WHERE of its own and several list fields the ORs are kept inside parentheses
    const bool group = hasWhere && listFields.size() > 1;
    if (hasWhere) {
        lines << st.Where;
        // With WHERE x=1 and fields A and B this gives " AND (Upper(A) like :param" and then " OR
        // Upper(B) like :param)". All fields share the one :param.
        lines << QStringLiteral(" AND ") + (group ? QStringLiteral("(") : QString()) + QStringLiteral("Upper(")
                     + listFields.value(0) + QStringLiteral(") like :param");
    } else {
        lines << QStringLiteral("WHERE Upper(") + listFields.value(0) + QStringLiteral(") like :param");
    }
    for (int i = 1; i < listFields.size(); ++i)
        lines << QStringLiteral(" OR Upper(") + listFields[i] + QStringLiteral(") like :param")
                     + (group && i == listFields.size() - 1 ? QStringLiteral(")") : QString());
    // The remaining clauses follow in GROUP BY, ORDER BY, LIMIT order, and blank ones are skipped.
    for (const QString& c : {st.GroupBy, st.OrderBy, st.Limit})
        if (!TrimBlanks(c).isEmpty())
            lines << c;
    return lines;
}

QString KeyFieldPrefix(const TSqlStatment& st, const QString& name)
{
    if (TrimBlanks(name).isEmpty() || TrimBlanks(st.Select).isEmpty())
        return QString();
    const qsizetype at = st.Select.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // Takes the text between the blank before the first match and the match itself: in "SELECT
    // c.ID, c.NOME", the name ID gives "c.". With no blank before the match, the text starts at
    // position 0.
    const qsizetype blank = st.Select.lastIndexOf(u' ', at);
    return TrimBlanks(st.Select.mid(blank + 1, at - blank - 1));
}

QString KeyValueSql(const TSqlStatment& st, const QString& keyField, const QVariant& value, const LiteralFn& literal)
{
    const QString text = value.toString();
    // A plain number goes in as it is; anything else is escaped by the caller's literal function.
    const QString token = sqltext::isPlainNumber(text) ? text : literal(value);
    const QString condition = KeyFieldPrefix(st, keyField) + keyField + QStringLiteral(" = ") + token;
    // An existing WHERE is kept and the key test is added with AND. GROUP BY, ORDER BY and LIMIT
    // are not included.
    const QString where = !TrimBlanks(st.Where).isEmpty() ? TrimBlanks(st.Where) + QStringLiteral(" AND ") + condition
                                                          : QStringLiteral("WHERE ") + condition;
    return st.SqlClause + u' ' + where;
}

QString AsWarningText(const QString& boxName, const QString& formName)
{
    // The lines end with CRLF and name the component and the screen.
    return QString::fromUtf8("Expressão \"AS\" encontrada na clausula SELECT do SQL\r\nComponente: ") + boxName
           + QStringLiteral("\r\n") + QStringLiteral("Tela: ") + formName + QStringLiteral("\r\n")
           + QStringLiteral("Informe o TI");
}

}  // namespace lookupsql

/*
 * Splits a one-line SELECT text into clauses by finding the first occurrence of each keyword of
 * kSequence, with no regard for literals or nesting. Two classes share these helpers. The grid's
 * class requires a blank after each keyword and fills a TSQLStatment in SetSQL. The lookup combo
 * box's class accepts any substring match. A clause starts at its keyword and ends before the
 * first keyword later in the sequence found after it. TableName and Alias read Statment.From, so
 * they only see what SetSQL stored.
 */
#include "SqlSimpleParser.h"

#include "SqlText.h"


namespace {

// Order matters: a clause ends at the first later-listed keyword found. LEFT and INNER sit between
// FROM and WHERE, so a join ends the FROM clause but stays inside Select, which searches from
// WHERE on.
const QStringList kSequence{QStringLiteral("SELECT"),   QStringLiteral("FROM"),     QStringLiteral("LEFT"),
                            QStringLiteral("INNER"),    QStringLiteral("WHERE"),    QStringLiteral("GROUP BY"),
                            QStringLiteral("ORDER BY"), QStringLiteral("LIMIT")};

// Indices into kSequence; LEFT (2) and INNER (3) have no name because they only serve as enders.
enum { kSelect = 0, kFrom = 1, kWhere = 4, kGroupBy = 5, kOrderBy = 6, kLimit = 7 };

struct Match {
    qsizetype start = -1;  // 0-based; -1 = none
    qsizetype end = -1;    // one past the keyword
    bool found() const { return start >= 0; }
};

// The grid variant wants a blank right after the keyword; the lookup variant takes any match.
Match findKeyword(const QString& sql, const QString& upper, qsizetype from, const QString& k, bool blankAfter)
{
    // Compares against the upper-case copy but checks the blank in the original; upperAscii keeps
    // lengths equal, so the indices agree. Without blankAfter, "FROM" also matches inside a longer
    // word. With blankAfter, a keyword ending the text is skipped.
    for (qsizetype i = qMax<qsizetype>(from, 0); i + k.size() <= upper.size(); ++i) {
        if (QStringView(upper).mid(i, k.size()) != k)
            continue;
        if (blankAfter && (i + k.size() >= sql.size() || sql[i + k.size()] != u' '))
            continue;
        return {i, i + k.size()};
    }
    return {};
}

Match findNextKeyword(const QString& sql, const QString& upper, const QStringList& seq, qsizetype from, int index,
                      bool blankAfter)
{
    if (sql.isEmpty())
        return {};
    // Tries keywords in list order, not by position. If WHERE sits at 20 and LEFT at 60, the FROM
    // clause still runs up to the LEFT, because LEFT is tried first.
    for (int n = index; n < seq.size(); ++n) {
        const Match m = findKeyword(sql, upper, from, seq[n], blankAfter);
        if (m.found())
            return m;
    }
    return {};
}

// CR LF pairs and tabs become blanks; both ends trimmed.
QString oneLine(const QString& sql)
{
    QString s = sql;
    // Only CR LF pairs are replaced; a lone CR or LF stays in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\t', u' ');
    return TrimBlanks(s);
}

QString clauseOf(const QString& sql, const QStringList& seq, int index, bool blankAfter)
{
    const QString upper = sqltext::upperAscii(sql);
    const Match p = findKeyword(sql, upper, 0, seq[index], blankAfter);
    if (!p.found())
        return QString();
    const Match q = findNextKeyword(sql, upper, seq, p.end, index + 1, blankAfter);
    if (!q.found())
        return sql.mid(p.start);
    // up to, not including, the character just before the next keyword
    return sql.mid(p.start, q.start - 1 - p.start);
}

}  // namespace

namespace Unit_NDBGrid {

TSQLSimpleParser::TSQLSimpleParser() : ListSequenceCmd(kSequence) {}

// Only stores the text; Statment changes only through SetSQL.
void TSQLSimpleParser::setSQL(const QString& Value) { FSQL = oneLine(Value); }

// From must be stored before TableName and Alias run, since both read Statment.From rather than
// FSQL.
TSQLStatment TSQLSimpleParser::SetSQL(const QString& Value)
{
    setSQL(Value);
    Statment.Original = FSQL;
    Statment.Select = Select();
    Statment.SelectOnly = SelectOnly();
    Statment.From = From();
    Statment.Where = Where();
    Statment.GroupBy = GroupBy();
    Statment.OrderBy = OrderBy();
    Statment.Limit = Limit();
    Statment.TableName = TableName();
    Statment.Alias = Alias();
    return Statment;
}

QString TSQLSimpleParser::clause(int index) const { return clauseOf(FSQL, ListSequenceCmd, index, true); }

// Runs from SELECT to the first WHERE, GROUP BY, ORDER BY or LIMIT after FROM, so FROM and joins
// are included. Without such an ender, the whole text is returned. If SELECT or FROM is missing,
// the result is empty.
QString TSQLSimpleParser::Select() const
{
    const QString upper = sqltext::upperAscii(FSQL);
    const Match s = findKeyword(FSQL, upper, 0, ListSequenceCmd[kSelect], true);
    const Match f = findKeyword(FSQL, upper, 0, ListSequenceCmd[kFrom], true);
    if (!s.found() || !f.found())
        return QString();
    const Match q = findNextKeyword(FSQL, upper, ListSequenceCmd, f.end, kWhere, true);
    if (!q.found())
        return FSQL;
    return FSQL.mid(s.start, q.start - s.start);
}

// Covers SELECT up to the start of FROM, keeping the blank before FROM.
QString TSQLSimpleParser::SelectOnly() const
{
    const QString upper = sqltext::upperAscii(FSQL);
    const Match s = findKeyword(FSQL, upper, 0, ListSequenceCmd[kSelect], true);
    const Match f = findKeyword(FSQL, upper, 0, ListSequenceCmd[kFrom], true);
    if (!s.found() || !f.found())
        return QString();
    return FSQL.mid(s.start, f.start - s.start);
}

QString TSQLSimpleParser::From() const { return clause(kFrom); }
QString TSQLSimpleParser::Where() const { return clause(kWhere); }
QString TSQLSimpleParser::GroupBy() const { return clause(kGroupBy); }
QString TSQLSimpleParser::OrderBy() const { return clause(kOrderBy); }
QString TSQLSimpleParser::Limit() const { return clause(kLimit); }

namespace {
// Text of the FROM clause after the keyword, trimmed; empty when there is no FROM.
QString fromBody(const QString& from)
{
    // Checks for FROM anywhere, then cuts four characters; this relies on clause() starting the
    // text with the keyword.
    if (!sqltext::upperAscii(from).contains(QStringLiteral("FROM")))
        return QString();
    return TrimBlanks(from.mid(4));
}
}  // namespace

// For a From of "FROM t1 a", the body is "t1 a", so TableName gives "t1" and Alias gives "a".
QString TSQLSimpleParser::TableName() const
{
    const QString body = fromBody(Statment.From);
    const qsizetype blank = body.indexOf(u' ');
    return blank < 0 ? body : body.left(blank);
}

// Returns the second word of the body, so "FROM t1 AS a" yields "AS".
QString TSQLSimpleParser::Alias() const
{
    const QString body = fromBody(Statment.From);
    const qsizetype blank = body.indexOf(u' ');
    if (blank < 0)
        return QString();
    const QString rest = TrimBlanks(body.mid(blank + 1));
    const qsizetype next = rest.indexOf(u' ');
    return next < 0 ? rest : rest.left(next);
}

// Finds the field as a whole word in SelectOnly, then walks left to the nearest '.' and the blank
// before it. In "SELECT x.nome, b.id FROM" with "id", the match follows "b.", so the result is
// "b".
QString TSQLSimpleParser::GetAliasFromField(const QString& sFieldName) const
{
    const QString select = SelectOnly();
    if (TrimBlanks(select).isEmpty() || TrimBlanks(sFieldName).isEmpty())
        return QString();
    // first occurrence standing as a word: blank or "." before, blank, "," or the end after
    qsizetype pos = -1;
    for (qsizetype from = 0;;) {
        const qsizetype i = select.indexOf(sFieldName, from, Qt::CaseInsensitive);
        if (i < 0)
            break;
        const qsizetype after = i + sFieldName.size();
        // Requiring i > 0 means a match at position 0 never counts; for a SELECT text, that
        // position holds the keyword.
        const bool beforeOk = i > 0 && (select[i - 1] == u' ' || select[i - 1] == u'.');
        const bool afterOk = after >= select.size() || select[after] == u' ' || select[after] == u',';
        if (beforeOk && afterOk) {
            pos = i;
            break;
        }
        from = i + 1;
    }
    if (pos < 0)
        return QString();
    qsizetype dot = -1;
    qsizetype afterBlank = -1;
    // A further '.' met before the blank overwrites dot, so "x.y.id" yields "x".
    for (qsizetype i = pos - 1; i >= 0; --i) {
        if (select[i] == u'.')
            dot = i;
        if (select[i] == u' ')
            afterBlank = i + 1;
        if (dot >= 0 && afterBlank >= 0)
            break;
    }
    if (dot < 0 || afterBlank < 0)
        return QString();
    // If the blank lies right of the dot, that dot belongs to an earlier field, so the field has
    // no alias and the result is empty.
    return dot > afterBlank ? select.mid(afterBlank, dot - afterBlank) : QString();
}

}  // namespace Unit_NDBGrid

namespace Unit_NDBLookupComboBox {

// Lookup variant: every search passes blankAfter false, so keywords match as bare substrings.
TSQLSimpleParser::TSQLSimpleParser() : ListSequenceCmd(kSequence) {}

void TSQLSimpleParser::setSQL(const QString& Value) { FSQL = oneLine(Value); }

QString TSQLSimpleParser::clause(int index) const { return clauseOf(FSQL, ListSequenceCmd, index, false); }

QString TSQLSimpleParser::SqlClause() const
{
    const QString upper = sqltext::upperAscii(FSQL);
    const Match s = findKeyword(FSQL, upper, 0, ListSequenceCmd[kSelect], false);
    const Match f = findKeyword(FSQL, upper, 0, ListSequenceCmd[kFrom], false);
    if (!s.found() || !f.found())
        return QString();
    const Match q = findNextKeyword(FSQL, upper, ListSequenceCmd, f.end, kWhere, false);
    if (!q.found())
        return FSQL;
    // The length passed is q.start rather than a distance from s.start; with SELECT at 0, this is
    // the text before the next keyword, including the blank before it.
    return FSQL.mid(s.start, q.start);  // q.start - 1 characters counted 1-based
}

QString TSQLSimpleParser::Select() const
{
    const QString upper = sqltext::upperAscii(FSQL);
    const Match s = findKeyword(FSQL, upper, 0, ListSequenceCmd[kSelect], false);
    if (!s.found())
        return QString();
    const Match f = findKeyword(FSQL, upper, 0, ListSequenceCmd[kFrom], false);
    // Without FROM, returns the whole trimmed text.
    if (!f.found())
        return TrimBlanks(FSQL);
    // The length is f.start, so with SELECT at 0 the result runs up to FROM and is then trimmed.
    return TrimBlanks(FSQL.mid(s.start, f.start));
}

QString TSQLSimpleParser::Where() const { return clause(kWhere); }
QString TSQLSimpleParser::GroupBy() const { return clause(kGroupBy); }
QString TSQLSimpleParser::OrderBy() const { return clause(kOrderBy); }
QString TSQLSimpleParser::Limit() const { return clause(kLimit); }

}  // namespace Unit_NDBLookupComboBox

/*
 * Extracts the SELECT list and other clause bodies from SQL text while respecting quoted literals
 * and parentheses. Each call first runs CleanSQL, which removes comments and can collapse
 * whitespace. It builds an upper-case copy of equal length unless CaseSensitive, scans that copy
 * with Scanner for keyword positions, and slices the clean text at those positions. ExtractSelect
 * applies the given options only for the duration of its call, restores FOptions afterwards, and
 * leaves the last input and cleaned text in FOriginalSQL and FCleanSQL. HandleSubqueries decides
 * whether FROM is sought only at depth 0.
 */
#include "Unit_SelectExtractor.h"

#include "SqlText.h"

#include <exception>


namespace {

// Length of the escape sequence starting at i inside a literal: a doubled closing mark or,
// as the server reads literals, a backslash and the character after it; 0 when none.
qsizetype escapeAt(const QString& s, qsizetype i, QChar quote)
{
    // An escape needs two characters, so the last character of the text never starts one.
    if (i + 1 >= s.size())
        return 0;
    // A backslash skips whatever follows it, and a doubled mark is skipped as a pair. In 'a\'b'
    // and 'a''b', the inner quote therefore does not close the literal.
    return s[i] == u'\\' || (s[i] == quote && s[i + 1] == quote) ? 2 : 0;
}

// Literal and parenthesis tracking shared by every scan of the extractor.
struct Scanner {
    QChar quote;  // null outside a literal
    // Decremented without a floor, so an unmatched ')' leaves it negative, and later depth-0 tests
    // then fail.
    int depth = 0;
    bool outsideLiteral() const { return quote.isNull(); }
    // Consumes the character at i (or a whole escape sequence); returns the next position.
    qsizetype step(const QString& s, qsizetype i)
    {
        const QChar c = s[i];
        // Inside a literal, parentheses are ignored; only escapes and the closing mark matter.
        if (!quote.isNull()) {
            if (const qsizetype esc = escapeAt(s, i, quote))
                return i + esc;
            if (c == quote)
                quote = QChar();
            return i + 1;
        }
        // Each mark opens a literal closed only by the same mark, so a ' inside "..." is plain
        // text.
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        return i + 1;
    }
};

bool startsWithCi(const QString& s, const QString& prefix)
{
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

// 0-based position in the search copy `u` of `keyword` standing as a word (blank before,
// blank or the end after) outside literals and, unless `anyDepth`, outside parentheses; -1 when none.
qsizetype keywordPosition(const QString& u, const QString& keyword, bool anyDepth)
{
    const qsizetype n = u.size();
    const qsizetype k = keyword.size();
    Scanner sc;
    for (qsizetype i = 0; i < n;) {
        // The test runs before step, so it sees only the state of the characters before i. A blank
        // must precede the keyword, so position 0 never matches, and i - 1 <= n - k - 1 keeps the
        // view inside the text. In "SELECT a FROM t", FROM is found at 9.
        if (sc.outsideLiteral() && (anyDepth || sc.depth == 0) && i >= 1 && i - 1 <= n - k - 1 && u[i - 1] == u' '
            && QStringView(u).mid(i, k) == keyword && (i + k >= n || u[i + k] == u' '))
            return i;
        i = sc.step(u, i);
    }
    return -1;
}

// End of a clause body that starts at `start`: the top-level blank followed by one of `enders`, or the end.
qsizetype bodyEnd(const QString& u, qsizetype start, const QStringList& enders)
{
    Scanner sc;
    for (qsizetype i = start; i < u.size();) {
        // Only a blank at depth 0 outside literals can end the body, and the ender must follow it
        // directly. Enders are matched as prefixes, so "LIMITS" also counts as LIMIT.
        if (sc.outsideLiteral() && sc.depth == 0 && u[i] == u' ') {
            const QStringView after = QStringView(u).mid(i + 1);
            for (const QString& e : enders)
                if (after.startsWith(e))
                    return i;
        }
        i = sc.step(u, i);
    }
    return u.size();
}

}  // namespace

TSQLSelectExtractor::TSQLSelectExtractor() { SetDefaultOptions(); }

void TSQLSelectExtractor::SetDefaultOptions() { FOptions = TSelectExtractionOptions(); }

// Robust: FROM is sought only at depth 0, so a subquery in the field list does not cut it.
void TSQLSelectExtractor::SetRobustOptions()
{
    SetDefaultOptions();
    FOptions.HandleSubqueries = true;
    FOptions.TrimWhitespace = true;
}

// Simple: FROM is found at any depth, so one inside a subquery of the field list ends the select
// clause.
void TSQLSelectExtractor::SetSimpleOptions()
{
    SetDefaultOptions();
    FOptions.HandleSubqueries = false;
    FOptions.TrimWhitespace = true;
}

QString TSQLSelectExtractor::RemoveComments(const QString& SQL) const
{
    QString out;
    out.reserve(SQL.size());
    const qsizetype n = SQL.size();
    Scanner sc;
    qsizetype i = 0;
    while (i < n) {
        // A line comment goes with its ending CR or LF; for a CR LF pair only the CR goes, and the
        // LF stays.
        if (sc.outsideLiteral() && SQL[i] == u'-' && i + 1 < n && SQL[i + 1] == u'-') {
            i += 2;
            while (i < n && SQL[i] != u'\r' && SQL[i] != u'\n')
                ++i;
            if (i < n)
                ++i;  // the terminating character goes with the comment
            continue;
        }
        if (sc.outsideLiteral() && SQL[i] == u'/' && i + 1 < n && SQL[i + 1] == u'*') {
            const qsizetype end = SQL.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        const qsizetype next = sc.step(SQL, i);
        out += QStringView(SQL).mid(i, next - i);
        i = next;
    }
    return out;
}

QString TSQLSelectExtractor::CleanSQL(const QString& SQL) const
{
    QString s = RemoveComments(SQL);
    // Blanks are collapsed before line breaks become blanks, so "a \n b" ends as "a   b" with
    // three blanks; the collapse also runs inside literals.
    if (FOptions.TrimWhitespace) {
        s = TrimBlanks(s);
        while (s.contains(QStringLiteral("  ")))
            s.replace(QStringLiteral("  "), QStringLiteral(" "));
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(u'\n', u' ');
        s.replace(u'\r', u' ');
    }
    return s;
}

QString TSQLSelectExtractor::searchCopy(const QString& clean) const
{
    // Equal length lets positions found in the copy slice the clean text.
    return FOptions.CaseSensitive ? clean : sqltext::upperSameLength(clean);
}

qsizetype TSQLSelectExtractor::FindFromPosition(const QString& clean) const
{
    return keywordPosition(searchCopy(clean), QStringLiteral("FROM"), !FOptions.HandleSubqueries);
}

bool TSQLSelectExtractor::IsValidSQL(const QString& SQL) const
{
    const QString t = TrimBlanks(SQL);
    // Only a prefix test, so any text starting with the letters SELECT passes.
    return FOptions.CaseSensitive ? t.startsWith(QStringLiteral("SELECT"))
                                  : startsWithCi(t, QStringLiteral("SELECT"));
}

TSelectExtractionResult TSQLSelectExtractor::ExtractSelect(const QString& SQL)
{
    return ExtractSelect(SQL, FOptions);
}

TSelectExtractionResult TSQLSelectExtractor::ExtractSelect(const QString& SQL, const TSelectExtractionOptions& AOptions)
{
    TSelectExtractionResult r;
    // The restore sits outside the try, so FOptions comes back even after a caught exception.
    const TSelectExtractionOptions saved = FOptions;
    FOptions = AOptions;
    try {
        FOriginalSQL = SQL;
        FCleanSQL = CleanSQL(SQL);
        if (TrimBlanks(FCleanSQL).isEmpty()) {
            r.ErrorMessage = QStringLiteral("SQL está vazio");
        } else if (!IsValidSQL(FCleanSQL)) {
            r.ErrorMessage = QStringLiteral("Não é um comando SELECT válido");
        } else {
            const qsizetype p = FindFromPosition(FCleanSQL);
            // Without FROM, the whole clean text becomes the select clause.
            r.SelectClause = p >= 0 ? TrimBlanks(FCleanSQL.left(p)) : FCleanSQL;
            const bool startsWithSelect = startsWithCi(r.SelectClause, QStringLiteral("SELECT"));
            // With IncludeSelectKeyword, FieldsOnly keeps the keyword. Otherwise six characters
            // are cut when CaseSensitive is on or the clause starts with SELECT in any case.
            // Failing both, the clause is only trimmed.
            if (FOptions.IncludeSelectKeyword)
                r.FieldsOnly = r.SelectClause;
            else if (FOptions.CaseSensitive || startsWithSelect)
                r.FieldsOnly = TrimBlanks(r.SelectClause.mid(6));
            else
                r.FieldsOnly = TrimBlanks(r.SelectClause);
            // FieldsList never holds the keyword: with IncludeSelectKeyword, it splits the text
            // after the first six characters.
            if (FOptions.IncludeSelectKeyword && startsWithSelect)
                r.FieldsList = SplitFields(TrimBlanks(r.SelectClause.mid(6)));
            else
                r.FieldsList = SplitFields(r.FieldsOnly);
            r.Success = true;
        }
    } catch (const std::exception& e) {
        // The result is reset, so no partial success survives the error.
        r = TSelectExtractionResult();
        r.ErrorMessage = QStringLiteral("Erro durante extração: ") + QString::fromUtf8(e.what());
    }
    FOptions = saved;
    return r;
}

// Splits on commas at depth 0 outside literals and drops empty pieces. "a, f(b, c), 'x,y'" gives
// "a", "f(b, c)" and "'x,y'".
QStringList TSQLSelectExtractor::SplitFields(const QString& text) const
{
    QStringList list;
    if (TrimBlanks(text).isEmpty())
        return list;
    QString piece;
    auto flush = [&] {
        const QString t = TrimBlanks(piece);
        if (!t.isEmpty())
            list << t;
        piece.clear();
    };
    Scanner sc;
    for (qsizetype i = 0; i < text.size();) {
        if (sc.outsideLiteral() && sc.depth == 0 && text[i] == u',') {
            flush();
            ++i;
            continue;
        }
        const qsizetype next = sc.step(text, i);
        piece += QStringView(text).mid(i, next - i);
        i = next;
    }
    flush();
    return list;
}

QString TSQLSelectExtractor::GetSelectClause(const QString& SQL)
{
    const TSelectExtractionResult r = ExtractSelect(SQL);
    return r.Success ? r.SelectClause : QString();
}

QString TSQLSelectExtractor::GetSelectFields(const QString& SQL)
{
    TSelectExtractionOptions o = FOptions;
    o.IncludeSelectKeyword = false;
    const TSelectExtractionResult r = ExtractSelect(SQL, o);
    return r.Success ? r.FieldsOnly : QString();
}

QStringList TSQLSelectExtractor::GetFieldsList(const QString& SQL)
{
    const TSelectExtractionResult r = ExtractSelect(SQL);
    // FieldsList is tested before it is dereferenced, so a result without it gives an empty list.
    return r.Success && r.FieldsList ? *r.FieldsList : QStringList();
}

// Each half runs its own extraction; the text after the FROM body (WHERE and the rest) is left
// out.
QString TSQLSelectExtractor::GetSelectAndFromClause(const QString& SQL)
{
    const QString s = GetSelectClause(SQL);
    if (TrimBlanks(s).isEmpty())
        return s;
    return s + QStringLiteral(" FROM ") + GetFromClause(SQL);
}

QString TSQLSelectExtractor::GetFromClause(const QString& SQL)
{
    // HAVING also ends the FROM body, so it stops at the first top-level ender of any of these
    // five.
    return clauseBody(SQL, QStringLiteral("FROM"),
                      {QStringLiteral("WHERE"), QStringLiteral("GROUP BY"), QStringLiteral("HAVING"),
                       QStringLiteral("ORDER BY"), QStringLiteral("LIMIT")},
                      !FOptions.HandleSubqueries);
}

QString TSQLSelectExtractor::clauseBody(const QString& SQL, const QString& keyword, const QStringList& enders,
                                        bool anyDepth) const
{
    const QString clean = CleanSQL(SQL);
    const QString u = searchCopy(clean);
    const qsizetype found = keywordPosition(u, keyword, anyDepth);
    if (found < 0)
        return QString();
    // The body starts right after the keyword and is trimmed. In "SELECT a FROM t WHERE x=1": FROM
    // is at 9 and the start is 13; the blank at 15 precedes WHERE, so " t" is cut and trimmed to
    // "t".
    const qsizetype start = found + keyword.size();
    return TrimBlanks(clean.mid(start, bodyEnd(u, start, enders) - start));
}

QString TSQLSelectExtractor::GetWhereClause(const QString& SQL, bool IncludeRW)
{
    const QString body = clauseBody(SQL, QStringLiteral("WHERE"),
                                    {QStringLiteral("ORDER BY"), QStringLiteral("GROUP BY"), QStringLiteral("HAVING"),
                                     QStringLiteral("LIMIT")});
    // The keyword and one blank are put back only when the body is non-empty and IncludeRW is set.
    return !body.isEmpty() && IncludeRW ? QStringLiteral("WHERE ") + body : body;
}

QString TSQLSelectExtractor::GetOrderByClause(const QString& SQL, bool IncludeRW)
{
    const QString body = clauseBody(SQL, QStringLiteral("ORDER BY"), {QStringLiteral("LIMIT")});
    return !body.isEmpty() && IncludeRW ? QStringLiteral("ORDER BY ") + body : body;
}

QString TSQLSelectExtractor::GetGroupByClause(const QString& SQL, bool IncludeRW)
{
    const QString clean = CleanSQL(SQL);
    const QString u = searchCopy(clean);
    const qsizetype n = u.size();
    qsizetype start = -1;
    Scanner sc;
    for (qsizetype i = 0; i < n;) {
        // GROUP BY is matched at any position at depth 0 outside literals, with no blank required
        // before it. Adding 9 skips its eight characters and one after.
        if (sc.outsideLiteral() && sc.depth == 0 && QStringView(u).mid(i).startsWith(u"GROUP BY")) {
            start = i + 9;
            break;
        }
        i = sc.step(u, i);
    }
    // The start exceeds n when GROUP BY ends the text with nothing after it.
    if (start < 0 || start > n)
        return QString();
    qsizetype end = n;
    Scanner body;
    for (qsizetype i = start; i < n;) {
        if (body.outsideLiteral() && body.depth == 0) {
            const QStringView at = QStringView(u).mid(i);
            // Enders are tested at every top-level position, without requiring a blank before
            // them.
            if (at.startsWith(u"ORDER BY") || at.startsWith(u"HAVING") || at.startsWith(u"LIMIT")) {
                end = i;
                break;
            }
        }
        i = body.step(u, i);
    }
    const QString b = TrimBlanks(clean.mid(start, end - start));
    return !b.isEmpty() && IncludeRW ? QStringLiteral("GROUP BY ") + b : b;
}

// Walks GetFieldsList's pieces and fills the four outputs from the first piece whose nick equals
// FieldFind, ignoring case. All outputs are cleared first, so a false return leaves them empty.
bool TSQLSelectExtractor::FindFieldOnList(const QString& SQL, const QString& FieldFind, QString& Alias,
                                          QString& FieldName, QString& FieldNick, QString& FieldComplete)
{
    Alias.clear();
    FieldName.clear();
    FieldNick.clear();
    FieldComplete.clear();
    const QStringList list = GetFieldsList(SQL);
    for (const QString& e : list) {
        QString alias, name, nick;
        // A subquery piece without "AS " returns at once with the whole piece as name, without
        // comparing it to FieldFind.
        if (sqltext::upperSameLength(e).contains(QStringLiteral("SELECT"))) {
            if (!e.contains(QStringLiteral("AS "), Qt::CaseInsensitive)) {
                Alias.clear();
                FieldNick.clear();
                FieldName = e;
                FieldComplete = e;
                return true;
            }
            // The last "AS " splits name from nick, so an AS inside the subquery does not count.
            const qsizetype last = e.lastIndexOf(QStringLiteral("AS "), -1, Qt::CaseInsensitive);
            name = TrimBlanks(e.left(last));
            nick = TrimBlanks(e.mid(last + 3));
        } else {
            QString rest = e;
            // Text before the first dot is the alias: "a.nome AS n" gives alias "a", name "nome"
            // and nick "n". Without " AS ", the nick equals the name.
            const qsizetype dot = e.indexOf(u'.');
            if (dot >= 0) {
                alias = e.left(dot);
                rest = e.mid(dot + 1);
            }
            const qsizetype as = rest.indexOf(QStringLiteral(" AS "), 0, Qt::CaseInsensitive);
            if (as >= 0) {
                name = TrimBlanks(rest.left(as));
                nick = TrimBlanks(rest.mid(as + 4));
            } else {
                name = rest;
                nick = rest;
            }
            // A "*" piece matches any FieldFind: the alias is cleared and name and nick take
            // FieldFind, so "t.*" reports an empty alias.
            if (TrimBlanks(nick) == u"*") {
                alias.clear();
                name = FieldFind;
                nick = FieldFind;
            }
        }
        if (nick.compare(FieldFind, Qt::CaseInsensitive) == 0) {
            Alias = alias;
            FieldName = name;
            FieldNick = nick;
            FieldComplete = e;
            return true;
        }
    }
    return false;
}

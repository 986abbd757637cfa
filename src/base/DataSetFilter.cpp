/*
 * Turns filter text into a tree and tests stored rows of a DataSet against it. `FilterParser` is a
 * recursive-descent parser with one token of lookahead in `m_tok`: OR binds loosest, then AND,
 * then NOT and parentheses, and at the bottom a comparison, an IN list or IS [NOT] NULL.
 * `ParseFilter` throws `ComponentError` on any syntax error. `FilterAccepts` walks the tree for
 * one stored row; it looks up field names at each evaluation and compares values as numbers, dates
 * or text, where a `*` in the right-hand text makes the comparison a wildcard match.
 */
#include "DataSetFilter.h"

#include "DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <functional>
#include <utility>

// A parsed expression: comparisons joined by AND, OR and NOT.
struct FilterNode {
    // `Or`/`And` use `left` and `right`; `Not` uses only `left`; `Compare` uses `a`, `op` and `b`;
    // `In` uses `a` and `list`; `IsNull` uses `a`. `negate` marks NOT IN and IS NOT NULL.
    enum Kind { Or, And, Not, Compare, In, IsNull } kind = Compare;
    std::shared_ptr<FilterNode> left, right;
    struct Operand {
        // For a field, `text` is the field name; a number keeps both its source text and its
        // parsed value.
        enum { Field, Text, Number } type = Text;
        QString text;
        double number = 0;
    };
    QString op;
    Operand a, b;
    QVector<Operand> list;
    bool negate = false;
};

namespace {

using Node = std::shared_ptr<FilterNode>;

struct Token {
    enum Type { End, Ident, Text, Number, Op, LParen, RParen, Comma } type = End;
    QString text;
};

class FilterParser {
public:
    // The constructor reads the first token, so `m_tok` always holds the token not yet consumed.
    explicit FilterParser(const QString& s) : m_s(s) { next(); }

    Node parse()
    {
        Node n = parseOr();
        // Leftover tokens make the whole expression invalid; for example, "x = 1 y" fails here.
        if (m_tok.type != Token::End)
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw ComponentError(QString::fromUtf8("Expressão de filtro inválida: ") + m_s);
    }

    void next()
    {
        // Whitespace between tokens is skipped; at the end of the text the token stays `End`.
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        m_tok = Token();
        if (m_i >= m_s.size())
            return;
        const QChar c = m_s[m_i];
        if (c == u'(') {
            m_tok = {Token::LParen, "("};
            ++m_i;
        } else if (c == u')') {
            m_tok = {Token::RParen, ")"};
            ++m_i;
        } else if (c == u',') {
            m_tok = {Token::Comma, ","};
            ++m_i;
        } else if (c == u'\'' || c == u'"') {
            // '' doubles the quote; a backslash escapes as in MySQL literals
            QString text;
            ++m_i;
            bool closed = false;
            while (m_i < m_s.size()) {
                const QChar d = m_s[m_i++];
                // The listed letters map to control characters, and any other escaped character is
                // kept as written, so `\'` gives a quote without closing the literal.
                if (d == u'\\' && m_i < m_s.size()) {
                    const QChar e = m_s[m_i++];
                    switch (e.unicode()) {
                    case 'n': text += u'\n'; break;
                    case 'r': text += u'\r'; break;
                    case '0': text += QChar(0); break;
                    case 'Z': text += QChar(0x1a); break;
                    default: text += e;
                    }
                } else if (d == c) {
                    // A doubled quote adds one quote and the literal goes on; for example,
                    // 'O''Brien' gives O'Brien.
                    if (m_i < m_s.size() && m_s[m_i] == c) {
                        text += c;
                        ++m_i;
                    } else {
                        closed = true;
                        break;
                    }
                } else {
                    text += d;
                }
            }
            // An unterminated literal fails, including one that ends in a lone backslash.
            if (!closed)
                fail();
            m_tok = {Token::Text, text};
        } else if (c.isDigit() || (c == u'-' && m_i + 1 < m_s.size() && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == u'.'))
                   || c == u'.') {
            const qsizetype b = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
                ++m_i;
            m_tok = {Token::Number, m_s.mid(b, m_i - b)};
        } else if (c.isLetter() || c == u'_' || c == u'`') {
            const qsizetype b = m_i++;
            // Dots are allowed inside a name, as in "t.campo", and backticks are removed, so
            // `nome` in backticks becomes nome.
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'.' || m_s[m_i] == u'`'))
                ++m_i;
            QString id = m_s.mid(b, m_i - b);
            id.remove(u'`');
            m_tok = {Token::Ident, id};
        } else {
            // The two-character operators are tried first, so "<=" is not read as "<" followed by
            // "=", and "!=" is stored as "<>".
            static const QStringList ops{"<>", "<=", ">=", "!=", "=", "<", ">"};
            for (const QString& op : ops)
                if (QStringView(m_s).mid(m_i).startsWith(op)) {
                    m_tok = {Token::Op, op == u"!=" ? QStringLiteral("<>") : op};
                    m_i += op.size();
                    return;
                }
            // Any other character makes the expression invalid.
            fail();
        }
    }

    bool isWord(const char* w) const
    {
        // Keywords are ordinary identifiers compared without regard to case, so "and" and "AND"
        // both join terms.
        return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    static Node node(FilterNode::Kind kind, Node left, Node right = nullptr)
    {
        auto o = std::make_shared<FilterNode>();
        o->kind = kind;
        o->left = std::move(left);
        o->right = std::move(right);
        return o;
    }

    Node parseOr()
    {
        Node n = parseAnd();
        while (isWord("OR")) {
            next();
            // This builds a left-associative chain: "a or b or c" becomes Or(Or(a,b),c).
            n = node(FilterNode::Or, n, parseAnd());
        }
        return n;
    }

    Node parseAnd()
    {
        Node n = parseNot();
        while (isWord("AND")) {
            next();
            // AND is parsed below OR, so "a or b and c" becomes Or(a, And(b,c)).
            n = node(FilterNode::And, n, parseNot());
        }
        return n;
    }

    Node parseNot()
    {
        if (isWord("NOT")) {
            next();
            // NOT applies to the next NOT, parenthesised group or comparison, so "not a = 1 and b
            // = 2" negates only the first comparison.
            return node(FilterNode::Not, parseNot());
        }
        if (m_tok.type == Token::LParen) {
            next();
            Node n = parseOr();
            if (m_tok.type != Token::RParen)
                fail();
            next();
            return n;
        }
        return parseComparison();
    }

    FilterNode::Operand operand()
    {
        FilterNode::Operand o;
        if (m_tok.type == Token::Ident) {
            o.type = FilterNode::Operand::Field;
            o.text = m_tok.text;
        } else if (m_tok.type == Token::Text) {
            o.type = FilterNode::Operand::Text;
            o.text = m_tok.text;
        } else if (m_tok.type == Token::Number) {
            o.type = FilterNode::Operand::Number;
            o.text = m_tok.text;
            bool ok = false;
            // Number text that does not convert, such as "1.2.3", fails here.
            o.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail();
        } else {
            fail();
        }
        next();
        return o;
    }

    Node parseComparison()
    {
        auto n = std::make_shared<FilterNode>();
        n->a = operand();
        // After IS, only NULL or NOT NULL may follow.
        if (isWord("IS")) {
            next();
            n->kind = FilterNode::IsNull;
            if (isWord("NOT")) {
                n->negate = true;
                next();
            }
            if (!isWord("NULL"))
                fail();
            next();
            return n;
        }
        bool negate = false;
        // A NOT after the first operand is valid only before IN; "x not = 1" fails below.
        if (isWord("NOT")) {
            negate = true;
            next();
        }
        if (isWord("IN")) {
            next();
            n->kind = FilterNode::In;
            n->negate = negate;
            if (m_tok.type != Token::LParen)
                fail();
            next();
            while (true) {
                // The list needs at least one operand, and a trailing comma fails because
                // `operand()` meets ")".
                n->list << operand();
                if (m_tok.type == Token::Comma) {
                    next();
                    continue;
                }
                break;
            }
            if (m_tok.type != Token::RParen)
                fail();
            next();
            return n;
        }
        if (negate || m_tok.type != Token::Op)
            fail();
        n->kind = FilterNode::Compare;
        n->op = m_tok.text;
        next();
        // Either side may be a field, so "a < b" compares two fields of the same row.
        n->b = operand();
        return n;
    }

    QString m_s;
    qsizetype m_i = 0;
    Token m_tok;
};

bool wildcardMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    // Qt's wildcard syntax also gives meaning to ? and bracket sets, though this path is taken
    // only when the pattern contains `*`.
    const QString re = QRegularExpression::wildcardToRegularExpression(
        pattern, QRegularExpression::UnanchoredWildcardConversion);
    // The pattern is anchored to the whole text, and `*` also matches line breaks.
    QRegularExpression rx(QStringLiteral("^(?:") + re + QStringLiteral(")$"),
                          QRegularExpression::DotMatchesEverythingOption
                              | (cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                           : QRegularExpression::NoPatternOption));
    return rx.match(text).hasMatch();
}

}  // namespace

std::shared_ptr<FilterNode> ParseFilter(const QString& expression) { return FilterParser(expression).parse(); }

bool FilterAccepts(const FilterNode& root, const DataSet& ds, int storedRow, Qt::CaseSensitivity cs)
{
    // `eval` is a `std::function` so that it can call itself for the child nodes.
    std::function<bool(const FilterNode&, int)> eval = [&](const FilterNode& n, int row) -> bool {
        auto valueOf = [&](const FilterNode::Operand& o, TFieldType& type) -> QVariant {
            if (o.type == FilterNode::Operand::Field) {
                const int fi = ds.FieldIndex(o.text);
                if (fi < 0)
                    throw ComponentError(QStringLiteral("Field not found: ") + o.text);
                type = ds.Field(fi).DataType;
                return ds.StoredValue(row, fi);
            }
            type = TFieldType::ftUnknown;
            // Literals carry no field type, so the other side's field type decides how the two are
            // compared.
            return o.type == FilterNode::Operand::Number ? QVariant(o.number) : QVariant(o.text);
        };
        // <0, 0, >0; `matched` set for wildcard equality
        auto compare = [&](const QVariant& a, TFieldType ta, const QVariant& b, TFieldType tb, int& result,
                           bool& wildcard) -> bool {
            wildcard = false;
            // A null on either side cannot be compared, so both "=" and "<>" reject the row and an
            // IN entry never matches it.
            if (a.isNull() || b.isNull())
                return false;
            // The left side's field type wins, then the right side's. For example, an integer
            // field against the literal '10' compares as the numbers 10.
            const TFieldType t = ta != TFieldType::ftUnknown ? ta : tb;
            // Two number literals with no field involved are compared as doubles.
            if (IsNumericType(t) || (ta == TFieldType::ftUnknown && tb == TFieldType::ftUnknown
                                     && a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)) {
                bool ok1 = false, ok2 = false;
                const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
                // Text that does not convert, set against a numeric field, makes the comparison
                // fail rather than counting as 0.
                if (!ok1 || !ok2)
                    return false;
                result = x < y ? -1 : (x > y ? 1 : 0);
                return true;
            }
            if (t == TFieldType::ftDate || t == TFieldType::ftDateTime) {
                auto toDt = [](const QVariant& v) {
                    if (v.typeId() == QMetaType::QDateTime)
                        return v.toDateTime();
                    if (v.typeId() == QMetaType::QDate)
                        return v.toDate().startOfDay();
                    const QString s = v.toString();
                    // Text is read as date and time first, then as a bare date taken at the start
                    // of the day; text in any other format makes the comparison fail.
                    QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (!d.isValid())
                        d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).startOfDay();
                    return d;
                };
                const QDateTime x = toDt(a), y = toDt(b);
                if (!x.isValid() || !y.isValid())
                    return false;
                result = x < y ? -1 : (x > y ? 1 : 0);
                return true;
            }
            const QString x = a.toString(), y = b.toString();
            if (y.contains(u'*')) {
                // A wildcard gives only match (0) or no match (1), so only "=" and "<>" can use
                // it; other operators reject the row below.
                wildcard = true;
                result = wildcardMatch(x, y, cs) ? 0 : 1;
                return true;
            }
            // Without a wildcard, text is compared as plain strings under the chosen case
            // sensitivity.
            result = x.compare(y, cs);
            return true;
        };
        switch (n.kind) {
        case FilterNode::Or:
            // Both AND and OR short-circuit, so a field named only on the unevaluated side is not
            // looked up for that row.
            return eval(*n.left, row) || eval(*n.right, row);
        case FilterNode::And:
            return eval(*n.left, row) && eval(*n.right, row);
        case FilterNode::Not:
            return !eval(*n.left, row);
        case FilterNode::IsNull: {
            TFieldType t;
            // A literal operand is never null here; an unknown field name throws.
            const bool isNull = valueOf(n.a, t).isNull();
            return n.negate ? !isNull : isNull;
        }
        case FilterNode::In: {
            TFieldType ta, tb;
            const QVariant a = valueOf(n.a, ta);
            bool found = false;
            for (const FilterNode::Operand& o : n.list) {
                const QVariant b = valueOf(o, tb);
                int r = 1;
                bool w = false;
                // Each entry is compared like "=", so a wildcard entry such as 'ab*' also counts
                // as found when it matches.
                if (compare(a, ta, b, tb, r, w) && r == 0) {
                    found = true;
                    break;
                }
            }
            return n.negate ? !found : found;
        }
        case FilterNode::Compare: {
            TFieldType ta, tb;
            const QVariant a = valueOf(n.a, ta);
            const QVariant b = valueOf(n.b, tb);
            int r = 0;
            bool wildcard = false;
            if (!compare(a, ta, b, tb, r, wildcard))
                return false;
            if (wildcard && n.op != u"=" && n.op != u"<>")
                return false;
            if (n.op == u"=")
                return r == 0;
            if (n.op == u"<>")
                return r != 0;
            if (n.op == u"<")
                return r < 0;
            if (n.op == u"<=")
                return r <= 0;
            if (n.op == u">")
                return r > 0;
            // Only ">=" is left, since the tokenizer produces only the six normalised operators.
            return r >= 0;
        }
        }
        return false;
    };
    return eval(root, storedRow);
}

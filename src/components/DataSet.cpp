/*
 * Provides an in-memory table whose fields and rows come from a subclass's doOpen, a local filter
 * language parsed into a FilterNode tree, and a Qt table model that shows the result. Open copies
 * fields and rows, appends computed fields after the data fields, and rebuildView then filters and
 * sorts stored row numbers into m_view, so a record number is a position in m_view while
 * StoredValue takes a stored row. Every change of rows, filter or sort order is bracketed by
 * aboutToReset and reset, which DataSource turns into model resets. Display formats survive Close
 * and reopen, keyed by upper-case field name.
 */
#include "DataSet.h"

#include "SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- local filter expressions

struct DataSet::FilterNode {
    // One parsed filter node: Or, And and Not use left (and right), while Compare, In and IsNull
    // use operands a, b and list; negate flips the IN and IS NULL results.
    enum Kind { Or, And, Not, Compare, In, IsNull } kind = Compare;
    std::shared_ptr<FilterNode> left, right;
    struct Operand {
        // Field names a column read at evaluation time; Text and Number are literals, number
        // holding the parsed value of a numeric token whose source text is kept too.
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

using Node = std::shared_ptr<DataSet::FilterNode>;

struct Token {
    enum Type { End, Ident, Text, Number, Op, LParen, RParen, Comma } type = End;
    QString text;
};

// Recursive-descent parser with one token of lookahead: OR binds loosest, then AND, then NOT, then
// parentheses and single comparisons. Example: A = 1 OR B = 2 AND C = 3 parses as Or(A = 1, And(B
// = 2, C = 3)). Any syntax error throws ComponentError quoting the whole expression.
class FilterParser {
public:
    explicit FilterParser(const QString& s) : m_s(s) { next(); }

    Node parse()
    {
        Node n = parseOr();
        // Leftover tokens such as a trailing ) are an error, so an expression is accepted only
        // when fully consumed.
        if (m_tok.type != Token::End)
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw ComponentError(QString::fromUtf8("Expressão de filtro inválida: ") + m_s);
    }

    // Reads the next token into m_tok; at the end of the text it leaves the End token.
    void next()
    {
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
            // Either quote character opens a literal that only the same character closes; example
            // 'it''s' yields it's, and a literal left unclosed is an error.
            bool closed = false;
            while (m_i < m_s.size()) {
                const QChar d = m_s[m_i++];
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
            if (!closed)
                fail();
            m_tok = {Token::Text, text};
        } else if (c.isDigit() || (c == u'-' && m_i + 1 < m_s.size() && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == u'.'))
                   || c == u'.') {
            // A minus starts a number only when a digit or dot follows; digits and dots are taken
            // greedily, so 1.2.3 becomes one token that operand later rejects.
            const qsizetype b = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
                ++m_i;
            m_tok = {Token::Number, m_s.mid(b, m_i - b)};
        } else if (c.isLetter() || c == u'_' || c == u'`') {
            // Identifiers may contain letters, digits, underscores, dots and backticks; the
            // backticks are then dropped, so `Nome` and Nome name the same field.
            const qsizetype b = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'.' || m_s[m_i] == u'`'))
                ++m_i;
            QString id = m_s.mid(b, m_i - b);
            id.remove(u'`');
            m_tok = {Token::Ident, id};
        } else {
            // Two-character operators are tried before their one-character prefixes so <= is not
            // read as <; != is stored as <> so evaluation handles one form.
            static const QStringList ops{"<>", "<=", ">=", "!=", "=", "<", ">"};
            for (const QString& op : ops)
                if (QStringView(m_s).mid(m_i).startsWith(op)) {
                    m_tok = {Token::Op, op == u"!=" ? QStringLiteral("<>") : op};
                    m_i += op.size();
                    return;
                }
            fail();
        }
    }

    // Keywords are identifiers compared case-insensitively, so and, And and AND all join
    // conditions.
    bool isWord(const char* w) const
    {
        return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    static Node node(DataSet::FilterNode::Kind kind, Node left, Node right = nullptr)
    {
        auto o = std::make_shared<DataSet::FilterNode>();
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
            n = node(DataSet::FilterNode::Or, n, parseAnd());
        }
        return n;
    }

    Node parseAnd()
    {
        Node n = parseNot();
        while (isWord("AND")) {
            next();
            n = node(DataSet::FilterNode::And, n, parseNot());
        }
        return n;
    }

    Node parseNot()
    {
        if (isWord("NOT")) {
            next();
            // NOT applies only to the following NOT, parenthesis or comparison, so NOT A = 1 AND B
            // = 2 negates just A = 1.
            return node(DataSet::FilterNode::Not, parseNot());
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

    // Turns the current token into an operand and advances; anything but a name, a string or a
    // number fails.
    DataSet::FilterNode::Operand operand()
    {
        DataSet::FilterNode::Operand o;
        if (m_tok.type == Token::Ident) {
            o.type = DataSet::FilterNode::Operand::Field;
            o.text = m_tok.text;
        } else if (m_tok.type == Token::Text) {
            o.type = DataSet::FilterNode::Operand::Text;
            o.text = m_tok.text;
        } else if (m_tok.type == Token::Number) {
            o.type = DataSet::FilterNode::Operand::Number;
            o.text = m_tok.text;
            bool ok = false;
            o.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail();
        } else {
            fail();
        }
        next();
        return o;
    }

    // Accepts a IS [NOT] NULL, a [NOT] IN (x, y, ...) and a op b; NOT before a plain operator is
    // an error, and an IN list needs at least one item.
    Node parseComparison()
    {
        auto n = std::make_shared<DataSet::FilterNode>();
        n->a = operand();
        if (isWord("IS")) {
            next();
            n->kind = DataSet::FilterNode::IsNull;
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
        if (isWord("NOT")) {
            negate = true;
            next();
        }
        if (isWord("IN")) {
            next();
            n->kind = DataSet::FilterNode::In;
            n->negate = negate;
            if (m_tok.type != Token::LParen)
                fail();
            next();
            while (true) {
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
        n->kind = DataSet::FilterNode::Compare;
        n->op = m_tok.text;
        next();
        n->b = operand();
        return n;
    }

    QString m_s;
    qsizetype m_i = 0;
    Token m_tok;
};

// Boolean counts as numeric, both for filter comparisons and for right alignment in DataSource.
bool isNumericType(TFieldType t)
{
    return t == TFieldType::ftInteger || t == TFieldType::ftLargeint || t == TFieldType::ftFloat
        || t == TFieldType::ftCurrency || t == TFieldType::ftExtended || t == TFieldType::ftBoolean;
}

// The glob is converted unanchored and then wrapped in ^(?:...)$ so the whole text must match;
// example AB* matches ABC but not XABC, and * also spans line breaks.
bool wildcardMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    const QString re = QRegularExpression::wildcardToRegularExpression(
        pattern, QRegularExpression::UnanchoredWildcardConversion);
    QRegularExpression rx(QStringLiteral("^(?:") + re + QStringLiteral(")$"),
                          QRegularExpression::DotMatchesEverythingOption
                              | (cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                           : QRegularExpression::NoPatternOption));
    return rx.match(text).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// Order: BeforeOpen, doOpen, then aboutToReset, so a throwing doOpen leaves the set closed before
// any view hears of a reset.
void DataSet::Open()
{
    if (m_active)
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    QVector<TField> dataFields;
    QVector<QVector<QVariant>> rows;
    doOpen(dataFields, rows);
    emit aboutToReset();
    m_fields = dataFields;
    m_dataFieldCount = int(dataFields.size());
    // Display formats saved by Close are restored here by upper-case field name.
    for (TField& f : m_fields)
        f.DisplayFormat = m_formats.value(f.FieldName.toUpper());
    // Computed fields always follow the data fields, so m_dataFieldCount splits a field index into
    // a stored column or a computed value.
    for (const TField& c : m_computed)
        m_fields << c;
    m_rows = std::move(rows);
    m_active = true;
    // If the filter throws here the set stays active with no records and AfterOpen is not called.
    rebuildView();
    m_recNo = m_view.isEmpty() ? -1 : 0;
    emit reset();
    if (AfterOpen)
        AfterOpen(*this);
}

void DataSet::Close()
{
    if (!m_active)
        return;
    emit aboutToReset();
    // Formats are kept across Close so a later Open restores them; the field list itself stays
    // until the next Open replaces it.
    for (const TField& f : std::as_const(m_fields))
        m_formats.insert(f.FieldName.toUpper(), f.DisplayFormat);
    m_rows.clear();
    m_view.clear();
    m_recNo = -1;
    m_active = false;
    emit reset();
}

// Linear, case-insensitive search; the first match wins and -1 means not found.
int DataSet::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField* DataSet::FindField(const QString& name)
{
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : &m_fields[i];
}

TField& DataSet::FieldByName(const QString& name)
{
    TField* f = FindField(name);
    if (!f)
        throw ComponentError(QStringLiteral("Field not found: ") + name);
    return *f;
}

// The field is kept in m_computed so every later Open appends it again; when the set is already
// open it is appended at once as well.
void DataSet::AddComputedField(const QString& name, TFieldType type, TFieldKind kind,
                               std::function<QVariant(const DataSet&, int)> compute)
{
    TField f;
    f.FieldName = name;
    f.DataType = type;
    f.FieldKind = kind;
    f.compute = std::move(compute);
    m_computed << f;
    if (m_active)
        m_fields << f;
}

// storedRow indexes m_rows, not a view position; out-of-range arguments give an invalid QVariant,
// and compute also receives the stored row.
QVariant DataSet::StoredValue(int storedRow, int field) const
{
    if (storedRow < 0 || storedRow >= m_rows.size() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (field < m_dataFieldCount)
        return m_rows[storedRow][field];
    const TField& f = m_fields[field];
    return f.compute ? f.compute(*this, storedRow) : QVariant();
}

// record is a position in the filtered, sorted view and is mapped to its stored row.
QVariant DataSet::Value(int record, int field) const
{
    if (record < 0 || record >= m_view.size())
        return QVariant();
    return StoredValue(m_view[record], field);
}

QVariant DataSet::Value(int record, const QString& fieldName) const { return Value(record, FieldIndex(fieldName)); }

// Numbers past the end are clamped to the last record, or -1 when there are none; currentChanged
// is emitted only when the position really changes.
void DataSet::SetRecNo(int record)
{
    if (record >= RecordCount())
        record = RecordCount() - 1;
    if (record == m_recNo)
        return;
    m_recNo = record;
    emit currentChanged(record);
}

// Parsing happens here, so a syntax error throws at once; a blank expression gives no tree and
// every row passes. The view is rebuilt only while filtering is on and the set is open.
void DataSet::SetFilter(const QString& expression)
{
    m_filter = expression;
    m_filterTree = TrimBlanks(expression).isEmpty() ? nullptr : FilterParser(expression).parse();
    if (m_filtered && m_active) {
        applyView();
    }
}

// Setting the same value again does nothing; otherwise an open set rebuilds its view.
void DataSet::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_active) {
        applyView();
    }
}

// names is a semicolon-separated list of sort fields, applied at once when the set is open.
void DataSet::SetIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    if (m_active) {
        applyView();
    }
}

// Brackets the rebuild so attached models reset; if rebuildView throws, its own reset takes the
// place of the one here, keeping the signals paired.
void DataSet::applyView()
{
    emit aboutToReset();
    rebuildView();
    emit reset();
}

// Called between aboutToReset and reset; when the filter fails no record is left and the
// views are told before the error goes on.
void DataSet::rebuildView()
{
    try {
        filterAndSort();
    } catch (...) {
        m_view.clear();
        m_recNo = -1;
        emit reset();
        throw;
    }
}

// Example: with filter UF = 'SP', stored rows 0 and 2 matching and IndexFieldNames Cidade, m_view
// ends as those two indices ordered by Cidade.
void DataSet::filterAndSort()
{
    m_view.clear();
    const Qt::CaseSensitivity cs = FilterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;

    std::function<bool(const FilterNode&, int)> eval = [&](const FilterNode& n, int row) -> bool {
        // Field operands take the field's type and this row's stored value; literals get
        // ftUnknown. A name matching no field throws.
        auto valueOf = [&](const FilterNode::Operand& o, TFieldType& type) -> QVariant {
            if (o.type == FilterNode::Operand::Field) {
                const int fi = FieldIndex(o.text);
                if (fi < 0)
                    throw ComponentError(QStringLiteral("Field not found: ") + o.text);
                type = m_fields[fi].DataType;
                return StoredValue(row, fi);
            }
            type = TFieldType::ftUnknown;
            return o.type == FilterNode::Operand::Number ? QVariant(o.number) : QVariant(o.text);
        };
        // <0, 0, >0; `matched` set for wildcard equality
        auto compare = [&](const QVariant& a, TFieldType ta, const QVariant& b, TFieldType tb, int& result,
                           bool& wildcard) -> bool {
            wildcard = false;
            // A null on either side makes every comparison fail, so X <> 1 is false for a null X
            // as well.
            if (a.isNull() || b.isNull())
                return false;
            // The left field's type decides how to compare, else the right one's; two literals
            // compare as numbers only when both are numeric tokens.
            const TFieldType t = ta != TFieldType::ftUnknown ? ta : tb;
            if (isNumericType(t) || (ta == TFieldType::ftUnknown && tb == TFieldType::ftUnknown
                                     && a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)) {
                bool ok1 = false, ok2 = false;
                const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
                if (!ok1 || !ok2)
                    return false;
                result = x < y ? -1 : (x > y ? 1 : 0);
                return true;
            }
            if (t == TFieldType::ftDate || t == TFieldType::ftDateTime) {
                // Text is read as yyyy-MM-dd HH:mm:ss, or else as yyyy-MM-dd at the start of that
                // day; text matching neither makes the comparison fail.
                auto toDt = [](const QVariant& v) {
                    if (v.typeId() == QMetaType::QDateTime)
                        return v.toDateTime();
                    if (v.typeId() == QMetaType::QDate)
                        return v.toDate().startOfDay();
                    const QString s = v.toString();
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
            // A * in the right-hand text turns equality into a glob match: with case-insensitive
            // filtering, Nome = 'ab*' accepts ABC. Result 1 stands for no match.
            if (y.contains(u'*')) {
                wildcard = true;
                result = wildcardMatch(x, y, cs) ? 0 : 1;
                return true;
            }
            result = x.compare(y, cs);
            return true;
        };
        switch (n.kind) {
        case FilterNode::Or:
            return eval(*n.left, row) || eval(*n.right, row);
        case FilterNode::And:
            return eval(*n.left, row) && eval(*n.right, row);
        case FilterNode::Not:
            return !eval(*n.left, row);
        case FilterNode::IsNull: {
            TFieldType t;
            const bool isNull = valueOf(n.a, t).isNull();
            return n.negate ? !isNull : isNull;
        }
        // IN is true at the first list item that compares equal; items that cannot be compared,
        // such as nulls, never match.
        case FilterNode::In: {
            TFieldType ta, tb;
            const QVariant a = valueOf(n.a, ta);
            bool found = false;
            for (const FilterNode::Operand& o : n.list) {
                const QVariant b = valueOf(o, tb);
                int r = 1;
                bool w = false;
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
            // A glob answers only = and <>; any ordering operator against it gives false.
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
            // The only operator left at this point is >=.
            return r >= 0;
        }
        }
        return false;
    };

    // Without an active filter every stored row enters the view in stored order.
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_filtered || !m_filterTree || eval(*m_filterTree, r))
            m_view << r;

    // Names matching no field are skipped; example UF;Cidade sorts by UF and then by Cidade.
    const QStringList keys = m_indexFieldNames.split(u';', Qt::SkipEmptyParts);
    QVector<int> fields;
    for (const QString& k : keys) {
        const int fi = FieldIndex(TrimBlanks(k));
        if (fi >= 0)
            fields << fi;
    }
    if (!fields.isEmpty()) {
        // Nulls sort first; keys that are equal or not comparable pass to the next key, and
        // stable_sort keeps stored order for full ties.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int x, int y) {
            for (int fi : fields) {
                const QVariant a = StoredValue(x, fi), b = StoredValue(y, fi);
                if (a.isNull() != b.isNull())
                    return a.isNull();
                const QPartialOrdering o = QVariant::compare(a, b);
                if (o == QPartialOrdering::Less)
                    return true;
                if (o == QPartialOrdering::Greater)
                    return false;
            }
            return false;
        });
    }
    // Keeps the current record inside the new view, or -1 when it is empty.
    if (m_recNo >= m_view.size())
        m_recNo = int(m_view.size()) - 1;
}

// Null or out-of-range values give an empty string, which also makes field a valid index below.
// Numbers use the FormatoBR settings, plus the field's DisplayFormat when one is set.
QString DataSet::DisplayText(int record, int field) const
{
    const QVariant v = Value(record, field);
    if (v.isNull() || !v.isValid())
        return QString();
    const TField& f = m_fields[field];
    const TFormatSettings& lf = FormatoBR();
    switch (f.DataType) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftExtended:
        if (!f.DisplayFormat.isEmpty())
            return FormatFloat(f.DisplayFormat, v.toDouble(), lf);
        return FloatToStr(v.toDouble(), lf);
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        // Integers with a display format are formatted as floating-point values.
        if (!f.DisplayFormat.isEmpty())
            return FormatFloat(f.DisplayFormat, v.toDouble(), lf);
        return v.toString();
    case TFieldType::ftDate:
        return DateToStr(v.toDate(), lf);
    case TFieldType::ftDateTime:
        // always with the time of day, unlike DateTimeToStr
        return DateToStr(v.toDate(), lf) + u' ' + v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------- Query

Query::Query(QObject* parent) : DataSet(parent) {}

// Every line, the last one included, ends with CR LF.
QString Query::Text() const
{
    QString out;
    for (const QString& line : SQL)
        out += line + QStringLiteral("\r\n");
    return out;
}

// Line ends are normalised to LF before splitting and one trailing empty line is dropped, so for
// lines without breaks SetText(Text()) gives the same list back.
void Query::SetText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SQL = t.split(u'\n');
    if (!SQL.isEmpty() && SQL.last().isEmpty())
        SQL.removeLast();
}

namespace {
// Maps the driver's Qt type to a field type; any type not listed becomes ftUnknown.
TFieldType fieldTypeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TFieldType::ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldType::ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::ftFloat;
    case QMetaType::QDate:
        return TFieldType::ftDate;
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QTime:
        return TFieldType::ftTime;
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::QByteArray:
        return TFieldType::ftBlob;
    case QMetaType::QString: {
        // MySQL's blob family (TEXT columns): 249 to 252
        const int native = f.typeID();
        return native >= 249 && native <= 252 ? TFieldType::ftMemo : TFieldType::ftString;
    }
    default:
        return TFieldType::ftUnknown;
    }
}
}  // namespace

// Throws when no Connection is set. Field names and types come from the result record, and values
// of ftFloat fields become double, so a Float column yields the same value type as a Double one.
void Query::doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows)
{
    if (!Connection)
        throw ComponentError(QStringLiteral("No Connection assigned to component ") + objectName());
    QSqlQuery q = Connection->query(Text(), Params);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        TField f;
        f.FieldName = rec.fieldName(i);
        f.DataType = fieldTypeOf(rec.field(i));
        dataFields << f;
    }
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            if (dataFields[i].DataType == TFieldType::ftFloat && !v.isNull())
                v = v.toDouble();
            row[i] = v;
        }
        rows << row;
    }
}

// A closed query is simply opened. An open one is closed and reopened with BeforeOpen and
// AfterOpen switched off, then returns to its previous record, clamped by SetRecNo when fewer
// records come back.
void Query::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    const int rec = RecNo();
    {
        // the handlers come back however the reopening ends
        struct Handlers {
            Query& q;
            std::function<void(DataSet&)> before, after;
            // Runs when the block ends, by return or by exception, so the hooks are always put
            // back.
            ~Handlers()
            {
                q.BeforeOpen = std::move(before);
                q.AfterOpen = std::move(after);
            }
        } saved{*this, std::exchange(BeforeOpen, nullptr), std::exchange(AfterOpen, nullptr)};
        Close();
        Open();
    }
    SetRecNo(rec);
}

// Assigns Definition and Records, so later edits to them show only after the next Open.
void MemDataSet::doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows)
{
    dataFields = Definition;
    rows = Records;
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(QObject* parent) : QAbstractTableModel(parent) {}

// Switching data sets is a single model reset; the old connections are dropped so the previous set
// no longer drives this model.
void DataSource::setDataSet(DataSet* ds)
{
    if (ds == m_dataSet)
        return;
    beginResetModel();
    disconnect(m_c1);
    disconnect(m_c2);
    disconnect(m_c3);
    m_dataSet = ds;
    if (ds) {
        m_c1 = connect(ds, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
        m_c3 = connect(ds, &DataSet::reset, this, [this] { endResetModel(); });
        // When the data set is destroyed the model empties itself instead of keeping the pointer.
        m_c2 = connect(ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_dataSet = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

// A flat table: children of any index, a missing set and a closed set all have no rows, and
// columnCount follows the same rule.
int DataSource::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    return m_dataSet->RecordCount();
}

int DataSource::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    return m_dataSet->FieldCount();
}

// DisplayRole gives the formatted text from DisplayText, EditRole the raw value, and numeric
// columns, booleans included, are right-aligned.
QVariant DataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_dataSet->DisplayText(index.row(), index.column());
    if (role == Qt::EditRole)
        return m_dataSet->Value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const TFieldType t = m_dataSet->Field(index.column()).DataType;
        if (isNumericType(t))
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

// headerProvider is asked first for horizontal headers; an invalid answer falls back to the field
// name for display and to nothing for other roles.
QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_dataSet || section < 0 || section >= m_dataSet->FieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (headerProvider) {
        const QVariant v = headerProvider(section, role);
        if (v.isValid())
            return v;
    }
    if (role == Qt::DisplayRole)
        return m_dataSet->Field(section).FieldName;
    return QVariant();
}

/*
 * Implements MariaDriver's query result. reset sends the text and reads every result set of the
 * batch into memory, keeping each set's rows, field record, column types, affected rows and insert
 * id. activate makes one set current and nextResult steps through them. fetch, data and isNull
 * read rows of the current set by index, turning each column's text into the type typeOf chose.
 * Server calls go through the driver's run, and a query while the connection still waits fails
 * with the driver's busy error.
 */
#include "MariaResult.h"

#include "MariaDriver.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>

#include <mysql.h>

namespace {
// The types Qt's MySQL driver gave each column: the rest of the program expects them.
QMetaType typeOf(enum_field_types type, unsigned flags)
{
    // UNSIGNED_FLAG picks the unsigned counterpart of each integer type.
    const bool unsig = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY: return QMetaType(unsig ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT: return QMetaType(unsig ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return QMetaType(unsig ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR: return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG: return QMetaType(unsig ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    // Exact decimals map to Double here, but data() returns their text under the default precision
    // policy.
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    // TIME spans -838:59:59 to 838:59:59, beyond QTime.
    case MYSQL_TYPE_TIME: return QMetaType(QMetaType::QString);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    // BINARY_FLAG separates byte columns from text columns of the same wire type.
    case MYSQL_TYPE_JSON: return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    // Any type not listed is read as text.
    default: return QMetaType(QMetaType::QString);
    }
}

QVariant dateTimeOf(QString text)
{
    // An empty text gives a null date-time.
    if (text.isEmpty())
        return QVariant(QDateTime());
    if (text.size() == 14)  // yyyyMMddhhmmss
        text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
    return QVariant(QDateTime::fromString(text, Qt::ISODate));
}
}  // namespace

MariaResult::MariaResult(const MariaDriver* driver) : QSqlResult(driver) {}

MariaResult::~MariaResult() { cleanup(); }

MariaDriver* MariaResult::driver() const
{
    // Qt returns the driver as const, while run and waiting are non-const.
    return static_cast<MariaDriver*>(const_cast<QSqlDriver*>(QSqlResult::driver()));
}

void MariaResult::cleanup()
{
    // Every stored set owns its result, which is freed here.
    for (Set& s : m_sets)
        if (s.res)
            mysql_free_result(s.res);
    m_sets.clear();
    m_current = -1;
    m_rowAt = -1;
    m_row = nullptr;
    m_lengths = nullptr;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
}

bool MariaResult::reset(const QString& query)
{
    // Cleared first, so a failed query leaves no old sets active.
    cleanup();
    MariaDriver* drv = driver();
    if (!drv || !drv->isOpen() || !drv->mysql()) {
        setLastError(QSqlError(QStringLiteral("Database not open"), QString(), QSqlError::ConnectionError));
        return false;
    }
    // Connector/C cannot take a second call on a handle whose call is pending.
    if (drv->waiting()) {
        setLastError(drv->busyError());
        return false;
    }
    MYSQL* m = drv->mysql();
    // The byte length is passed, so the text need not end at a null byte.
    const QByteArray text = query.toUtf8();
    int failed = 0;
    drv->run([&] { return mysql_real_query_start(&failed, m, text.constData(), text.size()); },
             [&](int ready) { return mysql_real_query_cont(&failed, m, ready); });
    if (failed) {
        setLastError(drv->makeError(QStringLiteral("Unable to execute query"), QSqlError::StatementError));
        return false;
    }
    // Every answer of a batch is read now; a later statement that failed fails the batch.
    for (;;) {
        Set s;
        drv->run([&] { return mysql_store_result_start(&s.res, m); },
                 [&](int ready) { return mysql_store_result_cont(&s.res, m, ready); });
        // No result while the statement has columns means storing failed. With no columns, as for
        // an INSERT, the set is still recorded with its affected rows and insert id.
        if (!s.res && mysql_field_count(m) > 0) {
            setLastError(drv->makeError(QStringLiteral("Unable to store result"), QSqlError::StatementError));
            cleanup();
            return false;
        }
        s.affected = qint64(mysql_affected_rows(m));
        s.insertId = mysql_insert_id(m);
        if (s.res) {
            const unsigned n = mysql_num_fields(s.res);
            const MYSQL_FIELD* fields = mysql_fetch_fields(s.res);
            for (unsigned i = 0; i < n; ++i) {
                const MYSQL_FIELD& f = fields[i];
                QSqlField field(QString::fromUtf8(f.name), typeOf(f.type, f.flags), QString::fromUtf8(f.table));
                field.setRequired(IS_NOT_NULL(f.flags));
                field.setLength(int(f.length));
                field.setPrecision(int(f.decimals));
                field.setSqlType(int(f.type));
                field.setAutoValue(f.flags & AUTO_INCREMENT_FLAG);
                s.record.append(field);
                // The column types are kept apart for data() and isNull.
                s.types << field.metaType();
            }
        }
        m_sets << s;
        if (!mysql_more_results(m))
            break;
        int next = 0;
        drv->run([&] { return mysql_next_result_start(&next, m); },
                 [&](int ready) { return mysql_next_result_cont(&next, m, ready); });
        // Above 0 is an error in a later statement, 0 means another result follows, below 0 means
        // none are left.
        if (next > 0) {
            setLastError(drv->makeError(QStringLiteral("Unable to execute query"), QSqlError::StatementError));
            cleanup();
            return false;
        }
        if (next < 0)
            break;
    }
    // At least one set is always stored before the loop ends, so set 0 exists.
    activate(0);
    return true;
}

void MariaResult::activate(int set)
{
    m_current = set;
    m_rowAt = -1;
    m_row = nullptr;
    m_lengths = nullptr;
    setAt(QSql::BeforeFirstRow);
    // Only sets with rows act as selects; the others answer numRowsAffected and lastInsertId.
    setSelect(m_sets[set].res != nullptr);
    setActive(true);
}

bool MariaResult::nextResult()
{
    // Past the last set the result turns inactive, as Qt expects when the results run out.
    if (m_current < 0 || m_current + 1 >= m_sets.size()) {
        setActive(false);
        return false;
    }
    activate(m_current + 1);
    return true;
}

bool MariaResult::fetch(int index)
{
    if (!isActive() || !isSelect() || index < 0)
        return false;
    MYSQL_RES* res = m_sets[m_current].res;
    // An index past the last row fails without touching the cursor.
    if (quint64(index) >= mysql_num_rows(res))
        return false;
    // Row by row walks the list once; a jump seeks.
    if (index != m_rowAt + 1 || !m_row)
        mysql_data_seek(res, quint64(index));
    m_row = mysql_fetch_row(res);
    if (!m_row)
        return false;
    // The lengths keep byte columns with embedded null bytes whole.
    m_lengths = mysql_fetch_lengths(res);
    m_rowAt = index;
    setAt(index);
    return true;
}

bool MariaResult::fetchFirst() { return fetch(0); }

// An empty set gives false.
bool MariaResult::fetchLast()
{
    if (!isActive() || !isSelect())
        return false;
    const quint64 n = mysql_num_rows(m_sets[m_current].res);
    return n > 0 && fetch(int(n - 1));
}

bool MariaResult::isNull(int field)
{
    // A column out of range counts as null.
    return !m_row || field < 0 || field >= m_sets[m_current].types.size() || !m_row[field];
}

QVariant MariaResult::data(int field)
{
    if (!m_row || field < 0 || field >= m_sets[m_current].types.size())
        return QVariant();
    const QMetaType type = m_sets[m_current].types[field];
    // A null keeps the column's type.
    if (!m_row[field])
        return QVariant(type);
    const char* raw = m_row[field];
    const qsizetype length = qsizetype(m_lengths[field]);
    if (type.id() == QMetaType::QByteArray)
        return QVariant(QByteArray(raw, length));
    const QString text = QString::fromUtf8(raw, length);
    switch (type.id()) {
    case QMetaType::LongLong: return QVariant(text.toLongLong());
    case QMetaType::ULongLong: return QVariant(text.toULongLong());
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int: return QVariant(text.toInt());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt: return QVariant(text.toUInt());
    case QMetaType::Double: {
        bool ok = false;
        const double d = text.toDouble(&ok);
        switch (numericalPrecisionPolicy()) {
        // Under the low-precision policies, text that does not parse as a number gives an invalid
        // value.
        case QSql::LowPrecisionInt32: return ok ? QVariant(QVariant(d).toInt()) : QVariant();
        case QSql::LowPrecisionInt64: return ok ? QVariant(QVariant(d).toLongLong()) : QVariant();
        case QSql::LowPrecisionDouble: return ok ? QVariant(d) : QVariant();
        // With the default precision policy the text is returned, so no digits are lost to double.
        default: return QVariant(text);
        }
    }
    case QMetaType::QDate: return QVariant(QDate::fromString(text, Qt::ISODate));
    case QMetaType::QDateTime: return dateTimeOf(text);
    default: return QVariant(text);
    }
}

int MariaResult::size()
{
    if (!isActive() || !isSelect())
        return -1;
    // Rows are counted from the stored result; non-selects give -1.
    return int(mysql_num_rows(m_sets[m_current].res));
}

int MariaResult::numRowsAffected()
{
    // The affected rows of the current set, or -1 before any query.
    return m_current < 0 ? -1 : int(m_sets[m_current].affected);
}

QSqlRecord MariaResult::record() const
{
    return (m_current < 0 || !isActive() || !isSelect()) ? QSqlRecord() : m_sets[m_current].record;
}

QVariant MariaResult::lastInsertId() const
{
    // An insert id of 0 means the statement generated none.
    if (m_current < 0 || !isActive() || m_sets[m_current].insertId == 0)
        return QVariant();
    return QVariant(qulonglong(m_sets[m_current].insertId));
}

// Every row is already in memory, so there is nothing to detach.
void MariaResult::detachFromResultSet() {}

QVariant MariaResult::handle() const
{
    // The current set's stored result, null for a set without rows.
    return m_current < 0 ? QVariant() : QVariant::fromValue(static_cast<void*>(m_sets[m_current].res));
}

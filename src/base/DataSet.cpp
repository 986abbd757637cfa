/*
 * Holds a result's rows in memory and shows them through a view: a list of stored-row indices,
 * filtered by a parsed expression and stably sorted by named fields. `Open` takes fields and rows
 * from a subclass's `doOpen`, then adds the kept display settings and computed fields and builds
 * the view. Every change to the view is wrapped in `aboutToReset`/`reset`, which `DataSource`
 * turns into Qt model resets. `Query` gets its rows from `LeConsulta` or from a result handed in
 * ahead of time, and `MemDataSet` copies rows the program supplies. Display formats and labels are
 * kept by upper-case field name, so they survive `Close` and later openings.
 */
#include "DataSet.h"

#include "DataSetFilter.h"
#include "Formato.h"
#include "Texto.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- DataSet

bool IsNumericType(TFieldType t)
{
    // Booleans count as numeric, so they are right-aligned and compared as numbers in filters.
    return t == TFieldType::ftInteger || t == TFieldType::ftLargeint || t == TFieldType::ftFloat
        || t == TFieldType::ftCurrency || t == TFieldType::ftExtended || t == TFieldType::ftBoolean;
}

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::Open()
{
    // While the dataset is open, a second `Open` does not run the statement again; use `Close`
    // first, or `Refresh`.
    if (m_active)
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    QVector<TField> dataFields;
    QVector<QVector<QVariant>> rows;
    // `doOpen` runs before any signal or state change, so if it throws, the dataset stays closed
    // and the views get no unmatched `aboutToReset`.
    doOpen(dataFields, rows);
    emit aboutToReset();
    m_fields = dataFields;
    // Positions below this count are columns of the stored rows; positions from it onwards are
    // computed fields, which `StoredValue` evaluates.
    m_dataFieldCount = int(dataFields.size());
    for (TField& f : m_fields) {
        // Every data field takes the kept mask and label for its name, and a name with nothing
        // kept gets an empty one.
        f.DisplayFormat = m_formats.value(f.FieldName.toUpper());
        f.DisplayLabel = m_labels.value(f.FieldName.toUpper());
    }
    // Computed fields come after the data fields, so their indices start at `m_dataFieldCount`.
    for (const TField& c : m_computed)
        m_fields << c;
    m_rows = std::move(rows);
    m_active = true;
    // If filtering throws here, `rebuildView` emits `reset` itself; the dataset stays active with
    // no visible record, and `AfterOpen` is skipped.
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
    // Settings put straight onto `Field(i)` are saved here too, so they come back on the next
    // `Open`; `m_fields` itself is kept, so field lookups still answer while the dataset is
    // closed.
    for (const TField& f : std::as_const(m_fields)) {
        m_formats.insert(f.FieldName.toUpper(), f.DisplayFormat);
        m_labels.insert(f.FieldName.toUpper(), f.DisplayLabel);
    }
    m_rows.clear();
    m_view.clear();
    m_recNo = -1;
    m_active = false;
    emit reset();
}

int DataSet::FieldIndex(const QString& name) const
{
    // This is a case-insensitive linear search; when two fields share a name, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField* DataSet::FindField(const QString& name)
{
    const int i = FieldIndex(name);
    // The pointer refers into `m_fields`, which `Open` replaces and `AddComputedField` appends to,
    // so it should not be kept across those calls.
    return i < 0 ? nullptr : &m_fields[i];
}

TField& DataSet::FieldByName(const QString& name)
{
    TField* f = FindField(name);
    if (!f)
        throw ComponentError(QStringLiteral("Field not found: ") + name);
    return *f;
}

void DataSet::AddComputedField(const QString& name, TFieldType type, TFieldKind kind,
                               std::function<QVariant(const DataSet&, int)> compute)
{
    TField f;
    f.FieldName = name;
    f.DataType = type;
    f.FieldKind = kind;
    f.compute = std::move(compute);
    // The field is kept in `m_computed` so that every later `Open` appends it again; on an open
    // dataset it is also appended to the current fields at once.
    m_computed << f;
    if (m_active)
        m_fields << f;
}

QVariant DataSet::StoredValue(int storedRow, int field) const
{
    // An out-of-range row or field yields a null QVariant rather than an error; name lookups that
    // fail (-1) end here.
    if (storedRow < 0 || storedRow >= m_rows.size() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (field < m_dataFieldCount)
        return m_rows[storedRow][field];
    const TField& f = m_fields[field];
    // `compute` gets the stored row index, so a calculated value does not depend on the current
    // filter or sort.
    return f.compute ? f.compute(*this, storedRow) : QVariant();
}

QVariant DataSet::Value(int record, int field) const
{
    if (record < 0 || record >= m_view.size())
        return QVariant();
    // `record` is a position in the view; for example, with view [2,0,1], `Value(0,f)` reads
    // stored row 2.
    return StoredValue(m_view[record], field);
}

QVariant DataSet::Value(int record, const QString& fieldName) const { return Value(record, FieldIndex(fieldName)); }

void DataSet::SetRecNo(int record)
{
    // A value past the end is clamped to the last record, or to -1 when there are none; for
    // example, with 3 records `SetRecNo(10)` selects 2. `currentChanged` fires only when the
    // record actually changes.
    if (record >= RecordCount())
        record = RecordCount() - 1;
    if (record == m_recNo)
        return;
    m_recNo = record;
    emit currentChanged(record);
}

void DataSet::SetFilter(const QString& expression)
{
    m_filter = expression;
    // Blank text removes the tree, so every row passes; otherwise the text is parsed once here,
    // and the tree is evaluated for each row during filtering. Bad syntax throws `ComponentError`
    // from `ParseFilter`.
    m_filterTree = TrimBlanks(expression).isEmpty() ? nullptr : ParseFilter(expression);
    // A closed or unfiltered dataset keeps its view as it is; the new expression takes effect at
    // the next `Open` or `SetFiltered(true)`.
    if (m_filtered && m_active) {
        applyView();
    }
}

void DataSet::SetFiltered(bool on)
{
    // Returning early on no change avoids a needless reset of the attached views.
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_active) {
        applyView();
    }
}

void DataSet::SetIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    if (m_active) {
        applyView();
    }
}

void DataSet::applyView()
{
    // This pair becomes `beginResetModel`/`endResetModel` in `DataSource`, so views drop their
    // cached rows while the view list changes.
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
        // The caller has already emitted `aboutToReset`, and the rethrow skips its own `reset`, so
        // this emission keeps the pair matched.
        emit reset();
        throw;
    }
}

void DataSet::filterAndSort()
{
    m_view.clear();
    // The flag is read at each rebuild, so changing `FilterCaseInsensitive` alone does not
    // refilter.
    const Qt::CaseSensitivity cs = FilterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;


    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_filtered || !m_filterTree || FilterAccepts(*m_filterTree, *this, r, cs))
            m_view << r;

    // Key names are trimmed and empty entries are dropped; unknown names are ignored. For example,
    // "nome; ;x" without a field x sorts by nome only.
    const QStringList keys = m_indexFieldNames.split(u';', Qt::SkipEmptyParts);
    QVector<int> fields;
    for (const QString& k : keys) {
        const int fi = FieldIndex(TrimBlanks(k));
        if (fi >= 0)
            fields << fi;
    }
    if (!fields.isEmpty()) {
        // The sort is stable, so records with equal keys keep their result order; it is ascending
        // only, and nulls come before all values.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int x, int y) {
            for (int fi : fields) {
                const QVariant a = StoredValue(x, fi), b = StoredValue(y, fi);
                if (a.isNull() != b.isNull())
                    return a.isNull();
                // An unordered comparison (values of incomparable types) counts as equal for this
                // key and moves on to the next one.
                const QPartialOrdering o = QVariant::compare(a, b);
                if (o == QPartialOrdering::Less)
                    return true;
                if (o == QPartialOrdering::Greater)
                    return false;
            }
            return false;
        });
    }
    // The current record is clamped when the view shrinks, becoming -1 for an empty view; it is
    // not moved to follow a sorted row.
    if (m_recNo >= m_view.size())
        m_recNo = int(m_view.size()) - 1;
}

void DataSet::setKept(QHash<QString, QString>& kept, QString TField::*member, const QString& fieldName,
                      const QString& value)
{
    // The setting is stored even when no such field is open, so it applies at the next `Open`,
    // including the first.
    kept.insert(fieldName.toUpper(), value);
    if (const int i = FieldIndex(fieldName); i >= 0) {
        m_fields[i].*member = value;
        // `DataSource` answers `fieldChanged` by refreshing that column's header and cells.
        emit fieldChanged(i);
    }
}

void DataSet::SetDisplayFormat(const QString& fieldName, const QString& mask)
{
    setKept(m_formats, &TField::DisplayFormat, fieldName, mask);
}

void DataSet::SetDisplayLabel(const QString& fieldName, const QString& label)
{
    setKept(m_labels, &TField::DisplayLabel, fieldName, label);
}

QString DataSet::DisplayText(int record, int field) const
{
    QVariant v = Value(record, field);
    // A null value, an out-of-range record and an unknown field all give empty text.
    if (v.isNull() || !v.isValid())
        return QString();
    const TField& f = m_fields[field];
    // The field's type decides, also for a value a driver or the program gave as text.
    switch (f.DataType) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftExtended:
        // The value is converted to double whatever its stored type; text that is not a number
        // becomes 0.
        return TextoValor(v.toDouble(), f.DisplayFormat);
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        // Integer text such as "42" becomes the number 42, so the field's mask formats it as a
        // number.
        return TextoValor(v.typeId() == QMetaType::QString ? QVariant(v.toLongLong()) : v, f.DisplayFormat);
    case TFieldType::ftDate:
        return TextoValor(v.toDate());
    case TFieldType::ftDateTime:
        return TextoValor(v.toDateTime());
    default:
        return TextoValor(v);
    }
}

// ---------------------------------------------------------------- Query

Query::Query(QObject* parent) : DataSet(parent) {}

// Every line, the last one included, ends in CR LF; for example, {"select *", "from t"} becomes
// "select *\r\nfrom t\r\n".
QString Query::Text() const
{
    QString out;
    for (const QString& line : SQL)
        out += line + QStringLiteral("\r\n");
    return out;
}

void Query::SetText(const QString& text)
{
    QString t = text;
    // CR LF pairs become LF before splitting, and the empty piece after a final line break is
    // dropped, so `SetText(Text())` gives back the same lines.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SQL = t.split(u'\n');
    if (!SQL.isEmpty() && SQL.last().isEmpty())
        SQL.removeLast();
}

namespace {
TFieldType fieldTypeOf(const QSqlField& f)
{
    // Qt types not listed here map to `ftUnknown`.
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

ResultadoConsulta LeConsulta(Database& db, const QString& sql, const SqlParams& params)
{
    ResultadoConsulta r;
    // Field types come from the result header before any row is read, so a result with no rows
    // still has typed fields.
    QSqlQuery q = db.query(sql, params);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        TField f;
        f.FieldName = rec.fieldName(i);
        f.DataType = fieldTypeOf(rec.field(i));
        r.campos << f;
    }
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            // Floating-point columns are forced to double, so filters, sorting and masks treat
            // them as numbers; nulls stay null.
            if (r.campos[i].DataType == TFieldType::ftFloat && !v.isNull())
                v = v.toDouble();
            row[i] = v;
        }
        r.linhas << row;
    }
    return r;
}

void Query::doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows)
{
    // A result handed over by `AbreCom` is used for one opening only; it is moved out and reset,
    // so the next `Open` runs the statement.
    if (m_lido) {
        dataFields = std::move(m_lido->campos);
        rows = std::move(m_lido->linhas);
        m_lido.reset();
        return;
    }
    // This throws before `Open` changes any state.
    if (!Connection)
        throw ComponentError(QStringLiteral("No Connection assigned to component ") + objectName());
    ResultadoConsulta r = LeConsulta(*Connection, Text(), Params);
    dataFields = std::move(r.campos);
    rows = std::move(r.linhas);
}

void Query::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    // The position is restored after reopening through `SetRecNo`'s clamp; for example, record 7
    // becomes 4 when only 5 records come back.
    const int rec = RecNo();
    {
        // the handlers come back however the reopening ends
        struct Handlers {
            Query& q;
            std::function<void(DataSet&)> before, after;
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

void Query::Abre(Database& db, const QString& sql, const SqlParams& params)
{
    // `Close` comes first because `Open` does nothing on an active dataset.
    Close();
    Connection = &db;
    SetText(sql);
    Params = params;
    Open();
}

void Query::AbreCom(ResultadoConsulta resultado)
{
    Close();
    // This is set after `Close`; the `doOpen` called from `Open` consumes it instead of sending a
    // statement.
    m_lido = std::move(resultado);
    // A handler that throws must not leave the rows for a later opening.
    struct Descarta {
        std::optional<ResultadoConsulta>& lido;
        ~Descarta() { lido.reset(); }
    } descarta{m_lido};
    Open();
}

void MemDataSet::doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows)
{
    // The fields and rows are copied, so `Definition` and `Records` stay for the next `Open`.
    dataFields = Definition;
    rows = Records;
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(QObject* parent) : QAbstractTableModel(parent) {}

DataSource::DataSource(DataSet* ds, QObject* parent) : QAbstractTableModel(parent) { setDataSet(ds); }

void DataSource::setDataSet(DataSet* ds)
{
    if (ds == m_dataSet)
        return;
    // The switch happens inside one model reset: the old dataset's four connections go, and the
    // new one's signals are wired in.
    beginResetModel();
    disconnect(m_c1);
    disconnect(m_c2);
    disconnect(m_c3);
    disconnect(m_c4);
    m_dataSet = ds;
    if (ds) {
        // The dataset's reset pair maps one-to-one onto the model's, so every view rebuild in
        // `DataSet` resets the attached views.
        m_c1 = connect(ds, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
        m_c3 = connect(ds, &DataSet::reset, this, [this] { endResetModel(); });
        m_c4 = connect(ds, &DataSet::fieldChanged, this, [this](int field) {
            headerChanged(field);
            if (rowCount() > 0)
                emit dataChanged(index(0, field), index(rowCount() - 1, field), {Qt::DisplayRole});
        });
        // When the dataset is destroyed, the pointer is dropped inside a reset, so the views stop
        // asking for its data.
        m_c2 = connect(ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_dataSet = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

int DataSource::rowCount(const QModelIndex& parent) const
{
    // A closed dataset shows as an empty model even though its fields remain.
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

QVariant DataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet)
        return QVariant();
    if (role == Qt::DisplayRole) {
        const QString text = m_dataSet->DisplayText(index.row(), index.column());
        // Empty display text becomes an invalid QVariant rather than an empty string.
        return text.isEmpty() ? QVariant() : QVariant(text);  // a null shows nothing
    }
    if (role == Qt::EditRole)
        return m_dataSet->Value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const TFieldType t = m_dataSet->Field(index.column()).DataType;
        if (IsNumericType(t))
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    // `cellColours` is called once for each of the two roles, so a painted cell can ask it twice.
    if ((role == Qt::ForegroundRole || role == Qt::BackgroundRole) && cellColours) {
        const CellColours c = cellColours(*m_dataSet, index.row(), index.column());
        const QColor& colour = role == Qt::ForegroundRole ? c.foreground : c.background;
        if (colour.isValid())
            return colour;
    }
    return QVariant();
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_dataSet || section < 0 || section >= m_dataSet->FieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // `headerProvider` answers first; an invalid answer falls back to the field's label, or its
    // name when the label is empty.
    if (headerProvider) {
        const QVariant v = headerProvider(section, role);
        if (v.isValid())
            return v;
    }
    if (role == Qt::DisplayRole) {
        const TField& f = m_dataSet->Field(section);
        return f.DisplayLabel.isEmpty() ? f.FieldName : f.DisplayLabel;
    }
    return QVariant();
}

void FormataCampoValor(DataSet& ds, const QString& campo) { ds.SetDisplayFormat(campo, kMascaraDinheiro); }

void FormataCamposReais(DataSet& ds)
{
    // Only `ftFloat` fields get the mask; currency and extended fields are left alone. The mask is
    // kept by name, like any `SetDisplayFormat`.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Field(i).DataType == TFieldType::ftFloat)
            ds.SetDisplayFormat(ds.Field(i).FieldName, kMascaraDuasCasas);
}

/*
 * A Qt query model whose rows come from `Database::query` and are all pulled into memory by
 * `abre`, so `rowCount` reflects the whole result rather than the first batch. Labels and masks
 * are stored by lower-case column name in two hashes that neither `fecha` nor a new `abre` clears,
 * so they apply to whatever result is open. `data` turns the raw value into display text through
 * the Formato helpers, and `headerData` swaps in the stored labels.
 */
#include "Consulta.h"

#include "Formato.h"

#include <QSqlField>
#include <QSqlRecord>

void TConsulta::abre(Database& db, const QString& sql, const SqlParams& params)
{
    setQuery(db.query(sql, params));
    // Without this loop, the base model fetches rows in batches, and `rowCount` and `valor` would
    // see only the first batch.
    while (canFetchMore())
        fetchMore();
}

// Only the query and its rows are cleared; `m_labels` and `m_formats` stay for the next `abre`.
void TConsulta::fecha() { clear(); }

int TConsulta::indiceCampo(const QString& campo) const
{
    const QSqlRecord r = record();
    // This is a linear search that ignores case, so "NOME" finds column "nome"; with duplicate
    // names the first one wins.
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool CampoReal(const QSqlField& campo)
{
    const int type = campo.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool TConsulta::campoReal(int coluna) const { return CampoReal(record().field(coluna)); }

QVariant TConsulta::valor(int linha, const QString& campo) const
{
    const int c = indiceCampo(campo);
    if (c < 0)
        throw DbError(QStringLiteral("Campo %1 não encontrado").arg(campo));
    // EditRole reads the unformatted value, so callers get numbers and dates rather than display
    // text.
    return QSqlQueryModel::data(index(linha, c), Qt::EditRole);
}

void TConsulta::setDisplayLabel(const QString& campo, const QString& rotulo) { m_labels.insert(campo.toLower(), rotulo); }

QString TConsulta::displayLabel(int coluna) const
{
    const QString name = record().fieldName(coluna);
    return m_labels.value(name.toLower(), name);
}

void TConsulta::setDisplayFormat(const QString& campo, const QString& mascara)
{
    m_formats.insert(campo.toLower(), mascara);
    const int c = indiceCampo(campo);
    // Only a column in the open result is repainted; a mask for an absent column waits in the hash
    // until a result has that column.
    if (c >= 0 && rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::DisplayRole});
}

QString TConsulta::displayFormat(int coluna) const { return m_formats.value(record().fieldName(coluna).toLower()); }

QVariant TConsulta::data(const QModelIndex& index, int role) const
{
    const QVariant raw = QSqlQueryModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
    // Null values and all roles other than display come back unchanged, so a null cell shows
    // empty.
    if (role != Qt::DisplayRole || raw.isNull())
        return raw;
    const QString mask = displayFormat(index.column());
    if (!mask.isEmpty()) {
        bool ok = false;
        // A mask applies to any value that converts to a number, including numeric text; text that
        // does not convert falls through to the type switch.
        const double v = raw.toDouble(&ok);
        if (ok)
            return FormatFloat(mask, v);
    }
    switch (raw.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(raw.toDouble());
    case QMetaType::QDate:
        return DateToStr(raw.toDate());
    case QMetaType::QDateTime:
        return DateTimeToStr(raw.toDateTime());
    default:
        return raw;
    }
}

QVariant TConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only in-range horizontal display titles are replaced; every other request goes to the base
    // model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return displayLabel(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}

#pragma once

#include "Database.h"

#include <QHash>
#include <QSqlQueryModel>

class QSqlField;

// A floating-point column: exported as numbers, formatted with the real masks.
bool CampoReal(const QSqlField& campo);

// A query's rows for screens, exports and reports: every row fetched at once, with the
// display label and display format of each column kept by column name (they survive a
// reopen with new parameters). Qt::DisplayRole gives the formatted text, Qt::EditRole
// the raw value.
class TConsulta : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Runs the statement on db (named parameters bound by the wrapper) and reads all rows.
    void abre(Database& db, const QString& sql, const SqlParams& params = {});
    void fecha();

    int indiceCampo(const QString& campo) const;  // -1 when absent; case-insensitive
    bool campoReal(int coluna) const;             // a floating-point column
    QVariant valor(int linha, const QString& campo) const;

    void setDisplayLabel(const QString& campo, const QString& rotulo);
    QString displayLabel(int coluna) const;
    void setDisplayFormat(const QString& campo, const QString& mascara);
    QString displayFormat(int coluna) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QHash<QString, QString> m_labels;   // lower-case column name -> label
    QHash<QString, QString> m_formats;  // lower-case column name -> mask
};

#pragma once

#include "Database.h"
#include "Erro.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

// Field types as the grid tells them apart; MySQL columns map as: INT, MEDIUMINT, SMALLINT,
// TINYINT -> ftInteger; BIGINT -> ftLargeint; DOUBLE, FLOAT, DECIMAL -> ftFloat; DATE -> ftDate;
// DATETIME, TIMESTAMP -> ftDateTime; CHAR, VARCHAR -> ftString; TEXT -> ftMemo; BLOB -> ftBlob.
enum class TFieldType {
    ftUnknown,
    ftString,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftExtended,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
};

enum class TFieldKind { fkData, fkCalculated, fkLookup };

// Integer, floating-point and Boolean fields: compared as numbers, aligned right.
bool IsNumericType(TFieldType t);

// An error of a component, shown to the user as its text.
class ComponentError : public ErroTexto {
public:
    using ErroTexto::ErroTexto;
};

class DataSet;
struct FilterNode;

struct TField {
    QString FieldName;
    TFieldType DataType = TFieldType::ftUnknown;
    TFieldKind FieldKind = TFieldKind::fkData;
    QString DisplayFormat;  // numeric mask of the displayed text
    QString DisplayLabel;   // column title; empty = the field name
    // Value of a calculated or lookup field for one record (index into the stored rows).
    std::function<QVariant(const DataSet&, int storedRow)> compute;
};

// Records of a result held in memory, with a current record, a local filter expression and
// a local sort, in the manner of the data-access layer's datasets.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    void Open();
    void Close();
    bool Active() const { return m_active; }

    // Handlers run by Open (before the statement is sent, after the records arrived).
    std::function<void(DataSet&)> BeforeOpen;
    std::function<void(DataSet&)> AfterOpen;

    // Fields, data fields first in result order, then calculated and lookup fields.
    int FieldCount() const { return int(m_fields.size()); }
    TField& Field(int index) { return m_fields[index]; }
    const TField& Field(int index) const { return m_fields[index]; }
    int FieldIndex(const QString& name) const;  // ignoring case; -1 when absent
    TField* FindField(const QString& name);
    TField& FieldByName(const QString& name);  // throws ComponentError when absent
    // Adds a calculated or lookup field, kept across openings.
    void AddComputedField(const QString& name, TFieldType type, TFieldKind kind,
                          std::function<QVariant(const DataSet&, int storedRow)> compute);

    // Records visible through the filter, in the local sort order.
    int RecordCount() const { return int(m_view.size()); }
    QVariant Value(int record, int field) const;
    QVariant Value(int record, const QString& fieldName) const;
    // Stored (unfiltered) record access, for calculated fields.
    QVariant StoredValue(int storedRow, int field) const;

    // Current record, 0-based; -1 when there is none.
    int RecNo() const { return m_recNo; }
    void SetRecNo(int record);
    void First() { SetRecNo(RecordCount() > 0 ? 0 : -1); }
    QVariant FieldValue(const QString& name) const { return m_recNo < 0 ? QVariant() : Value(m_recNo, name); }

    // Local filter: an expression of comparisons joined by AND/OR ("(nome = 'ab*') and (x > 1)").
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& expression);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);
    bool FilterCaseInsensitive = true;

    // Local sort by one or more field names separated by ";"; empty for the result order.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);

    // Display mask and title of a field by name, kept across openings (also when set
    // before the first).
    void SetDisplayFormat(const QString& fieldName, const QString& mask);
    void SetDisplayLabel(const QString& fieldName, const QString& label);

    // The text a grid, report or spreadsheet shows for a value (TextoValor under the
    // field's display format).
    QString DisplayText(int record, int field) const;

signals:
    void aboutToReset();
    void reset();
    void currentChanged(int record);
    void fieldChanged(int field);  // display format or title

protected:
    // Runs the statement and fills the data fields and rows.
    virtual void doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows) = 0;

private:
    void rebuildView();
    void filterAndSort();
    void applyView();
    // A display setting kept by field name and put on the open field.
    void setKept(QHash<QString, QString>& kept, QString TField::*member, const QString& fieldName,
                 const QString& value);

    QVector<TField> m_fields;
    QVector<TField> m_computed;
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_view;
    int m_dataFieldCount = 0;
    int m_recNo = -1;
    bool m_active = false;
    QString m_filter;
    bool m_filtered = false;
    QString m_indexFieldNames;
    QHash<QString, QString> m_formats;  // display formats kept across openings, by upper-case field name
    QHash<QString, QString> m_labels;   // titles, the same way
    std::shared_ptr<FilterNode> m_filterTree;
};

// A statement's fields and rows as a Query reads them, on any thread's connection.
struct ResultadoConsulta {
    QVector<TField> campos;
    QVector<QVector<QVariant>> linhas;
};
ResultadoConsulta LeConsulta(Database& db, const QString& sql, const SqlParams& params = {});

// A SELECT statement on a connection: SQL text in lines, named parameters bound on the client.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);

    Database* Connection = nullptr;
    QStringList SQL;
    SqlParams Params;

    // The statement as one text, each line followed by a CR LF pair.
    QString Text() const;
    void SetText(const QString& text);
    // Runs the current statement again without the open handlers.
    void Refresh();
    // Closes, then opens `sql` with `params` on `db`.
    void Abre(Database& db, const QString& sql, const SqlParams& params = {});
    // Closes, then opens on a result another connection read; nothing is sent.
    void AbreCom(ResultadoConsulta resultado);

protected:
    void doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows) override;

private:
    std::optional<ResultadoConsulta> m_lido;
};

// Records given by the program (no statement).
class MemDataSet : public DataSet {
    Q_OBJECT
public:
    explicit MemDataSet(QObject* parent = nullptr) : DataSet(parent) {}
    QVector<TField> Definition;
    QVector<QVector<QVariant>> Records;

protected:
    void doOpen(QVector<TField>& dataFields, QVector<QVector<QVariant>>& rows) override;
};

// Colours of one cell; an invalid colour leaves the view's own.
struct CellColours {
    QColor foreground;
    QColor background;
};

// The link between a dataset and the views that show it: one column per field. Display
// role: the field's display text; edit role: the value.
class DataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataSet* ds, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* ds);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Column titles and title colours are the view's; it answers through this.
    std::function<QVariant(int field, int role)> headerProvider;
    void headerChanged(int field) { emit headerDataChanged(Qt::Horizontal, field, field); }

    // Screens colour rows and cells by their values (record, field), served as the
    // foreground and background roles.
    std::function<CellColours(const DataSet& ds, int record, int field)> cellColours;

private:
    DataSet* m_dataSet = nullptr;
    QMetaObject::Connection m_c1, m_c2, m_c3, m_c4;
};

// Display masks of UGeral: "###,###,##0.00" on one field; "0.00" on every floating-point field.
void FormataCampoValor(DataSet& ds, const QString& campo);
void FormataCamposReais(DataSet& ds);

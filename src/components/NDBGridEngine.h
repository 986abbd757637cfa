#pragma once

#include "DataSet.h"
#include "GridSearch.h"
#include "SqlSimpleParser.h"
#include "Unit_SelectExtractor.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What the grid's rules need from the view that shows the columns. Columns are addressed
// by their position, left to right.
class NDBGridHost {
public:
    virtual ~NDBGridHost() = default;
    virtual QString gridName() const = 0;
    virtual QString formName() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnFieldName(int position) const = 0;
    virtual QString columnTitle(int position) const = 0;
    virtual bool columnVisible(int position) const = 0;
    virtual int columnWidth(int position) const = 0;
    virtual void setColumnTitle(int position, const QString& title) = 0;
    virtual void setColumnVisible(int position, bool visible) = 0;
    virtual void setColumnWidth(int position, int width) = 0;
    virtual void moveColumn(int from, int to) = 0;
    virtual int selectedColumn() const = 0;
    virtual void setSelectedColumn(int position) = 0;
    // Sky-blue bold title for a searched column; plain when false.
    virtual void setColumnTitleHighlight(int position, bool highlighted) = 0;
    // Records selected in a multi-selection grid (empty otherwise).
    virtual QList<int> selectedRecords() const { return {}; }
    virtual void beginWait() {}
    virtual void endWait() {}
    virtual void focusGrid() {}
};

// The host's wait cursor for the length of a reload, put back however the reload ends.
class WaitGuard {
public:
    explicit WaitGuard(NDBGridHost& h) : m_h(h) { m_h.beginWait(); }
    ~WaitGuard() { m_h.endWait(); }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

private:
    NDBGridHost& m_h;
};

class NDBGridEngine;

class THideSearch {
public:
    explicit THideSearch(NDBGridEngine& owner) : m_owner(owner) {}

    void Add(const QString& AColumnBegin, const QString& AOperator, const QString& AColumnEnd, QChar AFindMe);
    void Add(const QString& AColumnName, const QString& AOperator, const QVariant& AValue, bool AFindMe);
    void Clear();
    int Count() const { return int(Lista.size()); }
    THideSearchProp* GetItem(int Index) const { return Lista[Index].second.get(); }
    THideSearchProp* Item(int Index) const { return GetItem(Index); }
    void Execute();

    QString OrderBy() const { return FOrderBy; }
    void SetOrderBy(const QString& s) { FOrderBy = s; }

    std::vector<std::pair<QString, std::unique_ptr<THideSearchProp>>> Lista;

private:
    THideSearchProp& add(const QString& column, const QString& op);

    NDBGridEngine& m_owner;
    QString FOrderBy;
};

struct TFormatField {
    QString FieldName;
    QString Format;
};

class TFormataValores {
public:
    explicit TFormataValores(NDBGridEngine& owner) : m_owner(owner) {}
    void Add(const QString& FieldName, const QString& Format);
    bool Find(const QString& FieldName, TFormatField& FieldInfo) const;
    int Count() const { return int(lista.size()); }
    void Clear();

    std::vector<std::unique_ptr<TFormatField>> lista;

private:
    NDBGridEngine& m_owner;
};

struct TRelatorio {
    QString SubTitulo;
    QString Titulo;
};

// Sum of a numeric column (Ctrl+F2).
struct ColumnSum {
    bool numeric = false;
    bool integer = false;
    qint64 intTotal = 0;
    double floatTotal = 0;
    // "6", "1.234,75" or "0"
    QString Text() const;
};

// The grid's published settings and events, as the screen sets them.
struct NDBGridOptions {
    bool OrderByColumnSelected = true;
    bool FiltraDados = true;
    bool FormataValores = false;
    bool FiltroAvancado = false;
    bool UseNewSQLExtrator = false;
    int UserID = -1;
    int IdPessoa = -1;
    TLimit Limit;
    TRelatorio Relatorio;
    QStringList ReportFieldsSum;  // fields marked for report sub-totals

    std::function<void(SqlParams&)> OnParam;
    std::function<void(Query&, QString&)> OnNewSQL;
    std::function<void()> OnDepoisPesquisar;
    std::function<void()> OnAfterClearFilters;
    std::function<void(QString&)> OnTitleReport;
    // Offered to the screen that prints: band, control, dataset, field.
    std::function<void(QObject*, QObject*, DataSet*, const QString&)> OnDetailReportBeforePrint;
};

// The searchable grid's rules without the widget: search conditions and SQL rewriting,
// title ordering, the record limit, display formats and sums.
class NDBGridEngine {
public:
    explicit NDBGridEngine(NDBGridHost& host);
    ~NDBGridEngine();

    NDBGridHost& host() { return m_host; }

    NDBGridOptions Options;
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool on);
    bool FiltraDados() const { return Options.FiltraDados; }

    // ---- data
    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* ds) { m_dataSource = ds; }
    DataSet* dataSet() const { return m_dataSource ? m_dataSource->dataSet() : nullptr; }
    Query* query() const { return qobject_cast<Query*>(dataSet()); }
    // Captures the load-time SQL and installs the open hooks (after the data source is set).
    void Loaded();
    bool IsLoaded() const { return m_loaded; }

    QString BackupSQL() const { return !FNewSQL.isEmpty() ? FNewSQL : FBackupSQL; }
    void SetBackupSQL(const QString& s)
    {
        if (FBackupSQL.isEmpty())
            FBackupSQL = s;
    }
    bool FilterIsActive() const { return !FieldsList.empty(); }
    QString LastConditionField() const { return FieldsList.empty() ? QString() : FieldsList.back()->NomeDoCampo; }

    // The grid's public sub-objects: programmatic conditions (Ctrl+B) and custom formats.
    THideSearch HideSearch;
    TFormataValores FormatosPersonalizados;

    // ---- conditions and SQL
    void AddSearchParam(const QString& fieldName, bool replace, int columnIndex, const QString& op,
                        const QVariant& value, TFieldType type, const QString& otherColumn, SearchValueSource source);
    QString BuildWhereClause();
    QString BuildFilterOrderBy();
    QString GetBaseSQL();
    void RunSearch(bool programmatic = false);
    void CleanObjectsFilters(const QString& pFieldName);
    void CleanFilters(bool RestoreSql, const QString& pExceptFieldName);
    bool FindFieldInFilterList(const QString& TitleName, TSearchParam*& Search) const;
    bool GetIndexColumn(const QString& FieldName, int& Index) const;

    // A search from the dialog on the selected column (operator text and value as the dialog gives them).
    void SearchColumn(int column, const QString& op, const QVariant& value, const QString& otherColumn);
    // The programmatic conditions of HideSearch (Ctrl+B).
    void SearchHidden();
    // Esc.
    void ClearLastSearch();

    // ---- ordering and limit
    void TitleClickOrder(int column);
    void LimitBeforeOpen(DataSet& ds);
    bool LimitKeyCondition(const QString& alias, const QString& tableName, QString& C, const QString& whereClause);

    // ---- checks, formats, sums
    void CheckConfigPrerequisites() const;
    void ApplyValueFormats(DataSet& ds);
    ColumnSum SumColumn(int column, bool multiSelect);

    // ---- column order across reloads
    void SnapshotColumnOrder();
    void RestoreColumnOrder();
    void HighlightFilteredTitles();

private:
    QString literal(const QVariant& v) const;
    QString selectPart(const QString& sql);
    QString statementWhere(const QString& sql);
    QString statementGroupBy(const QString& sql);
    QString statementOrderBy(const QString& sql);
    Query& requireQuery() const;
    Database& requireConnection() const;

    NDBGridHost& m_host;
    DataSource* m_dataSource = nullptr;
    bool FFiltered = false;
    bool m_loaded = false;
    QString SqlOriginal;
    QString FNewSQL;
    QString FBackupSQL;
    QString fOrdem = QStringLiteral("desc");
    bool FTitleClicked = false;
    TSQLSelectExtractor Extractor;
    Unit_NDBGrid::TSQLSimpleParser Clausula;
    std::vector<std::unique_ptr<TSearchParam>> FieldsList;
    std::function<void(DataSet&)> EvBeforeOpen;
    std::function<void(DataSet&)> EvAfterOpen;
    struct TIndexColumn {
        int iIndex = -1;
        QString sFieldName;
    };
    QList<TIndexColumn> FListColumn;
};

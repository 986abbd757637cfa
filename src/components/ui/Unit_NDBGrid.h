#pragma once

#include "DataSet.h"
#include "GridLayoutStore.h"
#include "NDBGridEngine.h"
#include "SearchDialogRules.h"
#include "UGeralUi.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>
#include <list>

class QPushButton;

// The system's searchable data grid over a query: typing on a column searches it on the
// server, a title click orders by it, Esc undoes the last search; the column layout can be
// kept per user. Shows the records of its data source's dataset, read-only.
class TNDBGrid : public QTableView, public NDBGridHost {
    Q_OBJECT
public:
    explicit TNDBGrid(QWidget* parent = nullptr);
    ~TNDBGrid() override;

    // ---- data: set the data source (its query and SQL ready), then call Loaded(); without
    // one, Loaded() shows the grid's own query "MyDataSet"
    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return m_engine.dataSource(); }
    void Loaded();

    NDBGridEngine& engine() { return m_engine; }
    GridLayoutStore& layoutStore() { return m_store; }

    // ---- published settings and events
    NDBGridOptions& Options() { return m_engine.Options; }
    bool Filtered() const { return m_engine.Filtered(); }
    void setFiltered(bool on) { m_engine.SetFiltered(on); }
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    std::function<void(QMouseEvent*)> OnMouseDown;

    // ---- public properties
    void setUserID(int id);  // also creates the configuration button
    void setIdPessoa(int id);
    bool BtnXVisible() const { return m_btnXVisible; }
    void setBtnXVisible(bool on);
    QPushButton* BtnX() const { return m_btnX; }
    QString BackupSQL() const { return m_engine.BackupSQL(); }
    void setBackupSQL(const QString& s) { m_engine.SetBackupSQL(s); }
    bool FilterIsActive() const { return m_engine.FilterIsActive(); }
    QString FormName() const;
    THideSearch& HideSearch() { return m_engine.HideSearch; }
    TFormataValores& FormatosPersonalizados() { return m_engine.FormatosPersonalizados; }

    // ---- public methods
    bool GetIndexColumn(const QString& FieldName, int& Index) const { return m_engine.GetIndexColumn(FieldName, Index); }
    void CleanFilters(bool RestoreSql, const QString& pExceptFieldName) { m_engine.CleanFilters(RestoreSql, pExceptFieldName); }
    void CleanObjectsFilters(const QString& pFieldName) { m_engine.CleanObjectsFilters(pFieldName); }
    void Save() { m_store.Save(); }
    void Restore() { m_store.Restore(0, nullptr); }
    bool OpenAndSaveFileOnDisk(QString& FileNameIni) { return m_store.OpenAndSaveFileOnDisk(FileNameIni); }
    bool LoadFileDiskAndSaveDatabase(const QString& FileNameIni) { return m_store.LoadFileDiskAndSaveDatabase(FileNameIni); }
    void RefreshBtnX();
    void ShowShortcutInfo();
    void ShowColumnSum();
    void ShowColumnConfig();
    void DeleteGridConfigurations() { m_store.DeleteGridConfigurations(); }
    // The modal search dialog; false when cancelled.
    bool ShowSearchDialog(const QString& caption, const QString& prompt, TFieldType type, const QString& initial,
                          searchdialog::Request& out);
    static QString ShortcutInfoText();

    // ---- NDBGridHost
    QString gridName() const override { return objectName(); }
    QString formName() const override { return FormName(); }
    int columnCount() const override;
    QString columnFieldName(int position) const override;
    QString columnTitle(int position) const override;
    bool columnVisible(int position) const override;
    int columnWidth(int position) const override;
    void setColumnTitle(int position, const QString& title) override;
    void setColumnVisible(int position, bool visible) override;
    void setColumnWidth(int position, int width) override;
    void moveColumn(int from, int to) override;
    int selectedColumn() const override;
    void setSelectedColumn(int position) override;
    void setColumnTitleHighlight(int position, bool highlighted) override;
    QList<int> selectedRecords() const override;
    void beginWait() override;
    void endWait() override;
    void focusGrid() override;

    static const QColor kSkyBlue;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void KeyPressChar(QChar ch);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionClicked(int logical);
    void captureColumns();
    void restoreColumns();
    void CreateBtnX();
    int logicalAt(int position) const;
    QString fieldNameOfLogical(int logical) const;

    NDBGridEngine m_engine;
    GridLayoutStore m_store;
    Query* m_ownQuery = nullptr;
    DataSource* m_ownSource = nullptr;
    QPushButton* m_btnX = nullptr;
    bool m_btnXVisible = false;
    bool m_multiSelect = false;
    bool m_movingColumns = false;
    bool m_largurasProprias = false;  // a width was set through the grid
    std::list<CursorOcupado> m_wait;  // one per beginWait
    QHash<QString, QString> m_titles;  // by upper-case field name
    QSet<QString> m_highlighted;       // upper-case field names
    struct ColumnState {
        QString field;
        int width = 0;
        bool hidden = false;
    };
    QList<ColumnState> m_columns;
    QString m_currentField;
    QPointer<DataSet> m_connectedDataSet;
    QMetaObject::Connection m_currentConn;
};

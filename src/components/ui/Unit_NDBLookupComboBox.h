#pragma once

#include "DataSet.h"
#include "LookupSql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

class QLabel;


// The system's lookup combo box: a key value chosen from the records of a list (its own
// list query built from SelectSQL, or another list source), with an incremental search on
// the server while the list is open, Esc to clear the value and an optional edit box that
// mirrors the key.
class TNDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TNDBLookupComboBox(QWidget* parent = nullptr);
    ~TNDBLookupComboBox() override;

    // ---- published
    QStringList SelectSQL() const { return FSelectSQL; }
    void setSelectSQL(const QStringList& lines);
    Database* Connection() const { return FMyQuery->Connection; }
    void setConnection(Database* db);
    QLineEdit* FocusControl() const { return FFocusControl; }
    void setFocusControl(QLineEdit* edit) { FFocusControl = edit; }
    QString KeyField;
    QString ListField;
    int ListFieldIndex = 0;
    DataSource* ListSource() const { return m_listSource; }
    void setListSource(DataSource* ds);
    int DropDownRows() const { return maxVisibleItems(); }
    void setDropDownRows(int n) { setMaxVisibleItems(n); }
    bool ReadOnly = false;

    QVariant KeyValue() const { return m_keyValue; }
    void setKeyValue(const QVariant& v);

    // ---- public
    bool KeyValueIsValid(const QVariant& Value);
    TField& FieldByName(const QString& FieldName);
    bool IsDropdown() const { return FDropdownAberto; }
    void DisableAutoDropDown();
    void EnabledAutoDropDown();
    void FocusControlIntegrity(bool& IsAssociated, bool& IsIntegrity) const;
    void LoadedSQLStatment();
    void Refresh() { LoadedSQLStatment(); }
    // Call once the box is placed and its properties set.
    void Loaded();

    QString TextSearch;
    TSqlStatment SqlStatment;
    Query* ListQuery() const { return FMyQuery; }
    QLabel* SearchLabel() const { return FLabel; }
    int DefaultDropDown() const { return FDefaultDropDown; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void keyValueChanged(const QVariant& value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ReloadListQuery();
    void DoEnter();
    void Click();
    void ShowSearchLabel();
    void ResetSearchText();
    // Handles a typed key while the list is open; true when it was a search key.
    bool SearchKey(QKeyEvent* e);
    // The list field the box shows (ListFieldIndex of ListField); empty without list fields.
    QString listFieldName() const;
    int listColumn() const;
    // The drop-down shows the list fields, in their order, as columns.
    void layoutListColumns();
    int rowOfKey(const QVariant& key) const;
    void syncCurrentRow();

    int FDefaultDropDown = 20;
    QLabel* FLabel = nullptr;
    QPointer<QLineEdit> FFocusControl;
    DataSource* FDataSource = nullptr;
    Query* FQryLocate = nullptr;
    Query* FMyQuery = nullptr;
    QStringList FSelectSQL;
    bool FDisabledAutoDropDown = false;
    bool FDropdownAberto = false;
    DataSource* m_listSource = nullptr;
    QVariant m_keyValue;
    bool m_syncing = false;
};

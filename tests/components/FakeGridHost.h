/*
 * Lets the grid engine run in tests without a widget. Each column is keyed by its field name, so
 * titles, widths, visibility and highlights kept in the maps stay with their field when columns
 * move. Positions are worked out again by columns() on every call, from the dataset's fields or
 * from the order left by moveColumn.
 */
#pragma once

#include "NDBGridEngine.h"

#include <QMap>
#include <QSet>

// Columns of a grid without a widget: one per field of the dataset, in field order unless moved.
class FakeGridHost : public NDBGridHost {
public:
    DataSet* ds = nullptr;
    QString name = "NDBGrid1";
    QString form = "FormTeste";
    int selected = 0;
    QSet<QString> highlighted;
    QStringList order;  // field names by position once a column was moved
    QMap<QString, int> widths;
    QMap<QString, QString> titles;
    QMap<QString, bool> visible;

    // The list is built again on each call. A stored order is used only while it has as many names
    // as the dataset has fields, so adding or dropping a field falls back to field order. With no
    // dataset the result is empty.
    QStringList columns() const
    {
        QStringList out;
        if (ds)
            for (int i = 0; i < ds->FieldCount(); ++i)
                out << ds->Field(i).FieldName;
        if (order.size() == out.size())
            return order;
        return out;
    }
    QString gridName() const override { return name; }
    QString formName() const override { return form; }
    int columnCount() const override { return int(columns().size()); }
    QString columnFieldName(int p) const override { return columns().value(p); }
    // A column that was never set gets its field name as title, is visible, and is 64 wide.
    QString columnTitle(int p) const override { return titles.value(columnFieldName(p), columnFieldName(p)); }
    bool columnVisible(int p) const override { return visible.value(columnFieldName(p), true); }
    int columnWidth(int p) const override { return widths.value(columnFieldName(p), 64); }
    void setColumnTitle(int p, const QString& t) override { titles[columnFieldName(p)] = t; }
    void setColumnVisible(int p, bool v) override { visible[columnFieldName(p)] = v; }
    void setColumnWidth(int p, int w) override { widths[columnFieldName(p)] = w; }
    // Moves within the current order and keeps the whole list, so each later move builds on the
    // earlier ones.
    void moveColumn(int from, int to) override
    {
        QStringList c = columns();
        c.move(from, to);
        order = c;
    }
    int selectedColumn() const override { return selected; }
    void setSelectedColumn(int p) override { selected = p; }
    void setColumnTitleHighlight(int p, bool h) override
    {
        if (h)
            highlighted.insert(columnFieldName(p));
        else
            highlighted.remove(columnFieldName(p));
    }
};

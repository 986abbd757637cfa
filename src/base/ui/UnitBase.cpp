#include "UnitBase.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

void ConfiguraGrade(QAbstractItemView* grade)
{
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(true);
    // The current cell is marked, not the whole row; a grid that selects several rows keeps its rows.
    if (grade->selectionMode() != QAbstractItemView::ExtendedSelection
        && grade->selectionMode() != QAbstractItemView::MultiSelection)
        grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    QFont f = grade->font();
    f.setPointSize(10);
    grade->setFont(f);
    if (auto* table = qobject_cast<QTableView*>(grade)) {
        table->setShowGrid(true);
        table->horizontalHeader()->setVisible(true);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        table->horizontalHeader()->setSectionsClickable(true);
        table->horizontalHeader()->setHighlightSections(true);
        table->verticalHeader()->setVisible(true);  // the row indicator
    }
}

void TFormBase::FormCreate()
{
    // Fill the parent's client area (or the screen when there is none).
    if (QWidget* p = parentWidget()) {
        const QRect area = p->window()->geometry();
        setGeometry(area);
    } else if (QScreen* s = screen()) {
        setGeometry(s->availableGeometry());
    }
    setWindowState(Qt::WindowNoState);
    update();
    for (QAbstractItemView* grade : findChildren<QAbstractItemView*>()) {
        // Lists inside combo boxes are not grids.
        if (grade->window() != this || !qobject_cast<QTableView*>(grade))
            continue;
        ConfiguraGrade(grade);
    }
}

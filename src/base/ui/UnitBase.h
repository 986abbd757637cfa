#pragma once

#include <QDialog>

// Base of the system's screens. A derived screen builds its controls and then calls
// FormCreate(), which fits the screen to its parent's area and sets every grid up the
// same way: read-only, titles, column resize and lines, tab moves between cells, font 10.
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);

protected:
    void FormCreate();
};

class QAbstractItemView;
// The common grid set-up, for grids created after FormCreate.
void ConfiguraGrade(QAbstractItemView* grade);

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemModel;
class QTableView;

// Widths from the data, as the old data grids sized a column from its field: each column as
// wide as the wider of its title and its widest value in the rows loaded (values count up to
// about 40 characters), and the last text column takes what is left of the viewport.
void AjustaLarguraColunas(QTableView* grade);

// Keeps a grid's columns sized from its data: again on each load of its model (not on row
// changes), and the last text column filling the viewport when the grid changes width.
// A grid whose widths come from the user's own layout says so through `layoutDoUsuario`.
class LarguraColunas : public QObject {
    Q_OBJECT
public:
    // The keeper of `grade`, created on first use. `aoCarregar` false: the grid calls
    // AjustaLarguraColunas itself after a load (it moves its columns first).
    static LarguraColunas* de(QTableView* grade, bool aoCarregar = true);

    std::function<bool()> layoutDoUsuario;

    // Sizes the columns now, unless the user's layout holds.
    void ajusta();
    // The widths are the user's: a stored layout, or a column he widened by hand.
    bool doUsuario() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    LarguraColunas(QTableView* grade, bool aoCarregar);
    void acompanhaModelo();
    void preencheUltima();

    QTableView* m_grade;
    bool m_aoCarregar;
    bool m_pendente = false;
    bool m_arrastadas = false;
    QPointer<QAbstractItemModel> m_modelo;
};

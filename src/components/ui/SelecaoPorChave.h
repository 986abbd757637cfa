#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

class DataSet;
class QTableView;

// Keeps a grid's current row on the same record when its dataset reloads, the record told by
// the values of `chaves` (field names). A click that gives the grid the focus may itself reload
// it (the exit handler of the box the focus leaves): that click picks the record that was under
// the pointer, or none when the record is gone, never the one that slid into its place.
// The grid's model must be a DataSource; the keeper is the grid's child.
class SelecaoPorChave : public QObject {
    Q_OBJECT
public:
    SelecaoPorChave(QTableView* grade, QStringList chaves);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    struct Faixa {
        int topo = 0;
        int altura = 0;
        QVariantList chave;
    };

    DataSet* dados() const;
    QVariantList chaveDa(int linha) const;
    int linhaDa(const QVariantList& chave) const;
    void antesDeRecarregar();
    void recarregou();
    void tornaAtual(int linha, int coluna);
    void guardaVistas();
    void esqueceVistas();
    bool resolveClique(const QPoint& ponto);

    QTableView* m_grade;
    QStringList m_chaves;
    std::optional<QVariantList> m_atual;  // the current record's key before the reload
    int m_coluna = -1;
    // The rows on screen when a click gave the grid the focus, until that click arrives.
    std::optional<QVector<Faixa>> m_vistas;
    bool m_recarregouDesde = false;
    bool m_engoleSoltura = false;
};

// Keeps `grade`'s current record by `chaves` across reloads (see SelecaoPorChave).
SelecaoPorChave* MantemSelecaoPorChave(QTableView* grade, const QStringList& chaves);

// Runs `mostra` when the current record of `ds` changes and after each reload or filter, so a
// box that mirrors the current row never keeps a row the grid no longer shows.
void AcompanhaLinhaAtual(DataSet& ds, QObject* contexto, std::function<void()> mostra);

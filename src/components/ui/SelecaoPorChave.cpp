/*
 * Model reset signals bracket each reload: before the reload, the current record's key and column
 * are saved, and afterwards the row with the same key is made current. A focus-in caused by the
 * mouse also records the visible rows' positions and keys and installs an application-wide filter.
 * If a reload happens before that click reaches the viewport, the click is resolved against the
 * recorded rows and its release is swallowed. Keys are lists of field values in `chaves` order,
 * compared by equality.
 */
#include "SelecaoPorChave.h"

#include "DataSet.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

SelecaoPorChave::SelecaoPorChave(QTableView* grade, QStringList chaves)
    : QObject(grade), m_grade(grade), m_chaves(std::move(chaves))
{
    // Only the model present at construction is hooked up for reset signals.
    if (QAbstractItemModel* m = grade->model()) {
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { antesDeRecarregar(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { recarregou(); });
    }
    grade->installEventFilter(this);
    grade->viewport()->installEventFilter(this);
}

DataSet* SelecaoPorChave::dados() const
{
    auto* fonte = qobject_cast<DataSource*>(m_grade->model());
    DataSet* ds = fonte ? fonte->dataSet() : nullptr;
    // Null unless the model is a DataSource with an active dataset; every caller returns early on
    // null.
    return ds && ds->Active() ? ds : nullptr;
}

QVariantList SelecaoPorChave::chaveDa(int linha) const
{
    // a list without the key fields (another statement) holds none of the records kept
    const DataSet* ds = dados();
    QVariantList chave;
    for (const QString& campo : m_chaves) {
        const int f = ds ? ds->FieldIndex(campo) : -1;
        // With `chaves` {"ID","SEQ"} the key is {ID value, SEQ value}; one missing field makes the
        // key empty, and linhaDa never matches an empty key.
        if (f < 0)
            return {};
        chave << ds->Value(linha, f);
    }
    return chave;
}

int SelecaoPorChave::linhaDa(const QVariantList& chave) const
{
    const DataSet* ds = dados();
    if (!ds || chave.isEmpty())
        return -1;
    // Scans the rows in order and returns the first one whose key is equal.
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (chaveDa(r) == chave)
            return r;
    return -1;
}

void SelecaoPorChave::antesDeRecarregar()
{
    // A reload closes the dataset first: only the reset of an open one tells what was shown.
    if (!dados())
        return;
    const QModelIndex atual = m_grade->currentIndex();
    if (atual.isValid()) {
        m_atual = chaveDa(atual.row());
        m_coluna = atual.column();
    } else {
        // With no current cell the saved key is cleared, so recarregou leaves the selection alone.
        m_atual.reset();
    }
}

void SelecaoPorChave::recarregou()
{
    if (!dados())
        return;
    // The flag is raised only while a click's snapshot is pending; the saved key is used once and
    // then dropped.
    if (m_vistas)
        m_recarregouDesde = true;
    if (!m_atual)
        return;
    const int linha = linhaDa(*m_atual);
    m_atual.reset();
    if (linha >= 0)
        tornaAtual(linha, m_coluna);
}

void SelecaoPorChave::tornaAtual(int linha, int coluna)
{
    QAbstractItemModel* m = m_grade->model();
    if (coluna < 0 || coluna >= m->columnCount())
        coluna = m_grade->horizontalHeader()->logicalIndex(0);
    m_grade->setCurrentIndex(m->index(linha, qMax(coluna, 0)));
    if (DataSet* ds = dados())
        ds->SetRecNo(linha);
}

void SelecaoPorChave::guardaVistas()
{
    QVector<Faixa> vistas;
    if (const DataSet* ds = dados(); ds && ds->RecordCount() > 0) {
        const int primeira = qMax(m_grade->rowAt(0), 0);
        int ultima = m_grade->rowAt(m_grade->viewport()->height() - 1);
        // rowAt gives -1 when the bottom pixel lies past the last row, so the snapshot then runs
        // to the last record.
        if (ultima < 0)
            ultima = ds->RecordCount() - 1;
        for (int r = primeira; r <= ultima; ++r)
            vistas.append({m_grade->rowViewportPosition(r), m_grade->rowHeight(r), chaveDa(r)});
    }
    m_vistas = vistas;
    m_recarregouDesde = false;
    // the click itself reaches the viewport only after the focus change is done
    qApp->installEventFilter(this);
}

void SelecaoPorChave::esqueceVistas()
{
    m_vistas.reset();
    m_recarregouDesde = false;
    qApp->removeEventFilter(this);
}

bool SelecaoPorChave::resolveClique(const QPoint& ponto)
{
    // The snapshot is copied and dropped before anything is done with it; with no reload since
    // then the click is handled normally.
    const QVector<Faixa> vistas = *m_vistas;
    const bool recarregou = m_recarregouDesde;
    esqueceVistas();
    if (!recarregou)
        return false;
    int linha = -1;
    for (const Faixa& f : vistas)
        if (ponto.y() >= f.topo && ponto.y() < f.topo + f.altura)
            linha = linhaDa(f.chave);
    if (linha >= 0) {
        tornaAtual(linha, m_grade->columnAt(ponto.x()));
    } else {
        // what was clicked is no longer listed: nothing is chosen
        m_grade->selectionModel()->clear();
        if (DataSet* ds = dados())
            ds->SetRecNo(-1);
    }
    // The press was consumed, so its release is swallowed as well and the grid never sees an
    // unmatched release.
    m_engoleSoltura = true;
    return true;
}

bool SelecaoPorChave::eventFilter(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (alvo == m_grade && tipo == QEvent::FocusIn
        && static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason) {
        guardaVistas();
        return false;
    }
    if (alvo == m_grade && tipo == QEvent::FocusOut && m_vistas) {
        esqueceVistas();
        return false;
    }
    // Through the application-wide filter, the first press anywhere ends a pending snapshot, and
    // only a press on the viewport is resolved.
    if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick) {
        if (!m_vistas)
            return false;
        if (alvo != m_grade->viewport()) {
            esqueceVistas();  // the click went elsewhere (a title, a scroll bar)
            return false;
        }
        return resolveClique(static_cast<QMouseEvent*>(evento)->position().toPoint());
    }
    if (tipo == QEvent::MouseButtonRelease && m_engoleSoltura && alvo == m_grade->viewport()) {
        m_engoleSoltura = false;
        return true;
    }
    return false;
}

SelecaoPorChave* MantemSelecaoPorChave(QTableView* grade, const QStringList& chaves)
{
    // The keeper is a child of the grid, so the caller does not delete it.
    return new SelecaoPorChave(grade, chaves);
}

void AcompanhaLinhaAtual(DataSet& ds, QObject* contexto, std::function<void()> mostra)
{
    // Both connections are dropped when `contexto` is destroyed.
    QObject::connect(&ds, &DataSet::currentChanged, contexto, [mostra] { mostra(); });
    QObject::connect(&ds, &DataSet::reset, contexto, [mostra] { mostra(); });
}

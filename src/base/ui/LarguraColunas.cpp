/*
 * Sizes a grid's columns from its loaded rows and keeps the last text column filling the viewport.
 * AjustaLarguraColunas measures each column, stores the widths on the header as a property, and
 * calls estica. Estica widens the last visible left-aligned column to what the other visible
 * columns leave free, never below its stored width. A LarguraColunas object, a child of the grid,
 * reruns these on model resets, header changes, shows and viewport resizes, until the widths
 * become the user's.
 */
#include "LarguraColunas.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace {
constexpr int kMaxCaracteres = 40;
// The column's width before the last text column was stretched, kept on the header.
constexpr const char* kLarguraNatural = "larguraNatural";

// With no rows no column counts as text, so estica leaves the widths as measured.
bool colunaDeTexto(const QAbstractItemModel& m, int coluna)
{
    if (m.rowCount() == 0)
        return false;
    const QVariant a = m.index(0, coluna).data(Qt::TextAlignmentRole);
    return !a.isValid() || !(Qt::Alignment(a.toInt()) & (Qt::AlignRight | Qt::AlignHCenter));
}

int ultimaColunaDeTexto(const QTableView& g)
{
    const QHeaderView* h = g.horizontalHeader();
    // Goes by visual position from the right, so columns the user moved count where they stand;
    // the result is a logical index.
    for (int v = h->count() - 1; v >= 0; --v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical) && colunaDeTexto(*g.model(), logical))
            return logical;
    }
    return -1;
}

void estica(QTableView& g)
{
    QHeaderView* h = g.horizontalHeader();
    const int ultima = ultimaColunaDeTexto(g);
    if (ultima < 0)
        return;
    const QList<QVariant> naturais = h->property(kLarguraNatural).toList();
    // No stored width exists for that column, as before the first sizing or after the model gained
    // columns, so nothing is stretched.
    if (ultima >= naturais.size())
        return;
    const int natural = naturais.at(ultima).toInt();
    int outras = 0;
    for (int c = 0; c < h->count(); ++c)
        if (c != ultima && !h->isSectionHidden(c))
            outras += h->sectionSize(c);
    // Example: a viewport 800 wide, other visible columns 500 and a stored 200: the column gets
    // 300; in a 600-wide viewport it keeps 200.
    h->resizeSection(ultima, std::max(natural, g.viewport()->width() - outras));
}
}  // namespace

void AjustaLarguraColunas(QTableView* grade)
{
    QAbstractItemModel* m = grade->model();
    if (!m)
        return;
    QHeaderView* h = grade->horizontalHeader();
    const QFontMetrics fm(grade->font());
    // what the item delegate puts around the text
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 6;
    // names are mostly in capitals
    const int teto = fm.horizontalAdvance(QString(kMaxCaracteres, u'X'));
    const int linhas = m->rowCount();
    QList<QVariant> naturais;
    for (int c = 0; c < m->columnCount(); ++c) {
        int valores = 0;
        for (int r = 0; r < linhas; ++r) {
            const QString texto = m->index(r, c).data(Qt::DisplayRole).toString();
            if (!texto.isEmpty())
                valores = std::max(valores, fm.horizontalAdvance(texto));
        }
        // Example: widest value 120, margin 12, header hint 90: the column gets 132; a value wider
        // than forty X's counts as forty X's.
        const int largura = std::max(h->sectionSizeHint(c), std::min(valores, teto) + margem);
        h->resizeSection(c, largura);
        naturais << largura;
    }
    h->setProperty(kLarguraNatural, naturais);
    estica(*grade);
}

LarguraColunas::LarguraColunas(QTableView* grade, bool aoCarregar)
    : QObject(grade), m_grade(grade), m_aoCarregar(aoCarregar)
{
    setObjectName(QStringLiteral("LarguraColunas"));
    grade->installEventFilter(this);
    grade->viewport()->installEventFilter(this);
    // a column hidden or shown after the load frees or takes width
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int, int antes, int depois) {
        // A width going to or from zero is a column hidden or shown; the refill runs on the next
        // event loop turn, after the header has applied the change.
        if (antes == 0 || depois == 0)
            QTimer::singleShot(0, this, &LarguraColunas::preencheUltima);
        else if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            m_arrastadas = true;  // the user's own widths hold from now on
    });
    acompanhaModelo();
}

LarguraColunas* LarguraColunas::de(QTableView* grade, bool aoCarregar)
{
    // A second call returns the existing keeper and ignores its aoCarregar.
    if (auto* existente = grade->findChild<LarguraColunas*>(QStringLiteral("LarguraColunas"), Qt::FindDirectChildrenOnly))
        return existente;
    return new LarguraColunas(grade, aoCarregar);
}

bool LarguraColunas::doUsuario() const { return m_arrastadas || (layoutDoUsuario && layoutDoUsuario()); }

void LarguraColunas::ajusta()
{
    if (doUsuario())
        return;
    AjustaLarguraColunas(m_grade);
}

void LarguraColunas::preencheUltima()
{
    if (doUsuario())
        return;
    if (m_grade->model())
        estica(*m_grade);
}

// Views announce no change of model: it is looked at again when the grid shows or resizes.
void LarguraColunas::acompanhaModelo()
{
    QAbstractItemModel* m = m_grade->model();
    if (m == m_modelo)
        return;
    if (m_modelo)
        disconnect(m_modelo, nullptr, this, nullptr);
    m_modelo = m;
    if (!m)
        return;
    if (m_aoCarregar) {
        connect(m, &QAbstractItemModel::modelReset, this, &LarguraColunas::ajusta);
        // display formats and titles are set once the rows arrived: the same load
        connect(m, &QAbstractItemModel::headerDataChanged, this, [this] {
            // Several header changes during one load lead to a single sizing on the next event
            // loop turn.
            if (!m_pendente) {
                m_pendente = true;
                QTimer::singleShot(0, this, [this] {
                    m_pendente = false;
                    ajusta();
                });
            }
        });
        ajusta();
    }
}

bool LarguraColunas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::Show)
        acompanhaModelo();
    else if (objeto == m_grade->viewport() && evento->type() == QEvent::Resize) {
        acompanhaModelo();
        preencheUltima();
    }
    return QObject::eventFilter(objeto, evento);
}

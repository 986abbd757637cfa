#include "UnitBase.h"

#include "Erro.h"
#include "LarguraColunas.h"
#include "Messages.h"
#include "SilentAbort.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

bool ExecutaAcao(const std::function<void()>& corpo, const std::function<void(const QString&)>& mostraErro)
{
    QString erro;
    try {
        corpo();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const ErroTexto& e) {
        erro = e.text();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    if (mostraErro)
        mostraErro(erro);
    else
        MsgErro(erro);
    return false;
}

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

// Hiding the screen while it is destroyed moves the focus: no handler may see a
// half-destroyed screen.
TFormBase::~TFormBase() { disconnect(m_foco); }

void TFormBase::acao(const std::function<void()>& corpo) { acao(QString(), corpo); }

bool TFormBase::acao(const QString& prefixo, const std::function<void()>& corpo,
                     const std::function<void(const QString&)>& mostra)
{
    QScopedValueRollback<bool> emAcao(m_emAcao, true);
    return ExecutaAcao(corpo, [&](const QString& texto) {
        if (mostra)
            mostra(prefixo + texto);
        else
            mostraErroAcao(prefixo + texto);
    });
}

void TFormBase::mostraErroAcao(const QString& texto) { MsgErro(texto); }

void TFormBase::aoSair(QWidget* controle, std::function<void()> fn)
{
    m_aoSair.insert(controle, std::move(fn));
    acompanhaFoco();
}

void TFormBase::aoEntrar(QWidget* controle, std::function<void()> fn)
{
    m_aoEntrar.insert(controle, std::move(fn));
    acompanhaFoco();
}

void TFormBase::acompanhaFoco()
{
    if (!m_foco)
        m_foco = connect(qApp, &QApplication::focusChanged, this, &TFormBase::focoMudou);
}

void TFormBase::focoMudou(QWidget* antes, QWidget* agora)
{
    if (m_emAcao || !isVisible() || !antes || !agora || antes->window() != this || agora->window() != this)
        return;
    if (const auto sair = m_aoSair.constFind(antes); sair != m_aoSair.cend()) {
        const std::function<void()> fn = *sair;
        acao(fn);
    }
    // the exit handler may have sent the focus elsewhere
    if (QApplication::focusWidget() != agora)
        return;
    if (const auto entrar = m_aoEntrar.constFind(agora); entrar != m_aoEntrar.cend()) {
        const std::function<void()> fn = *entrar;
        acao(fn);
    }
}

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
        LarguraColunas::de(table)->ajusta();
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
    for (QTabWidget* paginas : findChildren<QTabWidget*>())
        paginas->tabBar()->setFocusPolicy(Qt::ClickFocus);
}

void TFormBase::focoInicial(QWidget* controle) { m_focoInicial = controle; }

void TFormBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && m_focoInicial)
        m_focoInicial->setFocus(Qt::OtherFocusReason);
}

void TFormBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog would click its default button, "Gravar Pedido" on the order screen, when the
    // focus is nowhere after a message or sits on a check box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

/*
 * Base of the lookup dialogs. A subclass calls liga after setupUi to bind the search box, grid and
 * closing button, and implements pesquisa and escolhe. abre fills the grid through m_resultado,
 * which m_fonte presents. Mostra attaches the dialog to the asking window and gives it the
 * keyboard. entrega empties origem, closes the dialog and returns focus to the asking screen.
 */
#include "JanelaConsulta.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QWindow>

void AbreNaGrade(QTableView* grade, Query& consulta, Database& db, const QString& sql, const SqlParams& params)
{
    consulta.Abre(db, sql, params);
    // With no rows no index is made current, so linhaAtual then gives -1.
    if (consulta.RecordCount() > 0)
        grade->setCurrentIndex(grade->model()->index(0, 0));
}

JanelaConsulta::JanelaConsulta(Database& db, QWidget* parent) : TFormBase(parent), m_db(db) {}

void JanelaConsulta::liga(QLineEdit* edConsulta, QTableView* grade, QPushButton* fechar)
{
    m_edConsulta = edConsulta;
    m_grade = grade;
    // The grid shows m_fonte, which wraps m_resultado, so abre refreshes the grid without setting
    // a new model.
    grade->setModel(&m_fonte);
    ConfiguraGrade(grade);
    grade->installEventFilter(this);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    aoSair(edConsulta, [this] { pesquisa(); });
}

void JanelaConsulta::Mostra(QWidget* solicitante)
{
    QWidget* janela = solicitante ? solicitante->window() : nullptr;
    if (janela && parentWidget() != janela) {
        const QSize tamanho = size();
        // setParent replaces the window flags and can change the size, so the size is kept and
        // Qt::Dialog keeps the dialog a window of its own.
        setParent(janela, windowFlags() | Qt::Dialog);
        resize(tamanho);
    }
    setModal(false);
    // Without an asking window the dialog's own screen is used. Centring the frame geometry counts
    // the title bar as well.
    if (QScreen* tela = janela ? janela->screen() : screen()) {
        QRect area = frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
    show();
    raise();
    // Each search starts in the search box, over the last one's text.
    m_edConsulta->setFocus(Qt::OtherFocusReason);
    m_edConsulta->selectAll();
    // activateWindow() skips a window whose owner is active; the lookup must take the keys.
    if (QWindow* janelaNativa = windowHandle())
        janelaNativa->requestActivate();
}

bool JanelaConsulta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grade && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        acao([this] { escolhe(); });
        // Space is consumed so the grid does not also act on it.
        return true;
    }
    return TFormBase::eventFilter(watched, event);
}

void JanelaConsulta::abre(const QString& sql, const SqlParams& params)
{
    // The previous result is closed before the new statement opens into the same query.
    m_resultado.Close();
    AbreNaGrade(m_grade, m_resultado, m_db, sql, params);
}

int JanelaConsulta::linhaAtual() const
{
    const QModelIndex atual = m_grade->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

void JanelaConsulta::entrega(QWidget* alvo)
{
    // The tag is cleared before closing, so no asking screen stays recorded after the hand-back.
    origem.clear();
    close();
    // The target's own window is activated, since closing this dialog does not by itself bring
    // that window forward.
    if (QWindow* janelaNativa = alvo->window()->windowHandle())
        janelaNativa->requestActivate();
    alvo->setFocus(Qt::OtherFocusReason);
}

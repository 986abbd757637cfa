#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

// Runs one user action: a SilentAbort ends it quietly, any other error ends it with its
// text shown by `mostraErro` (MsgErro when none is given). The busy cursors the action put
// up are gone before the error shows. True when the action ran to its end.
bool ExecutaAcao(const std::function<void()>& corpo, const std::function<void(const QString&)>& mostraErro = {});

// Base of the system's screens. A derived screen builds its controls and then calls
// FormCreate(), which fits the screen to its parent's area and sets every grid up the
// same way: read-only, titles, column resize and lines, tab moves between cells, font 10,
// column widths from the data;
// page tabs change with the mouse or Ctrl+Tab and are no Tab stop.
// Its handlers enter through acao(); exit and enter handlers of its controls are
// registered with aoSair() and aoEntrar().
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

protected:
    void FormCreate();

    // One user action (ExecutaAcao with mostraErroAcao); the focus moves it makes run no
    // exit or enter handler.
    void acao(const std::function<void()>& corpo);
    // The same for a step that names itself in its failure: `prefixo` + the error's text,
    // shown by `mostra` (mostraErroAcao when none is given). False when the step did not
    // run to its end, so that the caller stops there.
    bool acao(const QString& prefixo, const std::function<void()>& corpo,
              const std::function<void(const QString&)>& mostra = {});
    // `fn` runs as an action when the user's own focus move leaves / enters `controle`:
    // from one control of this screen to another, not moves made by an action, to and from
    // other windows or while the screen is hidden.
    void aoSair(QWidget* controle, std::function<void()> fn);
    void aoEntrar(QWidget* controle, std::function<void()> fn);
    // How an action's error is shown; MsgErro unless the screen says otherwise.
    virtual void mostraErroAcao(const QString& texto);
    // Where the keys go each time the screen is shown: its first box, or its grid for a list.
    void focoInicial(QWidget* controle);
    void showEvent(QShowEvent* event) override;
    // A screen has no default button: Enter that no control took presses nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void acompanhaFoco();
    void focoMudou(QWidget* antes, QWidget* agora);

    QHash<QWidget*, std::function<void()>> m_aoSair;
    QHash<QWidget*, std::function<void()>> m_aoEntrar;
    QMetaObject::Connection m_foco;
    QPointer<QWidget> m_focoInicial;
    bool m_emAcao = false;
};

class QAbstractItemView;
// The common grid set-up, for grids created after FormCreate.
void ConfiguraGrade(QAbstractItemView* grade);

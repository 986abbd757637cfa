#pragma once

#include "Database.h"
#include "Session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The login dialog: authenticates the representative, remembers the last e-mail, runs
// the automatic update when head office publishes another version and fills the session.
class TFormLogin : public QDialog {
    Q_OBJECT
public:
    // pasta: the executable's folder, with "Usuario.txt", "Config.ini" and the executables.
    TFormLogin(Sessao& sessao, Database& conexao, const QString& pasta, QWidget* parent = nullptr);

    // How the dialog ended; anything but Logado ends the program.
    enum class Saida { Aberto, Logado, Inativo, Sair, Atualizado, FalhaAtualizacao };
    Saida saida() const { return m_saida; }

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "Login"
    QWidget* TabSheet2;  // "Atualização Sistema"
    QLineEdit* EdEmail;
    QLineEdit* EdSenha;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label4;
    QLabel* Label3;
    QProgressBar* ProgressBar1;

    QString versaoAtual;
    int filialSPPrecoDiferente = 0;

    static QString HashSenha(const QString& senha);
    bool ExcluiBackups();
    // Copies a representative's row into the session and closes the dialog.
    void CarregaSessao(const QSqlRecord& rep);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int r) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void CarregaLogin();
    void GravaLogin();
    void EfetuaLogin();
    void VerificaVersao();
    void AtualizaSistema(const QString& sha256Publicado);
    void IdHTTP1WorkBegin(qint64 AWorkCountMax);
    void IdHTTP1Work(qint64 AWorkCount);
    void IdHTTP1WorkEnd();
    QString arquivo(const QString& nome) const;
    void encerra(Saida saida);
    bool fechaRecusado() const;

    Sessao& m_sessao;
    Database& m_db;
    QString m_pasta;
    int m_linhasRep = 0;  // rows of the representative's query
    Saida m_saida = Saida::Aberto;
};

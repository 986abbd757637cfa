/*
 * Runs the modal login. The constructor builds two pages, one for credentials and one for update
 * progress, then sizes the dialog from Config.ini and deletes update backups. Each show puts the
 * version in its label and reloads the last e-mail from Usuario.txt. Entering looks up the
 * representative by e-mail and password hash. Exactly one active row saves the e-mail and compares
 * versions: a match fills the session and accepts, a difference downloads the update, reports
 * progress through three signals and ends the dialog. m_linhasRep and m_saida decide whether done
 * and closeEvent may close it.
 */
#include "UnitLogin.h"

#include "Atualizacao.h"
#include "Login.h"
#include "Messages.h"
#include "UnitBase.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

#ifndef VORTAN_VERSAO
// Fallback version string when the build defines none; VerificaVersao compares it with the
// published version.
#define VORTAN_VERSAO "1.357"
#endif

namespace {
const QString kErroLogin = QStringLiteral("Erro de Login");

// Reads a column as trimmed text; a column missing from the record gives an empty string.
QString texto(const QSqlRecord& r, const char* campo) { return r.value(QLatin1String(campo)).toString().trimmed(); }
}  // namespace

// FormCreate is called last, once every widget exists, because it resizes the dialog.
TFormLogin::TFormLogin(Sessao& sessao, Database& conexao, const QString& pasta, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_db(conexao), m_pasta(pasta)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Login"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Atualização Sistema"));
    // The pages change with the mouse or Ctrl+Tab; Tab goes round the boxes and buttons only.
    PageControl1->tabBar()->setFocusPolicy(Qt::ClickFocus);

    EdEmail = new QLineEdit(TabSheet1);
    EdEmail->setObjectName(QStringLiteral("EdEmail"));
    EdEmail->setToolTip(QStringLiteral("Digite seu e-mail"));
    EdEmail->setPlaceholderText(QStringLiteral("Digite seu e-mail"));
    EdEmail->setMaxLength(100);
    EdSenha = new QLineEdit(TabSheet1);
    EdSenha->setObjectName(QStringLiteral("EdSenha"));
    EdSenha->setToolTip(QStringLiteral("Digite sua senha"));
    EdSenha->setPlaceholderText(QStringLiteral("Digite sua senha"));
    EdSenha->setEchoMode(QLineEdit::Password);
    EdSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Lets eventFilter retry deleting backups whenever the password box takes focus.
    EdSenha->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("Entrar"), TabSheet1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // An auto-default button becomes the default while focused, so Enter presses whichever of the
    // two has focus.
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Sair"), TabSheet1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(true);
    Label4 = new QLabel(TabSheet1);
    Label4->setObjectName(QStringLiteral("Label4"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("E-Mail"), EdEmail);
    form->addRow(QStringLiteral("Senha"), EdSenha);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label4);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* login = new QVBoxLayout(TabSheet1);
    login->addLayout(form);
    login->addStretch();
    login->addLayout(buttons);

    Label3 = new QLabel(QStringLiteral("..."), TabSheet2);
    Label3->setObjectName(QStringLiteral("Label3"));
    ProgressBar1 = new QProgressBar(TabSheet2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    auto* update = new QVBoxLayout(TabSheet2);
    update->addStretch();
    update->addWidget(Label3);
    update->addWidget(ProgressBar1);
    update->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormLogin::BitBtn2Click);
    FormCreate();
}

QString TFormLogin::arquivo(const QString& nome) const { return QDir(m_pasta).filePath(nome); }

// The saved size is used only when both values are positive. A missing file, missing keys or a
// zero give 480 by 200; for example Width=600 with Height=0 still gives 480x200.
void TFormLogin::FormCreate()
{
    int width = 0;
    int height = 0;
    const QString ini = arquivo(QStringLiteral("Config.ini"));
    if (QFile::exists(ini)) {
        QSettings config(ini, QSettings::IniFormat);
        width = config.value(QStringLiteral("Login/Width"), 0).toInt();
        height = config.value(QStringLiteral("Login/Height"), 0).toInt();
    }
    if (width > 0 && height > 0)
        resize(width, height);
    else
        resize(480, 200);
    ExcluiBackups();
}

// FormShow and FormActivate run on every show, so reopening the dialog reloads the version label
// and the saved e-mail.
void TFormLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TFormLogin::FormShow()
{
    versaoAtual = QStringLiteral(VORTAN_VERSAO);
    Label4->setText(QStringLiteral("Versão ") + versaoAtual);
}

void TFormLogin::FormActivate()
{
    // Opens ready to type: the e-mail box, or the password box once the saved e-mail is in.
    EdEmail->setFocus();
    CarregaLogin();
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event)
{
    // The window getting active again (after a message box, say) is not entering the box:
    // a backup that cannot be deleted would otherwise bring its message back forever.
    if (watched == EdSenha && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        ExcluiBackups();
    return QDialog::eventFilter(watched, event);
}

// Only a logged-in representative, or a way out that ends the program, closes the dialog.
bool TFormLogin::fechaRecusado() const { return m_linhasRep != 1 && m_saida == Saida::Aberto; }

// Accept, reject and Escape are all ignored until a login succeeds or encerra records a way out.
void TFormLogin::done(int r)
{
    if (fechaRecusado())
        return;
    QDialog::done(r);
}

void TFormLogin::closeEvent(QCloseEvent* event)
{
    if (fechaRecusado()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The way out is stored before done, so fechaRecusado lets this close through.
void TFormLogin::encerra(Saida saida)
{
    m_saida = saida;
    done(QDialog::Rejected);
}

void TFormLogin::BitBtn1Click() { EfetuaLogin(); }

void TFormLogin::BitBtn2Click() { encerra(Saida::Sair); }

// Deletes backups in m_pasta through an Atualizacao with an empty configuration. On failure the
// error is shown to the user and false returned.
bool TFormLogin::ExcluiBackups()
{
    QString erro;
    if (Atualizacao(m_pasta, {}).ExcluiBackups(erro))
        return true;
    Mensagem(QStringLiteral("Erro Função Excluir Vortan Backups ") + erro);
    return false;
}

// Only the first line is read. A missing file is silent, an unreadable one is reported, and an
// empty line leaves focus on the e-mail box set by FormActivate.
void TFormLogin::CarregaLogin()
{
    QFile f(arquivo(QStringLiteral("Usuario.txt")));
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Mensagem(QStringLiteral("Erro Função Carrega Login. ") + f.errorString());
        return;
    }
    QTextStream in(&f);
    const QString email = in.readLine().trimmed();
    if (!email.isEmpty()) {
        EdEmail->setText(email);
        EdSenha->setFocus();
    }
}

// The old file is removed and rewritten with the trimmed e-mail. Any failure is only reported; the
// login goes on regardless.
void TFormLogin::GravaLogin()
{
    QFile f(arquivo(QStringLiteral("Usuario.txt")));
    if (f.exists() && !f.remove()) {
        Mensagem(QStringLiteral("Erro Função Gravar Login. ") + f.errorString());
        return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Mensagem(QStringLiteral("Erro Função Gravar Login. ") + f.errorString());
        return;
    }
    QTextStream out(&f);
    out << EdEmail->text().trimmed() << '\n';
    out.flush();
    if (f.error() != QFileDevice::NoError)
        Mensagem(QStringLiteral("Erro Função Gravar Login. ") + f.errorString());
}

// Gives 40 lower-case hex characters of the SHA-1 of the UTF-8 bytes; an empty password is hashed
// as well.
QString TFormLogin::HashSenha(const QString& senha)
{
    return QString::fromLatin1(QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void TFormLogin::EfetuaLogin()
{
    // The previous row goes as the query is reopened, also when the reopening fails.
    m_linhasRep = 0;
    // The first lambda does the lookup; the second receives the error text when the action fails.
    ExecutaAcao(
        [this] {
            const QList<QSqlRecord> linhas =
                TLogin(m_db).Representantes(EdEmail->text().trimmed(), HashSenha(EdSenha->text()));
            // An inactive first row ends the program even when several rows came back; the row
            // count is checked only after this.
            if (!linhas.isEmpty() && texto(linhas.first(), "ativo") == QLatin1String("N")) {
                Mensagem(QStringLiteral("Este usuário não esta ativo!"), kErroLogin);
                encerra(Saida::Inativo);
                return;
            }
            // Exactly one row logs in; zero rows and several rows both give the same
            // invalid-credentials message.
            if (linhas.size() == 1) {
                m_linhasRep = 1;
                m_sessao.tbRep = linhas.first();
                GravaLogin();
                VerificaVersao();
                return;
            }
            Mensagem(QStringLiteral("E-mail ou Senha inválidos!"), kErroLogin);
            EdEmail->setFocus();
        },
        [](const QString& erro) {
            Mensagem(QStringLiteral("Falha ao conectar no Servidor.") + erro, QStringLiteral("Atenção"), MsgIcon::Error);
        });
}

// Any difference from the published string, older or newer, starts the update; only equal strings
// go on to the session.
void TFormLogin::VerificaVersao()
{
    const TLogin::TVersaoPublicada publicada = TLogin(m_db).VersaoPublicada();
    if (versaoAtual != publicada.versao) {
        Mensagem(QStringLiteral("Seu sistema será atualizado automaticamente!\rNão feche o sistema enquanto atualiza!"),
                 QStringLiteral("Atenção"), MsgIcon::Information);
        PageControl1->setCurrentWidget(TabSheet2);
        // Paints the update page now, before the synchronous size query and download run.
        repaint();
        AtualizaSistema(publicada.sha256);
        return;
    }
    const QSqlRecord rep = m_sessao.tbRep;
    CarregaSessao(rep);
}

// Ends with m_linhasRep at 1 and Logado, so fechaRecusado lets done(Accepted) through.
void TFormLogin::CarregaSessao(const QSqlRecord& rep)
{
    const int id = rep.value(QStringLiteral("id")).toInt();
    // Read before anything is filled, so a failure leaves the session empty.
    const bool transportadora = TLogin(m_db).TemTransportadora(id);

    filialSPPrecoDiferente = rep.value(QStringLiteral("filialSPPrecoDiferente")).toInt();
    m_sessao.versaoAtual = versaoAtual;
    TLogin::CarregaSessao(m_sessao, rep, transportadora);

    m_linhasRep = 1;
    m_saida = Saida::Logado;
    done(QDialog::Accepted);
}

// A failed query and a missing server stop here with the dialog still open. No announced size
// returns silently. An announced size downloads with the published SHA-256 and then ends the
// program, on success or failure.
void TFormLogin::AtualizaSistema(const QString& sha256Publicado)
{
    ExcluiBackups();
    // http lives on the stack, so its signal connections end when this call returns.
    Atualizacao http(m_pasta, ConfigAtualizacao::lida());
    connect(&http, &Atualizacao::WorkBegin, this, &TFormLogin::IdHTTP1WorkBegin);
    connect(&http, &Atualizacao::Work, this, &TFormLogin::IdHTTP1Work);
    connect(&http, &Atualizacao::WorkEnd, this, &TFormLogin::IdHTTP1WorkEnd);

    QString erro;
    switch (http.ConsultaTamanho(erro)) {
    case Atualizacao::Tamanho::Falha:
        Mensagem(QStringLiteral("Falha ao conectar no Servidor. ") + erro, QStringLiteral("Atenção"), MsgIcon::Error);
        return;
    case Atualizacao::Tamanho::SemServidor:
        // Stays on the update page, as when nothing can be downloaded.
        Label3->setText(QStringLiteral("Nenhum servidor de atualização configurado."));
        Mensagem(QStringLiteral("Nenhum servidor de atualização configurado (url da seção [update] das configurações)."),
                 QStringLiteral("Atenção"), MsgIcon::Warning);
        return;
    case Atualizacao::Tamanho::SemTamanho:
        // Nothing to download: the user may go back to the page "Login" and leave.
        return;
    case Atualizacao::Tamanho::Anunciado:
        break;
    }
    // Disabled during the download so no click reaches the dialog while the progress slots repaint
    // it.
    setEnabled(false);
    const bool ok = http.BaixaETroca(sha256Publicado, erro);
    setEnabled(true);
    if (ok) {
        Mensagem(QStringLiteral("Sistema atualizado com sucesso!"), QStringLiteral("Atenção"), MsgIcon::Information);
        encerra(Saida::Atualizado);
    } else {
        Mensagem(QStringLiteral("Falha ao atualizar, o sistema será fechado, tente novamente! ") + erro,
                 QStringLiteral("Atenção"), MsgIcon::Error);
        encerra(Saida::FalhaAtualizacao);
    }
}

// A maximum of 0 or less puts the bar in busy mode; sizes beyond int are clamped to INT_MAX
// because QProgressBar holds ints.
void TFormLogin::IdHTTP1WorkBegin(qint64 AWorkCountMax)
{
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(AWorkCountMax > 0 ? int(qMin<qint64>(AWorkCountMax, INT_MAX)) : 0);
    repaint();
    Label3->setText(QStringLiteral("Download em andamento, aguarde!"));
    Label3->repaint();
}

// Counts are clamped to the maximum and ignored in busy mode: with a maximum of 1000, a count of
// 1200 shows 1000.
void TFormLogin::IdHTTP1Work(qint64 AWorkCount)
{
    if (ProgressBar1->maximum() > 0)
        ProgressBar1->setValue(int(qMin<qint64>(AWorkCount, ProgressBar1->maximum())));
    ProgressBar1->repaint();
}

// A busy bar (maximum 0) becomes 1 of 1, so the bar ends full in every case.
void TFormLogin::IdHTTP1WorkEnd()
{
    ProgressBar1->setMaximum(qMax(ProgressBar1->maximum(), 1));
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->repaint();
    Label3->setText(QStringLiteral("Download Concluído!"));
}

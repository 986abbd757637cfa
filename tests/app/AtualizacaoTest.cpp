/*
 * Tests the automatic update started by logging in. Each case publishes a digest in config, starts
 * a stub HTTP server that answers with the case's response, and writes an old executable into a
 * temporary program folder. It then shows the login dialog and types valid credentials. Assertions
 * check the recorded messages, the requests the server saw (a HEAD and then a GET), the files left
 * in the folder and where the dialog ended up. Cases cover verified swaps, digest and size
 * failures, redirects, and addresses that cannot serve.
 */
#include "AppFixture.h"
#include "Atualizacao.h"
#include "StubHttpServer.h"
#include "UnitLogin.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>

namespace {
// 15 bytes times 20000 gives 300000 bytes, so "cut short" stops after 150000 and the progress
// bar's maximum is 300000.
const QByteArray kNovo = QByteArray("NEW-EXECUTABLE-").repeated(20000);
const QByteArray kAntigo = "OLD-EXECUTABLE";
// The reason follows the trailing space; every failure case checks that something comes after it.
const QString kFalha = QStringLiteral("Falha ao atualizar, o sistema será fechado, tente novamente! ");

QString sha256(const QByteArray& data)
{
    // Lower-case hex of 64 digits. The first test upper-cases it, so the program must compare
    // digests without regard to case.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

class AtualizacaoTest : public RepresentantesTest {
protected:
    static void SetUpTestSuite()
    {
        RepresentantesTest::SetUpTestSuite();
        // Runs once per suite, after the seed, which writes a different version number.
        order->run("UPDATE config SET versao_desktop = '1.358'");
    }
    void SetUp() override { db.setProfile(order->profile()); }

    // Logs in with the published digest; the server answers with `resposta`; `config` sets
    // more keys of [update].
    std::unique_ptr<TFormLogin> atualiza(const QVariant& digest, std::function<StubHttpServer::Response()> resposta,
                                         const QVariantMap& config = {})
    {
        // Passed as a QVariant so a null string can be stored for the "not published" case.
        db.execute("UPDATE config SET sha256_desktop = :s", {{"s", digest}});
        // Every request, HEAD or GET on any path, gets resposta(); stateful responses tell
        // requests apart by their order.
        server = std::make_unique<StubHttpServer>([resposta](const StubHttpServer::Request&) { return resposta(); });
        // An explicit url in config, even an empty one, replaces the stub server's address.
        pasta = std::make_unique<PastaPrograma>(config.value("url", server->baseUrl() + "/instalador").toString(),
                                                config);
        pasta->escreve(NomeExecutavel(), kAntigo);
        // The assertions follow Entra directly, so everything they check must have happened by the
        // time the click returns.
        auto login = std::make_unique<TFormLogin>(sessao, db, pasta->dir.path());
        Mostra(*login);
        Entra(*login, "ana@x.com", "Segredo1");
        return login;
    }

    QStringList metodos() const
    {
        QStringList out;
        for (const auto& r : server->requests)
            out << QString::fromLatin1(r.method + " " + r.path);
        return out;
    }

    Database db{"AtualizacaoTest"};
    Sessao sessao;
    MessageRecorder recorder;
    std::unique_ptr<StubHttpServer> server;
    std::unique_ptr<PastaPrograma> pasta;
};

// Only the content type and body are set; every other field keeps StubHttpServer's default.
StubHttpServer::Response arquivo(const QByteArray& body)
{
    StubHttpServer::Response r;
    r.headers = {{"Content-Type", "application/octet-stream"}};
    r.body = body;
    return r;
}
}  // namespace

TEST_F(AtualizacaoTest, VerifiedDownloadSwapsTheExecutables)
{
    auto login = atualiza(sha256(kNovo).toUpper(), [] { return arquivo(kNovo); });
    ASSERT_EQ(recorder.texts(), QStringList({"Seu sistema será atualizado automaticamente!\rNão feche o sistema enquanto "
                                             "atualiza!",
                                             "Sistema atualizado com sucesso!"}));
    EXPECT_EQ(recorder.entries[1].caption, "Atenção");
    EXPECT_EQ(recorder.entries[1].icon, MsgIcon::Information);
    // The base has no trailing slash in atualiza, yet the request lands on /instalador/<name>, so
    // exactly one slash is inserted.
    const QString file = "/instalador/" + NomeExecutavelNovo();
    EXPECT_EQ(metodos(), QStringList({"HEAD " + file, "GET " + file}));
    EXPECT_EQ(pasta->le(NomeExecutavel()), kNovo);
    // The running program is kept under the previous name and the downloaded file no longer exists
    // under its own.
    EXPECT_EQ(pasta->le(NomeExecutavelAnterior()), kAntigo);
    EXPECT_FALSE(pasta->existe(NomeExecutavelNovo()));
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo(pasta->arquivo(NomeExecutavel())).isExecutable());
#endif
    EXPECT_EQ(login->Label3->text(), "Download Concluído!");
    EXPECT_EQ(login->ProgressBar1->maximum(), kNovo.size());
    EXPECT_EQ(login->ProgressBar1->value(), kNovo.size());
    EXPECT_EQ(login->saida(), TFormLogin::Saida::Atualizado);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(login->isEnabled());
    // The update ends the login, so no representative is signed in.
    EXPECT_EQ(sessao.codigoRep, 0);

    // the next start, on reaching the password box, drops the previous version
    TFormLogin next(sessao, db, pasta->dir.path());
    EXPECT_FALSE(pasta->existe(NomeExecutavelAnterior()));
    EXPECT_EQ(pasta->le(NomeExecutavel()), kNovo);
}

TEST_F(AtualizacaoTest, FailuresKeepTheRunningProgram)
{
    struct Case {
        const char* nome;
        QVariant digest;
        std::function<StubHttpServer::Response()> resposta;
        const char* motivo;  // part of the message after the fixed text
        bool baixa;          // a GET was sent
    };
    const QByteArray outro = QByteArray("TAMPERED-").repeated(100);
    QString ultimoDigitoTrocado = sha256(kNovo);
    // Flips the last digit to one guaranteed to differ: '0' becomes '1', and anything else becomes
    // '0'.
    ultimoDigitoTrocado[63] = ultimoDigitoTrocado[63] == u'0' ? u'1' : u'0';
    const Case cases[] = {
        {"digest mismatch", sha256(kNovo), [&] { return arquivo(outro); }, "SHA-256", true},
        {"cut short", sha256(kNovo),
         [] {
             auto r = arquivo(kNovo);
             r.cutAfter = kNovo.size() / 2;
             return r;
         },
         "", true},
        {"digest differs in its last digit", ultimoDigitoTrocado, [] { return arquivo(kNovo); }, "SHA-256", true},
        {"not published", QVariant(QMetaType(QMetaType::QString)), [] { return arquivo(kNovo); }, "SHA-256", false},
        {"not a digest", QStringLiteral("pendente"), [] { return arquivo(kNovo); }, "SHA-256", false},
        {"server error on GET", sha256(kNovo),
         [n = std::make_shared<int>(0)] {
             // HEAD finds the file, the GET that follows fails
             auto r = arquivo(kNovo);
             // The counter is shared by every copy of the std::function. Call 0 (HEAD) succeeds
             // and every later call gets 500.
             if ((*n)++ > 0)
                 r.status = 500;
             return r;
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        recorder.clear();
        auto login = atualiza(c.digest, c.resposta);
        // Two messages: the notice that the update starts, then the failure.
        ASSERT_EQ(recorder.entries.size(), 2) << recorder.texts().join('\n').toStdString();
        EXPECT_TRUE(recorder.last().startsWith(kFalha)) << recorder.last().toStdString();
        EXPECT_GT(recorder.last().size(), kFalha.size());
        EXPECT_TRUE(recorder.last().contains(c.motivo)) << recorder.last().toStdString();
        // 2 means HEAD plus GET; 1 means the case stopped after HEAD.
        EXPECT_EQ(metodos().size(), c.baixa ? 2 : 1);
        EXPECT_EQ(pasta->le(NomeExecutavel()), kAntigo);
        EXPECT_FALSE(pasta->existe(NomeExecutavelNovo()));
        EXPECT_FALSE(pasta->existe(NomeExecutavelAnterior()));
        EXPECT_EQ(login->saida(), TFormLogin::Saida::FalhaAtualizacao);
        EXPECT_FALSE(login->isVisible());
        EXPECT_EQ(sessao.codigoRep, 0);
    }
}

TEST_F(AtualizacaoTest, UnreachableFileLeavesTheDialogOnTheUpdatePage)
{
    auto login = atualiza(sha256(kNovo), [] {
        StubHttpServer::Response r;
        r.status = 404;
        r.body = "not found";
        return r;
    });
    ASSERT_EQ(recorder.entries.size(), 2);
    EXPECT_TRUE(recorder.last().startsWith("Falha ao conectar no Servidor.")) << recorder.last().toStdString();
    EXPECT_EQ(metodos().size(), 1);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->PageControl1->currentWidget(), login->TabSheet2);
    EXPECT_EQ(pasta->le(NomeExecutavel()), kAntigo);
}

TEST_F(AtualizacaoTest, PublishedDigestIsReadWithoutItsBlanks)
{
    // The column holds just the 64 digits; a digest handed over with blanks around it still verifies.
    StubHttpServer servidor([](const StubHttpServer::Request&) { return arquivo(kNovo); });
    PastaPrograma programa;
    programa.escreve(NomeExecutavel(), kAntigo);
    ConfigAtualizacao config;
    config.url = servidor.baseUrl() + "/instalador/";
    config.permiteHttp = true;
    Atualizacao atualizacao(programa.dir.path(), config);
    QString erro;
    EXPECT_TRUE(atualizacao.BaixaETroca(" \t" + sha256(kNovo) + "\r\n", erro)) << erro.toStdString();
    EXPECT_EQ(programa.le(NomeExecutavel()), kNovo);
}

namespace {
// The server's answers in the order the requests arrive (HEAD first); the last one repeats.
std::function<StubHttpServer::Response()> emSequencia(QList<std::function<StubHttpServer::Response()>> respostas)
{
    // The index is clamped to the last response. With two responses, calls 0, 1, 2 and 3 use
    // responses 0, 1, 1 and 1.
    return [respostas, n = std::make_shared<qsizetype>(0)] {
        return respostas[qMin((*n)++, respostas.size() - 1)]();
    };
}

std::function<StubHttpServer::Response()> responde(const StubHttpServer::Response& r)
{
    return [r] { return r; };
}
}  // namespace

TEST_F(AtualizacaoTest, DownloadsPastTheirSizeAreRefused)
{
    struct Case {
        const char* nome;
        StubHttpServer::Response head, get;
        QVariantMap config;
        const char* motivo;
        int pedidos;
    };
    // HEAD announces 59 bytes; both first cases send more than that on GET.
    const auto anuncia59 = arquivo(kNovo.left(59));
    auto semFim = arquivo(kNovo);  // no length, then filler up to 400 MB
    semFim.announceLength = false;
    semFim.streamTo = 400LL * 1024 * 1024;
    // Over the 1 MB max_mb limit already at HEAD, so no GET is sent.
    const auto doisMb = arquivo(QByteArray(2 * 1024 * 1024, 'x'));
    const Case cases[] = {
        {"endless stream after announcing 59 bytes", anuncia59, semFim, {}, "excede os 59 bytes anunciados", 2},
        {"GET announces more than HEAD", anuncia59, arquivo(kNovo), {}, "excede os 59 bytes anunciados", 2},
        {"announced above max_mb", doisMb, doisMb, {{"max_mb", 1}}, "limite de 1 MB (max_mb", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        recorder.clear();
        auto login = atualiza(sha256(kNovo), emSequencia({responde(c.head), responde(c.get)}), c.config);
        ASSERT_EQ(recorder.entries.size(), 2) << recorder.texts().join('\n').toStdString();
        EXPECT_TRUE(recorder.last().startsWith(kFalha)) << recorder.last().toStdString();
        EXPECT_TRUE(recorder.last().contains(c.motivo)) << recorder.last().toStdString();
        EXPECT_EQ(metodos().size(), c.pedidos);
        // 32 MB is far below the 400 MB offered, so the client stopped reading the endless body
        // early.
        EXPECT_LT(server->bodyBytesSent(), 32LL * 1024 * 1024) << "the stream was cut early";
        EXPECT_FALSE(pasta->existe(NomeExecutavelNovo()));
        EXPECT_EQ(pasta->le(NomeExecutavel()), kAntigo);
        EXPECT_EQ(login->saida(), TFormLogin::Saida::FalhaAtualizacao);
    }
}

TEST_F(AtualizacaoTest, RedirectsStayOnTheConfiguredServer)
{
    // Serves a valid file, so a request reaching it would mean a refused redirect was followed.
    StubHttpServer outro([](const StubHttpServer::Request&) { return arquivo(kNovo); });
    const QString file = "/instalador/" + NomeExecutavelNovo();
    // The target is computed when the response is built, because the fixture's server only exists
    // once atualiza runs.
    auto para = [](std::function<QString()> destino) {
        return [destino] { return StubHttpServer::redirect(destino()); };
    };
    struct Case {
        const char* nome;
        std::function<StubHttpServer::Response()> resposta;
        bool seguido;
    };
    const Case cases[] = {
        {"another path on the same server",
         emSequencia({responde(arquivo(kNovo)), para([] { return QStringLiteral("/espelho/Vortan2"); }),
                      responde(arquivo(kNovo))}),
         true},
        {"another port", emSequencia({responde(arquivo(kNovo)), para([&] { return outro.baseUrl() + file; })}), false},
        {"another host name on the same port",
         emSequencia({responde(arquivo(kNovo)),
                      para([&] { return QStringLiteral("http://localhost:%1%2").arg(server->port()).arg(file); })}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        recorder.clear();
        auto login = atualiza(sha256(kNovo), c.resposta);
        ASSERT_EQ(recorder.entries.size(), 2);
        if (c.seguido) {
            EXPECT_EQ(recorder.last(), "Sistema atualizado com sucesso!");
            EXPECT_EQ(metodos(), QStringList({"HEAD " + file, "GET " + file, "GET /espelho/Vortan2"}));
            EXPECT_EQ(pasta->le(NomeExecutavel()), kNovo);
            continue;
        }
        EXPECT_TRUE(recorder.last().startsWith(kFalha + "redirecionamento para outro servidor recusado"))
            << recorder.last().toStdString();
        // HEAD and the redirected GET reached the configured server; the redirect target got
        // nothing.
        EXPECT_EQ(metodos().size(), 2);
        EXPECT_TRUE(outro.requests.isEmpty());
        EXPECT_EQ(pasta->le(NomeExecutavel()), kAntigo);
        EXPECT_FALSE(pasta->existe(NomeExecutavelNovo()));
    }

    // a redirected HEAD is refused the same way, before anything is written
    recorder.clear();
    // The only response is the redirect, so HEAD itself is redirected and the failure is reported
    // as a connection failure.
    auto login = atualiza(sha256(kNovo), para([&] { return outro.baseUrl() + file; }));
    ASSERT_EQ(recorder.entries.size(), 2);
    EXPECT_TRUE(recorder.last().startsWith("Falha ao conectar no Servidor. redirecionamento para outro servidor recusado"))
        << recorder.last().toStdString();
    EXPECT_TRUE(outro.requests.isEmpty());
    EXPECT_EQ(login->PageControl1->currentWidget(), login->TabSheet2);
}

TEST_F(AtualizacaoTest, AddressesThatCannotServeLeaveTheDialogOnTheUpdatePage)
{
    struct Case {
        const char* nome;
        QVariantMap config;
        const char* mensagem;  // start of the message
        const char* contem;    // and a part of its reason
        const char* rotulo;    // the update page's label
    };
    const Case cases[] = {
        {"plain http without allow_http", {{"allow_http", false}},
         "Falha ao conectar no Servidor. o endereço de atualização http://127.0.0.1:",
         "usa http, sem criptografia; use https ou defina allow_http=true", "..."},
        {"no server configured", {{"url", ""}},
         "Nenhum servidor de atualização configurado (url da seção [update] das configurações).", "",
         "Nenhum servidor de atualização configurado."},
        // Portuguese first, then the network's own text
        {"nothing listening", {{"url", "http://127.0.0.1:9/instalador"}},
         "Falha ao conectar no Servidor. falha de rede ao consultar a nova versão (http://127.0.0.1:9/instalador/Vortan",
         "): ", "..."},
        {"not a web address", {{"url", "ftp://127.0.0.1/instalador"}},
         "Falha ao conectar no Servidor. endereço de atualização inválido: ftp://127.0.0.1/instalador", "", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        recorder.clear();
        // Each case keeps the dialog on TabSheet2 with the old executable; Label3 shows "..."
        // except when no url is set.
        auto login = atualiza(sha256(kNovo), [] { return arquivo(kNovo); }, c.config);
        ASSERT_EQ(recorder.entries.size(), 2);
        EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.mensagem))) << recorder.last().toStdString();
        EXPECT_TRUE(recorder.last().contains(QString::fromUtf8(c.contem))) << recorder.last().toStdString();
        EXPECT_EQ(login->Label3->text(), QString::fromUtf8(c.rotulo));
        EXPECT_TRUE(server->requests.isEmpty());
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->PageControl1->currentWidget(), login->TabSheet2);
        EXPECT_EQ(pasta->le(NomeExecutavel()), kAntigo);
    }
}

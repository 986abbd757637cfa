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
const QByteArray kNovo = QByteArray("NEW-EXECUTABLE-").repeated(20000);
const QByteArray kAntigo = "OLD-EXECUTABLE";
const QString kFalha = QStringLiteral("Falha ao atualizar, o sistema será fechado, tente novamente! ");

QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

class AtualizacaoTest : public RepresentantesTest {
protected:
    static void SetUpTestSuite()
    {
        RepresentantesTest::SetUpTestSuite();
        order->run("UPDATE config SET versao_desktop = '1.358'");
    }
    void SetUp() override { db.setProfile(order->profile()); }

    // Logs in with the published digest; the server answers with `resposta`.
    std::unique_ptr<TFormLogin> atualiza(const QVariant& digest, std::function<StubHttpServer::Response()> resposta)
    {
        db.execute("UPDATE config SET sha256_desktop = :s", {{"s", digest}});
        server = std::make_unique<StubHttpServer>([resposta](const StubHttpServer::Request&) { return resposta(); });
        pasta = std::make_unique<PastaPrograma>(server->baseUrl() + "/instalador");
        pasta->escreve(NomeExecutavel(), kAntigo);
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
    const QString file = "/instalador/" + NomeExecutavelNovo();
    EXPECT_EQ(metodos(), QStringList({"HEAD " + file, "GET " + file}));
    EXPECT_EQ(pasta->le(NomeExecutavel()), kNovo);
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
        ASSERT_EQ(recorder.entries.size(), 2) << recorder.texts().join('\n').toStdString();
        EXPECT_TRUE(recorder.last().startsWith(kFalha)) << recorder.last().toStdString();
        EXPECT_GT(recorder.last().size(), kFalha.size());
        EXPECT_TRUE(recorder.last().contains(c.motivo)) << recorder.last().toStdString();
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
    TAtualizacao atualizacao(programa.dir.path(), servidor.baseUrl() + "/instalador/");
    QString erro;
    EXPECT_TRUE(atualizacao.BaixaETroca(" \t" + sha256(kNovo) + "\r\n", erro)) << erro.toStdString();
    EXPECT_EQ(programa.le(NomeExecutavel()), kNovo);
}

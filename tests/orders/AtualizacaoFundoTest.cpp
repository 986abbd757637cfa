// The order screen's background refresh and timers: no statement on the main connection,
// a blocked background connection holds nothing, stale answers are dropped.
#include "PedidoFixture.h"

#include "AtualizacaoFundo.h"
#include "MessageRecorder.h"
#include "Settings.h"
#include "Teclado.h"
#include "UnitPedido.h"
#include "Unit_NDBLookupComboBox.h"
#include "Udm.h"
#include "WidgetTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
// Drives the order screen with its clock timers stopped. A second session `outra` writes rows and
// takes table locks behind the screen's back.
class AtualizacaoFundoTest : public PedidoFixture {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        // The second session connects with the same profile and after-connect hook as the screen.
        outra.setProfile(s_db->profile());
        outra.afterConnect = MyConnection1AfterConnect;
        outra.open();
        // The keyboard filter installed here is removed again in TearDown.
        teclado.instala();
        tela = std::make_unique<TFormPedido>(db, sessao);
        // The handlers are called by the tests, not by the clock.
        timer("Timer1")->stop();
        // Stopping Timer2 as well keeps the keep-alive from running unless a test calls it.
        timer("Timer2")->stop();
        tela->resize(1000, 760);
        tela->show();
        tela->activateWindow();
        // Key clicks reach the screen only once its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        // The model tester aborts the test as soon as the grid's model breaks a model invariant.
        tester = std::make_unique<QAbstractItemModelTester>(w<QTableView>("DbGrid2")->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // Unlocking comes first, so a test that failed while holding a lock cannot block the
        // cleanup statements.
        outra.execute(QStringLiteral("UNLOCK TABLES"));
        // Removes the price lists that the tests add for representative 7.
        outra.execute(QStringLiteral("delete from tabela_RelRep where CODIGO_REP = 7 and CODIGO_TABELA > 3"));
        // The model tester is released before the screen that owns the model.
        tester.reset();
        tela->hide();
        tela.reset();
        qApp->removeEventFilter(&teclado);
        PedidoFixture::TearDown();
    }
    // Finds a widget of the screen by object name; line edits are the default type.
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        return acha<T>(tela.get(), nome);
    }
    QTimer* timer(const char* nome) { return w<QTimer>(nome); }
    AtualizacaoFundo& fundo() { return tela->atualizacaoFundo(); }
    int linhasGrade() { return w<QTableView>("DbGrid2")->model()->rowCount(); }
    void pagina(const char* nome) { w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>(nome)); }

    // Customer 1001 on the header: its fixed list 1.
    void cabecalho()
    {
        w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
        w("EdCodigo")->setFocus();
        QTest::keyClicks(w("EdCodigo"), QStringLiteral("1001"));
        QTest::keyClick(w("EdCodigo"), Qt::Key_Tab);
        w<QComboBox>("DbPrazo")->hidePopup();
        // Asserts the header state the other tests start from: customer 1001's list is chosen.
        ASSERT_EQ(w<QComboBox>("DbTabeladePrecos")->currentText(), QStringLiteral("SC - Tabela Matriz"));
    }
    // A working row of the representative written by another session.
    void itemDeOutraSessao(qint64 codigo, double quantidade, double valor, double st)
    {
        outra.execute(QStringLiteral("insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, VERBA, "
                                     "VLSubTributaria, VLIPI, ID_REPRESENTANTE, BONIFICADO, CODIGO_TABELA) values "
                                     "(:c, 'Produto', 'CX', :q, :v, 0, :st, 0, 7, '0', 1)"),
                      {{"c", codigo}, {"q", quantidade}, {"v", valor}, {"st", st}});
    }
    // Waits, without serving the screen's events, until the thread has finished `n` jobs of a kind.
    bool concluidasSemEventos(AtualizacaoFundo::Tarefa t, quint64 n)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (fundo().concluidas(t) < n && relogio.elapsed() < 10000)
            QThread::msleep(5);
        return fundo().concluidas(t) >= n;
    }

    Database outra{QStringLiteral("fundo-outra")};
    TTeclado teclado;
    std::unique_ptr<TFormPedido> tela;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
}  // namespace

TEST_F(AtualizacaoFundoTest, EnteringTheItemsPageReloadsGridAndSumsFromTheBackgroundConnection)
{
    MessageRecorder recorder;
    cabecalho();
    // The two rows give products 2 × 10.5 + 3 × 4 = 33 and ST 1.5 + 1.5 = 3, so the total is 36.
    itemDeOutraSessao(501, 2, 10.5, 1.5);
    itemDeOutraSessao(503, 3, 4, 1.5);
    EXPECT_EQ(linhasGrade(), 0);

    QSignalSpy lidos(&fundo(), &AtualizacaoFundo::ItensLidos);
    pagina("TsItens");
    ASSERT_TRUE(lidos.wait(10000));
    EXPECT_EQ(linhasGrade(), 2);
    EXPECT_EQ(w("EdValorProdutos")->text(), QStringLiteral("33,00"));
    EXPECT_EQ(w("EdTotalST")->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w("EdValorTotal")->text(), QStringLiteral("36,00"));
    EXPECT_FALSE(w("EdCodigo")->isEnabled()) << "items lock the header";

    // Refresh and both ticks with their answers: nothing on the main connection, and what the
    // user is typing stays.
    itemDeOutraSessao(507, 1, 7, 0);
    // Unsaved typing and an emptied list combo test that the refresh overwrites neither.
    w("EdDesconto")->setText(QStringLiteral("1,23"));
    w("EdCodigoProduto")->setText(QStringLiteral("50"));
    w<TNDBLookupComboBox>("DbTabeladePrecos")->setKeyValue(QVariant());
    // Statement counts on both connections show where each refresh runs.
    const quint64 principal = db.statementCount();
    const quint64 fundoAntes = fundo().statements();
    QSignalSpy tabelas(&fundo(), &AtualizacaoFundo::TabelasLidas);
    QSignalSpy conexao(&fundo(), &AtualizacaoFundo::ConexaoVerificada);
    // The request carries the screen's current generation of the items.
    ASSERT_TRUE(fundo().PedeItens(tela->itensTemp().geracao()));
    tela->Timer1Timer();
    tela->Timer2Timer();
    ASSERT_TRUE(lidos.wait(10000));
    ASSERT_TRUE(tabelas.count() > 0 || tabelas.wait(10000));
    ASSERT_TRUE(conexao.count() > 0 || conexao.wait(10000));
    EXPECT_EQ(db.statementCount(), principal);
    // The three background statements are one each for items, price lists and the connection
    // check.
    EXPECT_EQ(fundo().statements(), fundoAntes + 3);
    EXPECT_TRUE(conexao.first().first().toBool());
    EXPECT_EQ(linhasGrade(), 3);
    // The new row adds 1 × 7, so products go from 33 to 40.
    EXPECT_EQ(w("EdValorProdutos")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(w("EdDesconto")->text(), QStringLiteral("1,23"));
    EXPECT_EQ(w("EdCodigoProduto")->text(), QStringLiteral("50"));
    EXPECT_EQ(w<QComboBox>("DbTabeladePrecos")->currentText(), QStringLiteral("SC - Tabela Matriz"))
        << "the empty combo shows the order's list again";
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(AtualizacaoFundoTest, ABlockedRefreshHoldsNeitherThePagesNorASecondRefresh)
{
    MessageRecorder recorder;
    cabecalho();
    itemDeOutraSessao(501, 2, 10.5, 0);
    const quint64 antes = fundo().concluidas(AtualizacaoFundo::Itens);
    QSignalSpy lidos(&fundo(), &AtualizacaoFundo::ItensLidos);
    // The write lock makes the background read wait for as long as `outra` holds it.
    outra.execute(QStringLiteral("LOCK TABLES temp_itens_pedido WRITE"));

    QElapsedTimer relogio;
    relogio.start();
    pagina("TsItens");
    // The page change starts the refresh, which stays busy on the lock.
    ASSERT_TRUE(fundo().ocupado(AtualizacaoFundo::Itens));
    pagina("tsDados");
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    pagina("TsItens");
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("TsItens"));
    QTest::qWait(300);
    // Under 3 s shows that neither page change waited for the blocked read.
    EXPECT_LT(relogio.elapsed(), 3000) << "the screen waited for the lock";
    EXPECT_EQ(lidos.count(), 0);
    EXPECT_EQ(fundo().concluidas(AtualizacaoFundo::Itens), antes);
    // A request is refused while the same kind of job is still running.
    EXPECT_FALSE(fundo().PedeItens(tela->itensTemp().geracao())) << "one refresh at a time";

    outra.execute(QStringLiteral("UNLOCK TABLES"));
    ASSERT_TRUE(lidos.wait(10000));
    QTest::qWait(300);
    EXPECT_EQ(lidos.count(), 1);
    // Only one job ran, although the items page was entered twice during the lock.
    EXPECT_EQ(fundo().concluidas(AtualizacaoFundo::Itens), antes + 1) << "the second entry queued nothing";
    EXPECT_EQ(linhasGrade(), 1);
    EXPECT_FALSE(fundo().ocupado(AtualizacaoFundo::Itens));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(AtualizacaoFundoTest, AnAnswerOlderThanTheScreensOwnReloadIsDropped)
{
    MessageRecorder recorder;
    cabecalho();
    pagina("TsItens");
    QSignalSpy lidos(&fundo(), &AtualizacaoFundo::ItensLidos);
    ASSERT_TRUE(lidos.wait(10000));
    ASSERT_EQ(linhasGrade(), 0);

    itemDeOutraSessao(501, 2, 10.5, 0);
    const quint64 antes = fundo().concluidas(AtualizacaoFundo::Itens);
    ASSERT_TRUE(fundo().PedeItens(tela->itensTemp().geracao()));
    // The answer (one row) waits in the queue while the screen reloads two rows itself.
    ASSERT_TRUE(concluidasSemEventos(AtualizacaoFundo::Itens, antes + 1));
    // The screen reloads by itself after the request took its generation, so the queued answer now
    // describes an older read.
    itemDeOutraSessao(503, 3, 4, 0);
    tela->itensTemp().CarregaTempItensPedido();
    ASSERT_EQ(linhasGrade(), 2);
    // Delivering the queued answer must not shrink the grid back to one row.
    ASSERT_TRUE(lidos.wait(10000));
    EXPECT_EQ(linhasGrade(), 2);
    EXPECT_EQ(lidos.last().first().value<ItensFundo>().itens.linhas.size(), 1) << "the answer was the older read";

    // Asked after that reload, the answer is taken.
    ASSERT_TRUE(fundo().PedeItens(tela->itensTemp().geracao()));
    // This request carries the generation after the reload, so its answer is taken: 2 × 10.5 + 3 ×
    // 4 = 33.
    ASSERT_TRUE(lidos.wait(10000));
    EXPECT_EQ(w("EdValorProdutos")->text(), QStringLiteral("33,00"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(AtualizacaoFundoTest, KeepAliveStopsForTheMarkerAndForGoodWhenTheMainConnectionCloses)
{
    QTemporaryDir dir;
    const QString marcador = dir.filePath(QStringLiteral("Arquivo.txt"));
    {
        // The ini names the marker file. The scope closes the settings so they are written before
        // Settings::load reads them.
        QSettings ini(dir.filePath(QStringLiteral("vortan.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("markers/global"), marcador);
    }
    Settings::load(dir.filePath(QStringLiteral("vortan.ini")));
    // Restores the default settings however the test ends.
    const auto restaura = qScopeGuard([] { Settings::load(QString()); });
    QSignalSpy conexao(&fundo(), &AtualizacaoFundo::ConexaoVerificada);
    const quint64 antes = fundo().concluidas(AtualizacaoFundo::Conexao);

    // Opening the file for writing creates it, and the temporary closes it again.
    QFile(marcador).open(QIODevice::WriteOnly);
    tela->Timer2Timer();
    QTest::qWait(300);
    EXPECT_EQ(fundo().concluidas(AtualizacaoFundo::Conexao), antes) << "marker present: no statement";

    QFile::remove(marcador);
    tela->Timer2Timer();
    ASSERT_TRUE(conexao.wait(10000)) << "marker gone: the next tick runs it";
    EXPECT_TRUE(conexao.first().first().toBool());

    timer("Timer2")->start();
    db.close();
    // With the main connection closed, a tick stops Timer2.
    tela->Timer2Timer();
    EXPECT_FALSE(timer("Timer2")->isActive());
    db.open();
    // Reopening the connection does not restart the keep-alive, and a later tick runs no job.
    tela->Timer2Timer();
    QTest::qWait(300);
    EXPECT_FALSE(timer("Timer2")->isActive()) << "off for good";
    EXPECT_EQ(conexao.count(), 1);
    EXPECT_EQ(fundo().concluidas(AtualizacaoFundo::Conexao), antes + 1);
}

TEST_F(AtualizacaoFundoTest, ThePriceListComboIsFilledOnlyWhileItIsStillEmpty)
{
    auto* combo = w<TNDBLookupComboBox>("DbTabeladePrecos");
    // No customer is on the header, so the combo offers two lists and none is chosen.
    ASSERT_TRUE(combo->currentText().isEmpty()) << "two lists, none chosen";
    ASSERT_EQ(combo->count(), 2);
    QSignalSpy tabelas(&fundo(), &AtualizacaoFundo::TabelasLidas);
    const quint64 principal = db.statementCount();

    // A third list for representative 7 is added behind the screen.
    outra.execute(QStringLiteral("insert into tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) values (7, 5, 'PR - Nova')"));
    tela->Timer1Timer();
    ASSERT_TRUE(tabelas.wait(10000));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_TRUE(combo->currentText().isEmpty());

    // Chosen before the answer came: left alone.
    outra.execute(QStringLiteral("insert into tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) values (7, 6, 'RS - Nova')"));
    // The answer for the fourth list arrives after the user has chosen a list, so it is dropped.
    tela->Timer1Timer();
    combo->setKeyValue(1);
    ASSERT_TRUE(tabelas.wait(10000));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("SC - Tabela Matriz"));

    // Not empty: no job at all.
    const quint64 feitas = fundo().concluidas(AtualizacaoFundo::Tabelas);
    // With the combo no longer empty, a tick does not even start a job.
    tela->Timer1Timer();
    QTest::qWait(300);
    EXPECT_EQ(fundo().concluidas(AtualizacaoFundo::Tabelas), feitas);
    // No price-list work in this test touched the main connection.
    EXPECT_EQ(db.statementCount(), principal);
}

// The background connection gives up after its own timeout, says why for each try, and
// reconnects for the next job.
TEST_F(AtualizacaoFundoTest, ABlockedReadGivesUpAfterTheBackgroundTimeoutAndTheNextOneReconnects)
{
    itemDeOutraSessao(501, 2, 10.5, 0);
    // A refresher of its own, outside the screen, so its answer can be read straight from the
    // signal.
    AtualizacaoFundo fundo(s_db->profile(), 1, sessao.codigoRep);
    QSignalSpy lidos(&fundo, &AtualizacaoFundo::ItensLidos);
    outra.execute(QStringLiteral("LOCK TABLES temp_itens_pedido WRITE"));
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(fundo.PedeItens(0));
    // Even with the table locked, an answer comes back, as a failed read.
    ASSERT_TRUE(lidos.wait(20000));
    EXPECT_LT(relogio.elapsed(), 10000);
    const ItensFundo falhou = lidos.last().first().value<ItensFundo>();
    EXPECT_FALSE(falhou.lidos);
    // Each try gives up after the background timeout of 1 s, and the message says so.
    ASSERT_EQ(falhou.erros.size(), 2) << "two tries, as the screen's own reload";
    EXPECT_TRUE(falhou.erros.first().contains(QString::fromUtf8("não respondeu em 1 s"))) << falhou.erros.first().toStdString();

    outra.execute(QStringLiteral("UNLOCK TABLES"));
    // After unlocking, the next job reconnects and reads the row: 2 × 10.5 = 21.
    ASSERT_TRUE(fundo.PedeItens(0));
    ASSERT_TRUE(lidos.wait(10000));
    const ItensFundo lido = lidos.last().first().value<ItensFundo>();
    EXPECT_TRUE(lido.lidos);
    EXPECT_EQ(lido.itens.linhas.size(), 1);
    EXPECT_DOUBLE_EQ(lido.soma.valor, 21);
}

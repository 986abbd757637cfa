// A representative's day from the start of the program: login, the order screen from the
// menu, a customer, items, a gift and an exchange, then "Gravar Pedido".
#include "AppFixture.h"
#include "Programa.h"
#include "UnitPedido.h"
#include "Unit_NDBLookupComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

namespace {
// Representative 7 of the order fixtures, able to log in.
const char* kRepresentante = R"SQL(
INSERT INTO representante (id, nome, senha, email, ativo, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela,
  vende_fracao, porc_salario_promotor, porc_comissao_subordinada, PermiteIsentarCustoPromotor, ManterPorcentagemFrete,
  UFRep, PedidoMinimo) VALUES (7, 'SETE', SHA1('Sete7'), 'sete@x.com', 'S', 'S', 'N', 'S', 'S', 2, 0.5, 1, 1.25, 'SC', 0);
UPDATE config SET versao_desktop = '1.357';
)SQL";

// Keys from the event loop, each to the widget that has the focus then; "\n" is Return.
void Pressiona(QStringList teclas)
{
    if (teclas.isEmpty())
        return;
    const QString tecla = teclas.takeFirst();
    QTimer::singleShot(30, [teclas] { Pressiona(teclas); });
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    if (tecla == QLatin1String("\n"))
        QTest::keyClick(foco, Qt::Key_Return);
    else
        QTest::keyClicks(foco, tecla);
}

class PedidoCenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        order = new TestDatabase("order");
        order->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
        order->runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
        order->run(QString::fromLatin1(kRepresentante));
        erp = new TestDatabase("erp");
    }
    static void TearDownTestSuite()
    {
        delete erp;
        delete order;
        erp = order = nullptr;
    }
    void SetUp() override
    {
        QSettings s(pasta.arquivo("vortan.ini"), QSettings::IniFormat);
        writeProfile(s, "main", order->profile());
        writeProfile(s, "erp", erp->profile());
        for (const char* chave : {"internal_host", "external_host", "first_host", "second_host"})
            s.setValue(QStringLiteral("erp/%1").arg(chave), erp->profile().host);
        s.sync();
    }
    void TearDown() override
    {
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->close();
            QApplication::processEvents();
        }
        programa.reset();
    }

    static TestDatabase* order;
    static TestDatabase* erp;
    PastaPrograma pasta;
    MessageRecorder mensagens;
    std::unique_ptr<TPrograma> programa;
};
TestDatabase* PedidoCenarioTest::order = nullptr;
TestDatabase* PedidoCenarioTest::erp = nullptr;

template <class T = QLineEdit>
T* acha(QWidget* tela, const char* nome)
{
    T* achado = tela->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(achado, nullptr) << nome;
    return achado;
}

QString focado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
void digita(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
}  // namespace

TEST_F(PedidoCenarioTest, LoginThenAnOrderWithAGiftAndAnExchangeIsSavedAndTheScreenEmptied)
{
    programa = std::make_unique<TPrograma>(pasta.dir.path());
    std::function<void(int)> aguardaLogin = [&](int tentativas) {
        if (QApplication::activeWindow() == &programa->login)
            Pressiona({"sete@x.com", "\n", "Sete7", "\n", "\n"});
        else if (tentativas > 0)
            QTimer::singleShot(20, &programa->menu, [&, tentativas] { aguardaLogin(tentativas - 1); });
    };
    QTimer::singleShot(0, &programa->menu, [&] { aguardaLogin(500); });
    programa->Inicia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !programa->login.isVisible() && programa->menu.codigoRep == 7; }, 20000))
        << mensagens.texts().join('\n').toStdString();
    Database& db = programa->dataModule.MyConnection1;

    // The order screen opens modally from the menu's button; it is typed while it is up.
    bool digitado = false;
    QTimer::singleShot(0, &programa->menu, [&] {
        QWidget* tela = nullptr;
        QTest::qWaitFor([&] { return (tela = qobject_cast<TFormPedido*>(QApplication::activeWindow())) != nullptr; },
                        10000);
        if (!tela && QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();  // never left waiting on a screen nobody types in
        ASSERT_NE(tela, nullptr);
        const auto fecha = qScopeGuard([tela] { tela->close(); });
        acha<QTabWidget>(tela, "PageControl1")->setCurrentWidget(acha<QWidget>(tela, "TabSheet2"));
        ASSERT_EQ(focado(), QStringLiteral("EdCodigo"));
        digita(QStringLiteral("1001"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(acha(tela, "EdRazaoSocial")->text(), QStringLiteral("Revenda SC"));
        acha<QComboBox>(tela, "DbPrazo")->hidePopup();
        acha<TNDBLookupComboBox>(tela, "DbPrazo")->setKeyValue(2);
        acha<QComboBox>(tela, "CbFormaPagamento")->setCurrentText(QStringLiteral("Boleto"));

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TsItens"));
        for (const char* produto : {"503", "501"}) {
            ASSERT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
            acha(tela, "EdCodigoProduto")->clear();
            digita(QString::fromLatin1(produto));
            tecla(Qt::Key_Return);
            ASSERT_EQ(focado(), QStringLiteral("EdQuantidade"));
            acha(tela, "EdQuantidade")->clear();
            digita(QStringLiteral("3"));
            tecla(Qt::Key_Return);
            ASSERT_EQ(focado(), QStringLiteral("EdValor"));
            tecla(Qt::Key_Return);
        }
        EXPECT_EQ(acha<QTableView>(tela, "DbGrid2")->model()->rowCount(), 2);
        EXPECT_NE(acha(tela, "EdValorProdutos")->text(), QStringLiteral("0,00")) << "totals follow the items";

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TabSheet6"));
        acha(tela, "EdBrindeCodigo")->setFocus();
        digita(QStringLiteral("506"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(focado(), QStringLiteral("EdBrindeQuantidade"));
        digita(QStringLiteral("2"));
        acha(tela, "EdBrindeCodigo")->setFocus();
        EXPECT_EQ(acha<QTableView>(tela, "DBGrid4")->model()->rowCount(), 1);

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TabSheet5"));
        acha(tela, "EdTrocaCodigo")->setFocus();
        digita(QStringLiteral("1201"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(focado(), QStringLiteral("CbTrocaMotivo"));
        acha(tela, "EdTrocaQuantidade")->setFocus();
        digita(QStringLiteral("4"));
        acha(tela, "EdTrocaCodigo")->setFocus();
        EXPECT_EQ(acha<QTableView>(tela, "DBGrid3")->model()->rowCount(), 1);

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TsItens"));
        mensagens.clear();
        QTest::mouseClick(acha<QPushButton>(tela, "btnGravarPedido"), Qt::LeftButton);
        EXPECT_EQ(mensagens.last(), QString::fromUtf8("Pedido gravado com sucesso!"))
            << mensagens.texts().join('|').toStdString();
        EXPECT_EQ(acha<QTableView>(tela, "DbGrid2")->model()->rowCount(), 0);
        EXPECT_EQ(acha(tela, "EdCodigo")->text(), QString());
        EXPECT_EQ(acha(tela, "EdValorProdutos")->text(), QStringLiteral("0,00"));
        EXPECT_EQ(acha<QTabWidget>(tela, "PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
        digitado = true;
    });
    QTest::mouseClick(programa->menu.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    ASSERT_TRUE(digitado);

    const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 7 and status = 'G'"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select id_cliente from pedido where id = :i"), {{"i", id}}).toLongLong(), 1001);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"), {{"i", id}}).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i and codigo_produto = 506"),
                        {{"i", id}}).toInt(),
              1);
    EXPECT_EQ(db.scalar(QStringLiteral("select quantidade from troca where id_pedido = :i and codigo_produto = 1201"),
                        {{"i", id}}).toDouble(),
              4);
    for (const char* tabela : {"temp_itens_pedido", "temp_brinde", "temp_troca"})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt(), 0) << tabela;
}

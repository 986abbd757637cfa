/*
 * Fixture for widget tests of TFormClienteNovo. SetUp seeds the test order database, opens a
 * connection on its profile, installs a session for representative 7 and points the web services
 * at the local stub. Only then does it build and show the screen, so the screen sees all of these
 * from the start. Helpers find child widgets by object name and drive them with QTest keys and
 * clicks, and MessageRecorder keeps every message the screen shows. Item-model testers watch both
 * grids' models for the whole test and fail at once on any contract break.
 */
#pragma once

#include "Apoio.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "Exporta.h"
#include "Relatorio.h"
#include "XlsxReader.h"
#include "UnitClienteNovo.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The new-customer screen on a fresh order database, with the web services stubbed.
class ClienteNovoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The screen lists customers as soon as it is built, so the data must exist before the
        // screen does.
        carregaCadastrosBasicos(banco);
        db.setProfile(banco.profile());
        db.open();
        // The list shows representative 7's new customers, and a save stores 7 as
        // codigo_representante.
        sessaoTeste.codigoRep = 7;
        // sessao is a global pointer; TearDown resets it so it never outlives sessaoTeste.
        sessao = &sessaoTeste;
        // A 1500 ms limit lets the test whose stubbed answer is delayed 4000 ms hit a timeout.
        servicos.configura(1500);
        tela = std::make_unique<TFormClienteNovo>(db);
        tela->resize(900, 700);
        tela->show();
        tela->activateWindow();
        // Focus checks and key events need an active window, so the test stops here if the window
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        // Fatal mode aborts the test on the first model contract violation in either grid.
        for (const char* grade : {"DBGrid1", "DBGrid2"})
            modelos.push_back(std::make_unique<QAbstractItemModelTester>(
                w<QTableView>(grade)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    void TearDown() override
    {
        // The testers hold the grids' models, which the screen owns, so the testers are removed
        // before the screen.
        modelos.clear();
        tela.reset();
        sessao = nullptr;
    }

    // Finds a child of the screen by object name; the type defaults to QLineEdit because most
    // boxes are line edits.
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        return acha<T>(tela.get(), nome);
    }
    QWidget* focado() const { return QApplication::focusWidget(); }
    // Returns an empty name when no widget has focus, so comparisons fail instead of crashing.
    QString nomeFocado() const { return focado() ? focado()->objectName() : QString(); }

    // The user leaves `caixa` with Tab after typing `texto` into it.
    void digitaESai(const char* caixa, const QString& texto)
    {
        // Focus comes first so that the Tab at the end is a real exit from the box. The box is
        // cleared because keyClicks appends to any text already there.
        QLineEdit* e = w(caixa);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        // Tab moves focus away from the box, and that runs the box's exit check, for example the
        // CNPJ lookup.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    void clica(const char* botao) { QTest::mouseClick(w<QPushButton>(botao), Qt::LeftButton); }
    QString pagina() { return w<QTabWidget>("PageControl1")->currentWidget()->objectName(); }
    void selecionaEstado(const QString& sigla)
    {
        // findText gives -1 for an unknown acronym, which leaves the combo with no selection.
        w<QComboBox>("DbEstado")->setCurrentIndex(w<QComboBox>("DbEstado")->findText(sigla));
    }
    int clientes() { return db.scalar("SELECT COUNT(*) FROM cliente").toInt(); }

    // After a lookup filled the entry page: the rest typed by hand, then "Gravar".
    void completaEGrava()
    {
        // setText changes no focus, so none of the exit checks run for these boxes.
        w("EdIncEst")->setText("255123456");
        w("EdContato")->setText("PEDRO");
        w("EdEmail")->setText("a@b.com");
        w("EdEmailNFe")->setText("nfe@b.com");
        // Earlier lookup messages are dropped, so only the save's messages are checked afterwards.
        mensagens.clear();
        clica("btnGravar");
    }

    // Everything a save needs, set as a lookup and a city choice would leave it.
    void preencheValido()
    {
        // The entry page is reached from the list page through btnNovo.
        if (pagina() == "tsConsulta")
            clica("btnNovo");
        // out of the CNPJ box before it is filled, so no lookup starts
        w("EdCnpj")->clear();
        // Focus leaves the CNPJ box while it is still empty, so the setText below runs no exit
        // check.
        w("EdContato")->setFocus();
        w("EdCnpj")->setText("12345678000195");
        w("EdIncEst")->setText("255123456");
        w("EdRazaoSocial")->setText("MERCADO CENTRAL LTDA");
        w("EdFantasia")->setText("CENTRAL");
        w("EdEndereco")->setText("RUA XV DE NOVEMBRO");
        w("EdNumero")->setText("120");
        w("EdBairro")->setText("CENTRO");
        selecionaEstado("SC");
        w("EdMunicipio")->setText("BLUMENAU");
        // Set directly because a city pick would set it; a save stores this value as id_municipio.
        tela->CodigoMunicipio = 4202404;
        w("EdCep")->setText("89010000");
        w("EdFone")->setText("4733221100");
        w("EdCelular")->setText("47999887766");
        w("EdFax")->setText("");
        w("EdContato")->setText("JOANA");
        w("EdEmail")->setText("compras@central.com.br");
        w("EdEmailNFe")->setText("nfe@central.com.br");
        // This date is stored as data_fundacao.
        w<QDateEdit>("DataFundacao")->setDate(QDate(2001, 5, 15));
    }

    // The seeded database under the "order" profile, whose profile db connects to.
    TestDatabase banco{"order"};
    Database db{"ClienteNovoTest"};
    Sessao sessaoTeste;
    ServicosFalsos servicos;
    MessageRecorder mensagens;
    // Held by pointer so that TearDown can destroy the screen before the testers and the session
    // are gone.
    std::unique_ptr<TFormClienteNovo> tela;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> modelos;
};

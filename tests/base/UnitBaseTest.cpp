/*
 * Tests the base screen's action runner and its focus handlers. Tela is a TFormBase with three
 * stacked line edits, and it exposes the protected acao, aoEntrar and aoSair to the tests. move
 * stands for the user pressing Tab, and a MessageRecorder captures every box. The tests show three
 * things: a failure is reported only after the busy cursor is gone, a named step tells its caller
 * to stop, and enter and exit handlers fire only on moves the user makes.
 */
#include "Database.h"
#include "MessageRecorder.h"
#include "SilentAbort.h"
#include "UGeralUi.h"
#include "UnitBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class Tela : public TFormBase {
public:
    Tela()
    {
        // Boxes are placed 30 pixels apart, a at the top.
        for (QLineEdit** caixa : {&a, &b, &c}) {
            *caixa = new QLineEdit(this);
            (*caixa)->move(0, 30 * int(caixa - &a));
        }
    }
    using TFormBase::acao;
    using TFormBase::aoEntrar;
    using TFormBase::aoSair;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
};

// The user's own move: the focus goes as Tab sends it.
void move(QWidget* para) { para->setFocus(Qt::TabFocusReason); }

}  // namespace

TEST(UnitBaseTest, AnActionEndsQuietlyOrWithItsErrorUnderTheNormalCursor)
{
    MessageRecorder recorder;
    struct Case {
        std::function<void()> corpo;
        bool completa;
        const char* mensagem;  // null: none
    };
    // SilentAbort ends the action as not completed and shows no box; other exceptions pass only
    // their text to the handler.
    const Case cases[] = {
        {[] {}, true, nullptr},
        {[] { throw SilentAbort(); }, false, nullptr},
        {[] { throw DbError("Lost connection to server"); }, false, "Lost connection to server"},
        {[] { throw std::runtime_error("valor inválido"); }, false, "valor inválido"},
    };
    for (const Case& c : cases) {
        recorder.entries.clear();
        // Starts true, so a case with a message fails unless the handler really found no override
        // cursor.
        bool cursorNaMensagem = true;
        const bool completa = ExecutaAcao(
            [&] {
                // The guard is destroyed while the exception unwinds, so the cursor is restored
                // before ExecutaAcao reaches the error handler.
                CursorOcupado ocupado;
                c.corpo();
            },
            [&](const QString& texto) {
                cursorNaMensagem = QApplication::overrideCursor() != nullptr;
                MsgErro(texto);
            });
        EXPECT_EQ(completa, c.completa);
        // Whether the body returns or throws, no override cursor is left behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (!c.mensagem) {
            EXPECT_TRUE(recorder.entries.isEmpty());
            continue;
        }
        ASSERT_EQ(recorder.entries.size(), 1);
        EXPECT_EQ(recorder.entries[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder.entries[0].caption, "ERRO");
        EXPECT_FALSE(cursorNaMensagem);
    }
}

TEST(UnitBaseTest, AStepNamedInItsFailureShowsItsNameBeforeTheErrorAndTellsTheCallerToStop)
{
    MessageRecorder recorder;
    Tela tela;
    struct Case {
        std::function<void()> corpo;
        bool comoMensagem;  // shown as a plain message instead of the screen's error box
        bool completa;
        const char* mensagem;  // null: none
        const char* titulo;
    };
    const Case cases[] = {
        {[] {}, false, true, nullptr, nullptr},
        {[] { throw SilentAbort(); }, false, false, nullptr, nullptr},
        {[] { throw DbError("sem conexão"); }, false, false, "Erro Função Grava sem conexão", "ERRO"},
        {[] { throw std::runtime_error("disco cheio"); }, true, false, "Erro Função Grava disco cheio", "Atenção"},
    };
    for (const Case& c : cases) {
        recorder.entries.clear();
        bool seguiu = false;
        // Inside the user's action, as the screens run it.
        tela.acao([&] {
            // With mostra empty, the screen's own error box shows the failure captioned ERRO; with
            // mostra given, the text goes through Mensagem captioned Atenção.
            const auto mostra = c.comoMensagem ? std::function<void(const QString&)>([](const QString& t) { Mensagem(t); })
                                               : std::function<void(const QString&)>();
            // The prefix is joined to the error text with nothing between, so its trailing space
            // separates them; a false return is the caller's cue to stop.
            if (!tela.acao(QStringLiteral("Erro Função Grava "), c.corpo, mostra))
                return;
            seguiu = true;
        });
        EXPECT_EQ(seguiu, c.completa);
        if (!c.mensagem) {
            EXPECT_TRUE(recorder.entries.isEmpty());
            continue;
        }
        ASSERT_EQ(recorder.entries.size(), 1);
        EXPECT_EQ(recorder.entries[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(recorder.entries[0].caption, QString::fromUtf8(c.titulo));
    }
}

TEST(UnitBaseTest, ExitAndEnterHandlersRunOnTheUsersOwnMovesOnly)
{
    MessageRecorder recorder;
    // Held by pointer, so the screen can be destroyed while the log and handlers still exist.
    auto tela = std::make_unique<Tela>();
    QStringList log;
    tela->aoSair(tela->a, [&] { log << "sai a"; });
    tela->aoEntrar(tela->b, [&] { log << "entra b"; });
    tela->aoSair(tela->c, [&] {
        log << "sai c";
        tela->a->setFocus();  // an exit check sends the user back
    });
    tela->aoEntrar(tela->a, [&] { log << "entra a"; });
    tela->show();
    tela->activateWindow();
    // Focus events reach only the active window, so the test waits for it before any move.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));

    // Starts on a, then clears the log to drop the entry into a.
    move(tela->a);
    log.clear();
    move(tela->b);
    EXPECT_EQ(log, QStringList({"sai a", "entra b"}));

    log.clear();
    // Focus set inside acao is not the user's move, so no exit or enter handler runs.
    tela->acao([&] { tela->a->setFocus(); });  // a move made by an action
    tela->acao([&] { tela->c->setFocus(); });
    EXPECT_TRUE(log.isEmpty());

    move(tela->b);  // leaving c sends the focus back to a: b is not entered, a not either
    EXPECT_EQ(log, QStringList({"sai c"}));
    // The exit handler's own setFocus is not a Tab move either, so entering a logs nothing and the
    // focus stays on a.
    EXPECT_EQ(QApplication::focusWidget(), tela->a);

    // an error in a handler is shown, and the screen goes on
    tela->aoSair(tela->a, [] { throw DbError("sem conexão"); });
    // The DbError thrown while leaving a reaches the recorder as a box holding only its text, and
    // the screen stays usable.
    move(tela->b);
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.entries[0].text, QString::fromUtf8("sem conexão"));

    // the focus leaving a screen that is being destroyed runs nothing
    log.clear();
    // Destroying the screen takes the focus from its boxes; no handler may run then.
    tela.reset();
    EXPECT_TRUE(log.isEmpty());
}

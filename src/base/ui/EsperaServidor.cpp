#include "EsperaServidor.h"

#include "MariaDriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <vector>

namespace {
constexpr int kAvisoMs = 1000;

// After Cancelar the rest of the action gives up at once: its next statements (a reconnect,
// a reload) would only wait on the same server again. The event loop's next turn outside a
// wait comes when the action is over, or shows its message.
bool g_desistiu = false;

// Keys typed while waiting go to the window once the action is over, as the window system
// keeps them for a window that does not answer: a quantity typed after Enter on the product
// code must not lose its first digits. Shortcuts (Ctrl, Alt) are dropped, not replayed.
struct TeclaAdiante {
    std::unique_ptr<QEvent> evento;
    QPointer<QWidget> modal;  // the modal window that was up when it was typed
};
std::vector<TeclaAdiante> g_teclas;
int g_esperas = 0;

void guardaTecla(QEvent* e)
{
    if (static_cast<QKeyEvent*>(e)->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    g_teclas.push_back({std::unique_ptr<QEvent>(e->clone()), QApplication::activeModalWidget()});
}

// A message shown since the keys were typed interrupts them: the user must read it first.
void entregaTeclas()
{
    static bool entregando = false;
    if (entregando || g_esperas > 0)
        return;
    entregando = true;
    while (!g_teclas.empty() && g_esperas == 0) {
        TeclaAdiante t = std::move(g_teclas.front());
        g_teclas.erase(g_teclas.begin());
        if (QApplication::activeModalWidget() != t.modal.data()) {
            g_teclas.clear();
            break;
        }
        if (QWidget* foco = QApplication::focusWidget())
            QCoreApplication::sendEvent(foco, t.evento.get());
    }
    entregando = false;
}

// Drops the user's input to the windows that were there when the wait began, and keeps them
// from being closed under the action that waits. A modal window opened since (the wait's own
// dialog, a message shown meanwhile) takes input as usual.
class SemEntrada : public QObject {
public:
    QPointer<QWidget> modalAntes = QApplication::activeModalWidget();

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (deModalNovo(alvo))
                return false;
            if (e->spontaneous())
                guardaTecla(e);
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::ContextMenu:
            return !deModalNovo(alvo);
        case QEvent::Close:
            return e->spontaneous() && !deModalNovo(alvo);
        default:
            return false;
        }
    }

private:
    bool deModalNovo(QObject* alvo) const
    {
        QWidget* topo = QApplication::activeModalWidget();
        if (!topo || topo == modalAntes)
            return false;
        if (auto* w = qobject_cast<QWidget*>(alvo))
            return w == topo || topo->isAncestorOf(w);
        if (auto* janela = qobject_cast<QWindow*>(alvo))
            return janela == topo->windowHandle();
        return false;
    }
};

QString comMaiuscula(const QString& texto) { return texto.isEmpty() ? texto : texto.front().toUpper() + texto.mid(1); }

// The modal wait: what is waited for, the seconds, and the way out.
QDialog* criaDialogo(const QString& oQue, QLabel*& tempo)
{
    auto* d = new QDialog(QApplication::activeWindow());
    d->setObjectName(QStringLiteral("EsperaServidor"));
    d->setWindowTitle(QStringLiteral("Aguardando o servidor…"));
    d->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(d);
    auto* texto = new QLabel(QStringLiteral("Aguardando o servidor…\n%1").arg(comMaiuscula(oQue)), d);
    texto->setObjectName(QStringLiteral("LbEspera"));
    tempo = new QLabel(d);
    tempo->setObjectName(QStringLiteral("LbTempoEspera"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("btnCancelarEspera"));
    // Keys typed ahead must not cancel the action: Esc does, or a click.
    cancelar->setAutoDefault(false);
    cancelar->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(texto);
    layout->addWidget(tempo);
    layout->addWidget(cancelar, 0, Qt::AlignHCenter);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    return d;
}
}  // namespace

int EsperaServidor(const MariaWaitRequest& pedido)
{
    if (g_desistiu)
        return kMariaWaitCancelled;
    const bool comLimite = (pedido.status & kMariaWaitTimeout) && pedido.timeoutMs >= 0;
    // An answer already there (most of them on a fast link) needs no loop.
    MariaWaitRequest agora = pedido;
    agora.status |= kMariaWaitTimeout;
    agora.timeoutMs = 0;
    const int pronto = mariaBlockingWait(agora);
    if (pronto != kMariaWaitTimeout || (comLimite && pedido.timeoutMs == 0))
        return pronto;

    QEventLoop laco;
    int resultado = 0;
    auto termina = [&](int r) {
        if (resultado == 0) {
            resultado = r;
            laco.exit();
        }
    };
    std::unique_ptr<QSocketNotifier> avisos[3];
    const std::pair<int, QSocketNotifier::Type> tipos[] = {{kMariaWaitRead, QSocketNotifier::Read},
                                                           {kMariaWaitWrite, QSocketNotifier::Write},
                                                           {kMariaWaitExcept, QSocketNotifier::Exception}};
    for (int i = 0; i < 3; ++i) {
        if (!(pedido.status & tipos[i].first) || pedido.socket < 0)
            continue;
        avisos[i] = std::make_unique<QSocketNotifier>(pedido.socket, tipos[i].second);
        QObject::connect(avisos[i].get(), &QSocketNotifier::activated, &laco,
                         [&termina, bit = tipos[i].first] { termina(bit); });
    }
    QTimer limite;
    limite.setSingleShot(true);
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] { termina(kMariaWaitTimeout); });
    if (comLimite)
        limite.start(pedido.timeoutMs);

    SemEntrada filtro;
    QElapsedTimer relogio;
    relogio.start();
    // Its parent is the window the action runs in, which might go while the loop runs.
    QPointer<QDialog> dialogo;
    QLabel* tempo = nullptr;
    QTimer segundos;
    QObject::connect(&segundos, &QTimer::timeout, &laco, [&] {
        if (!tempo) {
            dialogo = criaDialogo(pedido.what, tempo);
            QObject::connect(dialogo, &QDialog::rejected, &laco, [&] { termina(kMariaWaitCancelled); });
            dialogo->show();
        } else if (!dialogo) {
            // Gone with its window: nobody is left to wait for the answer.
            termina(kMariaWaitCancelled);
            return;
        }
        // The timer may tick a little early: 1998 ms is the second second.
        tempo->setText(QStringLiteral("%1 s").arg(qRound(relogio.elapsed() / 1000.0)));
    });
    segundos.start(kAvisoMs);

    qApp->installEventFilter(&filtro);
    ++g_esperas;
    laco.exec();
    --g_esperas;
    qApp->removeEventFilter(&filtro);
    delete dialogo.data();
    if (resultado == kMariaWaitCancelled) {
        g_desistiu = true;
        g_teclas.clear();
        QTimer::singleShot(0, qApp, [] { g_desistiu = false; });
    } else if (!g_teclas.empty()) {
        QTimer::singleShot(0, qApp, entregaTeclas);
    }
    return resultado;
}

void InstalaEsperaServidor() { MariaDriver::setWaiter(EsperaServidor); }

void RemoveEsperaServidor() { MariaDriver::setWaiter({}); }

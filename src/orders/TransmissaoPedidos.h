#pragma once

#include <QString>

#include <functional>

class Database;
struct Sessao;

// Transmitting saved orders: their status goes from "G" to "E" with today's date and the
// program version, in one transaction on the order connection that holds only that update.
// Nothing runs on the back office's connection: an outage there does not block sending.
class TransmissaoPedidos {
public:
    TransmissaoPedidos(Database& db, const Sessao& sessao);

    enum class Resultado {
        Enviado,     // committed (with id 0 also when no order was left to send)
        JaEnviado,   // the one order asked for was no longer "G": nothing changed
        Falhou,      // rolled back: every order stays as it was
        Nada,        // no order selected, or the question answered No
    };

    // The transaction alone (START, UPDATE, COMMIT); id 0 sends every saved order of the
    // representative. No message; on failure `erro` holds the reason.
    Resultado EnviarPedidos(qint64 id, QString* erro = nullptr);
    // EnviarPedidos, then Atualiza, then the outcome's message. Never run twice on a failure:
    // a lost COMMIT may have reached the server, and the re-read list shows which.
    Resultado TransmitePedidos(qint64 id);
    // "Enviar Pedido Individual" on the selected list row: refused for a transmitted order,
    // asked, then sent. No order selected (id 0) does nothing: 0 would send them all.
    Resultado EnviarPedidoIndividual(qint64 id, const QString& status);

    // Re-reads the list and its totals after the transaction, whatever its outcome; its
    // error is shown after the outcome's message and changes nothing sent.
    std::function<void()> Atualiza;
    // Busy cursor on (true) for the statements and off (false) before any message.
    std::function<void(bool)> Ocupado;
    // Runs before each statement (0 START, 1 UPDATE, 2 COMMIT); fault tests cut the link here.
    std::function<void(int passo)> AntesDoPasso;

    // Rows the last EnviarPedidos changed.
    int enviados() const { return m_enviados; }

    static constexpr const char* kMsgEnviado = "Registro enviado com sucesso!";
    static constexpr const char* kMsgJaEnviado = "Pedido já foi enviado, impossível prosseguir!";
    static constexpr const char* kMsgErro = "Erro Função EnviarPedidos: ";
    static constexpr const char* kPergunta = "Deseja enviar pedido Individual";
    static constexpr const char* kTituloPergunta = "Pedido Individual";

private:
    void passo(int n);

    Database& m_db;
    const Sessao& m_s;
    int m_enviados = 0;
};

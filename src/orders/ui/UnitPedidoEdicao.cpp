// The order list's actions on a saved order: editing it, deleting it, duplicating it.
#include "UnitPedido.h"

#include "Messages.h"
#include "ui_UnitPedido.h"

#include <optional>

EdicaoPedido& TFormPedido::edicao()
{
    if (!m_edicao)
        m_edicao = std::make_unique<EdicaoPedido>(m_e, m_s, m_cabecalho, m_itens, m_db);
    return *m_edicao;
}

void TFormPedido::EditaPedido(qint64 id, const QString& status)
{
    acao([this, id, status] {
        const TVerificacao v = ValidaStatusEdicao(status);
        if (!v.ok()) {
            Mensagem(v.mensagem);
            return;
        }
        lerItem();
        std::optional<CursorOcupado> ocupado(std::in_place);
        const bool editado = edicao().EditaPedido(id);
        // The term and price lists were read again either way.
        preencheListas();
        mostraCabecalho();
        if (!editado)
            return;
        mostraDados();
        mostraCabecalho();
        BloqueiaCabecalho();
        preparaContexto();
        m_pedido.totais().SomaItens();
        m_pedido.RecalculaTotais(false);
        mostraItem();
        brindesTrocas([this] {
            m_pedido.EntraBrindes();
            m_pedido.EntraTrocas();
        });
        // The saved order is gone: the list's totals leave it out.
        CalculaTotaisPedidos();
        ocupado.reset();
        Mensagem(QString::fromUtf8(EdicaoPedido::kMsgEditado));
    });
}

void TFormPedido::ExcluiPedido(qint64 id, const QString& status)
{
    acao([this, id, status] {
        std::optional<CursorOcupado> ocupado;
        const bool excluido = edicao().Exclui(id, status, [&] { ocupado.emplace(); });
        if (excluido)
            CalculaTotaisPedidos();
    });
}

void TFormPedido::DuplicaPedido(qint64 id, [[maybe_unused]] const QString& status)
{
    // Any order may be duplicated: the copy is saved ("G") whatever the original's status.
    acao([this, id] {
        {
            const CursorOcupado ocupado;
            edicao().DuplicaPedido(id);
        }
        CalculaTotaisPedidos();
    });
}

#pragma once

#include "ItensTemp.h"
#include "Pedido.h"
#include "PrecoItem.h"

#include <QSqlRecord>

struct Sessao;
class TotaisPedido;

// The quantity and fraction rules of a product and a representative.
TVerificacao ValidaVendaFracionada(const QString& libVendeFracao, double quantidade);
// `regra`: 0 whole boxes only, 1 half boxes, 2 tenths; any other rule accepts.
TVerificacao ValidaFracaoQuantidade(double quantidade, int regra);
TVerificacao ValidaPrecoMinimo(int liberaVendaAbaixoTabela, double digitado, double calculado);
// `familias`: those of the working items already typed.
TVerificacao ValidaFamiliaProduto(const QString& familia, const QStringList& familias);

// Item entry on the items page: checks, the working row with the rates it was priced
// from, its allowance at the typed price, and the next product of the list.
class EntradaItem {
public:
    EntradaItem(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, ItensTemp& itens, TotaisPedido& totais,
                Database& db);

    // Leaving the quantity: the last sale of the product to the customer, then the
    // quantity rules. False when the focus goes back to the quantity.
    bool ValidaQuantidade();
    QSqlRecord historico() const { return m_historico; }

    // Entering the commission box: the price lock, then GravaItem. True when the item was written.
    bool EntraEdPorc();
    bool GravaItem();
    bool InsereItemTemp(int classificacao, bool usaTTD, double ipi, double custoFixo, double lucro, double promotor,
                        double frete, double csll, double ir, double cofins, double pis, double redBC, double icms,
                        double custo, double comissao);

    // Asks, then deletes the working item `id`; true when deleted.
    bool ExcluiItem(qint64 id);
    // Toggles the grid mark "X" of the working item at `registro`; true when it changed.
    bool MarcaItemBonificado(int registro);

    static constexpr const char* kMsgQuantidadeInvalida = "Quantidade inválida, verifique!";
    static constexpr const char* kMsgDuplicado = "Erro de item duplicado, um dos items deve estar como bonificado! = ";

private:
    void ProximoProduto();

    EstadoPedido& m_e;
    const Sessao& m_s;
    PrecoItem& m_preco;
    ItensTemp& m_itens;
    TotaisPedido& m_totais;
    Database& m_db;
    QSqlRecord m_historico;
};
